// The standard controls: boxes, labels, buttons, check and option buttons,
// combo boxes, frames, images, timers, control arrays and the enumeration of
// a window's controls by name.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "support/forms_testing.h"
#include "platform/err.h"

namespace {

// The window the tests below work on. Its handlers append to log, so a test can check which events
// came and in what order. Several tests depend on the exact set of controls, their names and their
// design sizes.
class frmControls : public Form {
 public:
  // The handlers are attached before Design can run, since a base constructor cannot reach the
  // override. The tests that find an empty log after Load therefore show that design values raise
  // no events.
  frmControls() : Form("frmControls") {
    chkA.Click = [this] { log << QString("chkA.Click %1").arg(chkA.Value()); };
    optX.Click = [this] { log << "optX.Click"; };
    optY.Click = [this] { log << "optY.Click"; };
    cboList.Click = [this] { log << "cboList.Click"; };
    txtA.Change = [this] { log << "txtA.Change"; };
    lblHead.Click = [this](int Index) { log << QString("lblHead.Click %1").arg(Index); };
    cmdNum.Click = [this](int Index) { log << QString("cmdNum.Click %1").arg(Index); };
    BVR_ON(tmrTick, Timer);
  }
  TextBox txtA{this, "txtA"};
  TextBox txtMsg{this, "txtMsg"};
  Label lblCaption{this, "lblCaption"};
  CheckBox chkA{this, "chkA"};
  // Must stay above the three controls that take it as their container, because members are
  // constructed in the order of declaration.
  Frame fraOptions{this, "fraOptions"};
  OptionButton optX{fraOptions, "optX"};
  OptionButton optY{fraOptions, "optY"};
  TextBox txtInFrame{fraOptions, "txtInFrame"};
  ComboBox cboList{this, "cboList"};
  Image imgLogo{this, "imgLogo"};
  TimerControl tmrTick{this, "tmrTick"};
  ControlArray<Label> lblHead{this, "lblHead", 0, 2};
  // Holds just the indexes 3 and 5; the gap at 4 serves the wrong-index test.
  ControlArray<CommandButton> cmdNum{this, "cmdNum", {3, 5}};
  // The name begins with "tex" and not "txt", so a search by prefix misses it while a search by
  // type finds it.
  TextBox textRemark{this, "textRemark"};
  CheckBox ckPrint{this, "ckPrint"};

  QStringList log;
  int ticks = 0;
  void tmrTick_Timer() {
    // Stops at exactly 3. Once ticks has passed 3 this test no longer matches and the timer would
    // run on.
    if (++ticks == 3) tmrTick.Enabled = false;
  }

