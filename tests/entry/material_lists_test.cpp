// The line buttons that fill the current line from a list of the materials
// not stopped, pressed on the receiving window in add (or update) mode: the
// lists by code and by name and what they show, picks by key and click, the
// ways to leave a list, and the line completed from a pick: the quotation,
// the price limits, the quantity in catties or packs, the rounded amount, the
// totals, and the row state of a stored line. The hidden list by supplier
// item number is opened by its handler.
#include "dialogs/frmSure.h"
#include "entry/entry_testing.h"
#include "entry/fmHelp.h"
#include "foundation/dialect.h"
#include "foundation/gridbind.h"
#include "foundation/window_helpers.h"
#include "receiving/document_fixture.h"
#include "storage/stored_rows.h"

namespace {

// A material with a value in every column the lists show.
const char kRice[] =
    "INSERT INTO VUR (VURNo, VURNo_S, LTYPE, VURName, VURDscp, Unit, BuyPrice, VURFlag, UUnit, DUnit, UQty, DSpec, "
    "MinBuy, InTax, Remark) VALUES ('M005', 'S01-005', '01', '米(大)', '每袋5公斤', '袋', 123.5, 'N', '公斤', '', 5, "
    "'煮飯', 0, '', '')";

class MaterialLists : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    program.writeParamFile({{"AmtFmt", "#,##0.00"}});
    clock.set(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));  // within the fixture's quotation
  }

  // The window in add mode with the header a line needs, and one new line.
  fmBVR640& editing() {
    fmBVR640& w = window();
    Press(w.cmdAddnew);
    w.txtSuppNo.Text = "S01";
    w.txtDeptNo.Text = "A01001";
    w.txtTaxRate.Text = "0.05";
    w.cmdAddItem_Click();
    return w;
  }
  static QString cell(fmBVR640& w, int r, int c) { return w.fgItem.TextMatrix(r, c); }
  static QStringList row(fmBVR640& w, int r) {
    QStringList cells;
    for (int c = 0; c < w.fgItem.Cols(); ++c) cells << cell(w, r, c);
    return cells;
  }
  // The cells a pick writes, in column order: 2 to 14, 21, 24, 25.
  static QStringList material(fmBVR640& w, int r) {
    QStringList cells;
    for (int c : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 21, 24, 25}) cells << cell(w, r, c);
    return cells;
  }
  static QStringList totals(fmBVR640& w) { return {w.txtTAmt.Text, w.txtTaxAmt.Text, w.txtAAmt.Text}; }
  static QStringList column(fmHelp& list, int c) {
    QStringList cells;
    for (int r = 1; r < list.fgCode.Rows(); ++r) cells << list.fgCode.TextMatrix(r, c);
    return cells;
  }
  static QStringList picks(const fmHelp& p) {
    return {p.PICKF1, p.PICKF2, p.PICKF3,  p.PICKF4,  p.PICKF5,  p.PICKF6,  p.PICKF7,
            p.PICKF8, p.PICKF9, p.PICKF10, p.PICKF11, p.PICKF12, p.PICKF13};
  }
  static void click(fmHelp& list, QPoint at) {
    QTest::mouseClick(list.fgCode.view()->viewport(), Qt::LeftButton, {}, at);
    DoEvents();
  }
  static void clickRow(fmHelp& list, int r) { click(list, list.fgCode.view()->cellRect(r, 2).center()); }

  // The list's next showing runs act on it.
  static void onList(ModalDriver& driver, std::function<void(fmHelp&)> act) {
    driver.OnForm("fmHelp", [act](Form& f) { act(static_cast<fmHelp&>(f)); });
  }
  // The list's next showing: the rows gone down to, then Enter.
  static void pickRow(ModalDriver& driver, int r) {
    onList(driver, [r](fmHelp&) {
      for (int i = 1; i < r; ++i) keys::Key(Qt::Key_Down);
      keys::Key(Qt::Key_Return);
    });
  }
  static void packs(ModalDriver& driver, const QString& typed) {
    driver.OnForm("frmNumKey", [typed](Form&) { keys::Type(typed); });
  }
  static void weight(ModalDriver& driver, const QString& typed) {
    driver.OnForm("frmKiloInput", [typed](Form&) { keys::Type(typed); });
  }
  static void box(ModalDriver& driver, const QString& text) {
    driver.OnForm("frmSure", [text](Form& f) {
      auto& sure = static_cast<frmSure&>(f);
      EXPECT_EQ(sure.elaMsg.Caption(), text);
      Press(sure.cmdOK);
    });
  }
};
BVR_ENGINES(MaterialLists);

