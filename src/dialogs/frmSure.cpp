/*
 * Shows one modal question or notice and turns the button pressed into a bool. SHOWMSG fills the
 * captions, takes rows from PickRST or from earlier AddLine calls, sizes the box and blocks in
 * Show. The click handlers store mbAnswer and hide the form, which lets SHOWMSG return it. Because
 * the grid outlives a call, lines must be added before SHOWMSG and cleared before an unrelated
 * message.
 */
#include "dialogs/frmSure.h"

#include <algorithm>

#include "foundation/errors.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {
constexpr double kWidth = 6195;
constexpr double kBarHeight = 795;
constexpr double kTallHeight = 5910;
constexpr double kShortHeight = 4200;
constexpr double kMargin = 90;
constexpr double kListTop = 2940;  // in the content area
constexpr double kListHeight = 1590;
constexpr int kErrFormShown = 400;  // a window already up cannot be shown modally
}  // namespace

frmSure::frmSure() : Form("frmSure") {
  BVR_ON(cmdOK, Click);
  BVR_ON(cmdCancel, Click);
}

void frmSure::Design() {
  BorderStyle = vbFixedDialog;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  FontName = "新細明體";
  FontSize = 12;
  // Lets the form see keys before the focused button does; Form_KeyDown depends on it for Esc.
  KeyPreview = true;
  Move(0, 0, kWidth, 5400);

  elaSure.Move(0, 5400 - kBarHeight, kWidth, kBarHeight);
  elaSure.Align = 2;
  for (CommandButton* b : {&cmdOK, &cmdCancel}) {
    b->Move(0, (kBarHeight - 615) / 2, 1875, 615);
    b->FontName = "新細明體";
    b->FontSize = 14.25;
    b->FontBold = true;
  }
  cmdOK.Left = 1110;
  cmdOK.Caption = QStringLiteral("確定");
  cmdCancel.Left = 3210;
  cmdCancel.Caption = QStringLiteral("取消");

  vsElastic2.Align = 5;
  ela1.Move(kMargin, kMargin, 6015, 4425);
  elaMsg.Move(82, 172, 5850, 4080);
  elaMsg.Alignment = vbCenter;
  elaMsg.FontSize = 14.25;
  elaMsg.BackColor = vbWhite;
  elaList.Move(kMargin, kListTop, 6015, kListHeight);
  elaList.Visible = false;
  fgList.Move(112, 90, 5790, 1410);
  fgList.Editable = flexEDNone;
}

void frmSure::Form_Load() {
  elaMsg.Caption = QString();
  fgList.Rows = 0;
  fgList.Cols = 0;
  fvFormSize = QVariant();
  elaList.Visible = false;
}

void frmSure::Form_Activate() { DoEvents(); }

// Esc leaves the box as it leaves the program's other small windows: never
// with a Yes.
void frmSure::Form_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode != vbKeyEscape) return;
  KeyCode = 0;
  if (cmdCancel.Visible())
    cmdCancel_Click();
  else
    cmdOK_Click();
}

void frmSure::placeContent(double height) {
  // The message takes the content area, or the part above a list that shows.
  const double content = height - kBarHeight;
  // In the tall box without a list, content is 5910 - 795 = 5115, so bottom is 5025 and the frame
  // 4935 high. With a list, bottom is 2940 - 45 = 2895 and the frame 2805, whatever the box
  // height.
  const double bottom = elaList.Visible() ? kListTop - kMargin / 2 : content - kMargin;
  const double frame = std::max(0.0, bottom - kMargin);
  ela1.Move(kMargin, kMargin, 6015, frame);
  elaMsg.Move(82, 90, 5850, std::max(0.0, frame - 180));
}

