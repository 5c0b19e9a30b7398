// The price-fix tab: the day's receipts of order lines priced 1 with their
// proposals, the price edits, the confirm as one transaction on the listed
// date, and the refusals before anything is written, on every engine.
#include <QTimer>

#include "entry/entry_testing.h"
#include "header_testing.h"

namespace {

const QString kDay = QStringLiteral("2024/03/15");

class PriceFix : public HeaderTest {
 protected:
  void SetUp() override {
    HeaderTest::SetUp();
    setParam("mvUseSPO", "Y");
    db->exec("INSERT INTO VUR (VURNo, VURName, VURDscp, Unit, VURFlag) VALUES "
             "('V001', '麵粉', '25公斤', '包', 'Y'), ('V002', '砂糖', '1公斤', '袋', 'Y')");
    // The day's order lines priced 1, and what was received.
    ordered(kDay, "S01", "A01", "V001");
    ordered(kDay, "S01", "A01", "V002");
    ordered(kDay, "S09", "X99", "V009");          // no supplier, department or material rows
    ordered(kDay, "S02", "A01001", "M001");       // received that day, but from another supplier
    ordered(kDay, "S01", "A01", "M004", "25");    // not priced 1
    ordered("2024/03/14", "S01", "A01", "M002");  // another day
    received(kDay, "S01", "A01", "V001", "5", "1");
    received(kDay, "S01", "A01", "V002", "2", "1");
    received(kDay, "S09", "X99", "V009", "1", "1");
    received(kDay, "S01", "A01001", "M001", "3", "1");
    received(kDay, "S01", "A01", "M004", "1", "1");
    received("2024/03/14", "S01", "A01", "M002", "1", "1");
    // Earlier receipts: the latest one proposes the price; later days, other
    // suppliers and other departments do not count.
    received("2024/01/03", "S01", "A01", "V001", "4", "11");
    received("2024/01/05", "S01", "A01", "V001", "1", "12.5");
    received("2024/03/20", "S01", "A01", "V001", "1", "99");
    received("2024/02/01", "S02", "A01", "V001", "1", "30");
    received("2024/02/01", "S01", "A01001", "V001", "1", "40");
  }

  void ordered(const QString& day, const QString& supp, const QString& dept, const QString& vur,
               const QString& price = "1") {
    db->exec(QString("INSERT INTO SIN_PO (SPODate, DeptNo, SuppNo, VURNo, Price, Qty) VALUES "
                     "('%1 00:00:00', '%2', '%3', '%4', %5, 10)")
                 .arg(day, dept, supp, vur, price));
  }
  void received(const QString& day, const QString& supp, const QString& dept, const QString& vur, const QString& qty,
                const QString& price) {
    db->exec(QString("INSERT INTO SIN (SinNo, DeptNo, SuppNo, SInDate, VURNo, InQty, InPrice, InAmt) VALUES "
                     "('N', '%1', '%2', '%3 00:00:00', '%4', %5, %6, %5 * %6)")
                 .arg(dept, supp, day, vur, qty, price));
  }

