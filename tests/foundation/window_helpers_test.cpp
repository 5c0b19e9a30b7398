// The window helpers: the input-field conventions driven by real keys, the
// placement arithmetic in twips, the edit and browse colouring by control kind
// and name prefix, emptying the inputs, and the status message's sequence.
#include <QTimer>

#include "foundation/window_helpers.h"
#include "platform/grid_widget.h"
#include "platform/err.h"
#include "platform/vb.h"
#include "support/forms_testing.h"
#include "support/scripted_prompter.h"

namespace {

// Header fields as the windows write them: select on entry, Enter and the
// arrows move, Enter swallowed; txtB refuses "bad" when left.
class frmFields : public Form {
 public:
  // The three boxes share one set of handlers. Each lambda holds its own copy of the name and the
  // box pointer, since the loop variables are gone by the time a key arrives.
  frmFields() : Form("frmFields") {
    for (TextBox* t : {&txtA, &txtB, &txtC}) {
      const QString n = t->Name();
      t->GotFocus = [this, t] { SelectText(*t); };
      t->KeyDown = [this, n](int& KeyCode, int) {
        log << QString("%1.KeyDown %2").arg(n).arg(KeyCode);
        // KeyToTab only queues a Tab, so focus has not moved when the next line writes to the log.
        KeyToTab(KeyCode);
        log << QString("%1.after %2").arg(n).arg(KeyCode);  // the code is left alone
      };
      t->KeyPress = [](int& KeyAscii) {
        // Setting the code to zero discards the character; the movement was already asked for in
        // KeyDown.
        if (KeyAscii == vbKeyReturn) KeyAscii = 0;
      };
      t->Validate = [this, t, n](bool& Cancel) {
        log << n + ".Validate";
        if (t->Text() == "bad") Cancel = true;
      };
    }
  }
  TextBox txtA{this, "txtA"};
  TextBox txtB{this, "txtB"};
  TextBox txtC{this, "txtC"};
  QStringList log;

 protected:
  void Design() override {
    Move(0, 0, 5000, 2400);
    txtA.Move(120, 120, 2000, 315);
    txtB.Move(120, 600, 2000, 315);
    txtC.Move(120, 1080, 2000, 315);
  }
};

class WindowKeys : public FormsTest {
 protected:
  // The tests begin in the middle box so that there is a neighbour in both directions. Moving the
  // focus there can write to the log itself, so the log is cleared last.
  void SetUp() override {
    FormsTest::SetUp();
    ASSERT_TRUE(ShowActive(f));
    ASSERT_TRUE(f.txtB.SetFocus());
    DoEvents();
    f.log.clear();
  }
  // The window is unloaded before the base class takes down what it runs on.
  void TearDown() override {
    f.Unload();
    FormsTest::TearDown();
  }
  // The key goes to whichever widget has the focus, so the focus has to be placed before the call.
  // By the time this returns the move has happened or been refused.
  void key(Qt::Key k) {
    QTest::keyClick(QApplication::focusWidget(), k, Qt::NoModifier);
    DoEvents();  // the queued Tab
  }
  frmFields f;
};

TEST_F(WindowKeys, EnterAndDownMoveOnUpMovesBackAfterTheKeyHandlers) {
  struct Case {
    Qt::Key key;
    Control* to;
  };
  const Case cases[] = {{Qt::Key_Return, &f.txtC}, {Qt::Key_Down, &f.txtC}, {Qt::Key_Up, &f.txtA}};
  for (const Case& c : cases) {
    ASSERT_TRUE(f.txtB.SetFocus());
    f.txtB.Text = "12";
    f.log.clear();
    key(c.key);
    // Translates the Qt key into the code the KeyDown handler receives, so the expected log needs
    // no literal numbers.
    const int code = VBKeyCode(QKeyEvent(QEvent::KeyPress, c.key, Qt::NoModifier));
    // Validate standing last proves the order: the key handler finishes first, and only the Tab
    // that follows makes the box lose focus.
    EXPECT_EQ(f.log, QStringList({QString("txtB.KeyDown %1").arg(code), QString("txtB.after %1").arg(code),
                                  "txtB.Validate"}))
        << code;
    EXPECT_EQ(f.ActiveControl(), c.to) << code;
    EXPECT_EQ(f.txtB.Text(), "12");  // the swallowed Enter typed nothing
  }
}

TEST_F(WindowKeys, OtherKeysStayInTheBox) {
  f.txtB.Text = "12";
  for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_F8, Qt::Key_X}) {
    f.log.clear();
    key(k);
    EXPECT_EQ(f.ActiveControl(), &f.txtB) << k;
    EXPECT_FALSE(f.log.contains("txtB.Validate")) << k;
  }
}

