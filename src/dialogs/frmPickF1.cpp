/*
 * Copies the first field of each remaining record into a one-column list and waits for a choice.
 * Click and key handlers go through pick, which sets mbPicked and hides the window; cancelling
 * only hides it. PickItem then reads the current row, provided that mbPicked is set.
 */
#include "dialogs/frmPickF1.h"

#include "foundation/errors.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

frmPickF1::frmPickF1() : PickerWindow("frmPickF1") {
  BVR_ON(fgCode, Click);
  BVR_ON(fgCode, KeyDown);
  BVR_ON(cmdCancel, Click);
}

void frmPickF1::Design() {
  DesignPicker(4140, 7185, 15, 15, 4110, 6435, 0, 1);
  cmdCancel.Move(2700, 6570, 1305, 495);
  cmdCancel.Caption = QStringLiteral("離開");
  cmdCancel.Cancel = true;
}

void frmPickF1::Form_Load() {
  Caption = QStringLiteral("選取項目輔助視窗");
  FormBottomRight(*this);
  KeyPreview = true;
}

bool frmPickF1::PickItem(const std::shared_ptr<db::Recordset>& pRST, QString& pvItem) {
  mbPicked = false;
  if (!pRST || pRST->State() != db::adStateOpen) {
    vb::Err().Raise(db::adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    ErrReport(QStringLiteral("PickItem"));
    return false;
  }
  // Drops the rows of an earlier call. There is no header, so row 0 is already an item and the row
  // checks start from 0.
  fgCode.Rows = 0;
  for (; !pRST->EOF(); pRST->MoveNext()) fgCode.AddItem(QStringList{vb::Text(pRST->Fields(0).Value())});
  if (fgCode.Rows() == 0) return false;
  fgCode.ColWidth(0) = int(fgCode.Width()) - 360;  // the one column across the list, beside its scroll bar
  StartList();
  if (!ShowModal(QStringLiteral("PickItem")) || !mbPicked || !RowCurrentFrom(0)) return false;
  pvItem = CurrentText(0);
  return true;
}

void frmPickF1::pick() {
  mbPicked = true;
  Hide();
}

// MouseRow is negative below the last row, where a click would otherwise pick the row that is
// still current.
void frmPickF1::fgCode_Click() {
  if (RowCurrentFrom(0) && fgCode.MouseRow() >= 0) pick();
}

void frmPickF1::fgCode_KeyDown(int& KeyCode, int) {
  if ((KeyCode != vbKeyReturn && KeyCode != vbKeySpace) || !RowCurrentFrom(0)) return;
  pick();
  KeyCode = 0;
}

void frmPickF1::cmdCancel_Click() { Hide(); }

// Esc reaches the window first: the list would otherwise keep it from the cancel button.
void frmPickF1::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode != vbKeyEscape) return;
  cmdCancel_Click();
  KeyCode = 0;
}
