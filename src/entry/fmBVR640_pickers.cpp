// The line buttons that fill the current line from a list of every material
// that is not stopped: "&1 物料代號" by code, "&2 物料名稱" by name, and the
// hidden "&4 廠商代號" by supplier item number. The picked material goes
// through the quotation check and is priced, quantified and totalled as a
// typed one is; the line counts as changed.
#include "receiving/fmBVR640.h"

#include "entry/fmHelp.h"
#include "entry/line_rules.h"
#include "entry/material_entry.h"
#include "foundation/dates.h"
#include "foundation/dialect.h"
#include "foundation/globals.h"
#include "foundation/window_helpers.h"
#include "platform/vb.h"

namespace {

// The list's columns after the code and the name.
const QString kListColumns =
    QStringLiteral(" VURDscp, MinBuy, Unit, buyprice, ltype, uunit, uqty, VURNO_S, DSpec, VURFlag, intax ");

MaterialValues ListedByCodeOrName(const fmHelp& p, bool byCode) {
  MaterialValues m = ListedMaterial(p);
  if (!byCode) std::swap(m.vurNo, m.name);
  m.inTax = p.PICKF13;
  return m;
}

MaterialValues ListedBySupplierItem(const fmHelpVUR_S& p) {
  MaterialValues m;
  m.vurNo_S = p.PICKF1;
  m.vurNo = p.PICKF2;
  m.name = p.PICKF3;
  m.dscp = p.PICKF4;
  m.unit = p.PICKF5;
  m.buyPrice = p.PICKF6;
  m.lType = p.PICKF7;
  m.uUnit = p.PICKF8;
  m.uQty = p.PICKF9;
  m.dSpec = p.PICKF10;
  m.flag = p.PICKF11;
  m.minBuy = p.MinBuy;
  m.inTax = p.InTax;
  return m;
}

}  // namespace

void fmBVR640::cmdVurF1_Click() { PickByCodeOrName(true); }

void fmBVR640::cmdVurF2_Click() { PickByCodeOrName(false); }

void fmBVR640::PickByCodeOrName(bool byCode) {
  const int r = fgItem.Row();
  if (r >= fgItem.FixedRows()) {
    G.gvSQL = QStringLiteral("Select ") +
              (byCode ? QStringLiteral("VURNO, VURNAME,") : QStringLiteral("VURNAME, VURNO,")) + kListColumns +
              QStringLiteral(" from VUR ") + QStringLiteral(" where vurflag <> 'S' ") +
              (byCode ? QStringLiteral(" Order By VURno") : QStringLiteral(" Order By VURnAME"));
    fmHelp& list = DefaultInstance<fmHelp>();
    if (list.ShowSelect(G.gvSQL, byCode, false)) FillPickedLine(r, ListedByCodeOrName(list, byCode), true);
  }
  fgItem.SetFocus();
}

void fmBVR640::cmdVURF4_Click() {
  const int r = fgItem.Row();
  if (r >= fgItem.FixedRows()) {
    G.gvSQL = QStringLiteral("Select VURNo_S, VURNO, VURNAME, VURDscp, minbuy, Unit, buyprice, ltype, uunit, uqty, "
                             "DSpec, vurflag, remark, intax ") +
              QStringLiteral(" from VUR ") + QStringLiteral(" Where ") + SqlHasText(QStringLiteral("VURNo_S")) +
              QStringLiteral(" And VURNo is not Null ") + QStringLiteral(" and vurflag <> 'S' ") +
              QStringLiteral(" Order By VURno");
    fmHelpVUR_S& list = DefaultInstance<fmHelpVUR_S>();
    if (list.ShowSelect(G.gvSQL, false)) FillPickedLine(r, ListedBySupplierItem(list), false);
  }
  fgItem.SetFocus();
}

void fmBVR640::FillPickedLine(int r, const MaterialValues& m, bool checkPriceLimit) {
  Decimal price;
  QString fixed;
  if (!CheckInuptVUR(DBDateSave(txtSInDate.Text), vb::Trim(txtSuppNo.Text), vb::Trim(txtDeptNo.Text), m.vurNo, price,
                     fixed, true))
    return;
  using namespace itemcol;
  const std::pair<int, QString> cells[] = {
      {VURNo, m.vurNo},
      {VURName, m.name},
      {VURDscp, m.dscp},
      {Unit, m.unit},
      {InPrice, fixed == u"Y" ? NumberText(price) : m.buyPrice},
      {Fixed, fixed},
      {LType, m.lType},
      {UUnit, m.uUnit},
      {UQty, m.uQty},
      {VURNo_S, m.vurNo_S},
      {DSpec, m.dSpec},
      {VURFlag, m.flag},
      {MinBuy, m.minBuy},
      {InTax, m.inTax},
  };
  for (const auto& [c, text] : cells) fgItem.TextMatrix(r, c) = text;
  // Another material on a stored line: the update must rewrite and post it.
  MarkLineChanged(r);
  if (checkPriceLimit) CheckLinePriceLimit(m.vurNo, r);
  // No quantity given keeps the line's, and the amount follows the new price.
  QuantityAndAmount(r, m.vurNo, CellNumber(fgItem.TextMatrix(r, InQty)), true);
  fgItem.SetFocus();
  SetItemColumn(InPrice);
}