TEST_F(WindowKeys, ARefusedCheckKeepsTheFocusOnEnter) {
  f.txtB.Text = "bad";
  key(Qt::Key_Return);
  // One check, not two: the refusal must not set off a second attempt to leave the box.
  EXPECT_EQ(f.log.count("txtB.Validate"), 1);
  EXPECT_EQ(f.ActiveControl(), &f.txtB);
}

TEST_F(WindowKeys, EnteringABoxSelectsItsWholeText) {
  f.txtC.Text = "進貨單號1234";
  key(Qt::Key_Return);
  ASSERT_EQ(f.ActiveControl(), &f.txtC);
  EXPECT_EQ(f.txtC.SelStart(), 0);
  // Four Chinese characters and four digits make 8, so the length is counted in characters, not
  // bytes.
  EXPECT_EQ(f.txtC.SelLength(), 8);
  EXPECT_EQ(f.txtC.SelText(), "進貨單號1234");
  // Typing replaces the selection.
  QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "九");
  // Sent straight to the widget with its text filled in, because Qt has no key constant for this
  // character.
  QApplication::sendEvent(f.txtC.widget(), &k);
  EXPECT_EQ(f.txtC.Text(), "九");
  f.txtC.Text = "";
  SelectText(f.txtC);
  // Selecting in an empty box must give a length of zero.
  EXPECT_EQ(f.txtC.SelLength(), 0);
}

// ---------------------------------------------------------------- placement

class frmPlaced : public Form {
 public:
  frmPlaced() : Form("frmPlaced") {}
};

using WindowPlacement = FormsTest;

TEST_F(WindowPlacement, CenterFormAndFormBottomRightInTwips) {
  frmPlaced f;
  const double sw = Screen.Width(), sh = Screen.Height();
  ASSERT_GT(sw, 0);
  struct Case {
    double w, h;
  };
  // Sizes in whole pixels, so the window keeps them exactly.
  const double px = Screen.TwipsPerPixelX(), py = Screen.TwipsPerPixelY();
  // The last size is wider and taller than the screen, so both positions come out negative there
  // and must not be clamped to zero.
  const Case cases[] = {{200 * px, 100 * py}, {401 * px, 333 * py}, {sw, sh}, {sw + 60 * px, sh * 2}};
  for (const Case& c : cases) {
    f.Width = c.w;
    f.Height = c.h;
    CenterForm(f);
    EXPECT_NEAR(f.Left(), (sw - c.w) / 2, px) << c.w;
    // The 375 twips are taken off the height only. On a screen 16200 twips high, a form of 1500 is
    // centred at (16200 - 1500 - 375) / 2 = 7162.5 and sits at 14325 at the bottom. The tolerance
    // is one pixel because positions are rounded to pixels.
    EXPECT_NEAR(f.Top(), (sh - c.h - 375) / 2, py) << c.h;
    FormBottomRight(f);
    EXPECT_NEAR(f.Left(), sw - c.w, px) << c.w;
    EXPECT_NEAR(f.Top(), sh - c.h - 375, py) << c.h;
  }
  // Taller than the screen less the allowance: the top is negative.
  f.Height = sh;
  CenterForm(f);
  EXPECT_LT(f.Top(), 0);
  EXPECT_NEAR(f.Top(), -375.0 / 2, py);
}

// ---------------------------------------------------------------- colouring

class frmColours : public Form {
 public:
  // The controls pair up names and kinds that disagree, such as textSetting, listKind and radioB,
  // so the tests can tell a rule that goes by kind from one that goes by prefix. Boxes inside a
  // frame and a panel check that nested controls are reached too.
  frmColours() : Form("frmColours") {}
  TextBox txtOpen{this, "txtOpen"};
  TextBox txtNoStop{this, "txtNoStop"};
  Frame fraHead{this, "fraHead"};
  TextBox txtInFrame{fraHead, "txtInFrame"};
  Panel elaBox{this, "elaBox"};
  TextBox txtInPanel{elaBox, "txtInPanel"};
  ControlArray<TextBox> txtQty{this, "txtQty", 0, 1};
  TextBox textSetting{this, "textSetting"};  // settings fields: not touched by name
  ComboBox cboKind{this, "cboKind"};
  ComboBox cboList{this, "cboList"};
  ComboBox listKind{this, "listKind"};  // a combo box by kind, not by name
  OptionButton optA{this, "optA"};
  OptionButton radioB{this, "radioB"};
  CheckBox chkTax{this, "chkTax"};
  CheckBox ckHelpSupp{this, "ckHelpSupp"};
  Label txtCaption{this, "txtCaption"};  // a "txt" without a Locked property
  Label lblName{this, "lblName"};
  CommandButton cmdExec{this, "cmdExec"};
  FlexGridControl fgItem{this, "fgItem"};

