// What the receiving window's save transactions share: the check before the
// transaction, and the postings inside it to the material master and the
// purchase history, line by line in the order of the material code
// (storage/save_order.h).
#include "receiving/fmBVR640.h"

#include <optional>

#include "entry/line_rules.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/vb.h"
#include "storage/fdSIN.h"
#include "storage/fdSIN_H.h"
#include "storage/fdSUPP_S.h"
#include "storage/save_order.h"

namespace {

// A focus step whose failure (a window not shown) changes nothing of the check.
void focusQuietly(Control& c) {
  const vb::ErrObject saved = vb::Err();
  c.SetFocus();
  vb::Err() = saved;
}

QString cell(const FlexGrid& fg, int row, int col) { return fg.TextMatrix(row, col); }

QString rnoKey(const QVariant& v) { return QString::number(static_cast<qlonglong>(vb::Val(v))); }

constexpr int kImportCol = 22;  // > 0: the line came from the purchase-order import

// A cell's number as the statements write it, rounded as "#0.0000" rounds.
QString fourDecimals(const QString& text) { return CellNumber(text).roundHalfUp(4).toString(); }

}  // namespace

bool fmBVR640::DataCheck() {
  elaMsg.Caption = QString();
  if (txtSInNo.Text().isEmpty()) {
    MsgBox(QStringLiteral("請先輸入訂貨單號..."), vbOKOnly);
    focusQuietly(txtSInNo);
    return false;
  }
  if (vb::Trim(txtSuppNo.Text).isEmpty()) {
    MsgBox(QStringLiteral("需輸入廠商代號"), vbCritical + vbOKOnly);
    focusQuietly(txtSuppNo);
    return false;
  }
  // Lines of blanks only are no lines either: a header of nothing would be
  // stored under a number of its own.
  bool anyLine = false;
  for (int r = fgItem.FixedRows(); r < fgItem.Rows() && !anyLine; ++r)
    anyLine = !vb::Trim(cell(fgItem, r, itemcol::VURNo)).isEmpty();
  if (!anyLine) return false;

  // A line of blanks is no line (the save skips it), whatever its quantity.
  for (int r = fgItem.FixedRows(); r < fgItem.Rows(); ++r) {
    const int state = RowState(fgItem, r);
    if (vb::Trim(cell(fgItem, r, itemcol::VURNo)).isEmpty() || state == fgRowDeleted || state == fgRowLoaded) continue;
    if (!CellNumber(cell(fgItem, r, itemcol::InQty)).isZero()) continue;
    fgItem.Row = r;
    MsgBox(QStringLiteral("第") + cell(fgItem, r, itemcol::Seq) + QStringLiteral("項的進貨數量為零，請檢查....."),
           vbOKOnly);
    focusQuietly(fgItem);
    return false;
  }

  if (mvSinBySubDept == u"Y") {
    vb::Err().Clear();
    auto rs = G.gConn ? G.gConn->Execute(QStringLiteral("Select StockNo From Corp ") + QStringLiteral(" where CompNo = ") +
                                         QuotStr(txtDeptNo.Text()))
                      : nullptr;
    if (!rs) {
      ErrReport(QStringLiteral("DataCheck"));
      return false;
    }
    if (rs->EOF()) {
      MsgBox(QStringLiteral("此部門未建檔"), vbCritical + vbOKOnly);
      return false;
    }
    txtStockNo.Text = CellNumber(vb::Text(rs->Fields(QStringLiteral("StockNo")).Value())).toString();
  }
  return true;
}

bool fmBVR640::ReadStoredQty() {
  mvStoredQty.clear();
  bool anyChanged = false;
  for (int r = fgItem.FixedRows(); r < fgItem.Rows() && !anyChanged; ++r) {
    const int state = RowState(fgItem, r);
    anyChanged = (state == fgRowChanged || state == fgRowDeleted) && vb::Val(cell(fgItem, r, itemcol::RNo)) >= 1;
  }
  if (!anyChanged) return true;  // added lines were never stored
  vb::Err().Clear();
  auto rs = G.gConn ? G.gConn->Execute(QStringLiteral("SELECT RNo, InQty FROM SIN WHERE SinNo = ") +
                                       QuotStr(txtSInNo.Text()))
                    : nullptr;
  if (!rs) {
    ErrReport(QStringLiteral("ReadStoredQty"));
    return false;
  }
  for (; !rs->EOF(); rs->MoveNext())
    mvStoredQty.insert(rnoKey(rs->Fields(0).Value()), rs->Fields(1).Value());
  return true;
}

