// Keys: the original key codes, the order window preview / control KeyDown /
// KeyPress, keys changed or zeroed by handlers, Enter and Esc buttons, and
// simulated keystrokes.
#include <QKeyEvent>

#include "support/forms_testing.h"

namespace {

// VBKeyCode has to look at the modifiers as well as the Qt key: the keypad flag turns Key_0 from
// 48 into 96 and Key_Period from 190 into 110. Shift+1 reaches Qt as Key_Exclam and must still
// give 49, the code of the unshifted key. An unknown key gives 0.
TEST(FormsKeyCodes, QtKeysMapToTheOriginalCodes) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    int code;
  };
  const Case cases[] = {
      {Qt::Key_Return, {}, 13},      {Qt::Key_Enter, Qt::KeypadModifier, 13},
      {Qt::Key_Escape, {}, 27},      {Qt::Key_Space, {}, 32},
      {Qt::Key_PageUp, {}, 33},      {Qt::Key_PageDown, {}, 34},
      {Qt::Key_End, {}, 35},         {Qt::Key_Home, {}, 36},
      {Qt::Key_Left, {}, 37},        {Qt::Key_Up, {}, 38},
      {Qt::Key_Right, {}, 39},       {Qt::Key_Down, {}, 40},
      {Qt::Key_Delete, {}, 46},      {Qt::Key_Backspace, {}, 8},
      {Qt::Key_0, {}, 48},           {Qt::Key_9, {}, 57},
      {Qt::Key_A, {}, 65},           {Qt::Key_Z, Qt::ShiftModifier, 90},
      {Qt::Key_0, Qt::KeypadModifier, 96}, {Qt::Key_9, Qt::KeypadModifier, 105},
      {Qt::Key_Period, Qt::KeypadModifier, 110}, {Qt::Key_Period, {}, 190},
      {Qt::Key_F1, {}, 112},         {Qt::Key_F8, {}, 119},
      {Qt::Key_F12, {}, 123},        {Qt::Key_Exclam, Qt::ShiftModifier, 49},
      {Qt::Key_Minus, {}, 189},      {Qt::Key_unknown, {}, 0},
  };
  for (const Case& c : cases) {
    QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
    EXPECT_EQ(VBKeyCode(e), c.code) << "Qt key " << std::hex << c.key;
  }
  // Shift counts 1, Ctrl 2 and Alt 4, so Ctrl+Alt adds up to 6; the keypad flag adds nothing.
  EXPECT_EQ(VBShift(Qt::ShiftModifier), 1);
  EXPECT_EQ(VBShift(Qt::ControlModifier | Qt::AltModifier), 6);
  EXPECT_EQ(VBShift(Qt::KeypadModifier), 0);
}

// The character comes from the event's text, corrected by key and modifiers: Ctrl+A gives 1
// although the text is "a", while Alt+A and Delete give 0 despite having a text. A character
// beyond ASCII keeps its Unicode value.
TEST(FormsKeyCodes, TypedCharacters) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
    int ascii;
  };
  const Case cases[] = {
      {Qt::Key_A, {}, "a", 97},           {Qt::Key_Return, {}, "\r", 13},
      {Qt::Key_Escape, {}, "\x1b", 27},   {Qt::Key_Backspace, {}, "\b", 8},
      {Qt::Key_Delete, {}, "\x7f", 0},    {Qt::Key_F2, {}, "", 0},
      {Qt::Key_A, Qt::ControlModifier, "a", 1}, {Qt::Key_A, Qt::AltModifier, "a", 0},
      {Qt::Key_5, Qt::KeypadModifier, "5", 53}, {Qt::Key_unknown, {}, "中", 0x4E2D},
  };
  for (const Case& c : cases) {
    QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
    EXPECT_EQ(VBKeyAscii(e), c.ascii) << qPrintable(c.text);
  }
  // The way back drops the letter case: 'a' gives the same Qt key as 'A' would.
  EXPECT_EQ(QtKeyForAscii('a'), Qt::Key_A);
  EXPECT_EQ(QtKeyForAscii(13), Qt::Key_Return);
}

// Logs the key events of the window and of txtA, then hands them to hooks that each test sets as
// needed. An empty hook is skipped, so by default a key passes through unchanged.
class frmKeys : public Form {
 public:
  frmKeys() : Form("frmKeys") {
    BVR_ON(txtA, KeyDown);
    BVR_ON(txtA, KeyPress);
    // Leaves Cancel untouched, so a Tab out of txtA is checked but not refused.
    txtA.Validate = [this](bool&) { log << "txtA.Validate"; };
    txtB.GotFocus = [this] { log << "txtB.GotFocus"; };
    cmdOK.Click = [this] { log << "cmdOK.Click"; };
    cmdCancel.Click = [this] { log << "cmdCancel.Click"; };
  }
  // No TabIndex is set, so the tab order follows the order of declaration; the Tab tests rely on
  // txtB coming right after txtA.
  TextBox txtA{this, "txtA"};
  TextBox txtB{this, "txtB"};
  CommandButton cmdOK{this, "cmdOK"};
  CommandButton cmdCancel{this, "cmdCancel"};

