/*
 * Shows a list of codes from a query and hands the chosen row back, on top of a base window that
 * other pickers can share. An operation clears the last pick, fills the list, calls StartList to
 * set the current row and the wanted scroll position, and then waits in ShowModal. Form_Activate
 * applies that position once the window is up. A click, Enter or Space runs pick, which stores the
 * code, writes to the caller's boxes if there are some, and hides the window so the operation can
 * go on.
 */
#include "dialogs/frmCode.h"

#include <QPainter>
#include <QPolygonF>

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {
constexpr int kErrFormShown = 400;  // a window already up cannot be shown modally
}

// --- The family

QImage ArrowPicture(Qt::ArrowType direction, const QColor& color, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  // The triangle keeps a margin of a fifth on each side: for size 28 the corners lie at 5.6, 14
  // and 22.4.
  const double lo = size * 0.2, mid = size * 0.5, hi = size * 0.8;
  QPolygonF tri;
  switch (direction) {
    case Qt::LeftArrow: tri << QPointF(hi, lo) << QPointF(lo, mid) << QPointF(hi, hi); break;
    case Qt::RightArrow: tri << QPointF(lo, lo) << QPointF(hi, mid) << QPointF(lo, hi); break;
    case Qt::UpArrow: tri << QPointF(lo, hi) << QPointF(mid, lo) << QPointF(hi, hi); break;
    default: tri << QPointF(lo, lo) << QPointF(mid, hi - size * 0.1) << QPointF(hi, lo); break;
  }
  p.drawPolygon(tri);
  // The down tip was drawn a tenth higher to make room for this bar: for size 28 the tip is at
  // 19.6 and the bar begins at 21.
  if (direction == Qt::DownArrow) p.drawRect(QRectF(lo, hi - size * 0.05, hi - lo, size * 0.08));
  return image;
}

void PickerWindow::DesignPicker(double width, double height, double listLeft, double listTop,
                                double listWidth, double listHeight, int fixedRows, int cols) {
  BorderStyle = vbFixedDialog;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  FontName = "新細明體";
  FontSize = 12;
  Move(0, 0, width, height);
  fgCode.Move(listLeft, listTop, listWidth, listHeight);
  fgCode.Rows = fixedRows;
  fgCode.FixedRows = fixedRows;
  fgCode.FixedCols = 0;
  fgCode.Cols = cols;
  fgCode.Editable = flexEDNone;
  fgCode.SelectionMode = flexSelectionByRow;
  fgCode.ColAlignment(0) = flexAlignLeftCenter;  // codes read from the left, also numeric ones
}

void PickerWindow::WriteDefaultHeaders() {
  fgCode.TextMatrix(0, 0) = QStringLiteral("代碼");
  fgCode.TextMatrix(0, 1) = QStringLiteral("說明");
}

void PickerWindow::SetHeaders(const std::optional<QString>& pvLabel1, const std::optional<QString>& pvLabel2) {
  if (pvLabel1) fgCode.TextMatrix(0, 0) = *pvLabel1;
  if (pvLabel2) fgCode.TextMatrix(0, 1) = *pvLabel2;
}

void PickerWindow::StartList(int top) {
  const int first = fgCode.FixedRows();
  // Only noted here and applied by Form_Activate; an empty list notes it too, before the early
  // return.
  pendingTop_ = top < 0 ? first : top;
  if (fgCode.Rows() <= first) return;
  if (fgCode.Row() < first) fgCode.Row = first;
  if (fgCode.Col() < 0) fgCode.Col = 0;
}

void PickerWindow::Form_Activate() {
  // Each showing starts on the list, so the keys pick at once.
  if (fgCode.CanTakeFocusNow() && !fgCode.SetFocus()) vb::Err().Clear();
  // Nothing is pending after the first activation, so coming back to an open window keeps the
  // user's own scroll position.
  if (pendingTop_ < 0) return;
  if (GridView* v = fgCode.view()) v->doItemsLayout();  // the scroll range of the rows just loaded
  fgCode.TopRow = pendingTop_;
  pendingTop_ = -1;
}

bool PickerWindow::RowCurrentFrom(int first) {
  // Keeps header clicks and an absent current row from counting as a pick: with first = 1, rows 0
  // and -1 are both refused.
  const int r = fgCode.Row();
  return r >= first && r < fgCode.Rows();
}

QString PickerWindow::CurrentText(int col) { return fgCode.TextMatrix(fgCode.Row(), col); }

bool PickerWindow::ShowModal(const QString& procName) {
  // An error 400 left from earlier work would otherwise be taken for a failed show below.
  vb::Err().Clear();
  Show(vbModal);
  if (vb::Err().Number != kErrFormShown) return true;
  ErrReport(procName);
  return false;
}

