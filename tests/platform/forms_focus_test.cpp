// Focus and validation: Validate(Cancel) of the control being left runs exactly
// once, before LostFocus and GotFocus, whether the focus moves by mouse, by Tab,
// by a simulated Tab, by a mnemonic or by SetFocus; a refusal keeps the focus
// and swallows the click; CausesValidation off and window keys skip it.
#include "support/forms_testing.h"
#include "support/modal_driver.h"
#include "platform/err.h"
#include "platform/forms_prompter.h"

#include <QTableWidget>

namespace {

class frmFields : public Form {
 public:
  frmFields() : Form("frmFields") {
    for (TextBox* t : {&txtA, &txtB}) {
      const QString n = t->Name();
      t->GotFocus = [this, n] { log << n + ".GotFocus"; };
      t->LostFocus = [this, n] { log << n + ".LostFocus"; };
    }
    BVR_ON(txtA, Validate);
    BVR_ON(txtA, KeyDown);
    BVR_ON(txtA, KeyPress);
    txtB.Validate = [this](bool&) { log << "txtB.Validate"; };
    for (CommandButton* b : {&cmdGo, &cmdCancel}) {
      const QString n = b->Name();
      b->Click = [this, n] { log << n + ".Click"; };
      b->GotFocus = [this, n] { log << n + ".GotFocus"; };
      b->LostFocus = [this, n] { log << n + ".LostFocus"; };
    }
  }
  TextBox txtA{this, "txtA"};
  TextBox txtB{this, "txtB"};
  CommandButton cmdGo{this, "cmdGo"};
  CommandButton cmdCancel{this, "cmdCancel"};
  Label lblNote{this, "lblNote"};

  QStringList log;
  std::function<void()> onRefuse;  // what a refusal shows (a message box...)

  // Refuses "bad"; the header fields' way with keys: Enter moves on, and is swallowed.
  void txtA_Validate(bool& Cancel) {
    log << "txtA.Validate";
    if (txtA.Text() == "bad") {
      Cancel = true;
      if (onRefuse) onRefuse();
    }
  }
  void txtA_KeyDown(int& KeyCode, int Shift) {
    log << QString("txtA.KeyDown %1").arg(KeyCode);
    if (KeyCode == vbKeyReturn || KeyCode == vbKeyDown) SendKeys("{TAB}");
    if (KeyCode == vbKeyUp) SendKeys("+{TAB}");
    (void)Shift;
  }
  void txtA_KeyPress(int& KeyAscii) {
    log << QString("txtA.KeyPress %1").arg(KeyAscii);
    if (KeyAscii == vbKeyReturn) KeyAscii = 0;
  }
  void Form_KeyDown(int& KeyCode, int) override {
    if (KeyCode == vbKeyF2) log << "Form.F2";
  }

 protected:
  void Design() override {
    KeyPreview = true;
    Move(0, 0, 6000, 3000);
    txtA.Move(120, 120, 2000, 315);
    txtB.Move(120, 600, 2000, 315);
    cmdGo.Move(120, 1200, 1200, 400);
    cmdGo.Caption = "&G 執行";
    cmdCancel.Move(1500, 1200, 1200, 400);
    cmdCancel.Caption = "&X 取消";
    cmdCancel.CausesValidation = false;
    lblNote.Move(3000, 120, 1500, 300);
  }
};

class FormsFocus : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    ASSERT_TRUE(ShowActive(f));
    ASSERT_TRUE(f.txtA.SetFocus());
    DoEvents();
    f.log.clear();
  }
  void TearDown() override {
    f.Unload();
    FormsTest::TearDown();
  }
  void click(Control& c) { QTest::mouseClick(c.widget(), Qt::LeftButton); }
  void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, m);
    DoEvents();  // queued keys
  }
  frmFields f;
};

TEST_F(FormsFocus, MouseClickValidatesOnceThenMovesAndClicks) {
  f.txtA.Text = "bad";
  f.log.clear();
  click(f.cmdGo);
  EXPECT_EQ(f.log, QStringList({"txtA.Validate"}));  // no focus change, no click
  EXPECT_EQ(f.ActiveControl(), &f.txtA);
  EXPECT_TRUE(f.txtA.widget()->hasFocus());

  f.txtA.Text = "good";
  f.log.clear();
  click(f.cmdGo);
  EXPECT_EQ(f.log, QStringList({"txtA.Validate", "txtA.LostFocus", "cmdGo.GotFocus", "cmdGo.Click"}));
  EXPECT_EQ(f.ActiveControl(), &f.cmdGo);
}