  // The window with the tab in front and the day listed.
  fmBVR640& listed(const QString& day = kDay) {
    fmBVR640& w = window();
    w.tabPage.CurrTab = 3;
    w.textSInDate.Text = day;
    Press(w.cmdQueryVUR);
    return w;
  }
  static QStringList rows(fmBVR640& w) {
    QStringList out;
    for (int r = 1; r < w.fgSupp_PO.Rows(); ++r) {
      QStringList cells;
      for (int c = 0; c < w.fgSupp_PO.Cols(); ++c) cells << w.fgSupp_PO.TextMatrix(r, c);
      out << cells.join(u'|');
    }
    return out;
  }
  // Price and amount of the day's lines of a material, and whether they were stamped.
  QString stored(const QString& vur, const QString& day = kDay) {
    const QVariant price = db->scalar(QString("SELECT InPrice FROM SIN WHERE VURNo = '%1' AND SInDate = '%2 00:00:00'")
                                          .arg(vur, day));
    const QVariant amount = db->scalar(QString("SELECT InAmt FROM SIN WHERE VURNo = '%1' AND SInDate = '%2 00:00:00'")
                                           .arg(vur, day));
    const int stamped =
        db->scalar(QString("SELECT count(*) FROM SIN WHERE VURNo = '%1' AND SInDate = '%2 00:00:00' AND UpdDate IS NOT NULL")
                       .arg(vur, day))
            .toInt();
    return QString::number(price.toDouble()) + u'/' + QString::number(amount.toDouble()) + (stamped ? "/stamped" : "");
  }
  // Each price typed into its row's price cell and Enter.
  static void typePrice(fmBVR640& w, int row, const QString& text) {
    w.fgSupp_PO.Row = row;
    w.fgSupp_PO.Col = 8;
    w.fgSupp_PO.SetFocus();
    keys::Type(text + u'\n');
  }
};
BVR_ENGINES(PriceFix);

TEST_P(PriceFix, TheDaysReceiptsOfLinesPricedOneAreListedWithTheLatestEarlierPrice) {
  fmBVR640& w = listed();
  EXPECT_EQ(rows(w), QStringList({"A01|測試|S01|大華食品行|V001|麵粉|包|25公斤|12.5",
                                  "A01|測試|S01|大華食品行|V002|砂糖|袋|1公斤|1",
                                  "X99|X99|S09|S09|V009||||1"}));
  EXPECT_EQ(w.elaMsg.Caption(), "");
  EXPECT_TRUE(w.Enabled());
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));

  // A day without order lines priced 1.
  w.textSInDate.Text = "2024/03/16";
  Press(w.cmdQueryVUR);
  EXPECT_EQ(w.fgSupp_PO.Rows(), 1);
  EXPECT_EQ(w.elaMsg.Caption(), "沒有可以修改單價的物料");
  // An empty date does nothing.
  w.elaMsg.Caption = "x";
  w.textSInDate.Text = "  ";
  Press(w.cmdQueryVUR);
  EXPECT_EQ(w.elaMsg.Caption(), "");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(PriceFix, PriceEditsAreCheckedAsTheConfirmReadsThem) {
  fmBVR640& w = listed();
  struct Case {
    QString typed;
    QString refusal;  // empty: accepted
  };
  const Case cases[] = {{"abc", "單價一定要是數字"}, {"-1", "單價不可以小於零"}, {"1,5", "單價一定要是數字"},
                        {"0", ""}, {"1,250", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.typed));
    w.elaMsg.Caption = QString();
    typePrice(w, 1, c.typed);
    EXPECT_EQ(w.elaMsg.Caption(), c.refusal);
    EXPECT_EQ(w.fgSupp_PO.editing(), !c.refusal.isEmpty());
    if (!c.refusal.isEmpty()) {
      keys::Key(Qt::Key_Escape);
      EXPECT_EQ(w.fgSupp_PO.TextMatrix(1, 8), "12.5");
    } else {
      EXPECT_EQ(w.fgSupp_PO.TextMatrix(1, 8), c.typed);
      EXPECT_EQ(w.fgSupp_PO.Row(), 2);  // Enter went on to the row below
    }
  }
  // Only the price opens for typing; the refusal behind the fixed columns names the column.
  w.fgSupp_PO.Row = 1;
  w.fgSupp_PO.Col = 5;
  EXPECT_FALSE(w.fgSupp_PO.EditCell());
  bool cancel = false;
  w.fgSupp_PO_BeforeEdit(1, 3, cancel);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(w.elaMsg.Caption(), "這一欄不能修改。");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(PriceFix, TheConfirmRepricesEveryListedRowInOneGo) {
  fmBVR640& w = listed();
  typePrice(w, 2, "1,250");
  QStringList shown;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const QString now = w.elaMsg.Caption() + (w.Enabled() ? "" : " (disabled)");
    if (shown.isEmpty() || shown.last() != now) shown << now;
  });
  watch.start();
  Press(w.cmdUpdatePrice);
  watch.stop();
  EXPECT_EQ(shown, QStringList({"修改單價:物料V001,廠商-S01,單價-12.5 (disabled)",
                                "修改單價:物料V002,廠商-S01,單價-1,250 (disabled)",
                                "修改單價:物料V009,廠商-S09,單價-1 (disabled)", "單價修改完成 (disabled)",
                                "單價修改完成"}));
  EXPECT_EQ(stored("V001"), "12.5/62.5/stamped");
  EXPECT_EQ(stored("V002"), "1250/2500/stamped");
  EXPECT_EQ(stored("V009"), "1/1/stamped");
  // Nothing but the listed day's lines of the listed combinations.
  EXPECT_EQ(stored("M001"), "1/3");
  EXPECT_EQ(stored("M004"), "1/1");
  EXPECT_EQ(stored("V001", "2024/01/05"), "12.5/12.5");
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SIN WHERE UpdDate IS NOT NULL").toInt(), 3);
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));

  // The amount follows the window's rounding of line amounts.
  DestroyDefaultInstances();
  setParam("CalAmtMode", "1");  // cut to whole amounts
  fmBVR640& cut = listed();
  Press(cut.cmdUpdatePrice);
  EXPECT_EQ(stored("V001"), "12.5/62/stamped");
}

