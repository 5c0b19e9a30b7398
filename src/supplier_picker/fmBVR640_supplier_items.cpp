// The supplier item buttons of the receiving window: they open the supplier
// item picker on the document's supplier. In multi select the picker writes
// the confirmed lines itself; in single select the one material picked goes
// into the line that was current, checked and priced as a typed one is.
#include "entry/frmKiloInput.h"
#include "entry/line_rules.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"
#include "receiving/fmBVR640.h"
#include "supplier_picker/fmHelpSupp_S.h"
#include "supplier_picker/picker_rules.h"

void fmBVR640::BindSupplierPickerEvents() {
  BVR_ON(cmdVURF3, Click);
  BVR_ON(cmdVURF5, Click);
  BVR_ON(cmdVURF6, Click);
}

void fmBVR640::cmdVURF3_Click() { OpenSupplierPicker(false, QStringLiteral("fmBVR640_cmdVurF3_Click")); }

void fmBVR640::cmdVURF5_Click() { OpenSupplierPicker(true, QStringLiteral("fmBVR640_cmdVURF5_Click")); }

void fmBVR640::cmdVURF6_Click() {
  // Always multi select: the picker writes the items and their components.
  DefaultInstance<fmHelpSupp_S>().ShowSelectSet(fgItem, txtDeptNo.Text, txtSuppNo.Text, DBDateSave(txtSInDate.Text),
                                                mvFixedPrice, true);
  CloseSupplierPicker();
}

void fmBVR640::OpenSupplierPicker(bool quotations, const QString& procName) {
  const bool single = ckHelpSupp_NoMutiSelect.Value == vbChecked;
  // The line a single pick goes into is the one current when the button was pressed.
  const int row = fgItem.Row();
  if (single && row < fgItem.FixedRows()) {
    CloseSupplierPicker();
    return;
  }
  fmHelpSupp_S& picker = DefaultInstance<fmHelpSupp_S>();
  const QString date = DBDateSave(txtSInDate.Text);
  // The quotations are the company's: the department's first three characters.
  const bool picked =
      quotations ? picker.ShowSelectPO(fgItem, vb::Left(txtDeptNo.Text, 3), txtSuppNo.Text, date, !single)
                 : picker.ShowSelect(fgItem, txtDeptNo.Text, txtSuppNo.Text, date, QStringLiteral("N"), !single);
  if (single && picked) WriteSupplierPick(row, picker, quotations, procName);
  CloseSupplierPicker();
}

void fmBVR640::WriteSupplierPick(int row, const fmHelpSupp_S& pick, bool zeroOnSlipTypeZ, const QString& procName) {
  if (vb::Trim(pick.PICKF1).isEmpty()) return;
  Decimal quoted;
  QString fixed;
  if (!CheckInuptVUR(DBDateSave(txtSInDate.Text), vb::Trim(txtSuppNo.Text), vb::Trim(txtDeptNo.Text), pick.PICKF1,
                     quoted, fixed, true))
    return;
  fgItem.TextMatrix(row, itemcol::VURNo) = pick.PICKF1;
  fgItem.TextMatrix(row, itemcol::VURName) = pick.PICKF2;
  fgItem.TextMatrix(row, linecol::Unit) = pick.PICKF3;
  fgItem.TextMatrix(row, itemcol::InPrice) = fixed == u"Y" ? NumberText(quoted) : pick.PICKF4;
  if (zeroOnSlipTypeZ && SlipTypeZeroesPrice(G.gvSlipType))
    fgItem.TextMatrix(row, itemcol::InPrice) = QStringLiteral("0");
  fgItem.TextMatrix(row, itemcol::Fixed) = fixed;
  fgItem.TextMatrix(row, linecol::LType) = pick.PICKF6;
  fgItem.TextMatrix(row, linecol::UUnit) = pick.PICKF5;
  fgItem.TextMatrix(row, linecol::UQty) = pick.PICKF7;
  fgItem.TextMatrix(row, itemcol::VURNo_S) = pick.PICKF8;
  fgItem.TextMatrix(row, itemcol::VURFlag) = pick.PICKF9;
  fgItem.TextMatrix(row, itemcol::MinBuy) = NumberText(pick.MinBuy);
  fgItem.TextMatrix(row, itemcol::InTax) = pick.InTax;
  // A loaded line overwritten with another material is a changed line.
  MarkLineChanged(row);
  CheckLinePriceLimit(pick.PICKF1, row);

  vb::Err().Clear();
  G.gvSQL = QStringLiteral("Select VURDscp From VUR ") + QStringLiteral(" Where VURNo = ") +
            QuotStr(fgItem.TextMatrix(row, itemcol::VURNo)());
  auto rs = G.gConn ? G.gConn->Execute(G.gvSQL) : nullptr;
  if (!rs) {
    if (!G.gConn) vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
    ErrReport(procName);
    return;
  }
  fgItem.TextMatrix(row, linecol::Dscp) =
      rs->EOF() ? QString() : vb::Text(rs->Fields(QStringLiteral("VURDscp")).Value());
  rs->Close();

  std::optional<Decimal> qty;
  const QString unit = fgItem.TextMatrix(row, linecol::Unit);
  if (unit == u"斤" || unit == u"兩") {
    frmKiloInput& weight = DefaultInstance<frmKiloInput>();
    if (weight.ShowForm(unit)) qty = Decimal::fromVariant(weight.gvQty);
  } else {
    const Decimal packs = InputQty(pick.PICKF1);
    qty = packs.isZero() ? Decimal(1) : packs;
  }
  if (!qty || !(*qty > Decimal())) return;
  const Decimal amount = LineAmount(*qty, CellNumber(fgItem.TextMatrix(row, itemcol::InPrice)), mvCalAmtMode);
  if (!amount.isValid()) {
    DispElaMsg(elaMsg, QStringLiteral("金額超出範圍"));
    return;
  }
  fgItem.TextMatrix(row, itemcol::InQty) = NumberText(*qty);
  fgItem.TextMatrix(row, itemcol::InAmt) = AmountText(amount, G.gsAmtFmt);
}

void fmBVR640::CloseSupplierPicker() {
  // Each step stands on its own; none leaves an error behind.
  const vb::ErrObject saved = vb::Err();
  fgItem.AutoSize(0, fgItem.Cols() - 1);
  fgItem.SetFocus();
  SetItemColumn(itemcol::InPrice);
  fgItem.SetFocus();
  RefreshHeaderTotals();
  vb::Err() = saved;
}