  QStringList log;
  // The hooks take the code by reference: what they write, 0 included, is what the runtime goes on
  // with.
  std::function<void(int&, int)> formKeyDown;
  std::function<void(int&)> keyPress;
  std::function<void(int&, int)> keyDown;

  void Form_KeyDown(int& KeyCode, int Shift) override {
    // Logged before the hook runs, so the log shows the code as it arrived even if the hook then
    // zeroes it.
    log << QString("Form.KeyDown %1 %2").arg(KeyCode).arg(Shift);
    if (formKeyDown) formKeyDown(KeyCode, Shift);
  }
  void Form_KeyPress(int& KeyAscii) override { log << QString("Form.KeyPress %1").arg(KeyAscii); }
  void txtA_KeyDown(int& KeyCode, int Shift) {
    log << QString("txtA.KeyDown %1 %2").arg(KeyCode).arg(Shift);
    if (keyDown) keyDown(KeyCode, Shift);
  }
  void txtA_KeyPress(int& KeyAscii) {
    log << QString("txtA.KeyPress %1").arg(KeyAscii);
    if (keyPress) keyPress(KeyAscii);
  }

 protected:
  void Design() override {
    KeyPreview = true;
    Move(0, 0, 6000, 3000);
    txtA.Move(120, 120, 2000, 315);
    txtB.Move(120, 600, 2000, 315);
    cmdOK.Move(120, 1200, 1200, 400);
    cmdCancel.Move(1500, 1200, 1200, 400);
  }
};

class FormsKeys : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    ASSERT_TRUE(ShowActive(f));
    ASSERT_TRUE(f.txtA.SetFocus());
    // Showing the window and setting the focus may log events too; clearing here leaves each test
    // only its own keys.
    f.log.clear();
  }
  // Types into whatever has the focus now, not always txtA, and then pumps events so that keys
  // queued by SendKeys arrive before the test looks at the log.
  void type(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, m);
    DoEvents();
  }
  frmKeys f;
};

TEST_F(FormsKeys, WindowSeesTheKeyFirstAndDoesNotConsumeIt) {
  type(Qt::Key_X);
  // KeyDown carries the key code, 88 for the X key, and KeyPress the character, 120 for "x".
  EXPECT_EQ(f.log, QStringList({"Form.KeyDown 88 0", "txtA.KeyDown 88 0", "Form.KeyPress 120", "txtA.KeyPress 120"}));
  EXPECT_EQ(f.txtA.Text(), "x");
  f.log.clear();
  type(Qt::Key_Home);  // no character: no KeyPress
  EXPECT_EQ(f.log, QStringList({"Form.KeyDown 36 0", "txtA.KeyDown 36 0"}));
}

TEST_F(FormsKeys, WithoutKeyPreviewTheWindowSeesNothing) {
  f.KeyPreview = false;
  type(Qt::Key_X);
  EXPECT_EQ(f.log, QStringList({"txtA.KeyDown 88 0", "txtA.KeyPress 120"}));
}

TEST_F(FormsKeys, KeyPressCanChangeOrSwallowTheCharacter) {
  // 'a' is 97 and becomes 65, "A"; '#' is dropped and '1' replaced, so the five keys leave four
  // characters in the box.
  f.keyPress = [](int& a) {
    if (a >= 'a' && a <= 'z') a -= 32;  // upper-case as typed
    if (a == '#') a = 0;
    if (a == '1') a = 0x4E00;           // "一"
  };
  QTest::keyClicks(f.txtA.widget(), "ab#1c");
  EXPECT_EQ(f.txtA.Text(), "AB一C");
  // Each key raised its events once, also the changed ones.
  EXPECT_EQ(f.log.filter("txtA.KeyPress").size(), 5);
}

TEST_F(FormsKeys, ZeroedKeyCodesStopTheKey) {
  f.txtA.Text = "abc";
  // With the caret before "abc", a Delete that got through would leave "bc"; at the end of the
  // text it would change nothing and prove nothing.
  f.txtA.SelStart = 0;
  f.keyDown = [](int& k, int) {
    if (k == vbKeyDelete) k = 0;
  };
  type(Qt::Key_Delete);
  EXPECT_EQ(f.txtA.Text(), "abc");  // the box did not delete
  f.formKeyDown = [](int& k, int) {
    if (k == vbKeyF5 || k == 'Q') k = 0;
  };
  f.log.clear();
  type(Qt::Key_Q);  // consumed by the window: the control sees nothing, nothing is typed
  EXPECT_EQ(f.log, QStringList({"Form.KeyDown 81 0"}));
  EXPECT_EQ(f.txtA.Text(), "abc");
}