TEST_P(MaterialLists, TheListsByCodeAndByNameShowEveryMaterialNotStopped) {
  db->exec(kRice);
  db->exec("INSERT INTO VUR (VURNo, VURName, Unit, VURFlag, InTax) VALUES ('M006', '糖', '包', 'Y', '   ')");
  db->exec("INSERT INTO VUR (VURNo, VURName, Unit, VURFlag, InTax) VALUES ('M007', '', '包', 'Y', '應稅')");
  fmBVR640& w = editing();
  const int r = w.fgItem.Rows() - 1;
  ModalDriver driver;

  onList(driver, [](fmHelp& list) {
    EXPECT_EQ(list.Caption(), "代碼輸入輔助視窗");
    EXPECT_DOUBLE_EQ(list.Left, 3360);  // the first showing at the design position
    EXPECT_DOUBLE_EQ(list.Top, 2085);
    EXPECT_EQ(list.fgCode.Cols(), 13);
    EXPECT_EQ(list.fgCode.TextMatrix(0, 0), "物料代號");
    EXPECT_EQ(list.fgCode.TextMatrix(0, 1), "物料名稱");
    EXPECT_EQ(list.fgCode.TextMatrix(0, 12), "稅別");
    EXPECT_EQ(column(list, 0), QStringList({"M001", "M002", "M004", "M005", "M006", "M007"}));
    // The tax kind decorates the name; a blank one does not.
    EXPECT_EQ(column(list, 1), QStringList({"高麗菜(應稅)", "雞蛋(應稅)", "白米(免稅)", "米(大)", "糖", "(應稅)"}));
    EXPECT_EQ(column(list, 12), QStringList({"應稅", "應稅", "免稅", "", "   ", "應稅"}));
    EXPECT_EQ(list.fgCode.Row(), 1);
    for (int i = 0; i < 3; ++i) keys::Key(Qt::Key_Down);
    keys::Key(Qt::Key_Return);
  });
  Press(w.cmdVurF1);
  EXPECT_EQ(cell(w, r, 3), "M005");
  EXPECT_EQ(cell(w, r, 4), "米(大)");

  onList(driver, [](fmHelp& list) {
    // Centred since the first showing.
    EXPECT_DOUBLE_EQ(list.Left, (Screen.Width() - list.Width()) / 2);
    EXPECT_EQ(list.fgCode.TextMatrix(0, 0), "物料名稱");
    EXPECT_EQ(list.fgCode.TextMatrix(0, 1), "物料代號");
    EXPECT_EQ(column(list, 0), QStringList({"(應稅)", "白米(免稅)", "米(大)", "糖", "雞蛋(應稅)", "高麗菜(應稅)"}));
    EXPECT_EQ(column(list, 1), QStringList({"M007", "M004", "M005", "M006", "M002", "M001"}));
    keys::Key(Qt::Key_Down);
    keys::Key(Qt::Key_Space);
  });
  Press(w.cmdVurF2);
  EXPECT_EQ(cell(w, r, 3), "M004");
  EXPECT_EQ(cell(w, r, 4), "白米");

  // A material without a name is no pick in the name-first list.
  const QStringList before = row(w, r);
  pickRow(driver, 1);
  Press(w.cmdVurF2);
  EXPECT_EQ(row(w, r), before);
  EXPECT_EQ(DefaultInstance<fmHelp>().PICKF2, "M007");
  EXPECT_EQ(driver.Opened(), QStringList({"fmHelp", "fmHelp", "fmHelp"}));
}

