// "帶入訂購單": where receiving follows purchase orders, the open order
// quantities of the header's order date, department and supplier come into
// the grid as fixed-price lines, one per material and price. The import key
// is remembered, so that the save marks those order lines received and a
// second import in the same editing is refused.
#include "receiving/fmBVR640.h"

#include "entry/line_rules.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

void fmBVR640::cmdAddSIN_PO_Click() {
  if (!AllowNewItem()) return;
  const QString spoDate = DBDateSave(txtSpoDate.Text);
  const QString deptNo = vb::Trim(txtDeptNo.Text);
  const QString suppNo = vb::Trim(txtSuppNo.Text);
  if (!mvImportSPODate.isEmpty() && !mvImportDeptNo.isEmpty() && !mvImportSuppNo.isEmpty()) {
    G.gvMsg = QStringLiteral("己帶入訂購單了，不要再重新帶入");
    DispElaMsg(elaMsg, G.gvMsg);
    return;
  }

  // One material at one price per row, with its material read beside it (no
  // row of VUR: the order row is skipped). Another program may leave the
  // remark NULL on an open row.
  G.gvSQL = QStringLiteral("Select o.VURNo, o.Price, o.SumQty, v.VURNo as VUR_VURNo, v.VURNo_S, v.VURName, "
                           "v.VURDscp, v.Unit, v.VURFlag, v.UUnit, v.LTYPE, v.UQty, v.DSpec from (") +
            QStringLiteral("Select VURNo , Price ,sum(Qty) as SumQty from Sin_PO") +
            QStringLiteral(" Where SPODate = ") + QuotDate(spoDate) + QStringLiteral("   and DeptNo = ") +
            QuotStr(deptNo) + QStringLiteral("   and SuppNo = ") + QuotStr(suppNo) +
            QStringLiteral("   and (remark IS NULL OR remark <> 'Y') ") + QStringLiteral(" group by vurno , price ") +
            QStringLiteral(") o left join VUR v on v.VURNo = o.VURNo") + QStringLiteral(" Order by o.VURNo , o.Price ");
  vb::Err().Clear();
  std::shared_ptr<db::Recordset> rs;
  if (G.gConn) rs = G.gConn->Execute(G.gvSQL);
  else vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("沒有資料庫連線"));
  if (!rs || rs->State() != db::adStateOpen) {
    ErrReport(QStringLiteral("fmBVR640_cmdAddSIN_PO_Click"));
    return;
  }
  if (rs->EOF()) {
    mvImportSPODate.clear();
    mvImportDeptNo.clear();
    mvImportSuppNo.clear();
    rs->Close();
    return;
  }
  mvImportSPODate = spoDate;
  mvImportDeptNo = deptNo;
  mvImportSuppNo = suppNo;

  const auto text = [&rs](const char* field) { return vb::Text(rs->Fields(QLatin1String(field)).Value()); };
  for (; !rs->EOF(); rs->MoveNext()) {
    if (vb::IsNull(rs->Fields(QStringLiteral("VUR_VURNo")).Value())) continue;
    cmdAddItem_Click();
    const int r = fgItem.Rows() - 1;
    if (r < fgItem.FixedRows()) break;
    const Decimal price = CellNumber(text("Price"));
    const Decimal qty = CellNumber(text("SumQty"));
    const Decimal amount = LineAmount(qty, price, mvCalAmtMode);
    if (!amount.isValid()) DispElaMsg(elaMsg, QStringLiteral("金額超出範圍"));
    using namespace itemcol;
    const std::pair<int, QString> cells[] = {
        {VURNo_S, text("VURNo_S")},
        {VURNo, text("VURNo")},
        {VURName, text("VURName")},
        {VURDscp, text("VURDscp")},
        {Unit, text("Unit")},
        // A line whose amount cannot be held gets no quantity, as a typed one.
        {InQty, amount.isValid() ? NumberText(qty) : QString()},
        {InPrice, NumberText(price)},
        {InAmt, AmountText(amount.isValid() ? amount : Decimal(), G.gsAmtFmt)},
        {VURFlag, text("VURFlag")},
        {LType, text("LTYPE")},
        {DSpec, text("DSpec")},
        {UQty, text("UQty")},
        {UUnit, text("UUnit")},
        {Fixed, QStringLiteral("Y")},
        {SPO_RNO, QStringLiteral("1")},
        {QryQty, NumberText(qty)},
    };
    for (const auto& [c, value] : cells) fgItem.TextMatrix(r, c) = value;
    MarkLineChanged(r);
  }
  rs->Close();
  fgItem.AutoSize(0, fgItem.Cols() - 1);
  RefreshHeaderTotals();
}
