#pragma once
// frmNumKey, the on-screen numeric keypad for touch-screen work. One
// instance (DefaultInstance<frmNumKey>()), placed at the bottom right and
// only hidden after each entry. It checks nothing: the caller gets exactly
// the characters typed (a second point, leading zeros, an empty text) and
// decides what they are worth.
//
// Keys: digits (main keyboard or numeric pad) and "." append; Backspace
// removes the last character; Delete empties the entry; Enter confirms; Esc
// leaves without confirming. The window has no title-bar buttons.
//
//   QString qty;
//   if (DefaultInstance<frmNumKey>().ShowInput(qty)) ...

#include <QString>
#include <QVariant>
#include <optional>

#include "platform/forms.h"

class frmNumKey : public Form {
 public:
  frmNumKey();

  TextBox txtDisp{this, "txtDisp"};
  ControlArray<CommandButton> cmdNum{this, "cmdNum", 0, 10};
  CommandButton cmdDot{this, "cmdDot"};
  CommandButton cmdBack{this, "cmdBack"};
  CommandButton cmdDel{this, "cmdDel"};
  CommandButton cmdExit{this, "cmdExit"};
  CommandButton cmdEnter{this, "cmdEnter"};
  Panel elaSBar{this, "elaSBar"};
  Panel elaMsg{elaSBar, "elaMsg"};

  // Each shows the keypad modally, starting from pvDefault (empty when
  // omitted). True when the entry was confirmed, the typed text then in
  // pvInputText; false leaves pvInputText as it was.
  // Captioned "數字輸入視窗", prompting "請輸入數字..".
  bool ShowInput(QString& pvInputText, const std::optional<QVariant>& pvDefault = std::nullopt);
  // Captioned and prompting pvHead ("數字輸入視窗" when it is blank).
  bool ShowInput2(QString& pvInputText, const QString& pvHead,
                  const std::optional<QVariant>& pvDefault = std::nullopt);
  // Captioned "密碼輸入視窗", prompting "請輸入密碼", every character shown as "*".
  bool EnterPWD(QString& pvInputText, const std::optional<QVariant>& pvDefault = std::nullopt);

  // Handlers.
  void cmdNum_Click(int Index);
  void cmdDot_Click();
  void cmdBack_Click();
  void cmdDel_Click();
  void cmdEnter_Click();
  void cmdExit_Click();

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_KeyPress(int& KeyAscii) override;

 private:
  bool showEntry(QString& pvInputText, const QString& caption, const QString& status, const QString& mask,
                 const std::optional<QVariant>& pvDefault, const char* procName);
  void append(const QString& text);

  // True once the entry has been confirmed; false when a show starts.
  bool mvConfirmed = false;
};