TEST_F(FormsKeys, EnterAndEscapeClickTheDefaultAndCancelButtons) {
  f.cmdOK.Default = true;
  f.cmdCancel.Cancel = true;
  type(Qt::Key_Return);
  // The box sees neither KeyDown nor KeyPress, and there is no txtA.Validate: the button is
  // clicked without the focus leaving the box.
  EXPECT_EQ(f.log, QStringList({"Form.KeyDown 13 0", "cmdOK.Click"}));
  f.log.clear();
  type(Qt::Key_Escape);
  EXPECT_EQ(f.log, QStringList({"Form.KeyDown 27 0", "cmdCancel.Click"}));
  // Enter on another button clicks that one.
  f.cmdCancel.SetFocus();
  f.log.clear();
  type(Qt::Key_Return);
  EXPECT_EQ(f.log.last(), "cmdCancel.Click");
  EXPECT_EQ(f.log.count("cmdOK.Click"), 0);
  // A disabled default button is not clicked; the box gets its Enter.
  f.cmdOK.Enabled = false;
  f.txtA.SetFocus();
  f.log.clear();
  type(Qt::Key_Return);
  EXPECT_TRUE(f.log.contains("txtA.KeyPress 13"));
  // Only one default button per window.
  f.cmdCancel.Default = true;
  // Setting Default on one button clears it on the other.
  EXPECT_FALSE(f.cmdOK.Default);
}

TEST_F(FormsKeys, QueuedTabWaitsForHandlersThatPumpEvents) {
  // A KeyDown that queues a Tab and then lets events run (as the status flash does).
  f.keyDown = [](int& k, int) {
    if (k == vbKeyReturn) {
      SendKeys("{TAB}");
      DoEvents();
    }
  };
  f.keyPress = [](int& a) {
    if (a == 13) a = 0;
  };
  type(Qt::Key_Return);
  // The DoEvents inside KeyDown must not deliver the Tab yet: if it did, Validate and GotFocus
  // would stand before the two KeyPress lines. The Tab itself logs no key event, even with
  // KeyPreview on.
  EXPECT_EQ(f.log, QStringList({"Form.KeyDown 13 0", "txtA.KeyDown 13 0", "Form.KeyPress 13", "txtA.KeyPress 13",
                                "txtA.Validate", "txtB.GotFocus"}));
}

// In this notation % is Alt, ^ Ctrl and + Shift, ~ is Enter, and braces hold a named key or a
// literal sign such as {+}.
TEST_F(FormsKeys, SendKeysNotation) {
  EXPECT_TRUE(SendKeys("%{DOWN}"));
  DoEvents();
  EXPECT_EQ(f.log, QStringList({"Form.KeyDown 40 4", "txtA.KeyDown 40 4"}));
  f.log.clear();
  EXPECT_TRUE(SendKeys("ab{+}~"));
  DoEvents();
  EXPECT_EQ(f.txtA.Text(), "ab+");
  EXPECT_TRUE(f.log.contains("txtA.KeyPress 13"));
  f.log.clear();
  EXPECT_TRUE(SendKeys("^c{F4}"));
  DoEvents();
  // The ^ applies to the c alone: F4 comes with shift state 0. Ctrl+C still raises a KeyPress,
  // with character 3.
  EXPECT_EQ(f.log, QStringList({"Form.KeyDown 67 2", "txtA.KeyDown 67 2", "Form.KeyPress 3", "txtA.KeyPress 3",
                                "Form.KeyDown 115 0", "txtA.KeyDown 115 0"}));
  f.log.clear();
  // A malformed string is refused as a whole: "(ab" queues not even its letters.
  for (const char* bad : {"{NOPE}", "{TAB", "(ab", "{TAB x}"}) EXPECT_FALSE(SendKeys(bad)) << bad;
  DoEvents();
  EXPECT_TRUE(f.log.isEmpty());
  EXPECT_TRUE(SendKeys("+{TAB}"));
  // The queued Shift+Tab starts from the control focused at delivery, not at the call: txtB has
  // the focus by then, and one step back is txtA.
  f.txtB.SetFocus();
  DoEvents();
  EXPECT_EQ(f.ActiveControl(), &f.txtA);
}