 protected:
  void Design() override {
    // This is what sets txtNoStop apart from txtOpen: a text box outside the tab order is coloured
    // as read-only.
    txtNoStop.TabStop = false;
    cboList.Style = 2;
    cboList.AddItem("1 進貨");
    cboList.AddItem("2 退貨");
    // Selects the second entry, "2 退貨", which ClearInputs later has to leave in place.
    cboList.ListIndex = 1;
    cboKind.AddItem("A");
    cboKind.Text = "A";
  }
};

// The three properties the colouring may change, gathered so that one comparison covers them and a
// mismatch prints them together.
struct Look {
  bool locked;
  long back;
  bool enabled;
  bool operator==(const Look&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Look& l) {
  return os << "{locked " << l.locked << ", back " << std::hex << l.back << std::dec << ", enabled "
            << l.enabled << "}";
}
Look look(Control& c) {
  auto* t = dynamic_cast<TextBox*>(&c);
  // A control that is not a TextBox reports locked as false, so for those the field carries no
  // information.
  return {t && t->Locked(), c.BackColor(), c.Enabled()};
}

using WindowColours = FormsTest;

TEST_F(WindowColours, EditColouringGoesByKindOfControl) {
  frmColours f;
  // Start from the browse look, so every change shows.
  for (Control* c : f.Controls()) {
    c->Enabled = false;
    // A marker colour: a control that still shows it afterwards was not coloured.
    c->BackColor = 0x123456;
    if (auto* t = dynamic_cast<TextBox*>(c)) t->Locked = true;
  }
  ColorEditCtrls(f);
  // Text boxes get a new lock and colour but stay disabled, as the loop above left them. Combo
  // boxes and option buttons are the ones that get enabled, and option buttons keep their colour.
  const Look open{false, kEditBackColor, false}, grey{true, kLockedBackColor, false},
      untouched{false, 0x123456, false};
  const std::pair<Control*, Look> cases[] = {
      {&f.txtOpen, open},
      {&f.txtNoStop, grey},
      {&f.txtInFrame, open},
      {&f.txtInPanel, open},
      {&f.txtQty(0), open},
      {&f.txtQty(1), open},
      {&f.textSetting, open},  // by kind: a text box whatever its name
      {&f.cboKind, {false, kEditBackColor, true}},
      {&f.cboList, {false, kEditBackColor, true}},
      {&f.listKind, {false, kEditBackColor, true}},
      {&f.optA, {false, 0x123456, true}},
      {&f.radioB, {false, 0x123456, true}},
      {&f.chkTax, untouched},
      {&f.ckHelpSupp, untouched},
      {&f.txtCaption, untouched},
      {&f.lblName, untouched},
      {&f.cmdExec, untouched},
      {&f.fgItem, untouched},
  };
  for (const auto& [c, expected] : cases) {
    EXPECT_EQ(look(*c), expected) << qPrintable(c->Name()) << c->Index();
  }
  // Taking a box out of the tab order makes it read-only at the next colouring.
  f.txtOpen.TabStop = false;
  // TabStop is read again at each call, so a change made at run time counts.
  ColorEditCtrls(f);
  EXPECT_TRUE(f.txtOpen.Locked());
  EXPECT_EQ(f.txtOpen.BackColor(), kLockedBackColor);
}

TEST_F(WindowColours, BrowseColouringGoesByNamePrefix) {
  frmColours f;
  ColorEditCtrls(f);
  // Sets an error beforehand, so that code which clears or replaces the error state while skipping
  // a control would be noticed.
  vb::Err().Raise(13, "the caller's own error");
  ColorBrowseCtrls(f);
  EXPECT_EQ(vb::Err().Number, 13);  // skipped steps leave the caller's error alone
  vb::Err().Clear();
  // Browsing locks a text box but leaves it enabled, while a combo box is disabled instead.
  const Look greyBox{true, kLockedBackColor, true}, greyCombo{false, kLockedBackColor, false};
  // The colour of an untouched control serves as the reference: optA is compared with radioB, and
  // chkTax with ckHelpSupp, because their names fall outside the prefixes.
  const std::pair<Control*, Look> cases[] = {
      {&f.txtOpen, greyBox},
      {&f.txtNoStop, greyBox},
      {&f.txtInFrame, greyBox},
      {&f.txtInPanel, greyBox},
      {&f.txtQty(1), greyBox},
      {&f.textSetting, {false, kEditBackColor, true}},
      {&f.cboKind, greyCombo},
      {&f.cboList, greyCombo},
      {&f.listKind, {false, kEditBackColor, true}},
      {&f.optA, {false, f.radioB.BackColor(), false}},
      {&f.radioB, {false, f.radioB.BackColor(), true}},
      {&f.chkTax, {false, f.ckHelpSupp.BackColor(), false}},
      {&f.ckHelpSupp, {false, f.ckHelpSupp.BackColor(), true}},
      {&f.txtCaption, {false, kLockedBackColor, true}},  // no Locked: only the colour
      {&f.lblName, {false, f.lblName.BackColor(), true}},
      {&f.fgItem, {false, f.fgItem.BackColor(), true}},
  };
  for (const auto& [c, expected] : cases) EXPECT_EQ(look(*c), expected) << qPrintable(c->Name());
}

TEST_F(WindowColours, ClearInputsEmptiesTxtAndCboOnly) {
  frmColours f;
  for (TextBox* t : {&f.txtOpen, &f.txtNoStop, &f.txtInFrame, &f.txtQty(0), &f.textSetting}) t->Text = "值";
  // A locked box must be emptied as well; the lock is against typing, not against code.
  f.txtNoStop.Locked = true;
  f.txtCaption.Caption = "標題";
  vb::Err().Clear();
  ClearInputs(f);
  EXPECT_EQ(vb::Err().Number, 0);  // the list-only box refusing its text is no error of the caller's
  for (TextBox* t : {&f.txtOpen, &f.txtNoStop, &f.txtInFrame, &f.txtQty(0)})
    EXPECT_EQ(t->Text(), "") << qPrintable(t->Name());
  // The name begins with "text", not "txt", so the value survives.
  EXPECT_EQ(f.textSetting.Text(), "值");
  EXPECT_EQ(f.cboKind.Text(), "");
  EXPECT_EQ(f.cboList.Text(), "2 退貨");  // a list-only box cannot be emptied: skipped
  EXPECT_EQ(f.txtCaption.Caption(), "標題");
}

// ---------------------------------------------------------------- status message

class frmStatus : public Form {
 public:
  frmStatus() : Form("frmStatus") {}
  Panel elaMsg{this, "elaMsg"};
};

// Records what the message bar showed at each beep and at the pause.
class WatchingPrompter : public ScriptedPrompter {
 public:
  explicit WatchingPrompter(Panel& p) : panel(p) {}
  void Beep() override {
    ScriptedPrompter::Beep();
    // The last number is the posted flag, 1 once the queued timer has run, so each entry shows
    // whether events were handled before that beep.
    seen << QString("beep %1 %2 %3").arg(panel.Caption(), QString::number(panel.FloodPercent())).arg(int(posted));
  }
  void Pause(int ms) override {
    ScriptedPrompter::Pause(ms);
    seen << QString("pause %1 %2").arg(ms).arg(panel.FloodPercent());
  }
  // Held by reference, so the form has to be created before the prompter and outlive it.
  Panel& panel;
  QStringList seen;
  bool posted = false;
};

using StatusMessage = FormsTest;

TEST_F(StatusMessage, CaptionFloodEventsBeepsPauseThenTheFloodEmpties) {
  frmStatus f;
  WatchingPrompter p(f.elaMsg);
  struct Case {
    QVariant msg;
    int beeps;
    QString caption;
    int beepsHeard;
  };
  // A negative count gives no beeps, a number is shown as its text, and a null value gives an
  // empty caption.
  const Case cases[] = {
      {QString("資料已存檔"), 2, "資料已存檔", 2},
      {QString("請先查出要修改的物料"), 0, "請先查出要修改的物料", 0},
      {QString("x"), -3, "x", 0},
      {12.5, 1, "12.5", 1},
      {QVariant(), 1, "", 1},
  };
  for (const Case& c : cases) {
    p.seen.clear();
    p.posted = false;
    // A zero timer fires only when the event loop runs. Finding the flag at 1 in the beeps shows
    // that DispElaMsg handled pending events after setting the caption and flood.
    QTimer::singleShot(0, [&p] { p.posted = true; });  // pending when the message comes
    DispElaMsg(f.elaMsg, c.msg, c.beeps);
    QStringList expected;
    // Caption and full flood have to be in place at the first beep and remain through the pause;
    // the flood drops to 0 only afterwards.
    for (int i = 0; i < c.beepsHeard; ++i) expected << QString("beep %1 100 1").arg(c.caption);
    expected << "pause 200 100";
    EXPECT_EQ(p.seen, expected) << qPrintable(c.caption);
    EXPECT_TRUE(p.posted);
    EXPECT_EQ(f.elaMsg.Caption(), c.caption);  // stays until the next message
    EXPECT_EQ(f.elaMsg.FloodPercent(), 0);
  }
  p.seen.clear();
  DispElaMsg(f.elaMsg, "無該公司店別權限");  // two beeps by default
  EXPECT_EQ(p.seen.count("beep 無該公司店別權限 100 1"), 2);
}

}  // namespace
