// A real window on the virtual display: Traditional Chinese captions, a box,
// a button and the message bar with its flood, as a user would see them.
#include "support/forms_testing.h"
#include "support/screenshot.h"

namespace {

class frmShot : public Form {
 public:
  frmShot() : Form("frmShot") {}
  Label lblSInNo{this, "lblSInNo"};
  TextBox txtSInNo{this, "txtSInNo"};
  CommandButton cmdExec{this, "cmdExec"};
  Panel elaMsg{this, "elaMsg"};

 protected:
  void Design() override {
    Caption = "進貨驗收作業";
    BorderStyle = vbFixedDialog;
    Move(0, 0, 4800, 2400);
    FontName = "新細明體";
    FontSize = 12;
    lblSInNo.Move(150, 180, 1350, 360);
    lblSInNo.Caption = "進貨單號:";
    txtSInNo.Move(1500, 150, 3000, 420);
    txtSInNo.Text = "A01B000123";
    txtSInNo.BackColor = 0xC0FFFF;
    cmdExec.Move(1500, 750, 1800, 540);
    cmdExec.Caption = "&S 確定存檔";
    elaMsg.Move(0, 1800, 4800, 600);
    elaMsg.Caption = "資料已存檔，請繼續輸入";
    elaMsg.BackColor = vbWhite;
    elaMsg.FloodPercent = 30;
  }
};

TEST(FormsScreenshot, SmallWindowWithTraditionalChinese) {
  if (screenshot::InChild()) {
    frmShot f;
    f.Move(300, 300);
    f.Show();
    ASSERT_TRUE(screenshot::Grab(f.window(), "forms_small_window"));
    return;
  }
  if (!screenshot::Available()) GTEST_SKIP() << "no virtual display (BVR_TEST_DISPLAY)";
  const QImage shot = screenshot::RunInChild("forms_small_window", QSize(320, 160));
  if (shot.isNull()) return;
  // The label's Chinese caption left dark strokes in its area.
  int dark = 0;
  for (int y = 12; y < 36; ++y)
    for (int x = 10; x < 100; ++x) dark += qGray(shot.pixel(x, y)) < 100;
  EXPECT_GT(dark, 40);
  // The box is light yellow, the flood blue.
  EXPECT_EQ(QColor(shot.pixel(280, 12)), QColor(255, 255, 0xC0));
  EXPECT_EQ(QColor(shot.pixel(20, 122)).blue(), 0xC0);
}

}  // namespace