TEST_P(MaterialLists, EnterSpaceAndClickPickTheSameRowIntoEveryCell) {
  db->exec(kRice);
  fmBVR640& w = editing();
  const int r = w.fgItem.Rows() - 1;
  fmHelp& list = DefaultInstance<fmHelp>();
  ModalDriver driver;

  // Eggs first, so that every cell has something to be overwritten.
  pickRow(driver, 2);
  packs(driver, "1\n");
  Press(w.cmdVurF1);
  ASSERT_EQ(cell(w, r, 3), "M002");
  ASSERT_EQ(cell(w, r, 24), "2");

  const QStringList rice = {"S01-005", "M005", "米(大)", "每袋5公斤", "袋", "1", "123.5", "123.50",
                            "N",       "01",   "煮飯",   "5",         "公斤", "",  "0",     ""};
  QList<QStringList> picked;
  const std::function<void(fmHelp&)> ways[] = {
      [](fmHelp&) {
        for (int i = 0; i < 3; ++i) keys::Key(Qt::Key_Down);
        keys::Key(Qt::Key_Return);
      },
      [](fmHelp&) {
        for (int i = 0; i < 3; ++i) keys::Key(Qt::Key_Down);
        keys::Key(Qt::Key_Space);
      },
      [](fmHelp& l) { clickRow(l, 4); },
  };
  for (const auto& way : ways) {
    onList(driver, way);
    Press(w.cmdVurF1);
    picked << picks(list);
    EXPECT_EQ(material(w, r), rice);  // no pack unit: quantity 1, nothing asked
  }
  EXPECT_EQ(picked[0], QStringList({"M005", "米(大)", "每袋5公斤", "0", "袋", "123.5", "01", "公斤", "5", "S01-005",
                                    "煮飯", "N", ""}));
  EXPECT_EQ(picked[1], picked[0]);
  EXPECT_EQ(picked[2], picked[0]);
  EXPECT_EQ(totals(w), QStringList({"123.50", "6.00", "123.50"}));
  EXPECT_EQ(w.fgItem.Col(), 8);
  EXPECT_EQ(w.ActiveControl(), &w.fgItem);
}

