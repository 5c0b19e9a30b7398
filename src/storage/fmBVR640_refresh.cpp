// The list row of a document just saved: appended after an add, reloaded
// through the list-row query, completed with names and sums, and the
// document shown again as stored; a document that is gone loses its row.
#include "receiving/fmBVR640.h"

#include "entry/line_rules.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/literals.h"
#include "foundation/lookups.h"
#include "platform/db.h"
#include "platform/decimal.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

// The document's sums in the amount format, from one statement: the quantity
// of the goods lines, the amount of all lines with the tax line; 0 for a sum
// without lines. False after a failed statement (the error left set).
bool lineSums(const QString& sinNo, const QString& deptNo, QString& qty, QString& amount) {
  auto rs = G.gConn ? G.gConn->Execute(QStringLiteral(" Select Sum(Case When vurno <> 'TAX' Then INQTY End) as TQTY,") +
                                       QStringLiteral(" Sum(InAmt) as TAmt From SIN   ") +
                                       QStringLiteral(" Where SInNo = ") + QuotStr(sinNo) +
                                       QStringLiteral("   And deptno = ") + QuotStr(deptNo))
                    : nullptr;
  if (!rs) {
    if (!G.gConn) vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
    return false;
  }
  for (auto [field, cell] : {std::pair<const char*, QString*>{"TQTY", &qty}, {"Tamt", &amount}}) {
    if (rs->EOF()) {
      *cell = QStringLiteral("0");
      continue;
    }
    Decimal sum = Decimal::fromVariant(rs->Fields(QString::fromLatin1(field)).Value());
    if (!sum.isValid()) sum = Decimal();
    *cell = AmountText(sum, G.gsAmtFmt);
  }
  rs->Close();
  return true;
}

}  // namespace

void fmBVR640::RefreshFGListRow() {
  txtSpoDate.Text = QString();
  txtIsuDate.Text = QString();
  const bool added = mvMode == u"ADDNEWMODE";
  if (added) {
    fgList.AddItem(QStringLiteral("0\t\t"));
    fgList.Row = fgList.Rows() - 1;
  }
  const int i = fgList.Row;
  if (i < fgList.FixedRows() || i >= fgList.Rows()) {
    // No row stands for the document: the window cannot show it as stored.
    DisplayFailed();
    return;
  }

  const QString sinNo = txtSInNo.Text;
  const QString deptNo = txtDeptNo.Text;
  // One row per document, as the list query gives it: the values of the
  // document's first line, whatever its other lines hold.
  const QString q = mvListSQL + QStringLiteral(" Where i.sinno = ") + QuotStr(sinNo) +
                    QStringLiteral(" And i.Deptno = ") + QuotStr(deptNo) +
                    QStringLiteral(" And i.RNo = (Select Min(f.RNo) From SIN f ") +
                    QStringLiteral(" Where f.SInNo = i.SInNo And f.DeptNo = i.DeptNo) ");
  int n = 0;
  vb::Err().Clear();
  LoadFGRow(fgList, q, n);
  if (vb::Err().Number != 0) {
    // Reported; the document is not known to be gone, so its row stays.
    DisplayFailed();
    return;
  }

  // Gone from the database, or not found right after its add (the row would
  // stand for no document): the row goes and a neighbour is shown.
  if (n == 0 && (added || (fgList.TextMatrix(i, 0) == sinNo && fgList.TextMatrix(i, 2) == deptNo))) {
    fgList.RemoveItem(i);
    if (fgList.Rows() <= fgList.FixedRows()) {
      SetInitMode();
      return;
    }
    fgList.Row = i < fgList.Rows() ? i : fgList.Rows() - 1;
    DataDisp();
    return;
  }

  QString name;
  GetSuppName(fgList.TextMatrix(i, 4), name);
  fgList.TextMatrix(i, 5) = name;
  name.clear();
  GetDeptName(fgList.TextMatrix(i, 2), name);
  fgList.TextMatrix(i, 3) = name;
  name.clear();
  GetSlipTypeDscp(fgList.TextMatrix(i, 6), name);
  fgList.TextMatrix(i, 7) = name;
  fgList.TextMatrix(i, 8) = txtInvNo.Text;

  QString qty, amount;
  if (!lineSums(sinNo, deptNo, qty, amount)) {
    ErrReport(QStringLiteral("RefreshFGListRow"));
    // The header record was not read again: an update must not run without it.
    DisplayFailed();
    return;
  }
  fgList.TextMatrix(i, 12) = qty;
  fgList.TextMatrix(i, 11) = amount;
  HL_FG_Date(fgList, 1, i, 255);

  // The window shows the document as stored, so that the next update
  // rewrites its own lines by their identities, posts stock from their stored
  // quantities and finds its header record.
  if (mbHaveSIN_H && !DispHeaderRecord(QStringLiteral("RefreshFGListRow"))) {
    DisplayFailed();
    return;
  }
  if (!DataDispItem()) {
    DisplayFailed();
    return;
  }
  DisplaySucceeded();

  Decimal total;
  for (int r = fgList.FixedRows(); r < fgList.Rows(); ++r) total += CellNumber(fgList.TextMatrix(r, 11));
  txtTotalPay.Text = AmountText(total, G.gsAmtFmt);
  fgList.AutoSize(0, fgList.Cols() - 1);
  elaMsg.Caption = RecordCounter();
}