// A window whose key handler takes the focus out of the box's frame, or
// leaves no widget focused, as a message box taking the activation does.
class frmFramed : public Form {
 public:
  frmFramed() : Form("frmFramed") {
    txtA.KeyDown = [this](int& k, int s) { log << QString("txtA.KeyDown %1 %2").arg(k).arg(s); };
    txtA.KeyPress = [this](int& a) { log << QString("txtA.KeyPress %1").arg(a); };
    txtA.KeyUp = [this](int& k, int) { log << QString("txtA.KeyUp %1").arg(k); };
  }
  // Each frame must be declared before its box, since members are built in that order and the box
  // takes the frame as its parent. The nesting matters too: Qt offers a key event that a widget
  // ignores to its parent, so one key can pass several levels.
  Frame fraA{this, "fraA"};
  TextBox txtA{fraA, "txtA"};
  Frame fraB{this, "fraB"};
  TextBox txtB{fraB, "txtB"};
  QStringList log;
  std::function<void()> onKey;

  void Form_KeyDown(int& KeyCode, int Shift) override {
    log << QString("Form.KeyDown %1 %2").arg(KeyCode).arg(Shift);
    // Moves the focus while the key is still under way, before txtA has had its turn.
    if (onKey) onKey();
  }
  void Form_KeyPress(int& KeyAscii) override { log << QString("Form.KeyPress %1").arg(KeyAscii); }
  void Form_KeyUp(int& KeyCode, int) override { log << QString("Form.KeyUp %1").arg(KeyCode); }

 protected:
  void Design() override {
    KeyPreview = true;
    Move(0, 0, 6000, 3000);
    fraA.Move(120, 120, 2500, 900);
    txtA.Move(120, 240, 2000, 315);
    fraB.Move(3000, 120, 2500, 900);
    txtB.Move(120, 240, 2000, 315);
  }
};

TEST_F(FormsTest, AKeyRunsEachHandlerOnceWhereverItsHandlerLeavesTheFocus) {
  frmFramed f;
  ASSERT_TRUE(ShowActive(f));
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  };
  std::vector<Key> keys = {{Qt::Key_Return, {}}, {Qt::Key_Escape, {}}, {Qt::Key_PageUp, {}},
                           {Qt::Key_PageDown, {}}, {Qt::Key_X, Qt::AltModifier}};
  // Relies on Qt numbering F1 to F12 consecutively; with the five above this makes 17 keys, each
  // tried with both moves.
  for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k) keys.push_back({Qt::Key(k), {}});
  const std::pair<const char*, std::function<void()>> moves[] = {
      {"to another frame", [&f] { f.txtB.SetFocus(); }},
      {"to no widget",
       [] {
         if (QWidget* w = QApplication::focusWidget()) w->clearFocus();
       }},
  };
  for (const auto& [move, act] : moves) {
    for (const Key& key : keys) {
      SCOPED_TRACE(QString("%1 %2").arg(move).arg(key.key, 0, 16).toStdString());
      // The previous round left the focus elsewhere, so it is brought back with the hook off and
      // the hook is armed only afterwards.
      f.onKey = nullptr;
      ASSERT_TRUE(f.txtA.SetFocus());
      f.onKey = act;
      f.log.clear();
      QTest::keyClick(f.txtA.widget(), key.key, key.mods);
      DoEvents();
      const QKeyEvent pressed(QEvent::KeyPress, key.key, key.mods);
      // Without this an empty log would pass the duplicate check below. Alt+X, for example, must
      // have logged "Form.KeyDown 88 4".
      ASSERT_TRUE(f.log.contains(QString("Form.KeyDown %1 %2").arg(VBKeyCode(pressed)).arg(VBShift(key.mods))));
      // removeDuplicates works in place and returns how many entries it removed, so it gets a copy
      // and f.log stays whole for the message. Entries name handler and code, so a repeated one
      // means a handler ran twice for the key.
      QStringList once = f.log;
      EXPECT_EQ(once.removeDuplicates(), 0) << qPrintable(f.log.join(", "));
    }
  }
}

// Holds only a label, which cannot take the focus, and does not turn KeyPreview on.
class frmBare : public Form {
 public:
  frmBare() : Form("frmBare") {}
  Label lblMsg{this, "lblMsg"};
  QStringList log;
  void Form_KeyPress(int& KeyAscii) override { log << QString("Form.KeyPress %1").arg(KeyAscii); }
};

TEST_F(FormsTest, AWindowWithoutFocusableControlsGetsItsKeys) {
  frmBare f;
  ASSERT_TRUE(ShowActive(f));
  // Sent to the window itself, as no control can have the focus; 122 is "z".
  QTest::keyClick(f.window(), Qt::Key_Z);
  EXPECT_EQ(f.log, QStringList({"Form.KeyPress 122"}));
}

}  // namespace