bool fmBVR640::UpdateVUR() {
  const QString number = txtSInNo.Text;
  if (!number.isEmpty() && vb::Mid(number, 4, 1) == u"P") return true;

  const bool stockPosted = mvUseRcvWork != u"Y" && mvUseSOut == u"Y" &&
                           !(mvSinBySubDept == u"Y" && CellNumber(txtStockNo.Text) != Decimal(1));
  const QString buyDate = QuotDate(DBDateSave(txtSInDate.Text));
  const QString buySupp = QuotStr(txtSuppNo.Text());
  const auto storedQty = [this](int r) -> std::optional<Decimal> {
    const QVariant v = mvStoredQty.value(rnoKey(cell(fgItem, r, itemcol::RNo)));
    if (!v.isValid()) return std::nullopt;
    return CellNumber(vb::Text(v));
  };
  const std::vector<int> rows = RowsByMaterial(fgItem, [this](int r) {
    const int state = RowState(fgItem, r);
    return state != fgRowLoaded && !(state == fgRowDeleted && vb::Trim(cell(fgItem, r, itemcol::VURNo)).isEmpty());
  });

  vb::Err().Clear();
  for (int r : rows) {
    const bool stockLine = stockPosted && vb::UCase(cell(fgItem, r, itemcol::VURFlag)) == u"Y";
    QString sql = QStringLiteral("UPDATE VUR SET ");
    if (RowState(fgItem, r) == fgRowDeleted) {
      // A stored line deleted in an update takes its stock back out, as the
      // save had put it in; its material keeps its buy price and date.
      const std::optional<Decimal> stored = storedQty(r);
      if (!stockLine || !stored || stored->isZero()) continue;
      sql += QStringLiteral(" VURQty = VURQty + ") + (-*stored).toString() + QStringLiteral(", ");
    } else {
      if (stockLine) {
        // From what the line stored before this save: an added line stored
        // nothing, whatever column 19 says.
        Decimal stored;
        if (RowState(fgItem, r) != fgRowAdded) stored = storedQty(r).value_or(Decimal());
        const Decimal delta = CellNumber(cell(fgItem, r, itemcol::InQty)) - stored;
        sql += QStringLiteral(" VURQty = VURQty + ") + delta.toString() + QStringLiteral(", ");
      }
      const Decimal price = CellNumber(cell(fgItem, r, itemcol::InPrice));
      if (!price.isZero())
        sql += QStringLiteral(" BuyPrice = ") + price.roundHalfUp(3).toString() + QStringLiteral(", ");
      sql += QStringLiteral(" BuyDate = ") + buyDate + QStringLiteral(", ");
      sql += QStringLiteral(" BuySuppNo = ") + buySupp + QStringLiteral(", ");
    }
    sql += QStringLiteral(" UpdDate =  ") + G.gsNowExpr;
    sql += QStringLiteral(" WHERE vurNO = ") + QuotStr(cell(fgItem, r, itemcol::VURNo));
    long long changed = 0;
    if (!G.gConn || !G.gConn->Execute(sql, changed)) {
      ErrReport(QStringLiteral("fmBVR640_UpdVUR"));
      return false;
    }
  }
  return true;
}

bool fmBVR640::UpdSupp_S() {
  const std::vector<int> rows = RowsByMaterial(fgItem, [this](int r) {
    return RowState(fgItem, r) == fgRowAdded && !vb::Trim(cell(fgItem, r, itemcol::VURNo)).isEmpty();
  });
  if (rows.empty()) return true;
  if (!G.gConn) {
    vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("沒有資料庫連線"));
    ErrReport(QStringLiteral("fmBVR640_UpdSupp_S"));
    return false;
  }
  const QString buyDate = DBDateSave(txtSInDate.Text);
  for (int r : rows) {
    udtSUPP_S rec;
    rec.SInNo = txtSInNo.Text();
    rec.SuppNo = txtSuppNo.Text();
    rec.VURNo = cell(fgItem, r, itemcol::VURNo);
    rec.INQty = CellNumber(cell(fgItem, r, itemcol::InQty)).toString();
    rec.BUYPRICE = CellNumber(cell(fgItem, r, itemcol::InPrice)).toString();
    rec.BuyDate = buyDate;
    rec.Remark = cell(fgItem, r, itemcol::VURNo_S);
    // One row per supplier and material, also when another workstation
    // inserts the pair at the same moment.
    if (!SAVE_SUPP_S(rec, *G.gConn)) return false;
  }
  return true;
}

