#pragma once
// frmMsg, the warning box that closes by itself: the message in large red
// letters, a beep once a second, and the box gone after the given seconds,
// or at once on a typed key or a click on the message or the panel around
// it. Each SHOWMSG loads the box afresh and each closing unloads it.
//
//   DefaultInstance<frmMsg>().SHOWMSG(G.gvMsg, 10);

#include <QString>
#include <QVariant>
#include <optional>

#include "platform/forms.h"

class frmMsg : public Form {
 public:
  frmMsg();

  Frame Frame1{this, "Frame1"};
  TimerControl Timer1{this, "Timer1"};
  TextBox txtMsg{Frame1, "txtMsg"};
  Image imgLogo{Frame1, "imgLogo"};
  Label lblCustName{Frame1, "lblCustName"};
  Label lblMsg{Frame1, "lblMsg"};

  // Shows pvMsg until pvSeconds (rounded to a whole number, 3 when omitted)
  // have passed, beeping after each second but the last. Returns when the
  // box has closed. A pvSeconds that is no 16-bit number is reported and
  // nothing is shown.
  void SHOWMSG(const QString& pvMsg, const std::optional<QVariant>& pvSeconds = std::nullopt);

  // Handlers.
  void Timer1_Timer();
  void txtMsg_Click();
  void Frame1_Click();

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_KeyPress(int& KeyAscii) override;

 private:
  qint16 mvSeconds = 3;
  qint16 mvTicks = 0;
};
