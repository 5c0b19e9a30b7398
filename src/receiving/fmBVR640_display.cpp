// Showing the list's current document: the header boxes from the list row,
// the company name and header record from the database, the lines completed
// from the material master and the supplier's quotations, and the totals.
#include "receiving/fmBVR640.h"

#include <QStringList>

#include "entry/line_rules.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/literals.h"
#include "foundation/lookups.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

// Line query columns in item-grid order; the empty ones are completed after
// the load or stay empty.
const char* const kItemColumns[] = {
    "RNo",         "ItemNo",       "'' As VURNo_S", "VURNo",        "'' As VURName", "'' As VURDscp", "Unit",
    "InQty",       "InPrice",      "InAmt",         "VURFlag",      "LTYPE",         "DSpec",         "UQty",
    "UUnit",       "UserID",       "UpdUserID",     "FileDate",     "UpdDate",       "InQty As XX",   "RcvQty",
    "'' As Fixed", "'' As SPO_RNO", "QryQty",       "'' As MinBuy", "'' As InTax"};

// A statement on the main connection; null, with the error set, when it failed.
std::shared_ptr<db::Recordset> query(const QString& sql) {
  if (!G.gConn) {
    vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
    return nullptr;
  }
  return G.gConn->Execute(sql);
}

}  // namespace

QString fmBVR640::RecordCounter() const {
  return QStringLiteral("第") + QString::number(fgList.Row()) + u'/' + QString::number(fgList.Rows() - 1) +
         QStringLiteral("筆資料");
}

void fmBVR640::DataDisp() {
  elaMsg.Caption = QString();
  MousePointer = vbHourglass;
  const int r = fgList.Row;
  if (fgList.Rows() <= 1 || r < fgList.FixedRows() || r >= fgList.Rows()) {
    MousePointer = vbDefault;
    return;
  }
  vb::Err().Clear();

  const std::pair<TextBox*, int> fromList[] = {
      {&txtSInDate, 1},  {&txtDeptNo, 2},   {&txtSuppNo, 4},       {&txtTaxRate, 9},
      {&txtPaid, 10},    {&txtSInNo, 0},    {&txtSuppName, 5},     {&txtDeptName, 3},
      {&txtSlipType, 6}, {&txtSlipTypeName, 7}, {&txtRemark, 14},  {&txtInvNo, 8}};
  for (const auto& [box, col] : fromList) box->Text = fgList.TextMatrix(r, col);
  txtCompName.Text = QString();
  txtSlipDate.Text = fgList.TextMatrix(r, 19);
  txtSendDate.Text = fgList.TextMatrix(r, 20);
  txtPayDate.Text = fgList.TextMatrix(r, 21);

  auto rs = query(QStringLiteral(" Select compname From Corp ") + QStringLiteral("   Where CompNO = ") +
                  QuotStr(txtDeptNo.Text()));
  if (!rs) {
    ErrReport(QStringLiteral("DataDisp"));
    DisplayFailed();
    return;
  }
  if (!rs->EOF()) txtCompName.Text = vb::Text(rs->Fields(QStringLiteral("CompName")).Value());
  rs->Close();

  if (mbHaveSIN_H && !DispHeaderRecord(QStringLiteral("DataDisp"))) {
    DisplayFailed();
    return;
  }

  DisplaySucceeded();
  // Accepted documents stay as accepted, except for the privileged groups.
  if (mvFixedPrice == u"Y") {
    const QString g = vb::UCase(G.gsGrpID);
    // Other modes keep the update command off (a sort in the print-column mode shows documents too).
    if (g != u"ADMIN" && g != u"QMLOR" && g != u"SUPER")
      cmdUpdate.Enabled = vb::UCase(vb::Mid(txtSInNo.Text, 4, 1)) != u"B" && mvMode == u"BROWSEMODE";
  }

  if (!DataDispItem()) {
    DisplayFailed();
    return;
  }
  elaMsg.Caption = RecordCounter();
  MousePointer = vbDefault;
}

