// A demonstration window built the way the program's windows are: two boxes
// (one checked in Validate, one turning Enter into a Tab) and an editable
// grid whose Enter moves on, all driven by simulated keys and clicks.
#include <QApplication>
#include <QKeyEvent>

#include "grid_test_recorder.h"
#include "platform/grid_widget.h"
#include "platform/vb.h"
#include "support/screenshot.h"

namespace {

class frmDemo : public Form {
 public:
  frmDemo() : Form("frmDemo") {
    BVR_ON(txtCode, Validate);
    BVR_ON(txtQty, KeyPress);
    BVR_ON(fgItem, KeyDown);
    BVR_ON(fgItem, KeyPress);
    BVR_ON(fgItem, ValidateEdit);
    BVR_ON(fgItem, AfterEdit);
    BVR_ON(fgItem, Click);
  }
  Label lblCode{this, "lblCode"};
  TextBox txtCode{this, "txtCode"};
  Label lblQty{this, "lblQty"};
  TextBox txtQty{this, "txtQty"};
  FlexGridControl fgItem{this, "fgItem"};
  Panel elaMsg{this, "elaMsg"};
  QStringList log;

  // The code must be digits; anything else keeps the focus in the box.
  void txtCode_Validate(bool& Cancel) {
    log << "txtCode_Validate " + txtCode.Text();
    const QString t = vb::Trim(txtCode.Text());
    bool digits = !t.isEmpty();
    for (QChar ch : t) digits = digits && ch.isDigit();
    if (!digits) {
      elaMsg.Caption = "代碼只能是數字";
      Cancel = true;
    }
  }
  // Enter moves on to the next field.
  void txtQty_KeyPress(int& KeyAscii) {
    if (KeyAscii == vbKeyReturn) {
      KeyAscii = 0;
      SendKeys("{TAB}");
    }
  }
  void fgItem_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    if (KeyCode == vbKeyReturn) SendKeys("{TAB}");
  }
  void fgItem_KeyPress(int& KeyAscii) {
    if (KeyAscii == vbKeyReturn) KeyAscii = 0;
  }
  void fgItem_ValidateEdit(int Row, int Col, bool& Cancel) {
    log << QString("fgItem_ValidateEdit %1,%2 %3").arg(Row).arg(Col).arg(fgItem.EditText());
    if (Col == 2 && !vb::IsNumeric(fgItem.EditText())) {
      elaMsg.Caption = "數量一定要是數字";
      Cancel = true;
    }
  }
  void fgItem_AfterEdit(int Row, int Col) {
    log << QString("fgItem_AfterEdit %1,%2 %3").arg(Row).arg(Col).arg(fgItem.TextMatrix(Row, Col));
    elaMsg.Caption = "";
  }
  void fgItem_Click() { log << QString("fgItem_Click %1,%2").arg(fgItem.Row()).arg(fgItem.Col()); }

 protected:
  void Design() override {
    Caption = "示範視窗";
    Move(0, 0, 9000, 6000);
    lblCode.Move(120, 150, 1200, 300);
    lblCode.Caption = "物料代碼";
    txtCode.Move(1400, 120, 2000, 330);
    lblQty.Move(3600, 150, 1200, 300);
    lblQty.Caption = "進貨數量";
    txtQty.Move(4900, 120, 2000, 330);
    fgItem.Move(120, 600, 8700, 4200);
    fgItem.Cols = 3;
    fgItem.FormatString = "^序號|<物料名稱|>數量";
    fgItem.FixedCols = 1;
    fgItem.AddItem("1\t白米\t10");
    fgItem.AddItem("2\t醬油\t");
    fgItem.ColWidth(1) = 3000;
    fgItem.Editable = flexEDKbdMouse;
    fgItem.Select(1, 1);
    elaMsg.Move(0, 5500, 9000, 400);
  }
};

class DemoWindow : public FormsTest {
 protected:
  QWidget* focus() { return QApplication::focusWidget(); }
  void key(int k, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(focus(), Qt::Key(k), mods);
    QCoreApplication::processEvents();
  }
  // Each character as a key typed on whatever has the focus, Chinese too.
  void type(const QString& text) {
    for (QChar ch : text) {
      const int k = ch.isDigit() || (ch.toUpper() >= 'A' && ch.toUpper() <= 'Z') ? ch.toUpper().unicode()
                                                                             : int(Qt::Key_unknown);
      QKeyEvent press(QEvent::KeyPress, k, {}, QString(ch));
      QCoreApplication::sendEvent(focus(), &press);
      QKeyEvent release(QEvent::KeyRelease, k, {}, QString(ch));
      QCoreApplication::sendEvent(focus(), &release);
      QCoreApplication::processEvents();
    }
  }
  bool gridEditorOpen() {
    GridEditor* e = w.fgItem.view()->editor();
    return e && e->isVisible();
  }
  frmDemo w;
};

}  // namespace