bool LoadPickerRows(FlexGrid& pFG, const QString& pvSQL, int* pvRecCount) {
  bool result = false;
  std::shared_ptr<db::Recordset> rs;
  if (G.gConn) rs = G.gConn->Execute(pvSQL);
  else vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
  bool failed = !rs;
  if (rs) {
    // The list is cut only after Execute has given a recordset, so a query that fails outright
    // leaves the earlier rows in place.
    pFG.Rows = 1;
    if (rs->State() != db::adStateOpen) {
      // A statement without rows is no list.
      vb::Err().Raise(db::adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
      failed = true;
    } else if (!rs->EOF()) {
      // Painting is off while rows are added and comes back on below, so the grid isn't redrawn
      // for each record.
      pFG.Redraw = flexRDNone;
      const int fields = rs->Fields().Count();
      for (; !rs->EOF(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < fields; ++i) cells << vb::Text(rs->Fields(i).Value());
        // The cells one by one: a value holding a Tab never shifts the ones after it.
        pFG.AddItem(cells);
        pFG.RowData(pFG.Rows() - 1) = int(fgRowLoaded);
      }
      // The header row is counted too: three records give 4. Without records the caller's variable
      // is left alone.
      if (pvRecCount) *pvRecCount = pFG.Rows();
      pFG.Redraw = flexRDDirect;
      result = true;
    }
    rs->Close();
  }
  if (failed) ErrReport(QStringLiteral("FGLoad_NoRedraw\r\npvSQL:") + pvSQL);
  return result;
}

// --- frmCode

frmCode::frmCode() : PickerWindow("frmCode") {
  BVR_ON(fgCode, Click);
  BVR_ON(fgCode, KeyDown);
}

void frmCode::Design() { DesignPicker(8475, 7755, 75, 120, 8325, 7515, 1, 2); }

void frmCode::Form_Load() {
  Caption = QStringLiteral("代碼輸入輔助視窗");
  WriteDefaultHeaders();
  KeyPreview = true;
  CenterForm(*this);
}

bool frmCode::PickItem(const QString& pvSQL, QString& pvItem, const QString& pvStart) {
  // An empty fvCode after the show means the user cancelled, so the last pick must be gone before
  // the list opens. A row with an empty code therefore counts as no pick.
  fvCode.clear();
  mvTxt1 = nullptr;
  mvTxt2 = nullptr;
  FGLoad(fgCode, pvSQL);
  int top = -1;
  if (!pvStart.isEmpty()) {
    // Searches column 0 from row 1, below the header, for a code beginning with pvStart: "b1"
    // finds "B10".
    const int r = fgCode.FindRow(pvStart, 1, 0, false, false);
    if (r > 0) {
      fgCode.Row = r;
      top = r;
    } else if (fgCode.Rows() > 1) {
      fgCode.Row = 1;
    }
  }
  StartList(top);
  if (!ShowModal(QStringLiteral("PickItem"))) return false;
  if (fvCode.isEmpty()) return false;
  pvItem = fvCode;
  return true;
}

bool frmCode::ShowPick(const QString& pvSQL, TextBox& ptxt1, TextBox* ptxt2,
                       const std::optional<QString>& pvLabel1, const std::optional<QString>& pvLabel2) {
  fvCode.clear();
  Load();
  // LoadPickerRows leaves old rows standing when its query fails; cutting them first lets the row
  // count below tell that nothing came.
  fgCode.Rows = 1;
  FGLoad_NoRedraw(fgCode, pvSQL);
  fgCode.AutoSize(0, 1);
  if (fgCode.Rows() < 2) return false;
  fgCode.Row = 1;
  StartList();
  mvTxt1 = &ptxt1;
  mvTxt2 = ptxt2;
  SetHeaders(pvLabel1, pvLabel2);
  const bool shown = ShowModal(QStringLiteral("ShowPick"));
  // The boxes belong to the caller: nothing may write into them after this call.
  mvTxt1 = nullptr;
  mvTxt2 = nullptr;
  CenterForm(*this);
  return shown;
}

void frmCode::pick() {
  fvCode = CurrentText(0);
  // Both boxes are null during PickItem, which takes the code from fvCode instead.
  if (mvTxt1) mvTxt1->Text = fvCode;
  if (mvTxt2) mvTxt2->Text = CurrentText(1);
  Hide();
}

void frmCode::fgCode_Click() {
  if (RowCurrentFrom(1)) pick();
}

void frmCode::fgCode_KeyDown(int& KeyCode, int) {
  if ((KeyCode == vbKeyReturn || KeyCode == vbKeySpace) && RowCurrentFrom(1)) {
    pick();
    // The key is used up here, so it has no further effect once the window is hidden.
    KeyCode = 0;
  }
}

void frmCode::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode != vbKeyEscape) return;
  Hide();
  KeyCode = 0;
}