 protected:
  // Positions and sizes are in units of 15 to a pixel; those of controls in fraOptions count from
  // the frame.
  void Design() override {
    Move(0, 0, 9000, 6000);
    txtA.Move(120, 120, 2000, 315);
    txtMsg.MultiLine = true;
    txtMsg.Locked = true;
    txtMsg.Move(120, 500, 3000, 1200);
    lblCaption.Move(3300, 120, 1000, 300);
    chkA.Move(3300, 500, 1500, 300);
    chkA.Value = vbChecked;  // the design value raises no Click
    fraOptions.Move(120, 1800, 4000, 1500);
    optX.Move(120, 300, 1500, 300);
    optY.Move(120, 700, 1500, 300);
    txtInFrame.Move(1800, 300, 1500, 300);
    cboList.Move(4500, 120, 2000, 315);
    imgLogo.Move(4500, 600, 600, 600);
    for (int i = 0; i <= 2; ++i) lblHead(i).Move(120 + i * 1200, 3500, 1100, 300);
    cmdNum(3).Move(120, 4000, 900, 400);
    cmdNum(5).Move(1200, 4000, 900, 400);
  }
};

using FormsControls = FormsTest;

TEST_F(FormsControls, TextBoxSelectionAndLock) {
  frmControls f;
  f.txtA.Text = "ABCDEF";
  f.txtA.SelStart = 0;
  f.txtA.SelLength = f.txtA.Text().size();  // what SelectText does
  EXPECT_EQ(f.txtA.SelText(), "ABCDEF");
  f.txtA.SelStart = 2;
  EXPECT_EQ(f.txtA.SelLength(), 0);  // moving the start drops the selection
  // Four characters are left after position 2 of the six, so 99 becomes 4, and the assignment to
  // SelText then replaces CDEF.
  f.txtA.SelLength = 99;             // cut to the text
  EXPECT_EQ(f.txtA.SelLength(), 4);
  f.txtA.SelText = "x";
  EXPECT_EQ(f.txtA.Text(), "ABx");
  f.txtA.Locked = true;
  auto* edit = qobject_cast<QLineEdit*>(f.txtA.widget());
  EXPECT_TRUE(edit->isReadOnly());
  EXPECT_EQ(f.txtA.widget()->focusPolicy(), Qt::StrongFocus);  // locked, yet focusable
  // Locked keeps the user from typing but does not stop an assignment from code.
  f.txtA.Text = "by code";
  EXPECT_EQ(f.txtA.Text(), "by code");
  f.txtA.PasswordChar = "*";
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  f.txtA.Alignment = vbRightJustify;
  EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
}

TEST_F(FormsControls, ChangeIsRaisedForTypingAndForCodeButNotForTheDesign) {
  frmControls f;
  f.Load();
  EXPECT_TRUE(f.log.filter("txtA.Change").isEmpty());
  f.txtA.Text = "1";
  // The key lands after the 1, so the box holds 12 and the later assignment of "12" changes
  // nothing.
  QTest::keyClicks(f.txtA.widget(), "2");
  EXPECT_EQ(f.log.filter("txtA.Change").size(), 2);
  f.txtA.Text = "12";  // no change, no event
  EXPECT_EQ(f.log.filter("txtA.Change").size(), 2);
}

// There is no Load call: touching the control is enough to bring in the design, otherwise the
// widget would not be the multi-line kind. Text takes and returns CR LF, while the Qt widget holds
// a single line feed.
TEST_F(FormsControls, MultiLineBoxKeepsLineBreaks) {
  frmControls f;
  f.txtMsg.Text = "第一行\r\n第二行";
  auto* box = qobject_cast<QPlainTextEdit*>(f.txtMsg.widget());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->toPlainText(), "第一行\n第二行");
  EXPECT_EQ(f.txtMsg.Text(), "第一行\r\n第二行");
  EXPECT_TRUE(box->isReadOnly());  // Locked survived the change of widget
  EXPECT_EQ(f.txtMsg.Width(), 3000);
  // Three characters and CR LF make 5, the start of the second line; in the Qt widget the same
  // place is position 4.
  f.txtMsg.SelStart = 5;  // counts CR LF as two characters
  f.txtMsg.SelLength = 3;
  EXPECT_EQ(f.txtMsg.SelText(), "第二行");
  EXPECT_TRUE(box->tabChangesFocus());
}