TEST_P(MaterialLists, ALineIsUntouchedByAListLeftOrEmpty) {
  fmBVR640& w = editing();
  const int r = w.fgItem.Rows() - 1;
  fmHelp& list = DefaultInstance<fmHelp>();
  ModalDriver driver;
  pickRow(driver, 3);
  Press(w.cmdVurF1);
  ASSERT_EQ(cell(w, r, 3), "M004");
  const QStringList before = row(w, r);

  const std::function<void(fmHelp&)> leaves[] = {
      [](fmHelp&) { keys::Key(Qt::Key_Escape); },
      [](fmHelp& l) {
        l.window()->close();
        DoEvents();
      },
      // No current data row: a click below the rows moves nothing.
      [](fmHelp& l) {
        l.fgCode.Row = 0;
        const QRect last = l.fgCode.view()->cellRect(l.fgCode.Rows() - 1, 2);
        click(l, last.center() + QPoint(0, 3 * last.height()));
      },
  };
  for (const auto& leave : leaves) {
    onList(driver, [&](fmHelp& l) {
      keys::Key(Qt::Key_Down);
      leave(l);
    });
    Press(w.cmdVurF1);
    EXPECT_EQ(row(w, r), before);
    EXPECT_EQ(list.PICKF1, "");
    EXPECT_EQ(list.PICKF2, "白米");  // the last pick's values stay
  }

  // Shown for viewing only, a click or Enter closes the list without a pick.
  for (Qt::Key k : {Qt::Key_unknown, Qt::Key_Return}) {
    onList(driver, [k](fmHelp& l) {
      if (k == Qt::Key_unknown) clickRow(l, 1);
      else keys::Key(k);
    });
    EXPECT_FALSE(list.ShowSelect("select VURNo, VURName, VURDscp, MinBuy, Unit, BuyPrice, LTYPE, UUnit, UQty, VURNo_S, "
                                 "DSpec, VURFlag, InTax from VUR",
                                 true, true));
    EXPECT_EQ(list.PICKF1, "");
  }

  // Nothing to list: no window, and the grid has the focus again.
  db->exec("UPDATE VUR SET VURFlag = 'S'");
  w.txtRemark.SetFocus();
  Press(w.cmdVurF2);
  EXPECT_EQ(row(w, r), before);
  EXPECT_EQ(w.ActiveControl(), &w.fgItem);
  EXPECT_EQ(driver.Opened().size(), 6);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(MaterialLists, AQuotationFixesThePriceBeforeTheLimitsAndThePacksAreAsked) {
  setParam("FixedPrice", "Y");
  setParam("VURLOCK", "Y");
  db->exec("UPDATE SUPP_PO SET POPrice = 9.8");
  fmBVR640& w = editing();
  const int r = w.fgItem.Rows() - 1;
  ModalDriver driver;

  pickRow(driver, 2);
  box(driver, "超出採購單價下限\r\n單價下限為500");
  packs(driver, "3\n");
  Press(w.cmdVurF1);
  EXPECT_EQ(driver.Opened(), QStringList({"fmHelp", "frmSure", "frmNumKey"}));
  EXPECT_EQ(material(w, r), QStringList({"S01-002", "M002", "雞蛋", "每箱15台斤", "箱", "6", "9.8", "58.80", "Y", "05",
                                         "", "1", "箱", "Y", "2", "應稅"}));
  EXPECT_EQ(totals(w), QStringList({"58.80", "3.00", "58.80"}));
  EXPECT_EQ(w.fgItem.Col(), 8);

  // From the price again: the cursor comes back to it, though a move to the
  // right passes over a quotation price.
  pickRow(driver, 2);
  box(driver, "超出採購單價下限\r\n單價下限為500");
  packs(driver, "1\n");
  Press(w.cmdVurF1);
  EXPECT_EQ(cell(w, r, 9), "19.60");
  EXPECT_EQ(w.fgItem.Col(), 8);

  // Refused by the quotation rule: nothing is written.
  const QStringList before = row(w, r);
  pickRow(driver, 3);
  box(driver, "該物料不是該供應商供貨,請檢查...");
  Press(w.cmdVurF1);
  EXPECT_EQ(row(w, r), before);
  EXPECT_EQ(driver.Opened().size(), 8);
}

TEST_P(MaterialLists, TheQuantityIsWeighedOrCountedAndTheAmountFollowsThePrice) {
  fmBVR640& w = editing();
  const int r = w.fgItem.Rows() - 1;
  ModalDriver driver;

  pickRow(driver, 1);
  weight(driver, "2\n8\n\n");
  Press(w.cmdVurF1);
  EXPECT_EQ(material(w, r), QStringList({"S01-001", "M001", "高麗菜", "", "斤", "2.5", "25", "62.50", "Y", "01", "",
                                         "1", "斤", "", "0", "應稅"}));

  // No weight given (left, or 0): the quantity stays, priced anew.
  db->exec("UPDATE VUR SET BuyPrice = 30 WHERE VURNo = 'M001'");
  pickRow(driver, 1);
  driver.OnForm("frmKiloInput", [](Form&) { keys::Key(Qt::Key_C, Qt::AltModifier); });
  Press(w.cmdVurF1);
  EXPECT_EQ(cell(w, r, 7), "2.5");
  EXPECT_EQ(cell(w, r, 9), "75.00");
  db->exec("UPDATE VUR SET BuyPrice = 40 WHERE VURNo = 'M001'");
  pickRow(driver, 1);
  weight(driver, "0\n0\n\n");
  Press(w.cmdVurF1);
  EXPECT_EQ(cell(w, r, 7), "2.5");
  EXPECT_EQ(cell(w, r, 9), "100.00");
  EXPECT_EQ(totals(w), QStringList({"100.00", "5.00", "100.00"}));

  // Without a pack unit: quantity 1, whatever the line held.
  pickRow(driver, 3);
  Press(w.cmdVurF1);
  EXPECT_EQ(cell(w, r, 7), "1");
  EXPECT_EQ(cell(w, r, 9), "1,150.00");
  EXPECT_EQ(totals(w), QStringList({"1,150.00", "58.00", "1,150.00"}));
}

TEST_P(MaterialLists, TheAmountIsRoundedByTheAmountMode) {
  db->exec("UPDATE VUR SET VURFlag = 'S'");
  db->exec("INSERT INTO VUR (VURNo, VURName, Unit, VURFlag, DUnit, MinBuy, InTax) "
           "VALUES ('R1', '試料', '個', 'Y', '件', 1, '')");
  fmBVR640& w = editing();
  const int r = w.fgItem.Rows() - 1;
  struct Case {
    const char* mode;
    const char* qty;
    const char* price;
    const char* amount;
  } cases[] = {
      {"1", "2", "1.2345", "2.00"}, {"2", "2", "1.2345", "2.00"},   {" ", "2", "1.2345", "2.47"},
      {"1", "1", "2.5", "2.00"},    {"2", "1", "2.5", "3.00"},      {" ", "1", "2.5", "2.50"},
      {"1", "1", "-2.5", "-2.00"},  {"2", "1", "-2.5", "-3.00"},    {" ", "1", "-2.5", "-2.50"},
      {" ", "1", "1.005", "1.01"},
  };
  ModalDriver driver;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.qty + " x " + c.price);
    w.mvCalAmtMode = c.mode;
    db->exec(QStringLiteral("UPDATE VUR SET BuyPrice = %1 WHERE VURNo = 'R1'").arg(c.price));
    pickRow(driver, 1);
    packs(driver, QString::fromLatin1(c.qty) + "\n");
    Press(w.cmdVurF1);
    EXPECT_EQ(cell(w, r, 7), c.qty);
    EXPECT_EQ(cell(w, r, 8), c.price);
    EXPECT_EQ(cell(w, r, 9), c.amount);
  }
}

