/*
 * Carries the notices of the line rules to the screen in list order, one after the other. The
 * boxes' answers are not used here, as the rule that made the notice has already settled whether
 * the edit is refused.
 */
#include "entry/line_notices.h"

#include "dialogs/frmSure.h"
#include "foundation/window_helpers.h"
#include "platform/prompter.h"
#include "platform/system.h"

void ShowLineNotices(Panel& ela, const QList<Notice>& notices) {
  const QString title = QStringLiteral("訊息視窗");
  for (const Notice& n : notices) {
    switch (n.kind) {
      case Notice::Bar:
        DispElaMsg(ela, n.text);
        break;
      case Notice::Box:
        DefaultInstance<frmSure>().SHOWMSG(n.text, title, QStringLiteral("N"));
        break;
      case Notice::AskBox:
        DefaultInstance<frmSure>().SHOWMSG(n.text, title, QStringLiteral("Y"));
        break;
      case Notice::Critical:
        MsgBox(n.text, vbOKOnly + vbCritical, sys::AppTitle());
        break;
    }
  }
}

// The function captures nothing and looks up the box when called, so it may outlive its caller.
// Unlike the notices above, it hands the user's answer back.
SureBox ConfirmationBox() {
  return [](const QString& msg, const QString& title, const QString& pvReturn) {
    return DefaultInstance<frmSure>().SHOWMSG(msg, title, pvReturn);
  };
}
