/*
 * Offers a two-column list with a header row and waits until a row is picked or the window is
 * left. PickList, PickRST and ShowPick differ in where the rows come from, then share the same
 * handlers. Those clear mbNoPick before hiding the window, and the waiting method reads columns 0
 * and 1 of the current row only when it is cleared.
 */
#include "dialogs/frmPickF2.h"

#include "foundation/errors.h"
#include "foundation/gridbind.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"

frmPickF2::frmPickF2() : PickerWindow("frmPickF2") {
  BVR_ON(fgCode, Click);
  BVR_ON(fgCode, KeyDown);
  BVR_ON(cmdCancel, Click);
}

void frmPickF2::Design() {
  DesignPicker(4725, 5715, 15, 15, 4695, 5115, 1, 2);
  cmdCancel.Move(3300, 5190, 1305, 465);
  cmdCancel.Caption = QStringLiteral("取消");
  cmdCancel.Cancel = true;
}

void frmPickF2::Form_Load() {
  Caption = QStringLiteral("代碼輸入輔助視窗");
  // Written once per load; SetHeaders later puts the caller's headings, if given, over these.
  WriteDefaultHeaders();
  KeyPreview = true;
}

bool frmPickF2::PickList(const std::optional<QString>& pvColHead1, const std::optional<QString>& pvColHead2) {
  PickCode.clear();
  PickDscp.clear();
  Load();
  FormBottomRight(*this);
  mbNoPick = true;
  fgCode.AutoSize(0, 1);
  SetHeaders(pvColHead1, pvColHead2);
  StartList();
  // No row check is needed after a pick, because both handlers clear mbNoPick only when a data row
  // is current.
  if (!ShowModal(QStringLiteral("frmPickF2_PickList")) || mbNoPick) return false;
  PickCode = CurrentText(0);
  PickDscp = CurrentText(1);
  return true;
}

bool frmPickF2::PickRST(const std::shared_ptr<db::Recordset>& pRST, const std::optional<QString>& pvColHead1,
                        const std::optional<QString>& pvColHead2) {
  PickCode.clear();
  Load();
  FormBottomRight(*this);
  mbNoPick = true;
  // Tested before EOF is asked for, so a missing or closed record set is reported as an error
  // instead of being read.
  if (!pRST || pRST->State() != db::adStateOpen) {
    vb::Err().Raise(db::adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    ErrReport(QStringLiteral("PickRST"));
    return false;
  }
  // Its callers always have records; without any there is nothing to choose from.
  if (pRST->EOF()) return false;
  FGLoadRST(fgCode, pRST);
  fgCode.AutoSize(0, 1);
  SetHeaders(pvColHead1, pvColHead2);
  // Row 0 is the header, so the first record starts as the current row; the EOF test above ensures
  // there is one.
  fgCode.Row = 1;
  StartList();
  if (!ShowModal(QStringLiteral("PickRST")) || mbNoPick) return false;
  if (!RowCurrentFrom(1)) {
    PickCode.clear();
    PickDscp.clear();
    return false;
  }
  PickCode = CurrentText(0);
  PickDscp = CurrentText(1);
  return true;
}

// Writes straight into the caller's boxes and leaves PickCode and PickDscp alone. The result of
// the load is not tested: with the header row alone, the handlers find no data row and the list
// can only be left.
bool frmPickF2::ShowPick(const QString& pvSQL, TextBox& ptxt1, TextBox* ptxt2,
                         const std::optional<QString>& pvLabel1, const std::optional<QString>& pvLabel2) {
  mbNoPick = true;
  Load();
  fgCode.Rows = 1;  // a failing query leaves no earlier rows to pick from
  FGLoad_NoRedraw(fgCode, pvSQL);
  fgCode.AutoSize(0, 1);
  SetHeaders(pvLabel1, pvLabel2);
  StartList();
  if (!ShowModal(QStringLiteral("ShowPick")) || mbNoPick) return false;
  ptxt1.Text = CurrentText(0);
  if (ptxt2) ptxt2->Text = CurrentText(1);
  return true;
}

void frmPickF2::fgCode_Click() {
  if (!RowCurrentFrom(1)) return;
  mbNoPick = false;
  Hide();
}

void frmPickF2::fgCode_KeyDown(int& KeyCode, int) {
  // A key that picks nothing returns with KeyCode intact.
  if ((KeyCode != vbKeyReturn && KeyCode != vbKeySpace) || !RowCurrentFrom(1)) return;
  mbNoPick = false;
  Hide();
  KeyCode = 0;
}

void frmPickF2::cmdCancel_Click() { Hide(); }

// Esc reaches the window first: the list would otherwise keep it from the cancel button.
void frmPickF2::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode != vbKeyEscape) return;
  cmdCancel_Click();
  KeyCode = 0;
}
