/*
 * Offers a code list in the bottom right corner and reports the chosen row through a flag and a
 * stored code. Each operation clears mbPicked before showing the list, and fgCode_Click sets it,
 * so cancel and Esc need only hide the window. PickItem, ShowPick and PickRST wait for the user
 * and hand the pick back afterwards, while DropDown returns as soon as the window is up.
 */
#include "dialogs/frmCombo.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {
constexpr int kPageRows = 7;  // rows the page button moves the list on
}

frmCombo::frmCombo() : PickerWindow("frmCombo") {
  BVR_ON(fgCode, Click);
  BVR_ON(cmdBottom, Click);
  BVR_ON(cmdCancel, Click);
}

void frmCombo::Design() {
  DesignPicker(4425, 6000, 0, 0, 4410, 5235, 1, 2);
  // Without a control box the window is left by a click in the list, the cancel button or Esc.
  ControlBox = false;
  cmdBottom.Move(120, 5340, 1200, 585);
  cmdBottom.Picture = ArrowPicture(Qt::DownArrow, QColor(0, 0, 128));
  cmdBottom.ToolTipText = QStringLiteral("下一頁");
  cmdCancel.Move(3045, 5340, 1260, 585);
  cmdCancel.Caption = QStringLiteral("取消");
}

void frmCombo::Form_Load() {
  Caption = QStringLiteral("選取項目輔助視窗");
  WriteDefaultHeaders();
  KeyPreview = true;
  FormBottomRight(*this);
}

bool frmCombo::PickItem(const QString& pvSQL, QString& pvItem, const std::optional<QString>& pvLabel1,
                        const std::optional<QString>& pvLabel2) {
  // A flag rather than the code tells a pick from a cancel, so a row with an empty code can still
  // be picked.
  mbPicked = false;
  FGLoad(fgCode, pvSQL);
  SetHeaders(pvLabel1, pvLabel2);
  StartList();
  if (!ShowModal(QStringLiteral("PickItem")) || !mbPicked) return false;
  pvItem = mvPickedCode;
  return true;
}

bool frmCombo::DropDown(const QString& pvSQL, TextBox&, TextBox*, const std::optional<QString>& pvLabel1,
                        const std::optional<QString>& pvLabel2) {
  Load();
  mbPicked = false;
  // The same query text as last time skips the database and goes straight to the headers and the
  // show.
  if (pvSQL != mvDropDownSQL) {
    std::shared_ptr<db::Recordset> rs;
    if (G.gConn) rs = G.gConn->Execute(pvSQL);
    else vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
    if (!rs || rs->State() != db::adStateOpen) {
      if (rs) vb::Err().Raise(db::adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
      ErrReport(QStringLiteral("DropDown"));
      return false;
    }
    if (rs->EOF()) {
      rs->Close();
      return false;
    }
    // Remembered only once rows have come, so a query that failed or was empty is run again on the
    // next call.
    mvDropDownSQL = pvSQL;
    FGLoadRST(fgCode, rs);
    rs->Close();
    StartList();
  }
  SetHeaders(pvLabel1, pvLabel2);
  Show();
  return true;
}

bool frmCombo::ShowPick(const QString& pvSQL, TextBox& ptxt1, TextBox* ptxt2,
                        const std::optional<QString>& pvLabel1, const std::optional<QString>& pvLabel2) {
  Load();
  mbPicked = false;
  FGLoad(fgCode, pvSQL);
  FormBottomRight(*this);
  SetHeaders(pvLabel1, pvLabel2);
  StartList();
  if (!ShowModal(QStringLiteral("ShowPick")) || !mbPicked) return false;
  // The window is only hidden, so the clicked row is still current and can be read after the show.
  // A cancel has returned above and leaves both boxes untouched.
  ptxt1.Text = CurrentText(0);
  if (ptxt2) ptxt2->Text = CurrentText(1);
  return true;
}

bool frmCombo::PickRST(const std::shared_ptr<db::Recordset>& pRST, QString& pvItem, QString* pvF2,
                       const std::optional<QString>& pvLabel1, const std::optional<QString>& pvLabel2) {
  mbPicked = false;
  if (!pRST || pRST->State() != db::adStateOpen) {
    vb::Err().Raise(db::adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    ErrReport(QStringLiteral("PickRST"));
    return false;
  }
  fgCode.Rows = 1;
  if (fgCode.Cols() < 2) fgCode.Cols = 2;  // room for the description
  const bool hasDscp = pRST->Fields().Count() > 1;
  int added = 0;
  // Reads from the record the caller's recordset stands on to its end and leaves it open there;
  // closing it is up to the caller.
  for (; !pRST->EOF(); pRST->MoveNext(), ++added) {
    const QString dscp = hasDscp ? vb::Text(pRST->Fields(1).Value()) : QString();
    fgCode.AddItem(QStringList{vb::Text(pRST->Fields(0).Value()), dscp});
  }
  if (added == 0) return false;
  fgCode.ColWidth(0) = 2500;
  SetHeaders(pvLabel1, pvLabel2);
  StartList();
  if (!ShowModal(QStringLiteral("PickRST")) || !mbPicked) return false;
  pvItem = mvPickedCode;
  if (pvF2) *pvF2 = CurrentText(1);
  return true;
}

void frmCombo::fgCode_Click() {
  // A click outside the data rows closes the window too, but without a pick.
  if (RowCurrentFrom(1)) {
    mbPicked = true;
    mvPickedCode = CurrentText(0);
  }
  Hide();
}

void frmCombo::cmdBottom_Click() {
  const int top = fgCode.TopRow();
  // Pages by seven and wraps to the first data row: with 20 rows the top goes 1, 8, 15 and then,
  // as 22 is past the end, back to 1.
  if (top + kPageRows < fgCode.Rows()) fgCode.TopRow = top + kPageRows;
  else fgCode.TopRow = 1;
}

void frmCombo::cmdCancel_Click() { Hide(); }

void frmCombo::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode != vbKeyEscape) return;
  Hide();
  KeyCode = 0;
}
