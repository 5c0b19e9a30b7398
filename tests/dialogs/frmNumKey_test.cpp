// The numeric keypad: button sequences and keyboard keys, what comes back on
// confirm and cancel, captions, status, mask, placement and reuse.
#include <QLineEdit>

#include "dialogs/frmNumKey.h"
#include "dialogs_testing.h"

namespace {

class Keypad : public DialogTest {
 protected:
  frmNumKey& f = DefaultInstance<frmNumKey>();
  ModalDriver driver;

  // Maps a name in a test case to its button. "00" has to be matched before the last line, because
  // toInt would make it 0 and press the single zero. Other names must be digits, since toInt
  // returns 0 for text it cannot read.
  CommandButton& button(const QString& name) {
    if (name == "確定") return f.cmdEnter;
    if (name == "離開") return f.cmdExit;
    if (name == "清除") return f.cmdDel;
    if (name == "back") return f.cmdBack;
    if (name == ".") return f.cmdDot;
    if (name == "00") return f.cmdNum(10);
    return f.cmdNum(name.toInt());
  }
};

TEST_F(Keypad, ButtonsReturnExactlyWhatWasTyped) {
  struct Case {
    QStringList presses;
    std::optional<QVariant> pvDefault;
    bool confirmed;
    QString text;
  };
  // The text is kept as typed, with no number check: "00.." comes back whole. The default is a
  // start that typing extends, so 3 and then 5 give "35". In the sixth case "00", "1" and back
  // leave "00", 清除 empties it and 7 gives "7". Leaving keeps the caller's "keep".
  const Case cases[] = {
      {{"1", "2", ".", "5", "確定"}, std::nullopt, true, "12.5"},
      {{"0", "0", ".", ".", "確定"}, std::nullopt, true, "00.."},
      {{"確定"}, std::nullopt, true, ""},
      {{"back", "back", "確定"}, std::nullopt, true, ""},
      {{"5", "確定"}, 3, true, "35"},
      {{"00", "1", "back", "清除", "7", "確定"}, std::nullopt, true, "7"},
      {{"1", "2", "離開"}, std::nullopt, false, "keep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.presses.join(' ')));
    QString text = "keep";
    driver.OnForm("frmNumKey", [&](Form&) {
      for (const QString& p : c.presses) ClickOn(button(p));
    });
    EXPECT_EQ(f.ShowInput(text, c.pvDefault), c.confirmed);
    EXPECT_EQ(text, c.text);
    EXPECT_TRUE(f.IsLoaded());  // only hidden
  }
}

TEST_F(Keypad, KeyboardKeys) {
  QString text = "keep";
  driver.OnForm("frmNumKey", [&](Form&) {
    PressKey(f, Qt::Key_1);
    PressKey(f, Qt::Key_2, Qt::KeypadModifier);
    PressKey(f, Qt::Key_Period);
    PressKey(f, Qt::Key_5);
    PressKey(f, Qt::Key_Backspace);
    PressKey(f, Qt::Key_7, Qt::KeypadModifier);
    PressKey(f, Qt::Key_A);  // nothing
    PressKey(f, Qt::Key_Minus);
    // Typing gives 12.5, Backspace leaves "12." and the keypad 7 makes it 12.7. A and Minus add
    // nothing.
    EXPECT_EQ(f.txtDisp.Text(), "12.7");
    PressKey(f, Qt::Key_Return);
  });
  EXPECT_TRUE(f.ShowInput(text));
  EXPECT_EQ(text, "12.7");

  driver.OnForm("frmNumKey", [&](Form&) {
    EXPECT_EQ(f.txtDisp.Text(), "");  // nothing of the last entry
    PressKey(f, Qt::Key_9);
    PressKey(f, Qt::Key_Delete);
    EXPECT_EQ(f.txtDisp.Text(), "");
    PressKey(f, Qt::Key_4);
    PressKey(f, Qt::Key_Escape);
  });
  EXPECT_FALSE(f.ShowInput(text));
  EXPECT_EQ(text, "12.7");

  // After a digit button the focus is on 確定: Space confirms.
  driver.OnForm("frmNumKey", [&](Form&) {
    // Qt gives the keyboard focus only to a widget in the active window, so the window is
    // activated before the focus move is checked.
    Activate(f);
    ClickOn(f.cmdNum(4));
    EXPECT_EQ(f.ActiveControl(), &f.cmdEnter);
    PressKey(f, Qt::Key_Space);
  });
  EXPECT_TRUE(f.ShowInput(text));
  EXPECT_EQ(text, "4");
}

TEST_F(Keypad, CaptionStatusAndMaskOfEachEntry) {
  QString text;
  // Queues the checks for the next showing. The three parameters are captured by copy because the
  // handler runs later, inside ShowInput or its siblings, when this helper has already returned.
  auto expectShown = [&](const QString& caption, const QString& status, bool masked) {
    driver.OnForm("frmNumKey", [&, caption, status, masked](Form&) {
      EXPECT_EQ(f.Caption(), caption);
      EXPECT_EQ(f.elaMsg.Caption(), status);
      EXPECT_EQ(f.txtDisp.PasswordChar(), masked ? "*" : "");
      auto* line = qobject_cast<QLineEdit*>(f.txtDisp.widget());
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->echoMode() == QLineEdit::Password, masked);
      // Right edge on the screen's right edge, bottom edge 375 above the screen's bottom,
      // whichever method opened the keypad.
      EXPECT_DOUBLE_EQ(f.Left(), Screen.Width() - f.Width());
      EXPECT_DOUBLE_EQ(f.Top(), Screen.Height() - f.Height() - 375);
      EXPECT_FALSE(f.window()->windowFlags() & Qt::WindowCloseButtonHint);
      // Each entry types one 8 and confirms, so the returned text is the default followed by 8.
      ClickOn(f.cmdNum(8));
      ClickOn(f.cmdEnter);
    });
  };
  expectShown("數字輸入視窗", "請輸入數字..", false);
  EXPECT_TRUE(f.ShowInput(text));
  expectShown("數字輸入視窗", "數字輸入視窗", false);
  // With an empty text ShowInput2 uses the standard caption for the status line as well; a text
  // that is given goes to both places.
  EXPECT_TRUE(f.ShowInput2(text, ""));
  expectShown("請輸入件數", "請輸入件數", false);
  EXPECT_TRUE(f.ShowInput2(text, "請輸入件數"));
  expectShown("密碼輸入視窗", "請輸入密碼", true);
  // The mask affects the display only: "12" plus the typed 8 returns as plain "128".
  EXPECT_TRUE(f.EnterPWD(text, "12"));
  EXPECT_EQ(text, "128");
  expectShown("數字輸入視窗", "請輸入數字..", false);  // the mask does not carry over
  EXPECT_TRUE(f.ShowInput(text));
  EXPECT_EQ(text, "8");
}

}  // namespace
