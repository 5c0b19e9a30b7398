// The buy-price window opened from the material window: the query over the
// material conditions, each price written as its cell is left (or refused),
// the find box, and what the material window says once it closes.
#include "dialogs/dialogs_testing.h"
#include "entry/entry_testing.h"
#include "foundation/window_helpers.h"
#include "material/fmFixBuyPrice.h"
#include "material/material_testing.h"
#include "storage/fmQuery.h"
#include "support/modal_driver.h"

namespace {

constexpr int kPrice = 3;

class FixBuyPrice : public MaterialWindowTest {
 protected:
  static fmFixBuyPrice& prices() { return DefaultInstance<fmFixBuyPrice>(); }

  // The buy-price button pressed on the material window; act runs while the
  // price window is open and ends by leaving it.
  void openPrices(fmBVR380& f, const std::function<void(fmFixBuyPrice&)>& act) {
    ModalDriver driver;
    driver.OnForm("fmFixBuyPrice", [&](Form& w) { act(static_cast<fmFixBuyPrice&>(w)); });
    ClickOn(f.cmdFixBuyPrice);
  }
  // Every material listed through the query window.
  static void queryAll(fmFixBuyPrice& w) {
    ModalDriver driver;
    driver.OnForm("fmQuery", [](Form& q) {
      ClearInputs(q);
      static_cast<fmQuery&>(q).cmdOK.PerformClick();
    });
    ClickOn(w.cmdQry);
  }
  // The price typed into row r's price cell as the user types it, and Enter.
  static void typePrice(fmFixBuyPrice& w, int r, const QString& text) {
    w.fgList.Row = r;
    w.fgList.Col = kPrice;
    w.fgList.SetFocus();
    QTest::keyClicks(keys::Focus(), text);
    keys::Key(Qt::Key_Return);
  }
  static QStringList rows(fmFixBuyPrice& w) {
    QStringList out;
    for (int r = 1; r < w.fgList.Rows(); ++r)
      out << w.fgList.TextMatrix(r, 1) + u'|' + w.fgList.TextMatrix(r, 2) + u'|' + w.fgList.TextMatrix(r, kPrice);
    return out;
  }
  static double buyPrice(const QString& vurNo) { return ReadVUR(vurNo).value("BuyPrice").toDouble(); }
};

TEST_P(FixBuyPrice, EachPriceIsWrittenAsItsCellIsLeft) {
  fmBVR380& f = browse();
  openPrices(f, [&](fmFixBuyPrice& w) {
    EXPECT_EQ(w.Caption(), "fmFixBuyPrice");
    EXPECT_EQ(w.lblHead(1).Caption(), "修改物料單價");
    EXPECT_EQ(w.lblHead(2).Caption(), "2024/03/15");
    EXPECT_TRUE(w.elaMsg.Caption().startsWith("V."));
    EXPECT_EQ(w.fgList.Rows(), 1);
    queryAll(w);
    EXPECT_EQ(rows(w), QStringList({"M001|高麗菜|25", "M002|雞蛋|700", "M003|舊醬料|80", "M004|白米|1150"}));
    EXPECT_TRUE(w.fgList.ColHidden(0));
    EXPECT_EQ(w.fgList.Row(), 1);
    EXPECT_EQ(w.fgList.Col(), kPrice);

    // Blanks around the number: written as the number, the cell as typed,
    // and Enter goes on to the next material.
    typePrice(w, 1, " 12.5 ");
    EXPECT_EQ(buyPrice("M001"), 12.5);
    EXPECT_EQ(w.elaMsg.Caption(), "成功更新單價");
    EXPECT_EQ(w.fgList.TextMatrix(1, kPrice), " 12.5 ");
    EXPECT_FALSE(w.fgList.editing());
    EXPECT_EQ(w.fgList.Row(), 2);

    struct Case {
      QString typed;
      double stored;  // < -1000: refused
    };
    const double refused = -9999;
    const Case cases[] = {{"-5", -5},          {"1,000", 1000},   {"abc", refused},
                          {"1,5", refused},    {"(5)", refused},  {"&H10", refused},
                          {"12.5x", refused},  {"0", 0}};
    for (const Case& c : cases) {
      SCOPED_TRACE(qPrintable(c.typed));
      w.elaMsg.Caption = QString();
      typePrice(w, 2, c.typed);
      if (c.stored < -1000) {
        EXPECT_EQ(w.elaMsg.Caption(), "單價一定要是數字");
        EXPECT_TRUE(w.fgList.editing());  // the editor stays for a correction
        keys::Key(Qt::Key_Escape);
        EXPECT_FALSE(w.fgList.editing());
      } else {
        EXPECT_EQ(w.elaMsg.Caption(), "成功更新單價");
        EXPECT_EQ(buyPrice("M002"), c.stored);
        EXPECT_EQ(w.fgList.TextMatrix(2, kPrice), c.typed);
      }
    }
    EXPECT_EQ(buyPrice("M002"), 0);  // no refusal wrote anything

    // Another workstation deleted the material meanwhile.
    db->exec("DELETE FROM VUR WHERE VURNo = 'M003'");
    typePrice(w, 3, "99");
    EXPECT_EQ(w.elaMsg.Caption(), "更新單價失敗");
    EXPECT_EQ(w.fgList.TextMatrix(3, kPrice), "99");
    EXPECT_EQ(buyPrice("M004"), 1150);  // only the row edited
    ClickOn(w.cmdExit);
  });
  EXPECT_FALSE(Shown(prices()));
  EXPECT_EQ(prompts.boxPrompts(), QStringList{"單價已被修改，請重新查詢"});
  EXPECT_EQ(prompts.boxes()[0].buttons, vbOKOnly);
  // The list keeps what it showed until the user queries again.
  EXPECT_EQ(f.fgList.TextMatrix(1, vlBuyPrice), "25");
}

TEST_P(FixBuyPrice, TheMaterialWindowTellsOfASavedPriceOutsideItsInitialMode) {
  fmBVR380& f = browse();
  // A failed update saves nothing; a closed window without an edit neither.
  openPrices(f, [&](fmFixBuyPrice& w) {
    queryAll(w);
    db->exec("DELETE FROM VUR WHERE VURNo = 'M001'");
    typePrice(w, 1, "3");
    ClickOn(w.cmdExit);
  });
  openPrices(f, [&](fmFixBuyPrice& w) { CloseBox(w); });
  EXPECT_TRUE(prompts.boxes().isEmpty());

  // A save, then a second showing: it starts empty and answers for itself.
  openPrices(f, [&](fmFixBuyPrice& w) {
    queryAll(w);
    typePrice(w, 1, "30");
    ClickOn(w.cmdExit);
  });
  EXPECT_EQ(prompts.boxPrompts(), QStringList{"單價已被修改，請重新查詢"});
  openPrices(f, [&](fmFixBuyPrice& w) {
    EXPECT_EQ(w.fgList.Rows(), 1);
    ClickOn(w.cmdExit);
  });
  EXPECT_EQ(prompts.boxes().size(), 1);

  // In the initial mode nothing needs querying again.
  f.SetInitMode();
  openPrices(f, [&](fmFixBuyPrice& w) {
    queryAll(w);
    typePrice(w, 1, "31");
    ClickOn(w.cmdExit);
  });
  EXPECT_EQ(buyPrice("M002"), 31);
  EXPECT_EQ(prompts.boxes().size(), 1);
}

TEST_P(FixBuyPrice, AFailingWriteIsReportedAndSavesNothing) {
  if (isPostgres())
    db->exec("ALTER TABLE VUR ADD CONSTRAINT refuse_price CHECK (BuyPrice >= 0 OR VURNo <> 'M001')");
  else
    db->exec("CREATE TRIGGER refuse_price BEFORE UPDATE ON VUR WHEN NEW.BuyPrice < 0 "
             "BEGIN SELECT RAISE(ABORT, 'price refused'); END");
  fmBVR380& f = browse();
  openPrices(f, [&](fmFixBuyPrice& w) {
    queryAll(w);
    typePrice(w, 1, "-1");
    EXPECT_EQ(reports("fmFixBuyPrice_fgList_ValidateEdit"), 1);
    EXPECT_NE(w.elaMsg.Caption(), "成功更新單價");
    ClickOn(w.cmdExit);
  });
  EXPECT_EQ(buyPrice("M001"), 25);
  EXPECT_EQ(prompts.boxes().size(), 1);  // the error alone
}

TEST_P(FixBuyPrice, FindMakesTheFirstMatchingRowCurrentAndTop) {
  fmFixBuyPrice& w = prices();
  w.Show();
  w.fgList.SetFocus();
  // An empty grid: nothing to look in.
  w.txtFindVUR.Text = "A";
  ClickOn(w.cmdFindVUR);
  EXPECT_EQ(w.elaMsg.Caption(), "請先查出要修改的物料");

  w.fgList.AddItem(QStringList{"1", "abc", "x", "1"});
  w.fgList.AddItem(QStringList{"2", "Bcd", "Apple", "2"});
  for (int i = 1; i <= 40; ++i) w.fgList.AddItem(QStringList{"9", QString("N%1").arg(i, 2, 10, QChar('0')), "名稱", "3"});
  QCoreApplication::processEvents();  // the rows laid out, as after a query
  struct Case {
    QString find;
    int row;  // 0: not found
  };
  const Case cases[] = {{"A", 2}, {"a", 1}, {"Bc", 2}, {"x", 1}, {"N10", 12}, {" N10", 0}, {"Z", 0}, {"abcd", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.find));
    w.fgList.Row = 5;
    w.fgList.TopRow = 1;
    w.elaMsg.Caption = QString();
    w.txtFindVUR.Text = c.find;
    ClickOn(w.cmdFindVUR);
    if (c.row) {
      EXPECT_EQ(w.fgList.Row(), c.row);
      EXPECT_EQ(w.fgList.TopRow(), c.row);
      EXPECT_EQ(w.elaMsg.Caption(), "");
    } else {
      EXPECT_EQ(w.fgList.Row(), 5);
      EXPECT_EQ(w.elaMsg.Caption(), "找不到特定的物料");
    }
  }
  // An empty box does nothing at all.
  w.txtFindVUR.Text = "";
  ClickOn(w.cmdFindVUR);
  EXPECT_EQ(w.fgList.Row(), 5);
  EXPECT_EQ(w.elaMsg.Caption(), "找不到特定的物料");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

BVR_ENGINES(FixBuyPrice);

}  // namespace