TEST_P(PriceFix, ARowThatCannotBeWrittenLeavesTheWholeDayAsItWas) {
  if (isPostgres())
    db->exec("ALTER TABLE SIN ADD CONSTRAINT refuse_price CHECK (VURNo <> 'V002' OR InPrice = 1)");
  else
    db->exec("CREATE TRIGGER refuse_price BEFORE UPDATE ON SIN WHEN NEW.VURNo = 'V002' AND NEW.InPrice <> 1 "
             "BEGIN SELECT RAISE(ABORT, 'price refused'); END");
  fmBVR640& w = listed();
  w.fgSupp_PO.TextMatrix(2, 8) = "3";
  Press(w.cmdUpdatePrice);
  EXPECT_EQ(reports("fmBVR640_cmdUpdatePrice_Click"), 1);
  EXPECT_EQ(prompts.boxes().size(), 1);
  EXPECT_EQ(stored("V001"), "1/5");
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SIN WHERE UpdDate IS NOT NULL").toInt(), 0);
  EXPECT_EQ(w.elaMsg.Caption(), "");
  EXPECT_TRUE(w.Enabled());
}

TEST_P(PriceFix, NothingIsWrittenForAnotherDayADateThatIsNoneOrAClosedDay) {
  fmBVR640& w = listed();
  // Another day in the box than the one listed.
  w.textSInDate.Text = "2024/03/14";
  Press(w.cmdUpdatePrice);
  EXPECT_EQ(w.fgSupp_PO.Rows(), 1);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SIN WHERE UpdDate IS NOT NULL").toInt(), 0);
  EXPECT_EQ(w.elaMsg.Caption(), "");

  // No date: refused before anything is read or written.
  Press(w.cmdQueryVUR);
  ASSERT_EQ(w.fgSupp_PO.Rows(), 2);
  w.textSInDate.Text = "2024/02/30";
  Press(w.cmdQueryVUR);
  Press(w.cmdUpdatePrice);
  EXPECT_EQ(prompts.boxPrompts(), QStringList({"日期格式錯誤", "日期格式錯誤"}));
  EXPECT_EQ(prompts.boxes()[0].buttons, vbCritical);
  EXPECT_EQ(w.ActiveControl(), &w.textSInDate);
  EXPECT_EQ(w.fgSupp_PO.Rows(), 2);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SIN WHERE UpdDate IS NOT NULL").toInt(), 0);
  // Left with such a text, the box keeps the focus.
  w.textSInDate.Text = "20240230";
  PressKey(w, Qt::Key_Tab);
  EXPECT_EQ(w.ActiveControl(), &w.textSInDate);
  EXPECT_EQ(prompts.boxes().size(), 3);
  prompts.clear();

  // The closing day itself is closed.
  DestroyDefaultInstances();
  setParam("CLOSEDATE", "2024/03/15");
  fmBVR640& closed = listed();
  ASSERT_EQ(closed.fgSupp_PO.Rows(), 4);  // listing stays open
  Press(closed.cmdUpdatePrice);
  EXPECT_EQ(prompts.boxPrompts(), QStringList({"已經關帳,無法新增修改"}));
  EXPECT_EQ(closed.elaMsg.Caption(), "已經關帳,無法新增修改");
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SIN WHERE UpdDate IS NOT NULL").toInt(), 0);
}

TEST_P(PriceFix, TheDatePickerFillsTheBoxAndTheListFollowsTheDate) {
  fmBVR640& w = listed();
  driver.OnForm("frmFgDate", [](Form& f) { PressKey(f, Qt::Key_Return); });  // today
  Press(w.cmdSelectSInDate);
  EXPECT_EQ(w.textSInDate.Text(), kDay);
  EXPECT_EQ(w.fgSupp_PO.Rows(), 4);  // the listed day
  driver.OnForm("frmFgDate", [](Form& f) {
    PressKey(f, Qt::Key_Right);
    PressKey(f, Qt::Key_Return);
  });
  Press(w.cmdSelectSInDate);
  EXPECT_EQ(w.textSInDate.Text(), "2024/03/16");
  EXPECT_EQ(w.fgSupp_PO.Rows(), 1);
}

}  // namespace
