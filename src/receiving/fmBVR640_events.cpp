// Moving through the document list, the tab switch of the browse button,
// the window's function keys, the close request and the exit command.
#include "receiving/fmBVR640.h"

#include "foundation/errors.h"
#include "foundation/messages.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/settings.h"
#include "platform/system.h"

namespace {

// A step whose failure these small handlers pass over.
template <class Fn>
void quietly(Fn&& fn) {
  const vb::ErrObject saved = vb::Err();
  fn();
  vb::Err() = saved;
}

}  // namespace

void fmBVR640::cmdBrowse_Click() {
  elaMsg.Caption = QString();
  if (tabPage.CurrTab() == 0) {
    tabPage.CurrTab = 1;
    quietly([&] { fgList.SetFocus(); });
  } else {
    tabPage.CurrTab = 0;
    quietly([&] { cmdBrowse.SetFocus(); });
  }
}

// One move of the list's current row; at the boundary the notice instead.
void fmBVR640::ListMove(int targetRow, bool atBoundary, const char* notice) {
  if (atBoundary) {
    elaMsg.Caption = LocalMsg(QString::fromLatin1(notice));
    return;
  }
  fgList.Row = targetRow;
  if (tabPage.CurrTab() == 1) quietly([&] { fgList.SetFocus(); });
}

void fmBVR640::cmdFirst_Click() {
  elaMsg.Caption = QString();
  if (fgList.Rows() <= 1) return;
  ListMove(1, fgList.Row() == 1, "RecBOF");
}

void fmBVR640::cmdLast_Click() {
  elaMsg.Caption = QString();
  if (fgList.Rows() <= 1) return;
  ListMove(fgList.Rows() - 1, fgList.Row() == fgList.Rows() - 1, "RecEOF");
}

void fmBVR640::cmdNext_Click() {
  elaMsg.Caption = QString();
  if (fgList.Rows() <= 1) return;
  ListMove(fgList.Row() + 1, fgList.Row() + 1 >= fgList.Rows(), "RecEOF");
}

void fmBVR640::cmdPrevious_Click() {
  elaMsg.Caption = QString();
  if (fgList.Rows() <= 1) return;
  ListMove(fgList.Row() - 1, fgList.Row() - 1 <= 0, "RecBOF");
}

void fmBVR640::fgList_RowColChange() {
  if (mvMode != u"BROWSEMODE") return;
  DataDisp();
  const int r = fgList.Row();
  if (r >= 0 && !fgList.RowIsVisible(r)) fgList.ShowCell(r, 0);
}

void fmBVR640::fgList_AfterSort(int Col, int Order) {
  (void)Col;
  (void)Order;
  if (fgList.Rows() > 1) fgList.Row = 1;
  DataDisp();
}

void fmBVR640::fgList_DblClick() {
  if (cmdBrowse.Enabled()) cmdBrowse_Click();
}

void fmBVR640::fgList_KeyPress(int& KeyAscii) {
  if (KeyAscii == vbKeyReturn) cmdBrowse_Click();
}

void fmBVR640::elaMsg_Click() { elaMsg.Caption = QString(); }

void fmBVR640::Form_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  switch (KeyCode) {
    case vbKeyF4:
      if (cmdCancel.Enabled()) cmdCancel_Click();
      break;
    case vbKeyF2:
      // The box being typed in is checked first, as leaving it for the button would.
      if (cmdExec.Enabled() && ValidateFocusedControl()) cmdExec_Click();
      break;
    case vbKeyHome:
      if (cmdFirst.Enabled()) cmdFirst_Click();
      break;
    case vbKeyEnd:
      if (cmdLast.Enabled()) cmdLast_Click();
      break;
    case vbKeyPageUp:
      if (cmdPrevious.Enabled() && tabPage.CurrTab() == 0) cmdPrevious_Click();
      break;
    case vbKeyPageDown:
      if (cmdNext.Enabled() && tabPage.CurrTab() == 0) cmdNext_Click();
      break;
    default:
      break;
  }
}

bool fmBVR640::ValidateFocusedControl() {
  if (fgItem.editing() && !fgItem.commitEdit()) return false;
  Control* c = ActiveControl();
  if (!c || c == &cmdExec || !c->Validate) return true;
  bool cancel = false;
  c->Validate(cancel);
  return !cancel;
}

void fmBVR640::Form_QueryUnload(int& Cancel, int UnloadMode) {
  (void)UnloadMode;
  elaMsg.Caption = QString();
  if (!cmdExit.Enabled()) return;
  // The program ends only through the exit command and its question.
  cmdExit_Click();
  Cancel = 1;
}

void fmBVR640::cmdExit_Click() {
  elaMsg.Caption = QString();
  quietly([&] {
    SaveSetting(QStringLiteral("VUR"), QStringLiteral("BVR640"), QStringLiteral("KXPrinter"), textKXPrinter.Text);
  });
  if (MsgBox(QStringLiteral("確定要離開嗎?"), vbYesNo + vbInformation, sys::AppTitle()) == vbYes) EndProgram();
}