TEST_F(FormsFocus, RefusalWithAModalMessageStillValidatesOnce) {
  f.txtA.Text = "bad";
  ModalDriver driver;
  QtPrompter prompter;
  setPrompter(&prompter);
  f.onRefuse = [] { MsgBox("日期格式錯誤", vbCritical); };
  driver.OnDialog([](QDialog& d) { ClickDialogButton(d, "確定"); });
  f.log.clear();
  click(f.cmdGo);
  setPrompter(nullptr);
  EXPECT_EQ(f.log, QStringList({"txtA.Validate"}));
  EXPECT_EQ(f.ActiveControl(), &f.txtA);
  EXPECT_EQ(f.window()->focusWidget(), f.txtA.widget());  // back in the box once the window is active
}

TEST_F(FormsFocus, TabAndShiftTabValidateLikeClicks) {
  f.txtA.Text = "bad";
  f.log.clear();
  key(Qt::Key_Tab);
  EXPECT_EQ(f.log, QStringList({"txtA.Validate"}));
  EXPECT_EQ(f.ActiveControl(), &f.txtA);
  f.txtA.Text = "ok";
  f.log.clear();
  key(Qt::Key_Tab);
  EXPECT_EQ(f.log, QStringList({"txtA.Validate", "txtA.LostFocus", "txtB.GotFocus"}));
  f.log.clear();
  key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(f.log, QStringList({"txtB.Validate", "txtB.LostFocus", "txtA.GotFocus"}));
  // Tab raises no key events of its own.
  EXPECT_FALSE(f.log.join(",").contains("KeyDown"));
}

TEST_F(FormsFocus, SimulatedTabComesAfterTheKeyHandlersAndValidates) {
  f.txtA.Text = "12";
  f.log.clear();
  key(Qt::Key_Return);
  EXPECT_EQ(f.log, QStringList({"txtA.KeyDown 13", "txtA.KeyPress 13", "txtA.Validate", "txtA.LostFocus",
                                "txtB.GotFocus"}));
  EXPECT_EQ(f.txtA.Text(), "12");  // the swallowed Enter did not reach the box

  // Up arrow: Shift+Tab back; refused, the focus stays.
  f.txtA.SetFocus();
  f.txtA.Text = "bad";
  f.log.clear();
  key(Qt::Key_Down);
  EXPECT_EQ(f.log, QStringList({"txtA.KeyDown 40", "txtA.Validate"}));
  EXPECT_EQ(f.ActiveControl(), &f.txtA);
}

TEST_F(FormsFocus, SendKeysFromCodeValidatesToo) {
  f.txtA.Text = "bad";
  f.log.clear();
  SendKeys("{TAB}");
  EXPECT_TRUE(f.log.isEmpty());  // queued, not delivered at once
  DoEvents();
  EXPECT_EQ(f.log, QStringList({"txtA.Validate"}));
  f.txtA.Text = "ok";
  SendKeys("{TAB 2}");
  DoEvents();
  EXPECT_EQ(f.ActiveControl(), &f.cmdGo);  // past txtB
  EXPECT_EQ(f.log.count("txtB.Validate"), 1);
}

TEST_F(FormsFocus, SetFocusFromCodeValidates) {
  f.txtA.Text = "bad";
  f.log.clear();
  EXPECT_FALSE(f.txtB.SetFocus());
  EXPECT_EQ(f.log, QStringList({"txtA.Validate"}));
  EXPECT_EQ(f.ActiveControl(), &f.txtA);
  f.txtA.Text = "ok";
  f.log.clear();
  EXPECT_TRUE(f.txtB.SetFocus());
  EXPECT_EQ(f.log, QStringList({"txtA.Validate", "txtA.LostFocus", "txtB.GotFocus"}));
  EXPECT_TRUE(f.txtB.widget()->hasFocus());
  f.log.clear();
  EXPECT_TRUE(f.txtB.SetFocus());  // already there: nothing happens
  EXPECT_TRUE(f.log.isEmpty());
}

TEST_F(FormsFocus, SetFocusOnAHiddenOrDisabledControlFailsWithError5) {
  vb::Err().Clear();
  f.txtB.Enabled = false;
  EXPECT_FALSE(f.txtB.SetFocus());
  EXPECT_EQ(vb::Err().Number, 5);
  vb::Err().Clear();
  f.txtB.Enabled = true;
  f.txtB.Visible = false;
  EXPECT_FALSE(f.txtB.SetFocus());
  EXPECT_EQ(vb::Err().Number, 5);
  vb::Err().Clear();
  EXPECT_FALSE(f.lblNote.SetFocus());  // a label never takes the focus
  EXPECT_EQ(f.ActiveControl(), &f.txtA);
  vb::Err().Clear();
}