TEST_F(FormsControls, CheckAndOptionButtonsRaiseClickOnEveryChange) {
  frmControls f;
  f.Load();
  EXPECT_EQ(f.chkA.Value(), vbChecked);
  EXPECT_TRUE(f.log.isEmpty());
  f.chkA.Value = vbUnchecked;  // from code, as from the user
  // Clicks near the left edge, where the indicator is drawn; a check box without a caption may not
  // react in its middle.
  QTest::mouseClick(f.chkA.widget(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(f.log, QStringList({"chkA.Click 0", "chkA.Click 1"}));
  f.log.clear();
  f.optX.Value = true;
  // Choosing optY switches optX off, yet optX raises no second Click, so the log holds two
  // entries.
  QTest::mouseClick(f.optY.widget(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(f.log, QStringList({"optX.Click", "optY.Click"}));
  EXPECT_FALSE(f.optX.Value);  // options in a frame exclude each other
  // Code can clear the chosen option, which leaves the group with none chosen.
  f.optY.Value = false;
  EXPECT_FALSE(f.optY.Value);
}

TEST_F(FormsControls, ComboBoxListAndChoice) {
  frmControls f;
  f.cboList.Style = 2;
  f.cboList.AddItem("一");
  f.cboList.AddItem("二");
  // Index 0 puts the entry in front, so the order becomes 零, 一, 二 and ListIndex 2 below means 二.
  f.cboList.AddItem("零", 0);
  EXPECT_EQ(f.cboList.ListCount(), 3);
  EXPECT_EQ(f.cboList.ListIndex(), -1);  // adding chooses nothing
  EXPECT_TRUE(f.log.isEmpty());
  f.cboList.ListIndex = 2;
  EXPECT_EQ(f.cboList.Text(), "二");
  EXPECT_EQ(f.log, QStringList({"cboList.Click"}));
  f.cboList.Text = "零";
  EXPECT_EQ(f.cboList.ListIndex(), 0);
  // Err keeps its number until it is cleared; without this an earlier error could pass for the
  // expected one.
  vb::Err().Clear();
  f.cboList.Text = "nothing";  // a list-only box takes only its entries
  EXPECT_EQ(vb::Err().Number, 383);
  vb::Err().Clear();
  EXPECT_EQ(f.cboList.List(1), "一");
  f.cboList.Clear();
  EXPECT_EQ(f.cboList.ListCount(), 0);
}

TEST_F(FormsControls, LabelsCaptionsMnemonicsAndAutoSize) {
  frmControls f;
  f.lblCaption.Caption = "&B瀏覽 && 更多";
  auto* label = qobject_cast<QLabel*>(f.lblCaption.widget());
  // The display drops a single ampersand and shows a double one as one, while Caption returns the
  // text as it was assigned.
  EXPECT_EQ(label->text(), "B瀏覽 & 更多");
  EXPECT_EQ(f.lblCaption.Caption(), "&B瀏覽 && 更多");
  f.lblCaption.AutoSize = true;
  f.lblCaption.Caption = "一段比較長的標籤文字";
  // sizeHint is in pixels, hence the factor of 15.
  EXPECT_EQ(f.lblCaption.Width(), label->sizeHint().width() * 15.0);
  EXPECT_FALSE(f.lblCaption.widget()->focusPolicy() & Qt::TabFocus);
  QTest::mouseClick(f.lblHead(1).widget(), Qt::LeftButton);
  EXPECT_EQ(f.log, QStringList({"lblHead.Click 1"}));
}

TEST_F(FormsControls, ControlArraysByIndex) {
  frmControls f;
  EXPECT_EQ(f.lblHead.Count(), 3);
  EXPECT_EQ(f.cmdNum.LBound(), 3);
  EXPECT_EQ(f.cmdNum.UBound(), 5);
  EXPECT_TRUE(f.cmdNum.Exists(5));
  EXPECT_FALSE(f.cmdNum.Exists(4));
  f.cmdNum(5).Caption = "00";
  QTest::mouseClick(f.cmdNum(5).widget(), Qt::LeftButton);
  EXPECT_EQ(f.log, QStringList({"cmdNum.Click 5"}));
  vb::Err().Clear();
  // The call hands back a reference, so a missing index still needs an element: the first one, 3,
  // is returned and error 340 recorded.
  EXPECT_EQ(&f.cmdNum(4), &f.cmdNum(3));  // a wrong index never crashes
  EXPECT_EQ(vb::Err().Number, 340);
  vb::Err().Clear();
  // The name is matched without regard to case.
  EXPECT_EQ(f.FindControl("lblhead", 2), &f.lblHead(2));
  EXPECT_EQ(f.FindControl("lblHead"), nullptr);  // an array needs its index
}

TEST_F(FormsControls, EnumerationByNamePrefixReachesNestedControls) {
  frmControls f;
  QStringList txt, colours;
  for (Control* c : f.Controls()) {
    if (c->Name().left(3) == "txt") txt << c->Name();
    // The edit colouring: text boxes by kind, whatever their name.
    if (auto* t = dynamic_cast<TextBox*>(c)) {
      t->BackColor = t->TabStop ? 0xC0FFFF : 0xE0E0E0;
      colours << c->TypeName();
    }
  }
  // Controls come in order of declaration, with those inside the frame included.
  EXPECT_EQ(txt, QStringList({"txtA", "txtMsg", "txtInFrame"}));
  // The four text boxes are txtA, txtMsg, txtInFrame and textRemark.
  EXPECT_EQ(colours.size(), 4);  // textRemark too
  EXPECT_EQ(f.txtInFrame.BackColor(), 0xC0FFFF);
  EXPECT_EQ(f.txtInFrame.widget()->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));  // BGR
  EXPECT_EQ(f.txtInFrame.Container(), &f.fraOptions);
  EXPECT_EQ(f.txtInFrame.widget()->parentWidget(), f.fraOptions.widget());
  EXPECT_EQ(f.ckPrint.TypeName(), "CheckBox");
  // Array elements count singly: 13 plain controls, 3 labels and 2 buttons. Adding a control to
  // frmControls changes this number.
  EXPECT_EQ(f.Controls().size(), 18u);
}

// Red sits in the low byte and blue in the third, the reverse of the usual RRGGBB: the parts 0x12,
// 0x34, 0x56 become 0x563412. System colours such as vbWindowText are looked up in the application
// palette instead.
TEST_F(FormsControls, ColoursAreOleIntegers) {
  EXPECT_EQ(OleColor(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(OleColor(0xC0FFFF), QColor(255, 255, 0xC0));
  EXPECT_EQ(OleColor(0xE0E0E0), QColor(0xE0, 0xE0, 0xE0));
  EXPECT_EQ(OleColor(vbWindowText), QApplication::palette().color(QPalette::Text));
  EXPECT_EQ(ToOleColor(QColor(0x12, 0x34, 0x56)), 0x563412);
  EXPECT_EQ(RGB(0, 0, 192), 0xC00000);
  frmControls f;
  EXPECT_EQ(f.txtA.BackColor(), vbWindowBackground);  // the kind's default until set
  f.lblCaption.ForeColor = vbRed;
  EXPECT_EQ(f.lblCaption.widget()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(FormsControls, ImagePicturesStretchOrSizeTheControl) {
  QTemporaryDir dir;
  QImage picture(32, 16, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const QString bmp = dir.filePath("InvLogo.bmp");
  const QString jpg = dir.filePath("photo.jpg");
  ASSERT_TRUE(picture.save(bmp));
  ASSERT_TRUE(picture.save(jpg));
  frmControls f;
  f.imgLogo.Picture = LoadPicture(bmp);
  EXPECT_EQ(f.imgLogo.Width(), 32 * 15);  // not stretched: the control takes the picture's size
  EXPECT_EQ(f.imgLogo.Height(), 16 * 15);
  f.imgLogo.Stretch = true;
  f.imgLogo.Move(4500, 600, 1500, 1500);
  f.imgLogo.Picture = LoadPicture(jpg);
  EXPECT_EQ(f.imgLogo.Width(), 1500);
  // Stretching affects the drawing; the stored picture keeps its own 32 by 16 pixels.
  EXPECT_EQ(f.imgLogo.Picture().size(), QSize(32, 16));
  f.imgLogo.Picture = LoadPicture();  // cleared
  EXPECT_TRUE(f.imgLogo.Picture().isNull());

  vb::Err().Clear();
  // Both failures return a null picture and differ in the error number: 53 for a file that is not
  // there, 481 for one that is no picture.
  EXPECT_TRUE(LoadPicture(dir.filePath("missing.bmp")).isNull());
  EXPECT_EQ(vb::Err().Number, 53);
  QFile junk(dir.filePath("junk.bmp"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a picture");
  // Closing writes out the buffered text before LoadPicture opens the file by name.
  junk.close();
  vb::Err().Clear();
  EXPECT_TRUE(LoadPicture(junk.fileName()).isNull());
  EXPECT_EQ(vb::Err().Number, 481);
  vb::Err().Clear();
}

TEST_F(FormsControls, TimerTicksWhileEnabled) {
  frmControls f;
  f.tmrTick.Interval = 10;
  EXPECT_FALSE(f.tmrTick.widget()->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.ticks == 3; }, 2000));
  // Long enough for about five more ticks if the timer were still running; the wait also keeps the
  // event loop going, without which no tick could arrive.
  QTest::qWait(50);
  EXPECT_EQ(f.ticks, 3);  // disabled by its own handler
  // ticks is already 3, so a single stray tick would make it 4 and fail the check. The interval
  // goes to 0 before the event loop runs again.
  f.tmrTick.Enabled = true;
  f.tmrTick.Interval = 0;  // an interval of 0 stops it too
  QTest::qWait(50);
  EXPECT_EQ(f.ticks, 3);
  // Enabled is still true, so this starts the timer anew and Unload has a running timer to end.
  f.tmrTick.Interval = 10;
  f.Unload();  // the timer ends with its window
  QTest::qWait(50);
  EXPECT_EQ(f.ticks, 3);
}

// Changes properties away from their design, unloads, and reads them again. MultiLine at the end
// tells a return to the design from a return to bare defaults.
TEST_F(FormsControls, UnloadResetsControlsToTheirDesign) {
  frmControls f;
  f.txtA.Tag = "A001";
  f.txtA.Locked = true;
  f.txtA.BackColor = 0xE0E0E0;
  f.txtA.Visible = false;
  f.cmdNum(3).Enabled = false;
  f.txtA.TabStop = false;
  f.Unload();
  EXPECT_EQ(f.txtA.Tag(), "");
  EXPECT_FALSE(f.txtA.Locked);
  EXPECT_EQ(f.txtA.BackColor(), vbWindowBackground);
  EXPECT_TRUE(f.txtA.Visible);
  EXPECT_TRUE(f.txtA.TabStop);
  EXPECT_TRUE(f.cmdNum(3).Enabled);
  EXPECT_TRUE(f.txtMsg.MultiLine);  // the design again
}

}  // namespace

namespace {

TEST_F(FormsControls, PropertiesReadAndAssignAsInTheLanguage) {
  frmControls f;
  f.txtA.Text = "A01";
  // Copies the value and makes no link: after Text grows to A019, Tag still holds A01.
  f.txtA.Tag = f.txtA.Text;  // the last checked value
  EXPECT_TRUE(f.txtA.Text == f.txtA.Tag);
  EXPECT_TRUE(f.txtA.Text == "A01");
  f.txtA.Text += "9";
  EXPECT_FALSE(f.txtA.Text == f.txtA.Tag);
  const QString copy = f.txtA.Text;
  EXPECT_EQ(copy, "A019");
  f.lblCaption.Caption = f.txtA.Text;  // across kinds of controls
  EXPECT_EQ(f.lblCaption.Caption(), "A019");
  f.cmdNum(3).Enabled = !f.txtA.Locked;
  EXPECT_TRUE(f.cmdNum(3).Enabled);
  // Gives 1120 in place of the design's 1200, so the check cannot pass on the old position.
  f.cmdNum(5).Left = f.cmdNum(3).Left + f.cmdNum(3).Width + 100;
  EXPECT_EQ(f.cmdNum(5).Left(), 120 + 900 + 100);
  f.chkA.Value = vbUnchecked;
  if (f.chkA.Value == vbUnchecked) f.chkA.Caption = "未選";
  EXPECT_EQ(f.chkA.Caption(), "未選");
}

TEST_F(FormsControls, FrameClick) {
  frmControls f;
  f.Load();
  int clicks = 0;
  f.fraOptions.Click = [&] { ++clicks; };
  // The frame is about 266 by 100 pixels and its children end above y = 70, so this point hits the
  // frame itself.
  QTest::mouseClick(f.fraOptions.widget(), Qt::LeftButton, {}, QPoint(200, 90));
  EXPECT_EQ(clicks, 1);
  QTest::mouseClick(f.optX.widget(), Qt::LeftButton, {}, QPoint(5, 5));  // a click on a child is the child's
  EXPECT_EQ(clicks, 1);
}

}  // namespace