TEST_P(MaterialLists, AStoredLineGivenAnotherMaterialIsSavedWithItsStock) {
  setParam("UseSOut", "Y");
  db->exec("UPDATE VUR SET VURQty = 100");
  Doc d;
  d.sinNo = "A01-240302-001";
  d.sinDate = "2024/03/02";
  d.lines = {Line(1, "M001", "4", "25", "100"), Line(2, "M004", "2", "1150", "2300", "包", "N")};
  store(d);
  fmBVR640& w = window();
  listAndUpdate(w, {d}, 1);
  w.fgItem.Row = 1;
  ASSERT_EQ(RowState(w.fgItem, 1), int(fgRowLoaded));

  ModalDriver driver;
  pickRow(driver, 2);
  packs(driver, "3\n");
  Press(w.cmdVurF1);
  EXPECT_EQ(RowState(w.fgItem, 1), int(fgRowChanged));
  EXPECT_EQ(RowState(w.fgItem, 2), int(fgRowLoaded));
  EXPECT_EQ(totals(w), QStringList({"6,500.00", "325.00", "6,500.00"}));

  Press(w.cmdExec);
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
  const std::vector<StoredRow> lines = StoredRows("SELECT * FROM SIN ORDER BY ItemNo");
  ASSERT_EQ(lines.size(), 2u);
  ExpectColumns(lines[0], {{"VURNO", "M002"}, {"INQTY", "6"}, {"INPRICE", "700"}, {"INAMT", "4200"}});
  // The cabbage's 4 left the stock, the eggs' 6 came in.
  EXPECT_EQ(Decimal::fromVariant(db->scalar("SELECT VURQty FROM VUR WHERE VURNo = 'M001'")).toString(), "96");
  EXPECT_EQ(Decimal::fromVariant(db->scalar("SELECT VURQty FROM VUR WHERE VURNo = 'M002'")).toString(), "106");
}

