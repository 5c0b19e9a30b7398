#include "receiving/sub_main.h"

#include <QDir>

#include "entry/frmKiloInput.h"
#include "foundation/connection.h"
#include "foundation/globals.h"
#include "foundation/messages.h"
#include "foundation/startup.h"
#include "foundation/window_helpers.h"
#include "platform/forms.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "receiving/fmBVR640.h"

bool sub_Main() {
  // 1. One instance per workstation; a second one ends without a word.
  if (!sys::AcquireInstanceLock(sys::ExeName())) {
    EndProgram();
    return false;
  }
  // 2. The main window exists from here on, not yet loaded.
  G.gMainForm = &DefaultInstance<fmBVR640>();
  QDir::setCurrent(sys::AppPath());
  // 3-6.
  InitGlobal(QStringLiteral("QMPARAM.INI"));
  InitMsgDB();  // a missing message database has been told; the start goes on
  if (!InitGCNT()) return false;  // it has ended the program itself
  InitVELT();  // it also tells of a key missing for the saves; the start goes on
  // 7. Hiding the first button of a missing right loads the window.
  if (!SetRight(sys::ExeName(), G.gvMsg, G.gMainForm)) {
    MsgBox(G.gvMsg + QStringLiteral("\r\n") + LocalMsg(QStringLiteral("ProgStopRun")), vbCritical, sys::AppTitle());
    EndProgram();
    return false;
  }
  if (ProgramEnded()) return false;
  // 8. Placing the weight-input window loads it, hidden, bottom right.
  FormBottomRight(DefaultInstance<frmKiloInput>());

  // 9.
  G.gMainForm->Show();
  return !ProgramEnded();
}
