#include "receiving/sub_main.h"

#include <QDir>

#include "entry/frmKiloInput.h"
#include "foundation/connection.h"
#include "foundation/globals.h"
#include "foundation/messages.h"
#include "foundation/save_keys.h"
#include "foundation/startup.h"
#include "foundation/window_helpers.h"
#include "platform/forms.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "receiving/fmBVR640.h"

bool StartProgram(const std::function<Form&()>& mainWindow, const std::function<void()>& beforeShow) {
  // 1. One instance per workstation; a second one ends without a word.
  if (!sys::AcquireInstanceLock(sys::ExeName())) {
    EndProgram();
    return false;
  }
  // 2. The main window exists from here on, not yet loaded.
  Form& window = mainWindow();
  QDir::setCurrent(sys::AppPath());
  // 3-6.
  InitGlobal(QStringLiteral("QMPARAM.INI"));
  InitMsgDB();  // a missing message database has been told; the start goes on
  if (!InitGCNT()) return false;  // it has ended the program itself
  InitVELT();
  // 7. Hiding the first button of a missing right loads the window.
  if (!SetRight(sys::ExeName(), G.gvMsg, &window)) {
    MsgBox(G.gvMsg + QStringLiteral("\r\n") + LocalMsg(QStringLiteral("ProgStopRun")), vbCritical, sys::AppTitle());
    EndProgram();
    return false;
  }
  if (ProgramEnded()) return false;
  // 8. What the program places before its window shows.
  if (beforeShow) beforeShow();

  // 9.
  window.Show();
  return !ProgramEnded();
}

bool sub_Main() {
  return StartProgram([]() -> Form& { return *(G.gMainForm = &DefaultInstance<fmBVR640>()); },
                      [] {
                        // A key the document saves need and the database lacks is told
                        // once; the window still opens for browsing and printing.
                        CheckSaveKeys();
                        // Placing the weight-input window loads it, hidden, bottom right.
                        FormBottomRight(DefaultInstance<frmKiloInput>());
                      });
}
