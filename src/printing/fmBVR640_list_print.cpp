// The browse-list print: every visible column at once, or the columns the
// user picks by their captions in the print-column mode.
#include "foundation/globals.h"
#include "foundation/messages.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "preview/print_field.h"
#include "receiving/fmBVR640.h"

void fmBVR640::BindListPrintEvents() {
  BVR_ON(cmdPrint, Click);
  BVR_ON(fgList, BeforeSort);
}

void fmBVR640::cmdPrint_Click() {
  elaMsg.Caption = QString();
  MousePointer = vbHourglass;
  SetPrintCfgMode();
  // Columns are picked only where the list could be put back afterwards.
  const bool canPick = mvMode == u"PRINTCFGMODE";
  if (canPick &&
      MsgBox(QStringLiteral("是否要選擇列印欄位?"), vbYesNo + vbQuestion + vbDefaultButton2, sys::AppTitle()) == vbYes) {
    // The confirm or cancel command finishes the print.
    elaMsg.Caption = QStringLiteral("請點選標題區選擇要列印的欄位");
    G.gbPrintFieldMode = true;
  } else {
    SetPrintField(fgList, 0, true);
    const bool printed = PrintReport(fgList, std::nullopt, std::nullopt, 11);
    ReturnPrintField(fgList);
    BrowseAfterListPrint();
    // After the mode and the shown document, which write over the bar.
    elaMsg.Caption = LocalMsg(printed ? QStringLiteral("PrintOK") : QStringLiteral("ErrorPrint"));
  }
  MousePointer = vbDefault;
}

void fmBVR640::fgList_BeforeSort(int Col, int& Order) {
  if (!G.gbPrintFieldMode) return;
  SetPrintField(fgList, Col, false);
  Order = flexSortNone;
}