bool fmBVR640::DispHeaderRecord(const QString& procName) {
  auto rs = query(QStringLiteral("Select RNO , UserID , UpdUserID , spodate From SIN_H ") +
                  QStringLiteral(" Where SinNo = ") + QuotStr(txtSInNo.Text()));
  if (!rs) {
    ErrReport(procName);
    return false;
  }
  if (rs->EOF()) {
    txtRNO_H.Text = QString();
    txtUserID_H.Text = QString();
    txtSpoDate.Text = QString();
  } else {
    txtRNO_H.Text = vb::PlainNumber(vb::Val(rs->Fields(QStringLiteral("RNo")).Value()));
    const QString upd = vb::Text(rs->Fields(QStringLiteral("UpdUserID")).Value());
    txtUserID_H.Text = upd.isEmpty() ? vb::Text(rs->Fields(QStringLiteral("UserID")).Value()) : upd;
    txtSpoDate.Text = DBDateDisp(rs->Fields(QStringLiteral("SPODate")).Value());
  }
  rs->Close();
  return true;
}

bool fmBVR640::DataDispItem() {
  const QString d = DBDateSave(txtSInDate.Text);
  const QString s = vb::Trim(txtSuppNo.Text);
  const QString p = vb::Trim(txtDeptNo.Text);

  QStringList columns;
  for (const char* c : kItemColumns) columns << QString::fromLatin1(c);
  const QString sql = QStringLiteral(" Select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" From SIN ") +
                      QStringLiteral(" Where SInNo = ") + QuotStr(txtSInNo.Text()) + QStringLiteral("   And DeptNo = ") +
                      QuotStr(txtDeptNo.Text()) + QStringLiteral("  Order By ItemNo ");
  // FGLoad reports its own failure; a failed load leaves the grid as it was,
  // which is why the caller must not keep it.
  vb::Err().Clear();
  FGLoad(fgItem, sql);
  if (vb::Err().Number != 0) return false;

  fgItem.Redraw = flexRDNone;
  bool ok = true;
  for (int i = fgItem.FixedRows(); i < fgItem.Rows() && ok; ++i) {
    const QString c = fgItem.TextMatrix(i, itemcol::VURNo);
    QString name, dscp, supplierCode;
    QVariant minBuy = QString(), inTax = QString();
    // The lookups report their own failures and leave the error set.
    ok = GetVURInfo(c, name, dscp, supplierCode, nullptr, nullptr, &minBuy, &inTax);
    if (!ok) break;
    // The line keeps its stored price; only the quotation mark is wanted.
    QString f;
    Decimal price;
    vb::Err().Clear();
    CheckInuptVUR(d, s, p, c, price, f, false);
    ok = vb::Err().Number == 0;
    if (!ok) break;
    fgItem.TextMatrix(i, itemcol::Fixed) = f;
    fgItem.TextMatrix(i, itemcol::VURName) = name;
    fgItem.TextMatrix(i, 5) = dscp;
    fgItem.TextMatrix(i, itemcol::VURNo_S) = supplierCode;
    fgItem.TextMatrix(i, itemcol::MinBuy) = vb::Text(minBuy);
    fgItem.TextMatrix(i, itemcol::InTax) = vb::Text(inTax);
  }
  fgItem.Redraw = flexRDDirect;
  if (!ok) return false;

  RefreshHeaderTotals();
  fgItem.AutoSize(0, fgItem.Cols() - 1);
  return true;
}

void fmBVR640::DisplayFailed() {
  for (TextBox* box : {&txtSInNo, &txtSInDate, &txtDeptNo, &txtDeptName, &txtSuppNo, &txtSuppName, &txtSlipType,
                       &txtSlipTypeName, &txtInvNo, &txtTaxRate, &txtPaid, &txtPaidName, &txtRemark, &txtSlipDate, &txtSendDate,
                       &txtPayDate, &txtCompName, &txtRNO_H, &txtUserID_H, &txtSpoDate, &txtTAmt, &txtTaxAmt,
                       &txtAAmt})
    box->Text = QString();
  fgItem.Rows = fgItem.FixedRows();
  mbDisplayFailed = true;
  cmdUpdate.Enabled = false;
  cmdDelete.Enabled = false;
  MousePointer = vbDefault;
}

void fmBVR640::DisplaySucceeded() {
  if (!mbDisplayFailed) return;
  mbDisplayFailed = false;
  if (mvMode == u"BROWSEMODE") {
    cmdUpdate.Enabled = true;
    cmdDelete.Enabled = true;
  }
}