TEST_F(FormsFocus, ControlsWithoutCausesValidationSkipTheCheck) {
  f.txtA.Text = "bad";
  f.log.clear();
  click(f.cmdCancel);
  EXPECT_EQ(f.log, QStringList({"txtA.LostFocus", "cmdCancel.GotFocus", "cmdCancel.Click"}));
  // What the query window asks after its modal show: was it the cancel button?
  EXPECT_EQ(f.ActiveControl(), &f.cmdCancel);
  // Coming back from the cancel button checks nothing either: only the control left is checked.
  f.log.clear();
  click(f.txtA);
  EXPECT_EQ(f.log, QStringList({"cmdCancel.LostFocus", "txtA.GotFocus"}));
}

TEST_F(FormsFocus, WindowKeysDoNotLeaveTheControl) {
  f.txtA.Text = "bad";
  f.log.clear();
  key(Qt::Key_F2);
  EXPECT_EQ(f.log, QStringList({"Form.F2", "txtA.KeyDown 113"}));
  EXPECT_EQ(f.ActiveControl(), &f.txtA);
}

TEST_F(FormsFocus, MnemonicFocusesAndClicksOnlyWhenTheCheckPasses) {
  f.txtA.Text = "bad";
  f.log.clear();
  key(Qt::Key_G, Qt::AltModifier);
  f.log.removeAll("txtA.KeyDown 18");  // the Alt key itself
  EXPECT_EQ(f.log, QStringList({"txtA.Validate"}));
  f.txtA.Text = "ok";
  f.log.clear();
  key(Qt::Key_G, Qt::AltModifier);
  f.log.removeAll("txtA.KeyDown 18");
  EXPECT_EQ(f.log, QStringList({"txtA.Validate", "txtA.LostFocus", "cmdGo.GotFocus", "cmdGo.Click"}));
  f.txtA.SetFocus();
  f.txtA.Text = "bad";
  f.log.clear();
  key(Qt::Key_X, Qt::AltModifier);  // cmdCancel does not validate
  f.log.removeAll("txtA.KeyDown 18");
  EXPECT_EQ(f.log, QStringList({"txtA.LostFocus", "cmdCancel.GotFocus", "cmdCancel.Click"}));
}

TEST_F(FormsFocus, CheckCanBeSwitchedOnAndOffAtRunTime) {
  f.txtA.Text = "bad";
  f.cmdGo.CausesValidation = false;
  f.log.clear();
  click(f.cmdGo);
  EXPECT_EQ(f.log.last(), "cmdGo.Click");
  EXPECT_FALSE(f.log.contains("txtA.Validate"));
  f.cmdGo.CausesValidation = true;
  f.txtA.SetFocus();  // from cmdGo, whose own check is none
  f.log.clear();
  click(f.cmdGo);
  EXPECT_EQ(f.log, QStringList({"txtA.Validate"}));
}

TEST_F(FormsFocus, LockedBoxesTakeTheFocusAndRaiseEvents) {
  f.txtB.Locked = true;
  f.txtB.Text = "set by code";
  f.log.clear();
  click(f.txtB);
  EXPECT_EQ(f.ActiveControl(), &f.txtB);
  QTest::keyClicks(f.txtB.widget(), "zz");
  EXPECT_EQ(f.txtB.Text(), "set by code");
  EXPECT_EQ(f.log, QStringList({"txtA.Validate", "txtA.LostFocus", "txtB.GotFocus"}));
}

TEST_F(FormsFocus, TabStopOffSkipsTheBoxButAClickStillEntersIt) {
  f.txtB.TabStop = false;
  key(Qt::Key_Tab);
  EXPECT_EQ(f.ActiveControl(), &f.cmdGo);
  click(f.txtB);
  EXPECT_EQ(f.ActiveControl(), &f.txtB);
}

TEST_F(FormsFocus, TabIndexReordersTheTabOrder) {
  f.cmdCancel.TabIndex = 1;  // right after txtA
  EXPECT_EQ(f.txtA.TabIndex(), 0);
  EXPECT_EQ(f.txtB.TabIndex(), 2);
  key(Qt::Key_Tab);
  EXPECT_EQ(f.ActiveControl(), &f.cmdCancel);
}

}  // namespace