TEST_F(DemoWindow, BoxesAndGridByKeys) {
  ASSERT_TRUE(ShowActive(w));
  ASSERT_TRUE(w.txtCode.SetFocus());

  type("A1");
  key(Qt::Key_Tab);  // refused: the focus stays in the box
  EXPECT_EQ(focus(), w.txtCode.widget());
  EXPECT_EQ(w.elaMsg.Caption(), "代碼只能是數字");
  w.txtCode.SelStart = 0;
  w.txtCode.SelLength = 2;
  type("12");
  key(Qt::Key_Tab);
  EXPECT_EQ(focus(), w.txtQty.widget());
  EXPECT_EQ(w.log, QStringList({"txtCode_Validate A1", "txtCode_Validate 12"}));

  type("5");
  key(Qt::Key_Return);  // swallowed and turned into a Tab: on to the grid
  EXPECT_EQ(w.txtQty.Text(), "5");
  EXPECT_EQ(focus(), w.fgItem.widget());
  w.log.clear();

  // The grid: a name typed over the current cell, Enter commits and moves on.
  type("糙米");
  EXPECT_TRUE(gridEditorOpen());
  key(Qt::Key_Return);
  EXPECT_EQ(w.fgItem.TextMatrix(1, 1), "糙米");
  EXPECT_EQ(w.fgItem.Col(), 2);
  EXPECT_FALSE(gridEditorOpen());

  // A quantity that is no number keeps the editor open with the message.
  type("x");
  key(Qt::Key_Return);
  EXPECT_TRUE(gridEditorOpen());
  EXPECT_EQ(w.elaMsg.Caption(), "數量一定要是數字");
  EXPECT_EQ(w.fgItem.TextMatrix(1, 2), "10");
  key(Qt::Key_Backspace);
  type("12");
  key(Qt::Key_Return);  // accepted; past the last column the next line begins
  EXPECT_EQ(w.fgItem.TextMatrix(1, 2), "12");
  EXPECT_EQ(w.elaMsg.Caption(), "");
  EXPECT_EQ(w.fgItem.Row(), 2);
  EXPECT_EQ(w.fgItem.Col(), 1);
  EXPECT_EQ(w.log, QStringList({"fgItem_ValidateEdit 1,1 糙米", "fgItem_AfterEdit 1,1 糙米",
                                "fgItem_ValidateEdit 1,2 x", "fgItem_ValidateEdit 1,2 12",
                                "fgItem_AfterEdit 1,2 12"}));
}

TEST_F(DemoWindow, ARefusedBoxSwallowsTheClickOnTheGrid) {
  ASSERT_TRUE(ShowActive(w));
  ASSERT_TRUE(w.txtCode.SetFocus());
  type("x");
  GridView* view = w.fgItem.view();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(2, 2).center());
  QCoreApplication::processEvents();
  EXPECT_EQ(focus(), w.txtCode.widget());
  EXPECT_EQ(w.fgItem.Row(), 1);  // the click was not carried out
  EXPECT_EQ(w.log, QStringList({"txtCode_Validate x"}));

  w.txtCode.Text = "7";
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(2, 2).center());
  QCoreApplication::processEvents();
  EXPECT_EQ(focus(), view);
  EXPECT_EQ(w.fgItem.Row(), 2);
  EXPECT_EQ(w.log.last(), "fgItem_Click 2,2");
}

TEST(DemoWindowShot, TraditionalChineseOnScreen) {
  if (screenshot::InChild()) {
    frmDemo w;
    w.txtCode.Text = "12";
    w.txtQty.Text = "5";
    w.elaMsg.Caption = "請輸入進貨數量";
    w.Show();
    w.fgItem.SetFocus();
    ASSERT_TRUE(screenshot::Grab(w.window(), "demo_window"));
    return;
  }
  if (!screenshot::Available()) GTEST_SKIP() << "no virtual display";
  const QImage shot = screenshot::RunInChild("demo_window", QSize(600, 400));
  ASSERT_FALSE(shot.isNull());
  // The caption row and the Chinese names are drawn: many dark pixels in the grid area.
  int dark = 0;
  for (int y = 40; y < 320; ++y)
    for (int x = 8; x < 590; ++x)
      if (qGray(shot.pixel(x, y)) < 100) ++dark;
  EXPECT_GT(dark, 200);
}
