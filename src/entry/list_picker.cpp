/*
 * Runs a modal pick list over a grid that is filled by a query. ShowQuery loads the form and its
 * rows, decorates the names and hands over to ShowList, which blocks until a handler hides the
 * window. A pick runs from the grid's click or key handler through PickCurrentAndHide to TakePick,
 * which copies the row's cells into the strings that Result points at. Decoration and its removal
 * read the same column, so that cell must not change while the list is up.
 */
#include "entry/list_picker.h"

#include "dialogs/frmCode.h"
#include "foundation/errors.h"
#include "foundation/gridbind.h"
#include "foundation/window_helpers.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {
constexpr int kErrFormShown = 400;  // a window already up cannot be shown modally
}

ListPicker::ListPicker(const QString& name, ListLayout layout) : Form(name), mvLayout(std::move(layout)) {
  BVR_ON(fgCode, Click);
  BVR_ON(fgCode, KeyDown);
}

void ListPicker::Design() {
  BorderStyle = mvLayout.borderStyle;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  KeyPreview = true;
  if (!mvLayout.fontName.isEmpty()) {
    FontName = mvLayout.fontName;
    FontSize = mvLayout.fontSize;
  }
  Move(mvLayout.left, mvLayout.top, mvLayout.width, mvLayout.height);
  elaFG.Align = 5;
  fgCode.Move(mvLayout.listLeft, mvLayout.listTop, mvLayout.listWidth, mvLayout.listHeight);
}

void ListPicker::Form_Load() {
  Caption = QStringLiteral("代碼輸入輔助視窗");
  // Lets the form see keys before the grid does, so Form_KeyDown catches Esc while the list has
  // the focus.
  KeyPreview = true;
  fgCode.Editable = flexEDNone;
  fgCode.SelectionMode = flexSelectionByRow;
  fgCode.FixedCols = 0;
  fgCode.FormatString = mvLayout.formatString;
  fgCode.Rows = 1;
}

void ListPicker::Form_Activate() {
  // Each showing starts on the list, so that the keys pick at once.
  if (fgCode.CanTakeFocusNow() && !fgCode.SetFocus()) vb::Err().Clear();
}

// Resolved at each call, because -1 depends on the column count the grid has at that moment.
int ListPicker::decorationCol() const {
  return mvLayout.decorationCol < 0 ? fgCode.Cols() - 1 : mvLayout.decorationCol;
}

void ListPicker::DecorateNames() {
  const int name = mvLayout.nameCol;
  const int by = decorationCol();
  for (int r = fgCode.FixedRows(); r < fgCode.Rows(); ++r) {
    const QString x = vb::Trim(fgCode.TextMatrix(r, by));
    if (!x.isEmpty()) fgCode.TextMatrix(r, name) = fgCode.TextMatrix(r, name) + "(" + x + ")";
  }
}

void ListPicker::TakePick(int row) {
  for (int c = 0; c < fgCode.Cols(); ++c)
    if (QString* result = Result(c)) *result = fgCode.TextMatrix(row, c);
  if (QString* name = Result(mvLayout.nameCol)) {
    // The decoration that DecorateNames added: "(", the trimmed text and ")".
    const QString x = vb::Trim(fgCode.TextMatrix(row, decorationCol()));
    // Cuts by length instead of searching for "(", so a name with its own parentheses survives:
    // "白米(應稅)" has 6 characters, less 2 for the text and 2 for the parentheses, which leaves "白米".
    if (!x.isEmpty()) *name = vb::Left(*name, vb::Len(*name) - vb::Len(x) - 2);
  }
}

bool ListPicker::ShowList() {
  fgCode.Row = 1;
  fgCode.Col = 0;  // a current cell, so that the first arrow key moves from it
  // An error number left from earlier work could otherwise be taken for a failed showing below.
  vb::Err().Clear();
  Show(vbModal);
  const bool shown = vb::Err().Number != kErrFormShown;
  if (!shown) ErrReport(QStringLiteral("ShowSelect"));
  // Placed now, so that the next list opens in the middle of the screen.
  CenterForm(*this);
  return shown;
}

bool ListPicker::ShowQuery(const QString& pvSQL, int lastFitted) {
  Load();
  fgCode.Rows = fgCode.FixedRows();
  LoadFG(fgCode, pvSQL);
  if (fgCode.Rows() <= fgCode.FixedRows()) return false;
  DecorateNames();
  // Fitted after decorating, so that the widths include the added parentheses.
  fgCode.AutoSize(0, lastFitted < 0 ? fgCode.Cols() - 1 : lastFitted);
  return ShowList();
}

void ListPicker::PickCurrentAndHide() {
  const int r = fgCode.Row();
  const bool pick = !mbViewOnly && r >= fgCode.FixedRows() && r < fgCode.Rows();
  if (pick) TakePick(r);
  // Set before Hide, since hiding ends the modal Show and the caller may then read it.
  mbCancel = !pick;
  Hide();
}

void ListPicker::fgCode_Click() { PickCurrentAndHide(); }

void ListPicker::fgCode_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode != vbKeyReturn && KeyCode != vbKeySpace) return;
  KeyCode = 0;
  PickCurrentAndHide();
}

void ListPicker::Form_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode != vbKeyEscape) return;
  KeyCode = 0;
  Hide();
}

bool ListPicker::FGLoad_NoRedraw(FlexGrid& pFG, const QString& pvSQL, int* pvRecCount) {
  return LoadPickerRows(pFG, pvSQL, pvRecCount);
}
