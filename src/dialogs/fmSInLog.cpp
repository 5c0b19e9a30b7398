/*
 * Fills a grid with the receiving rows a caller's query returns and shows it modally until the
 * user closes it. ShowSelect runs the query, turns supplier and department codes into names, and
 * returns once a handler has hidden the window. The supplier code travels along in a hidden last
 * column, which the check box handler compares with the supplier kept in mvSuppNo. The buttons, a
 * click, Enter, Space and Esc only hide the window, so its grid stays filled until the next query.
 */
#include "dialogs/fmSInLog.h"

#include "dialogs/frmSure.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/lookups.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"
#include "preview/print_field.h"

namespace {

// Must stay the position of the supplier code both in the header text and in each added row, or
// the filter compares the wrong cell.
constexpr int kSuppNoCol = 6;

QString text(db::Recordset& rs, const char* field) { return vb::Text(rs.Fields(QString::fromLatin1(field)).Value()); }

// The leading number of a value, as plain number text (Null and text give 0).
QString number(db::Recordset& rs, const char* field) {
  return vb::PlainNumber(vb::Val(rs.Fields(QString::fromLatin1(field)).Value()));
}

}  // namespace

fmSInLog::fmSInLog() : Form("fmSInLog") {
  BVR_ON(chkViewAllSupp, Click);
  BVR_ON(cmdPrint, Click);
  BVR_ON(cmdExec, Click);
  BVR_ON(fgCode, Click);
  BVR_ON(fgCode, KeyDown);
}

void fmSInLog::Design() {
  FontName = QStringLiteral("新細明體");
  FontSize = 12;
  BorderStyle = vbFixedSingle;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  Move(1500, 1200, 9540, 7290);
  vsElastic1.Align = 5;
  Label1.Move(120, 120, 4335, 345);
  Label1.ForeColor = vbRed;
  chkViewAllSupp.Caption = QStringLiteral("檢視全部廠商");
  chkViewAllSupp.Move(4800, 120, 2400, 345);
  fgCode.Move(120, 540, 9300, 5910);
  cmdPrint.Caption = QStringLiteral("&P列印");
  cmdPrint.Move(5700, 6570, 1755, 585);
  cmdExec.Caption = QStringLiteral("&Y確認");
  cmdExec.Move(7665, 6570, 1755, 585);
}

void fmSInLog::Form_Load() {
  Caption = QStringLiteral("代碼輸入輔助視窗");
  fgCode.Rows = 1;
  fgCode.FormatString = QStringLiteral("出貨日|客商名稱|部門名稱|出貨數量|出貨單價|出貨金額|客商代號");
  fgCode.ColHidden(kSuppNoCol) = true;
  fgCode.ColFormat(4) = G.gsAmtFmt;
  fgCode.ColFormat(5) = G.gsAmtFmt;
  fgCode.SelectionMode = flexSelectionByRow;
  KeyPreview = true;
}

bool fmSInLog::ShowSelect(const QString& pvSQL, bool pbSupp_S, const std::optional<QVariant>& pvVURNo,
                          const std::optional<QVariant>& pvSuppNo) {
  (void)pbSupp_S;
  // An absent supplier becomes an empty text, which also hides the check box, so the list then
  // stays unfiltered.
  mvSuppNo = pvSuppNo ? *pvSuppNo : QVariant(QString());
  chkViewAllSupp.Value = vbChecked;
  chkViewAllSupp.Visible = !vb::Text(mvSuppNo).isEmpty();

  std::shared_ptr<db::Recordset> rs;
  if (G.gConn) rs = G.gConn->Execute(pvSQL);
  else vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
  if (!rs) {
    ErrReport(QStringLiteral("ShowSelect"));
    return false;
  }
  fgCode.Rows = 1;
  bool headed = false;
  while (!rs->EOF()) {
    const QString suppNo = text(*rs, "SuppNo");
    QString name;
    // A supplier whose name can't be found is shown by its code, so the row can still be told
    // apart.
    if (!GetSuppName(suppNo, name)) name = suppNo;
    QString dept;
    GetDeptName(text(*rs, "DeptNo"), dept);
    // The material name is looked up once, on the first record, since it is the same for the whole
    // list.
    if (!headed) {
      QString vurName, dscp, vurNoS;
      Label1.Caption = pvVURNo && GetVURInfo(vb::Text(*pvVURNo), vurName, dscp, vurNoS) ? vurName : QString();
      headed = true;
    }
    fgCode.AddItem(QStringList{DBDateDisp(rs->Fields(QStringLiteral("SInDate")).Value()), name, dept,
                               number(*rs, "InQty"), number(*rs, "InPrice"), number(*rs, "InAmt"), suppNo});
    rs->MoveNext();
  }
  rs->Close();
  fgCode.AutoSize(0, 1);

  // Only the header row is there, so the query found nothing and the window is not opened.
  if (fgCode.Rows() == 1) {
    G.gvMsg = QStringLiteral("無進貨記錄");
    DefaultInstance<frmSure>().SHOWMSG(G.gvMsg, QStringLiteral("訊息視窗"), QStringLiteral("N"));
    return false;
  }
  fgCode.Row = 1;
  Show(vbModal);
  // Every later opening is centred; the first keeps the design position.
  if (IsLoaded()) CenterForm(*this);
  return true;
}

void fmSInLog::chkViewAllSupp_Click() {
  if (fgCode.Rows() <= 1) return;
  const bool all = chkViewAllSupp.Value() == vbChecked;
  const QString supp = vb::Text(mvSuppNo);
  // With supplier B kept and the box unticked, a row of supplier A is hidden and one of B stays;
  // ticking the box shows both again.
  for (int r = 1; r < fgCode.Rows(); ++r) fgCode.RowHidden(r) = !all && fgCode.TextMatrix(r, kSuppNoCol) != supp;
}

void fmSInLog::cmdPrint_Click() {
  SetPrintField(fgCode, 0, true);
  G.gvMsg = Label1.Caption() + QStringLiteral(" - 進貨明細單");
  PrintReport(fgCode, G.gvMsg, std::nullopt, 11);
}

void fmSInLog::cmdExec_Click() { Hide(); }

void fmSInLog::fgCode_Click() { Hide(); }

void fmSInLog::fgCode_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode != vbKeyReturn && KeyCode != vbKeySpace) return;
  const int r = fgCode.Row();
  fvCode = fgCode.TextMatrix(r, 0)();
  PICKF1 = fvCode;
  QVariant* picks[] = {&PICKF2, &PICKF3, &PICKF4, &PICKF5, &PICKF6, &PICKF7};
  // Columns 1 to 6 go to PICKF2 to PICKF7: c = 1 fills picks[0] and c = 6 fills picks[5], the
  // hidden supplier code.
  for (int c = 1; c <= 6; ++c) *picks[c - 1] = fgCode.TextMatrix(r, c)();
  Hide();
}

void fmSInLog::Form_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode == vbKeyEscape) Hide();
}
