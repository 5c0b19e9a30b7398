// The material list at work: the query that fills it, the page toggle, the
// navigation buttons and keys, and the list's own events.
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/messages.h"
#include "material/fmBVR380.h"
#include "platform/err.h"
#include "platform/vb.h"
#include "preview/print_field.h"
#include "storage/fmQuery.h"

namespace {

// A step whose failure these handlers pass over (a focus the window cannot
// give just now).
template <class Fn>
void quietly(Fn&& fn) {
  const vb::ErrObject saved = vb::Err();
  fn();
  vb::Err() = saved;
}

}  // namespace

void fmBVR380::bindListEvents() {
  BVR_ON(cmdQuery, Click);
  BVR_ON(cmdBrowse, Click);
  BVR_ON(cmdFirst, Click);
  BVR_ON(cmdPrevious, Click);
  BVR_ON(cmdNext, Click);
  BVR_ON(cmdLast, Click);
  BVR_ON(fgList, RowColChange);
  BVR_ON(fgList, DblClick);
  BVR_ON(fgList, KeyPress);
  BVR_ON(fgList, BeforeSort);
  BVR_ON(fgList, AfterSort);
}

bool fmBVR380::HasRecords() { return fgList.Rows() > fgList.FixedRows(); }

// ---- Query ------------------------------------------------------------------

void fmBVR380::cmdQuery_Click() {
  elaMsg.Caption = QString();
  MousePointer = vbHourglass;
  cmdQuery.Enabled = false;
  if (!ExecQuery()) {
    cmdQuery.Enabled = true;
    quietly([&] { cmdQuery.SetFocus(); });
  }
  MousePointer = vbDefault;
}

bool fmBVR380::ExecQuery() {
  elaMsg.Caption = QString();
  QString where;
  double count = 0;
  if (!DefaultInstance<fmQuery>().SetQuery(QStringLiteral("VUR"), where, count)) return false;
  // One statement, whatever the number of materials; a refused one is
  // reported by the loader and leaves the list as it was.
  G.gvSQL = mvListSQL + where + QStringLiteral(" Order By vurno ");
  LoadFG(fgList, G.gvSQL);
  vb::Err().Clear();
  fgList.AutoSize(0, fgList.Cols() - 1);
  if (HasRecords()) {
    fgList.Row = 1;
    SetBrowseMode();
    DataDisp();
  }
  return true;
}

// ---- Page toggle and navigation ---------------------------------------------

void fmBVR380::cmdBrowse_Click() {
  elaMsg.Caption = QString();
  quietly([&] {
    if (tabPage.CurrTab() == 0) {
      tabPage.CurrTab = 1;
      fgList.SetFocus();
    } else {
      tabPage.CurrTab = 0;
      cmdBrowse.SetFocus();
    }
  });
}

void fmBVR380::ListMove(int targetRow, bool atBoundary, const char* notice) {
  if (atBoundary) {
    elaMsg.Caption = LocalMsg(QString::fromLatin1(notice));
    return;
  }
  // The row change shows the material (browse mode).
  fgList.Row = targetRow;
  if (tabPage.CurrTab() == 1) quietly([&] { fgList.SetFocus(); });
}

void fmBVR380::cmdFirst_Click() {
  elaMsg.Caption = QString();
  if (!HasRecords()) return;
  ListMove(1, fgList.Row() == 1, "RecBOF");
}

void fmBVR380::cmdPrevious_Click() {
  elaMsg.Caption = QString();
  if (!HasRecords()) return;
  ListMove(fgList.Row() - 1, fgList.Row() <= 1, "RecBOF");
}

void fmBVR380::cmdNext_Click() {
  elaMsg.Caption = QString();
  if (!HasRecords()) return;
  ListMove(fgList.Row() + 1, fgList.Row() + 1 >= fgList.Rows(), "RecEOF");
}

void fmBVR380::cmdLast_Click() {
  elaMsg.Caption = QString();
  if (!HasRecords()) return;
  ListMove(fgList.Rows() - 1, fgList.Row() == fgList.Rows() - 1, "RecEOF");
}

// The window sees these keys first; the control that has the focus still
// gets them afterwards.
void fmBVR380::ListKeyDown(int KeyCode) {
  switch (KeyCode) {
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

// ---- The list's events -------------------------------------------------------

void fmBVR380::fgList_RowColChange() {
  if (mvMode != u"BROWSEMODE") return;
  const int r = fgList.Row();
  if (r != mvShownRow) DataDisp();
  if (r >= fgList.FixedRows() && !fgList.RowIsVisible(r)) fgList.ShowCell(r, 0);
}

void fmBVR380::fgList_DblClick() {
  if (cmdBrowse.Enabled()) cmdBrowse_Click();
}

void fmBVR380::fgList_KeyPress(int& KeyAscii) {
  if (KeyAscii == vbKeyReturn) cmdBrowse_Click();
}

// While the print columns are chosen a caption click marks its column
// instead of sorting.
void fmBVR380::fgList_BeforeSort(int Col, int& Order) {
  if (!G.gbPrintFieldMode) return;
  SetPrintField(fgList, Col, false);
  Order = flexSortNone;
}

void fmBVR380::fgList_AfterSort(int Col, int Order) {
  (void)Col;
  (void)Order;
  if (HasRecords()) fgList.Row = 1;
  DataDisp();
}