bool frmSure::SHOWMSG(const QVariant& pvMsg, const QString& pvTitle, const QString& pvReturn,
                      const std::shared_ptr<db::Recordset>& pRST, const QString& pvButtonOKTitle,
                      const QString& pvButtonCancelTitle, bool pbShortSize) {
  // Closing the box without a button leaves this value, so an earlier yes cannot leak into this
  // call.
  mbAnswer = false;
  DoEvents();
  if (vb::IsNull(pvMsg)) {
    vb::Err().Raise(94, QStringLiteral("Invalid use of Null"));
    ErrReport(QStringLiteral("frmSure_ShowMsg"));
    return false;
  }
  const QString msg = vb::Text(pvMsg);
  elaMsg.Caption = msg;
  if (pRST) PickRST(pRST);
  // A single-column list stays hidden, yet its rows still count when the height is chosen below.
  elaList.Visible = fgList.Rows() >= 1 && fgList.Cols() != 1;
  ela1.Visible = !vb::Trim(msg).isEmpty();
  cmdOK.Caption = pvButtonOKTitle;
  cmdCancel.Caption = pvButtonCancelTitle;
  Caption = pvTitle;

  const double w = elaSure.Width();
  if (vb::UCase(pvReturn) == QLatin1String("N")) {
    cmdCancel.Visible = false;
    cmdOK.Left = (w - cmdOK.Width()) / 2;
  } else {
    cmdCancel.Visible = true;
    // Equal gaps left, between and right: a bar 6195 wide gives (6195 - 1875 - 1875) / 3 = 815, so
    // OK starts at 815 and Cancel at 3505.
    const double gap = vb::Int(w - cmdOK.Width() - cmdCancel.Width()) / 3;
    cmdOK.Left = gap;
    cmdCancel.Left = 2 * gap + cmdOK.Width();
  }

  // The list ends at 2940 + 1590 = 4530, below the 3405 of content in the short box, so any row
  // forces the tall one.
  const double height = pbShortSize && fgList.Rows() == 0 ? kShortHeight : kTallHeight;
  Height = height;
  placeContent(height);
  CenterForm(*this);
  // Clears older errors so that a 400 found after Show can only come from this attempt.
  vb::Err().Clear();
  Show(vbModal);
  if (vb::Err().Number == kErrFormShown) {
    ErrReport(QStringLiteral("frmSure_ShowMsg"));
    return false;
  }
  return mbAnswer;
}

bool frmSure::PickRST(const std::shared_ptr<db::Recordset>& pRST) {
  // The old list is dropped before the record set is checked, so a closed or empty one leaves no
  // rows and SHOWMSG still shows the message alone.
  fgList.Cols = 1;
  fgList.Rows = 0;
  if (!pRST || pRST->State() != db::adStateOpen) {
    vb::Err().Raise(db::adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    ErrReport(QStringLiteral("frmSure_PickRST"));
    return false;
  }
  if (pRST->EOF()) return false;
  const int fields = pRST->Fields().Count();
  for (int i = 0; i < fields; ++i) fgList.AddItem(QStringList{pRST->Fields(i).Name()});
  fgList.FixedCols = 1;
  // Each record widens the grid by one column: 3 fields and 2 records end as 3 rows and 3 columns,
  // names included.
  for (; !pRST->EOF(); pRST->MoveNext()) {
    const int c = fgList.Cols();
    fgList.Cols = c + 1;
    fgList.ColAlignment(c) = flexAlignLeftCenter;
    for (int i = 0; i < fields; ++i) fgList.TextMatrix(i, c) = vb::Text(pRST->Fields(i).Value());
  }
  fgList.AutoSize(0, fgList.Cols() - 1);
  return false;
}

void frmSure::AddLine(const QString& pvLine) {
  // The newest line sets the width for the whole grid, so lines of one list should have equal cell
  // counts; an empty line counts as one cell.
  fgList.Cols = int(pvLine.split(QLatin1Char('\t')).size());
  fgList.AddItem(pvLine);
  fgList.AutoSize(0, fgList.Cols() - 1);
}

void frmSure::ClearMsgFrom() {
  elaMsg.Caption = QString();
  fgList.Rows = 0;
  fgList.Cols = 0;
  fgList.FixedCols = 0;
  fgList.FixedRows = 0;
  fgList.FontSize = 12;
}

// Call after ClearMsgFrom, which resets all three settings; PickRST later sets the fixed columns
// to 1 again.
void frmSure::SetList(int pvFixedCols, int pvFixedRows, double pvFontSize) {
  fgList.FixedCols = pvFixedCols;
  fgList.FixedRows = pvFixedRows;
  fgList.FontSize = pvFontSize;
}

void frmSure::cmdOK_Click() {
  // The answer must be stored before Hide, which ends the modal wait.
  mbAnswer = true;
  Hide();
}

void frmSure::cmdCancel_Click() {
  mbAnswer = false;
  Hide();
}
