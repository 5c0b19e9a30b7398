// Stand-ins for the receiving window's storage and query operations until
// their transactions and the list query are built. None of them pretends:
// nothing is saved, nothing is queried, the user is told so.
#include "receiving/fmBVR640.h"

#include "platform/prompter.h"

bool fmBVR640::ExecUpdate() {
  MsgBox(QStringLiteral("尚未提供存檔功能，單據沒有存檔。"), vbExclamation);
  return false;
}