void fmBVR640::LineFromBoxes(udtSIN& line) const {
  line.SInDate = DBDateSave(txtSInDate.Text);
  line.SinNo = txtSInNo.Text();
  line.DeptNo = txtDeptNo.Text();
  line.SuppNo = txtSuppNo.Text();
  line.SlipType = txtSlipType.Text();
  line.TaxRate = txtTaxRate.Text();
  line.Paid = txtPaid.Text();
  line.DUnit = QString();
  line.Remark = txtRemark.Text();
}

void fmBVR640::LineFromRow(udtSIN& line, int r) const {
  line.ItemNo = CellNumber(cell(fgItem, r, itemcol::Seq)).toString();
  line.VURNo = cell(fgItem, r, itemcol::VURNo);
  line.InQty = CellNumber(cell(fgItem, r, itemcol::InQty)).toString();
  line.Unit = cell(fgItem, r, 6);
  line.DSpec = cell(fgItem, r, itemcol::DSpec);
  line.InPrice = fourDecimals(cell(fgItem, r, itemcol::InPrice));
  line.InAmt = fourDecimals(cell(fgItem, r, itemcol::InAmt));
  line.InvNo = cell(fgItem, r, itemcol::InTax);
  line.UQty = CellNumber(cell(fgItem, r, 13)).toString();
  line.UUnit = cell(fgItem, r, 14);
  line.VURFlag = cell(fgItem, r, itemcol::VURFlag);
  line.LTYPE = cell(fgItem, r, 11);
}

void fmBVR640::HeaderFromBoxes(udtSIN_H& head) const {
  head.SPODate = DBDateSave(txtSpoDate.Text);
  head.SinDate = DBDateSave(txtSInDate.Text);
  head.SlipDate = DBDateSave(txtSlipDate.Text);
  head.SendDate = DBDateSave(txtSendDate.Text);
  head.PayDate = DBDateSave(txtPayDate.Text);
  head.SINNO = txtSInNo.Text();
  head.DeptNo = txtDeptNo.Text();
  head.SuppNO = txtSuppNo.Text();
  head.SlipType = txtSlipType.Text();
  head.TaxRate = txtTaxRate.Text();
  head.Paid = txtPaid.Text();
  head.InvNO = txtInvNo.Text();
  head.Remark = txtRemark.Text();
}

bool fmBVR640::MarkImportedOrderLines(const QString& procName) {
  if (mvImportSPODate.isEmpty() || mvImportSuppNo.isEmpty() || mvImportDeptNo.isEmpty()) return true;
  const std::vector<int> imported = RowsByMaterial(fgItem, [this](int r) {
    return RowState(fgItem, r) != fgRowDeleted && !vb::Trim(cell(fgItem, r, itemcol::VURNo)).isEmpty() &&
           CellNumber(cell(fgItem, r, kImportCol)) > Decimal();
  });
  const QString order = QStringLiteral("Update sin_po set remark = 'Y' ") + QStringLiteral(" Where SPODate = ") +
                        QuotDate(mvImportSPODate) + QStringLiteral("   and suppno = ") + QuotStr(mvImportSuppNo) +
                        QStringLiteral("   and deptno = ") + QuotStr(mvImportDeptNo);
  for (int r : imported) {
    long long changed = 0;
    vb::Err().Clear();
    if (!G.gConn ||
        !G.gConn->Execute(order + QStringLiteral("   and vurno = ") + QuotStr(cell(fgItem, r, itemcol::VURNo)), changed)) {
      ErrReport(procName);
      return false;
    }
  }
  return true;
}