TEST_P(MaterialLists, TheSupplierItemNumberListOffersMaterialsThatHaveOne) {
  db->exec(kRice);
  db->exec("UPDATE VUR SET Remark = '散裝' WHERE VURNo = 'M005'");
  db->exec("INSERT INTO VUR (VURNo, VURNo_S, VURName, Unit, VURFlag) VALUES ('M006', NULL, '糖', '包', 'Y')");
  db->exec("UPDATE VUR SET VURNo_S = 'S01-003' WHERE VURNo = 'M003'");  // stopped
  db->exec("UPDATE VUR SET BuyPrice = 100 WHERE VURNo = 'M002'");       // below its lower limit
  fmBVR640& w = editing();
  const int r = w.fgItem.Rows() - 1;
  fmHelpVUR_S& list = DefaultInstance<fmHelpVUR_S>();
  const auto picks = [&list] {
    return QStringList{list.PICKF1, list.PICKF2, list.PICKF3,  list.PICKF4,  list.PICKF5,  list.PICKF6, list.PICKF7,
                       list.PICKF8, list.PICKF9, list.PICKF10, list.PICKF11, list.MinBuy,  list.InTax};
  };
  ModalDriver driver;
  // The button is hidden: its handler is called.
  const auto onList = [&driver](std::function<void(fmHelpVUR_S&)> act) {
    driver.OnForm("fmHelpVUR_S", [act](Form& f) { act(static_cast<fmHelpVUR_S&>(f)); });
  };

  onList([&list](fmHelpVUR_S&) {
    EXPECT_DOUBLE_EQ(list.Left, 4650);
    EXPECT_DOUBLE_EQ(list.Top, 2160);
    QStringList captions, listed;
    for (int c = 0; c < list.fgCode.Cols(); ++c) captions << list.fgCode.TextMatrix(0, c);
    EXPECT_EQ(captions.join('|'), "廠商代號|物料代號|物料名稱|規格|最小訂貨量|單位|進價|大類別|換算單位|換算數量|"
                                  "叫貨單位|入庫|備註|稅別");
    for (int row = 1; row < list.fgCode.Rows(); ++row)
      listed << QStringList({list.fgCode.TextMatrix(row, 0), list.fgCode.TextMatrix(row, 1),
                             list.fgCode.TextMatrix(row, 2), list.fgCode.TextMatrix(row, 12)})
                    .join('|');
    EXPECT_EQ(listed, QStringList({"S01-001|M001|高麗菜(應稅)|", "S01-002|M002|雞蛋(應稅)|", "S01-005|M005|米(大)|散裝"}));
    keys::Key(Qt::Key_Down);
    keys::Key(Qt::Key_Down);
    keys::Key(Qt::Key_Return);
  });
  w.cmdVURF4_Click();
  const QStringList rice = {"S01-005", "M005", "米(大)", "每袋5公斤", "袋", "1", "123.5", "123.50",
                            "N",       "01",   "煮飯",   "5",         "公斤", "",  "0",     ""};
  EXPECT_EQ(material(w, r), rice);
  EXPECT_FALSE(row(w, r).contains("散裝"));  // the remark is listed only
  EXPECT_EQ(w.fgItem.Col(), 8);
  const QStringList byEnter = picks();
  EXPECT_EQ(byEnter, QStringList({"S01-005", "M005", "米(大)", "每袋5公斤", "袋", "123.5", "01", "公斤", "5", "煮飯",
                                  "N", "0", ""}));

  onList([](fmHelpVUR_S&) {
    keys::Key(Qt::Key_Down);
    keys::Key(Qt::Key_Down);
    keys::Key(Qt::Key_Space);
  });
  w.cmdVURF4_Click();
  EXPECT_EQ(picks(), byEnter);
  onList([&list](fmHelpVUR_S&) {
    QTest::mouseClick(list.fgCode.view()->viewport(), Qt::LeftButton, {}, list.fgCode.view()->cellRect(3, 5).center());
    DoEvents();
  });
  w.cmdVURF4_Click();
  EXPECT_EQ(picks(), byEnter);
  EXPECT_EQ(material(w, r), rice);

  // No price-limit warning on this list; the eggs are counted in packs.
  onList([](fmHelpVUR_S&) {
    keys::Key(Qt::Key_Down);
    keys::Key(Qt::Key_Return);
  });
  packs(driver, "2\n");
  w.cmdVURF4_Click();
  EXPECT_EQ(material(w, r), QStringList({"S01-002", "M002", "雞蛋", "每箱15台斤", "箱", "4", "100", "400.00", "Y", "05",
                                         "", "1", "箱", "", "2", "應稅"}));
  EXPECT_EQ(driver.Opened(), QStringList({"fmHelpVUR_S", "fmHelpVUR_S", "fmHelpVUR_S", "fmHelpVUR_S", "frmNumKey"}));

  // Nothing to list: no window, the line as it was.
  db->exec("UPDATE VUR SET VURNo_S = NULL");
  const QStringList before = row(w, r);
  w.cmdVURF4_Click();
  EXPECT_EQ(row(w, r), before);
  EXPECT_EQ(w.ActiveControl(), &w.fgItem);
}

// Oracle stores '' as NULL: a comparison with '' would find nothing there.
TEST(SupplierItemNumberList, HavingATextGoesThroughTheDialect) {
  for (const char* type : {kSQLITE, kPG_SQL, kMS_SQL, kACCESS, kSQL_DB, kORACLE}) {
    G.gsDBType = type;
    EXPECT_EQ(SqlHasText("VURNo_S"), type == QLatin1String(kORACLE) ? "VURNo_S is not null" : "VURNo_S <> ''") << type;
  }
  ResetProgramSettings();
}

}  // namespace
