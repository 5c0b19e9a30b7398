// Stand-in for the delete command until the delete transaction is built:
// nothing is deleted, the user is told so.
#include "receiving/fmBVR640.h"

#include "platform/prompter.h"

void fmBVR640::cmdDelete_Click() { MsgBox(QStringLiteral("尚未提供刪除功能，單據沒有刪除。"), vbExclamation); }