// A control made outside the runtime (as the grid is): its own widget with
// children, its own key events. It takes part in focus and validation like any other.
class GridLike : public Control {
 public:
  using Control::Control;
  QString TypeName() const override { return "GridLike"; }
  bool RaisesOwnKeyEvents() const override { return true; }
  QTableWidget* table() const { return static_cast<QTableWidget*>(widget()); }

 protected:
  QWidget* CreateWidget(QWidget* parent) override {
    auto* t = new QTableWidget(3, 3, parent);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) t->setItem(r, c, new QTableWidgetItem(QString::number(r * 3 + c)));
    return t;
  }
};

class frmGrid : public Form {
 public:
  frmGrid() : Form("frmGrid") {
    txtA.Validate = [this](bool& Cancel) {
      log << "txtA.Validate";
      Cancel = txtA.Text() == "bad";
    };
    txtA.LostFocus = [this] { log << "txtA.LostFocus"; };
    fgItem.GotFocus = [this] { log << "fgItem.GotFocus"; };
    fgItem.LostFocus = [this] { log << "fgItem.LostFocus"; };
    fgItem.KeyDown = [this](int&, int) { log << "fgItem.KeyDown"; };
  }
  TextBox txtA{this, "txtA"};
  GridLike fgItem{this, "fgItem"};
  QStringList log;
  void Form_KeyDown(int& KeyCode, int) override { log << QString("Form.KeyDown %1").arg(KeyCode); }

 protected:
  void Design() override {
    KeyPreview = true;
    Move(0, 0, 6000, 4500);
    txtA.Move(120, 120, 2000, 315);
    fgItem.Move(120, 600, 5000, 3000);
  }
};

TEST_F(FormsTest, ControlsMadeElsewhereTakePartInFocusAndValidation) {
  frmGrid f;
  ASSERT_TRUE(ShowActive(f));
  ASSERT_TRUE(f.txtA.SetFocus());
  f.txtA.Text = "bad";
  QTableWidget* t = f.fgItem.table();
  t->setCurrentCell(0, 0);
  f.log.clear();
  const QPoint cell = t->visualItemRect(t->item(1, 1)).center();
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell);
  EXPECT_EQ(f.log, QStringList({"txtA.Validate"}));
  EXPECT_EQ(t->currentRow(), 0);  // the click on the cell was swallowed
  f.txtA.Text = "ok";
  f.log.clear();
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell);
  EXPECT_EQ(f.log, QStringList({"txtA.Validate", "txtA.LostFocus", "fgItem.GotFocus"}));
  EXPECT_EQ(t->currentRow(), 1);
  EXPECT_EQ(f.ActiveControl(), &f.fgItem);

  // Its editor is part of it: entering it is no change of control; the
  // window still previews the keys, the control raises its own.
  f.log.clear();
  t->editItem(t->item(1, 1));
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, t);
  QTest::keyClick(editor, Qt::Key_F2);
  EXPECT_EQ(f.log, QStringList({"Form.KeyDown 113"}));
  EXPECT_EQ(f.ActiveControl(), &f.fgItem);

  f.fgItem.TabStop = false;
  f.txtA.SetFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(f.ActiveControl(), &f.txtA);  // the only tab stop left
  f.fgItem.Enabled = false;
  EXPECT_FALSE(f.fgItem.SetFocus());
  vb::Err().Clear();
}

namespace {

TEST_F(FormsFocus, FocusMovedOnByDisablingTheBoxChecksNothing) {
  f.txtA.Text = "bad";
  f.log.clear();
  f.txtA.Enabled = false;  // Qt moves the focus on by itself
  EXPECT_EQ(f.log, QStringList({"txtA.LostFocus", "txtB.GotFocus"}));
  EXPECT_EQ(f.ActiveControl(), &f.txtB);
}


// Two modal windows in a row, each over the window the user types in: once
// both are closed the keys reach the box again without a click.
TEST_F(FormsFocus, ModalWindowsGiveTheActivationBack) {
  class frmAsk : public Form {
   public:
    frmAsk() : Form("frmAsk") {}
    TextBox txtAnswer{this, "txtAnswer"};
  };
  frmAsk first, second;
  ModalDriver driver;
  driver.OnForm("frmAsk", [](Form& m) { m.Hide(); });
  driver.OnForm("frmAsk", [](Form& m) { m.Hide(); });
  first.Show(vbModal);
  second.Show(vbModal);
  DoEvents();
  EXPECT_EQ(QApplication::activeWindow(), f.window());
  EXPECT_EQ(QApplication::focusWidget(), f.txtA.widget());
  first.Unload();
  second.Unload();
}

}  // namespace
