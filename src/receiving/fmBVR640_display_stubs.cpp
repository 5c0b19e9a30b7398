// Stand-in for the document display until it is built: it shows nothing and
// says so.
#include "receiving/fmBVR640.h"

#include "platform/prompter.h"

void fmBVR640::DataDisp() { MsgBox(QStringLiteral("尚未提供單據顯示功能。"), vbExclamation); }
