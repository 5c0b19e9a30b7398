// The item grid on the receiving window, driven by keys and clicks as a user
// drives it: quantities, prices and amounts typed line after line with the
// cursor skipping to the next input column, refused cells and values, lines
// added and deleted, the tax line, and the quantity typed on the touch keypad.
#include "dialogs/frmNumKey.h"
#include "dialogs/frmSure.h"
#include "entry_testing.h"
#include "foundation/gridbind.h"
#include "receiving/receiving_testing.h"

namespace {

class ItemGrid : public ReceivingTest {
 protected:
  void SetUp() override {
    ReceivingTest::SetUp();
    program.writeParamFile({{"AmtFmt", "#,##0.00"}});
  }

  // The window in add mode with the header a line needs.
  fmBVR640& editing() {
    fmBVR640& w = window();
    Press(w.cmdAddnew);
    w.txtSuppNo.Text = "S01";
    w.txtDeptNo.Text = "A01";
    w.txtTaxRate.Text = "0.05";
    return w;
  }
  // A line's material columns as the material entry leaves them.
  static void fill(fmBVR640& w, int r, const QString& code, const QString& price, const QString& minBuy = "0",
                   const QString& inTax = "應稅", const QString& fixed = "") {
    w.fgItem.TextMatrix(r, 3) = code;
    w.fgItem.TextMatrix(r, 4) = "品名" + code;
    w.fgItem.TextMatrix(r, 6) = "箱";
    w.fgItem.TextMatrix(r, 8) = price;
    w.fgItem.TextMatrix(r, 21) = fixed;
    w.fgItem.TextMatrix(r, 24) = minBuy;
    w.fgItem.TextMatrix(r, 25) = inTax;
  }
  // A new line by the add button, filled; the cursor on its first column.
  static int addLine(fmBVR640& w, const QString& code, const QString& price, const QString& minBuy = "0",
                     const QString& inTax = "應稅", const QString& fixed = "") {
    w.cmdAddItem_Click();
    const int r = w.fgItem.Rows() - 1;
    fill(w, r, code, price, minBuy, inTax, fixed);
    return r;
  }
  static QString cell(fmBVR640& w, int r, int c) { return w.fgItem.TextMatrix(r, c); }
  static QStringList totals(fmBVR640& w) { return {w.txtTAmt.Text, w.txtTaxAmt.Text, w.txtAAmt.Text}; }
  // The confirmation box's next showing: its text noted, OK pressed.
  void expectBox(ModalDriver& driver, const QString& text, bool okAlone = true) {
    driver.OnForm("frmSure", [text, okAlone](Form& f) {
      auto& sure = static_cast<frmSure&>(f);
      EXPECT_EQ(sure.elaMsg.Caption(), text);
      EXPECT_EQ(sure.Caption(), "訊息視窗");
      EXPECT_EQ(sure.cmdCancel.Visible(), !okAlone);
      Press(sure.cmdOK);
    });
  }
  // The keypad's next showing: the buttons pressed in order ("OK" confirms, "exit" leaves).
  static void keypad(ModalDriver& driver, const QStringList& presses) {
    driver.OnForm("frmNumKey", [presses](Form& f) {
      auto& k = static_cast<frmNumKey&>(f);
      for (const QString& p : presses) {
        if (p == "OK") ClickOn(k.cmdEnter);
        else if (p == "exit") ClickOn(k.cmdExit);
        else if (p == ".") ClickOn(k.cmdDot);
        else ClickOn(k.cmdNum(p.toInt()));
      }
    });
  }
};
BVR_ENGINES(ItemGrid);

TEST_P(ItemGrid, QuantitiesAndPricesTypedLineAfterLine) {
  fmBVR640& w = editing();
  addLine(w, "M001", "25");
  EXPECT_EQ(w.ActiveControl(), &w.fgItem);
  EXPECT_EQ(cell(w, 1, 1), "1");
  // Enter walks the line: supplier item number, material code, then the quantity.
  keys::TypeOn(w, "\n");
  EXPECT_EQ(w.fgItem.Col(), 2);
  keys::TypeOn(w, "\n");
  EXPECT_EQ(w.fgItem.Col(), 3);
  keys::TypeOn(w, "\n");
  EXPECT_EQ(w.fgItem.Col(), 7);

  keys::TypeOn(w, "3\n");
  EXPECT_EQ(cell(w, 1, 7), "3");
  EXPECT_EQ(cell(w, 1, 9), "75.00");
  EXPECT_EQ(w.fgItem.Col(), 8);
  EXPECT_EQ(totals(w), QStringList({"75.00", "4.00", "75.00"}));  // 3.75 + 0.5 floors to 4

  keys::TypeOn(w, "1.235\n");
  EXPECT_EQ(cell(w, 1, 8), "1.235");  // the price keeps its decimals
  EXPECT_EQ(cell(w, 1, 9), "3.71");   // 3.705 to the hundredth, halves up
  EXPECT_EQ(w.fgItem.Col(), 10);      // the amount is not typed in this mode
  EXPECT_EQ(totals(w), QStringList({"3.71", "0.00", "3.71"}));

  // On to the use text; Enter there on the last line adds the next one.
  keys::TypeOn(w, "\n\n");
  EXPECT_EQ(w.fgItem.Col(), 12);
  keys::TypeOn(w, "\n");
  ASSERT_EQ(w.fgItem.Rows(), 3);
  EXPECT_EQ(w.fgItem.Row(), 2);
  EXPECT_EQ(w.fgItem.Col(), 0);
  EXPECT_EQ(cell(w, 2, 1), "2");
  EXPECT_EQ(RowState(w.fgItem, 2), fgRowAdded);

  fill(w, 2, "M004", "1150", "0", "免稅");
  keys::TypeOn(w, "\n\n\n-2\n");  // a return
  EXPECT_EQ(cell(w, 2, 9), "-2,300.00");
  EXPECT_EQ(totals(w), QStringList({"-2,296.29", "-115.00", "-2,296.29"}));

  // Back up to the first line's price: a loaded line becomes changed.
  w.fgItem.RowData(1) = int(fgRowLoaded);
  keys::KeyOn(w, Qt::Key_Up);
  EXPECT_EQ(w.fgItem.Row(), 1);
  EXPECT_EQ(w.fgItem.Col(), 8);
  keys::TypeOn(w, "2\n");
  EXPECT_EQ(cell(w, 1, 9), "6.00");
  EXPECT_EQ(RowState(w.fgItem, 1), fgRowChanged);
  EXPECT_EQ(totals(w), QStringList({"-2,294.00", "-115.00", "-2,294.00"}));
  EXPECT_EQ(RowState(w.fgItem, 2), fgRowAdded);
  EXPECT_EQ(prompts.boxes().size(), 0);
}

TEST_P(ItemGrid, TypedAmountsAndQuotationPricedLines) {
  setParam("CalAmtMode", "3");
  setParam("FixedPrice", "Y");
  fmBVR640& w = editing();
  addLine(w, "M001", "25", "0", "應稅", "Y");
  keys::TypeOn(w, "\n\n\n3\n");
  EXPECT_EQ(cell(w, 1, 9), "75.00");
  EXPECT_EQ(w.fgItem.Col(), 9);  // the quotation price is passed over

  // An amount 5 away from quantity × price is kept, with a warning.
  keys::TypeOn(w, "80\n");
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_EQ(prompts.boxes()[0].prompt, "金額有異常(數量*單價超出(或低於)金額)");
  EXPECT_EQ(prompts.boxes()[0].buttons, vbCritical);
  EXPECT_EQ(cell(w, 1, 9), "80");
  EXPECT_EQ(w.fgItem.Col(), 10);
  EXPECT_EQ(totals(w), QStringList({"80.00", "4.00", "80.00"}));

  // The quotation price is locked, except for SUPER.
  keys::KeyOn(w, Qt::Key_Left);
  keys::KeyOn(w, Qt::Key_Left);
  ASSERT_EQ(w.fgItem.Col(), 8);
  keys::TypeOn(w, "2");
  EXPECT_FALSE(w.fgItem.editing());
  EXPECT_EQ(w.elaMsg.Caption(), "單價已鎖定，無法修改");
  G.gsGrpID = "super";
  keys::TypeOn(w, "2\n");
  EXPECT_EQ(cell(w, 1, 8), "2");
  EXPECT_EQ(cell(w, 1, 9), "6.00");
  EXPECT_EQ(w.fgItem.Col(), 9);
  keys::TypeOn(w, "8.99\n");  // 2.99 away: no warning
  EXPECT_EQ(prompts.boxes().size(), 1);
  EXPECT_EQ(w.fgItem.Col(), 10);

  // A line priced otherwise goes through price and amount.
  addLine(w, "M004", "1150");
  keys::TypeOn(w, "\n\n\n1\n");
  EXPECT_EQ(w.fgItem.Col(), 8);
  keys::TypeOn(w, "\n");
  EXPECT_EQ(w.fgItem.Col(), 9);
  keys::TypeOn(w, "\n");
  EXPECT_EQ(w.fgItem.Col(), 10);
  EXPECT_EQ(totals(w), QStringList({"1,158.99", "58.00", "1,158.99"}));
}

TEST_P(ItemGrid, RefusedCellsAndValues) {
  fmBVR640& w = editing();
  ModalDriver driver;
  addLine(w, "M001", "25");
  keys::TypeOn(w, "\n\n\n3\n");

  // Locked columns open no editor.
  keys::KeyOn(w, Qt::Key_Left);
  keys::KeyOn(w, Qt::Key_Left);
  ASSERT_EQ(w.fgItem.Col(), 6);
  keys::TypeOn(w, "x");
  EXPECT_FALSE(w.fgItem.editing());
  EXPECT_EQ(w.elaMsg.Caption(), "本欄位不能修改編輯..");
  EXPECT_EQ(cell(w, 1, 6), "箱");
  keys::KeyOn(w, Qt::Key_Right);
  keys::KeyOn(w, Qt::Key_Right);
  keys::KeyOn(w, Qt::Key_Right);
  ASSERT_EQ(w.fgItem.Col(), 10);  // the amount column is passed over
  keys::KeyOn(w, Qt::Key_Left);
  keys::TypeOn(w, "5");
  EXPECT_FALSE(w.fgItem.editing());
  EXPECT_EQ(cell(w, 1, 9), "75.00");

  // A quantity that is no number keeps the editor open; Esc leaves the cell as it was.
  keys::KeyOn(w, Qt::Key_Left);
  keys::KeyOn(w, Qt::Key_Left);
  ASSERT_EQ(w.fgItem.Col(), 7);
  keys::TypeOn(w, "abc\n");
  EXPECT_TRUE(w.fgItem.editing());
  EXPECT_EQ(w.elaMsg.Caption(), "必需為數字");
  keys::KeyOn(w, Qt::Key_Escape);
  EXPECT_FALSE(w.fgItem.editing());
  EXPECT_EQ(cell(w, 1, 7), "3");

  // The stock-in flag takes "Y" or "N" only, blanks trimmed.
  keys::KeyOn(w, Qt::Key_Right);
  keys::KeyOn(w, Qt::Key_Right);
  ASSERT_EQ(w.fgItem.Col(), 10);
  w.fgItem.ColComboList(10) = "Y|N";
  keys::KeyOn(w, Qt::Key_F1);  // drops the cell's list
  EXPECT_TRUE(w.fgItem.editing());
  keys::KeyOn(w, Qt::Key_Escape);
  w.fgItem.ColComboList(10) = "";
  keys::TypeOn(w, "y\n");
  EXPECT_TRUE(w.fgItem.editing());
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_EQ(prompts.boxes()[0].prompt, "只能輸入Y或N");
  keys::KeyOn(w, Qt::Key_Escape);
  keys::TypeOn(w, " Y \n");
  EXPECT_FALSE(w.fgItem.editing());
  EXPECT_EQ(cell(w, 1, 10), "Y");

  // Below or off the minimum order: the minimum is offered in the open editor.
  addLine(w, "M002", "700", "2");
  keys::TypeOn(w, "\n\n\n");
  expectBox(driver, "必需為最小訂貨量的倍數:2");
  keys::TypeOn(w, "3\n");
  EXPECT_TRUE(w.fgItem.editing());
  EXPECT_EQ(w.fgItem.EditText(), "2");
  EXPECT_EQ(w.elaMsg.Caption(), "必需為最小訂貨量的倍數:2");
  EXPECT_EQ(cell(w, 2, 9), "");  // nothing follows a quantity not committed
  keys::TypeOn(w, "\n");
  EXPECT_FALSE(w.fgItem.editing());
  EXPECT_EQ(cell(w, 2, 7), "2");
  EXPECT_EQ(cell(w, 2, 9), "1,400.00");
  EXPECT_EQ(totals(w), QStringList({"1,475.00", "74.00", "1,475.00"}));

  // Slip type Z prices a line at 0 as soon as any of its cells is tried.
  w.fgItem.RowData(1) = int(fgRowLoaded);
  G.gvSlipType = "Z";
  keys::KeyOn(w, Qt::Key_Up);
  keys::KeyOn(w, Qt::Key_Left);
  keys::KeyOn(w, Qt::Key_Left);
  ASSERT_EQ(w.fgItem.Col(), 6);
  keys::TypeOn(w, "x");
  EXPECT_FALSE(w.fgItem.editing());
  EXPECT_EQ(cell(w, 1, 8), "0");
  EXPECT_EQ(cell(w, 1, 9), "0.00");
  EXPECT_EQ(RowState(w.fgItem, 1), fgRowChanged);
  EXPECT_EQ(totals(w), QStringList({"1,400.00", "70.00", "1,400.00"}));
  G.gvSlipType = "1";

  // A material table that cannot be read: the failure is reported and nothing is taken.
  db->exec("ALTER TABLE VUR RENAME TO VUR_GONE");
  keys::KeyOn(w, Qt::Key_Right);
  ASSERT_EQ(w.fgItem.Col(), 7);
  keys::TypeOn(w, "4\n");
  EXPECT_EQ(reports("fgItem_ValidateEdit"), 1);
  EXPECT_TRUE(w.fgItem.editing());
  EXPECT_EQ(cell(w, 1, 7), "3");
  keys::KeyOn(w, Qt::Key_Escape);
  db->exec("ALTER TABLE VUR_GONE RENAME TO VUR");
}

TEST_P(ItemGrid, AddingAndDeletingLines) {
  fmBVR640& w = editing();
  // Twice the add button is one empty line.
  Press(w.cmdAddItem);
  Press(w.cmdAddItem);
  EXPECT_EQ(w.fgItem.Rows(), 2);
  EXPECT_EQ(w.elaMsg.Caption(), "");
  EXPECT_EQ(w.ActiveControl(), &w.cmdAddItem);  // the second press stopped before giving the grid the focus
  w.fgItem.SetFocus();
  fill(w, 1, "M001", "25");
  keys::TypeOn(w, "\n\n\n2\n");
  addLine(w, "M004", "1150");
  keys::TypeOn(w, "\n\n\n1\n");
  EXPECT_EQ(totals(w), QStringList({"1,200.00", "60.00", "1,200.00"}));

  // Enter at the end of a line that is not the last moves nowhere; in column 11 it moves on.
  keys::TypeOn(w, "\n\n\n");
  ASSERT_EQ(w.fgItem.Col(), 12);
  keys::KeyOn(w, Qt::Key_Up);
  keys::TypeOn(w, "\n");
  EXPECT_EQ(w.fgItem.Rows(), 3);
  EXPECT_EQ(w.fgItem.Row(), 1);
  EXPECT_EQ(w.fgItem.Col(), 12);
  keys::KeyOn(w, Qt::Key_Left);
  keys::TypeOn(w, "\n");
  EXPECT_EQ(w.fgItem.Col(), 12);

  // An added line goes at once; the list row of another document keeps its total.
  fillList(w, 1);
  w.fgList.TextMatrix(1, 11) = "99.00";
  Press(w.cmdDelItem);
  EXPECT_EQ(w.fgItem.Rows(), 2);
  EXPECT_EQ(cell(w, 1, 3), "M004");
  EXPECT_EQ(cell(w, 1, 1), "1");
  EXPECT_EQ(totals(w), QStringList({"1,150.00", "58.00", "1,150.00"}));
  EXPECT_EQ(w.fgList.TextMatrix(1, 11), "99.00");
  EXPECT_EQ(w.ActiveControl(), &w.fgItem);
  w.fgItem.Row = 1;
  Press(w.cmdDelItem);
  EXPECT_EQ(w.fgItem.Rows(), 1);
  EXPECT_EQ(totals(w), QStringList({"0.00", "0.00", "0.00"}));
  Press(w.cmdDelItem);  // nothing left to delete
  EXPECT_EQ(w.fgItem.Rows(), 1);

  // With fixed prices the header must come first.
  DestroyDefaultInstances();
  setParam("FixedPrice", "Y");
  fmBVR640& fixed = editing();
  for (const auto& [box, message] : {std::pair{&fixed.txtDeptNo, "請先選擇部門"},
                                     std::pair{&fixed.txtSuppNo, "請先選擇廠商"},
                                     std::pair{&fixed.txtSInDate, "請先輸入進貨日期"}}) {
    const QString kept = box->Text;
    box->Text = "  ";
    Press(fixed.cmdAddItem);
    EXPECT_EQ(fixed.fgItem.Rows(), 1);
    EXPECT_EQ(fixed.elaMsg.Caption(), message);
    box->Text = kept;
  }
  Press(fixed.cmdAddItem);
  EXPECT_EQ(fixed.fgItem.Rows(), 2);
}

TEST_P(ItemGrid, DeletingALoadedLineHidesItAndTheListRowFollows) {
  G.gsGrpID = "ADMIN";
  fmBVR640& w = window();
  fillList(w, 2);
  w.SetBrowseMode();
  w.fgList.Row = 2;
  Press(w.cmdUpdate);
  ASSERT_EQ(fmBVR640Probe::mode(w), "UPDATEMODE");
  w.txtTaxRate.Text = "0.05";
  // The document's lines as the display loads them.
  for (const QStringList& cells : {QStringList{"11", "1", "", "M001", "高麗菜", "", "斤", "2", "25", "50.00"},
                                   QStringList{"12", "2", "", "M004", "白米", "", "包", "1", "1150", "1,150.00"},
                                   QStringList{"13", "3", "", "M002", "雞蛋", "", "箱", "2", "700", "1,400.00"}}) {
    w.fgItem.AddItem(cells);
    w.fgItem.RowData(w.fgItem.Rows() - 1) = int(fgRowLoaded);
  }
  w.fgItem.Row = 2;
  Press(w.cmdDelItem);
  EXPECT_EQ(w.fgItem.Rows(), 4);
  EXPECT_EQ(RowState(w.fgItem, 2), fgRowDeleted);
  EXPECT_EQ(w.fgItem.RowHeight(2), 0);
  EXPECT_EQ(cell(w, 3, 1), "2");  // renumbered, and so changed
  EXPECT_EQ(RowState(w.fgItem, 3), fgRowChanged);
  EXPECT_EQ(RowState(w.fgItem, 1), fgRowLoaded);
  EXPECT_EQ(w.fgItem.Row(), 3);
  EXPECT_EQ(totals(w), QStringList({"1,450.00", "73.00", "1,450.00"}));
  EXPECT_EQ(w.fgList.TextMatrix(2, 11), "1,450.00");
  EXPECT_EQ(w.fgList.TextMatrix(1, 11), "");

  // A line added now numbers after the lines shown.
  Press(w.cmdAddItem);
  EXPECT_EQ(cell(w, 4, 1), "3");
}

TEST_P(ItemGrid, TheTaxLine) {
  fmBVR640& w = editing();
  addLine(w, "M001", "25");
  w.fgItem.TextMatrix(1, 9) = "800.00";
  addLine(w, "M004", "1150", "0", "免稅");
  w.fgItem.TextMatrix(2, 9) = "200.00";
  Press(w.cmdAddItem5);
  ASSERT_EQ(w.fgItem.Rows(), 4);
  EXPECT_EQ(w.fgItem.Row(), 3);
  EXPECT_EQ(w.fgItem.Col(), 0);
  const QStringList taxLine = {"", "3", "", "TAX", "5%稅金", "", "", "1", "40.00", "40.00"};
  for (int c = 0; c < taxLine.size(); ++c) EXPECT_EQ(cell(w, 3, c), taxLine[c]) << c;
  EXPECT_EQ(RowState(w.fgItem, 3), fgRowAdded);
  EXPECT_EQ(totals(w), QStringList({"1,000.00", "40.00", "1,040.00"}));  // exempt goods left out
  Press(w.cmdAddItem5);
  EXPECT_EQ(w.fgItem.Rows(), 4);
  EXPECT_EQ(w.elaMsg.Caption(), "");

  // Its quantity is typed like any other and keeps its price; the refresh
  // estimates the tax on all goods.
  keys::TypeOn(w, "\n\n\n2\n");
  EXPECT_EQ(cell(w, 3, 8), "40.00");
  EXPECT_EQ(cell(w, 3, 9), "80.00");
  EXPECT_EQ(totals(w), QStringList({"1,000.00", "50.00", "1,080.00"}));

  Press(w.cmdAddItem);
  Press(w.cmdAddItem5);
  EXPECT_EQ(w.elaMsg.Caption(), "最後一列是空行, 請先刪除");
  EXPECT_EQ(w.fgItem.Rows(), 5);
  w.cmdCancel_Click();
  Press(w.cmdAddItem5);
  EXPECT_EQ(w.elaMsg.Caption(), "非修改或新增模式,無法新增稅額");
}

TEST_P(ItemGrid, QuantitiesOnTheTouchKeypad) {
  setParam("POSMode", "Y");
  setParam("PriceWarning", "Y");
  fmBVR640& w = editing();
  ModalDriver driver;
  addLine(w, "M002", "800", "2");
  keys::TypeOn(w, "\n");  // to the supplier item number; a touch on the quantity stays there
  w.fgItem.RowData(1) = int(fgRowLoaded);

  // Off the minimum order: the box, and nothing is written.
  keypad(driver, {"3", "OK"});
  expectBox(driver, "必需為最小訂貨量的倍數:2");
  ClickCell(w.fgItem, 1, 7);
  EXPECT_EQ(w.fgItem.Col(), 7);
  EXPECT_EQ(cell(w, 1, 7), "");
  EXPECT_EQ(RowState(w.fgItem, 1), fgRowLoaded);

  // Above the last buy price: the price falls back to it and the amount follows.
  keypad(driver, {"4", "OK"});
  expectBox(driver, "超出上回進價(700),請檢查...");
  ClickCell(w.fgItem, 1, 7);
  EXPECT_EQ(cell(w, 1, 7), "4");
  EXPECT_EQ(cell(w, 1, 8), "700");
  EXPECT_EQ(cell(w, 1, 9), "2,800.00");
  EXPECT_EQ(RowState(w.fgItem, 1), fgRowChanged);
  EXPECT_EQ(totals(w), QStringList({"2,800.00", "140.00", "2,800.00"}));

  // Leaving the keypad changes nothing.
  keypad(driver, {"6", "exit"});
  ClickCell(w.fgItem, 1, 7);
  EXPECT_EQ(cell(w, 1, 7), "4");

  // A code that is no material: the quantity as typed, no price.
  addLine(w, "X99", "10");
  keys::TypeOn(w, "\n");
  keypad(driver, {"1", ".", "5", "OK"});
  ClickCell(w.fgItem, 2, 7);
  EXPECT_EQ(cell(w, 2, 7), "1.5");
  EXPECT_EQ(cell(w, 2, 9), "0.00");
  EXPECT_EQ(driver.Opened(), QStringList({"frmNumKey", "frmSure", "frmNumKey", "frmSure", "frmNumKey",
                                          "frmNumKey"}));

  // A material table that cannot be read is reported; the line stays as it was.
  db->exec("ALTER TABLE VUR RENAME TO VUR_GONE");
  keypad(driver, {"8", "OK"});
  ClickCell(w.fgItem, 2, 7);
  EXPECT_EQ(reports("fmBVR640_fgItem_Click"), 1);
  EXPECT_EQ(cell(w, 2, 7), "1.5");
  db->exec("ALTER TABLE VUR_GONE RENAME TO VUR");

  // The touch mode is "Y" exactly.
  DestroyDefaultInstances();
  setParam("POSMode", "y");
  fmBVR640& typed = editing();
  addLine(typed, "M002", "800", "2");
  keys::TypeOn(typed, "\n");
  ClickCell(typed.fgItem, 1, 7);  // no keypad
  EXPECT_EQ(typed.fgItem.Col(), 7);
}

TEST_P(ItemGrid, TheQuotationRuleWithTheWindowsSettings) {
  setParam("FixedPrice", "Y");
  setParam("VURLOCK", "Y");
  fmBVR640& w = editing();
  ModalDriver driver;
  Decimal price;
  QString fixed;
  EXPECT_TRUE(w.CheckInuptVUR("2026/03/15", "S01", "A01001", "M002", price, fixed, true));
  EXPECT_EQ(price, Decimal(680));
  EXPECT_EQ(fixed, "Y");
  // No quotation at all, and the lock on: refused with the box.
  driver.OnForm("frmSure", [](Form& f) {
    auto& sure = static_cast<frmSure&>(f);
    EXPECT_EQ(sure.elaMsg.Caption(), "該物料不是該供應商供貨,請檢查...");
    EXPECT_FALSE(sure.cmdCancel.Visible());
    Press(sure.cmdOK);
  });
  fixed.clear();
  EXPECT_FALSE(w.CheckInuptVUR("2026/03/15", "S01", "A01001", "M001", price, fixed, true));
  EXPECT_EQ(price, Decimal());
  // The slip type of the shown document lets it through.
  w.txtSlipType.Text = "6";
  EXPECT_TRUE(w.CheckInuptVUR("2026/03/15", "S01", "A01001", "M001", price, fixed, true));
  EXPECT_EQ(fixed, "");
}

}  // namespace
