// The item grid's code columns: a supplier item number (column 2) or a
// material code (column 3) typed into a line finds its material, by the
// search picker, a direct lookup or the add-material dialog, and the line is
// completed from it: the quotation check, the material's cells, the price,
// the quantity (weight window or packs on the keypad) and the amount.
#include "receiving/fmBVR640.h"

#include "dialogs/frmSure.h"
#include "entry/fmHelpVUR.h"
#include "entry/frmKiloInput.h"
#include "entry/line_notices.h"
#include "entry/line_rules.h"
#include "entry/material_entry.h"
#include "entry/quotation.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/window_helpers.h"
#include "material/fmBVR380.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

constexpr int kColUnit = 6;
const QString kCatty = QStringLiteral("斤");
const QString kTael = QStringLiteral("兩");

}  // namespace

void fmBVR640::ValidateMaterialColumn(int Row, int Col, bool& Cancel, const ItemEditValues& values) {
  if (Col == itemcol::VURNo_S)
    SupplierItemEntry(Row, Cancel, values);
  else
    MaterialCodeEntry(Row, Cancel, values);
}

void fmBVR640::SupplierItemEntry(int Row, bool& Cancel, const ItemEditValues& values) {
  if (values.t.isEmpty()) {
    fgItem.EditText = QString();
    return;
  }
  if (vb::Left(values.t, 1) == u"/") {
    fmHelpVUR& pick = DefaultInstance<fmHelpVUR>();
    if (!pick.ShowSelect(values.t, false)) {
      fgItem.EditText = QString();
      return;
    }
    CompleteLine(Row, itemcol::VURNo_S, Cancel, values, MaterialPath::Search, PickedMaterial(pick));
    return;
  }
  std::optional<MaterialValues> found;
  vb::Err().Clear();
  if (!G.gConn) vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
  if (!G.gConn || !LookupSupplierItem(*G.gConn, fgItem.EditText, found)) {
    // Nothing was written; the typed number stays in the editor for another try.
    ErrReport(QStringLiteral("fgItem_ValidateEdit"));
    Cancel = true;
    return;
  }
  if (!found) {
    DispElaMsg(elaMsg, QStringLiteral("沒有找到這個料號"));
    fgItem.EditText = QString();
    Cancel = true;
    return;
  }
  CompleteLine(Row, itemcol::VURNo_S, Cancel, values, MaterialPath::Lookup, *found);
}

void fmBVR640::MaterialCodeEntry(int Row, bool& Cancel, const ItemEditValues& values) {
  fmHelpVUR& pick = DefaultInstance<fmHelpVUR>();
  if (pick.ShowSelect(values.t, true)) {
    CompleteLine(Row, itemcol::VURNo, Cancel, values, MaterialPath::Picked, PickedMaterial(pick));
    return;
  }
  // The line keeps its material whenever no other one is taken.
  const QString previous = fgItem.TextMatrix(Row, itemcol::VURNo);
  if (pick.SearchFailed) {
    // Reported; whether the code exists is unknown, so nothing is added or refused.
    fgItem.EditText = previous;
    return;
  }
  if (pick.VURFound) {
    // The list was left: the line's own material is checked again.
    fgItem.EditText = previous;
    Decimal price;
    QString fixed;
    if (!CheckInuptVUR(values.SInDate, values.SuppNo, values.DeptNo, previous, price, fixed, true)) {
      fgItem.EditText = QString();
      Cancel = true;
      return;
    }
    const QString oldPrice = fgItem.TextMatrix(Row, itemcol::InPrice);
    if (fixed == u"Y") fgItem.TextMatrix(Row, itemcol::InPrice) = NumberText(price);
    if (SlipTypeZeroesPrice(G.gvSlipType)) fgItem.TextMatrix(Row, itemcol::InPrice) = QStringLiteral("0");
    fgItem.TextMatrix(Row, itemcol::Fixed) = fixed;
    // The price the line now holds, so that a line priced within the limits draws no warning.
    CheckLinePriceLimit(previous, Row);
    // A price changed by the quotation carries the amount of a line with a
    // material with it.
    if (fgItem.TextMatrix(Row, itemcol::InPrice)() != oldPrice && !vb::Trim(previous).isEmpty()) {
      const Decimal amount = LineAmount(CellNumber(fgItem.TextMatrix(Row, itemcol::InQty)),
                                        CellNumber(fgItem.TextMatrix(Row, itemcol::InPrice)), mvCalAmtMode);
      if (amount.isValid()) {
        fgItem.TextMatrix(Row, itemcol::InAmt) = AmountText(amount, G.gsAmtFmt);
      } else {
        // The line keeps its price and amount rather than disagree.
        fgItem.TextMatrix(Row, itemcol::InPrice) = oldPrice;
        DispElaMsg(elaMsg, QStringLiteral("金額超出範圍"));
      }
      RefreshHeaderTotals();
    }
    return;
  }
  if (pick.VURExists) {
    DefaultInstance<frmSure>().SHOWMSG(QStringLiteral("該品項已停止供貨"), QString(), QStringLiteral("N"), nullptr,
                                       QStringLiteral("確定"), QStringLiteral("取消"), false);
    fgItem.EditText = previous;
    return;
  }
  if (mvFixedPrice == u"Y" && !GroupMayAddMaterial(G.gsGrpID)) {
    DispElaMsg(elaMsg, QStringLiteral("非管理者不得新增物料"));
    fgItem.EditText = QString();
    Cancel = true;
    return;
  }
  fmBVR380& dialog = DefaultInstance<fmBVR380>();
  dialog.gvVURNo = QString();  // a dialog that cannot open adds nothing
  dialog.ShowVUR(values.t);
  const MaterialValues added = AddedMaterial(dialog);
  if (vb::Trim(added.vurNo).isEmpty()) {
    // Cancelled or not saved: the line stays as it was.
    fgItem.EditText = previous;
    return;
  }
  WriteMaterialColumns(Row, itemcol::VURNo, MaterialColumns(MaterialPath::New, added));
  QuantityAndAmount(Row, added.vurNo, std::nullopt);
}

void fmBVR640::CompleteLine(int Row, int Col, bool& Cancel, const ItemEditValues& values, MaterialPath path,
                            const MaterialValues& material) {
  Decimal price;
  QString fixed;
  if (!CheckInuptVUR(values.SInDate, values.SuppNo, values.DeptNo, material.vurNo, price, fixed, true)) {
    fgItem.EditText = QString();
    Cancel = true;
    return;
  }
  WriteMaterialColumns(Row, Col, MaterialColumns(path, material));
  fgItem.TextMatrix(Row, itemcol::InPrice) = LinePrice(path, material, fixed, price, G.gvSlipType);
  fgItem.TextMatrix(Row, itemcol::Fixed) = fixed;
  // A supplier item number keeps the line's quantity unless a new one is given.
  std::optional<Decimal> qty;
  if (Col == itemcol::VURNo_S) qty = CellNumber(fgItem.TextMatrix(Row, itemcol::InQty));
  CheckLinePriceLimit(material.vurNo, Row);
  QuantityAndAmount(Row, material.vurNo, qty);
}

void fmBVR640::WriteMaterialColumns(int Row, int Col, const QList<std::pair<int, QString>>& cells) {
  for (const auto& [c, text] : cells) {
    if (c == Col)
      fgItem.EditText = text;
    else
      fgItem.TextMatrix(Row, c) = text;
  }
}

void fmBVR640::CheckLinePriceLimit(const QString& vurNo, int Row) {
  if (!G.gConn) return;
  ::CheckPriceLimit(*G.gConn, vurNo, fgItem.TextMatrix(Row, itemcol::InPrice)(), true, ConfirmationBox());
}

void fmBVR640::QuantityAndAmount(int Row, const QString& vurNo, std::optional<Decimal> qty, bool positiveOnly) {
  fgItem.Col = itemcol::InQty;
  const QString unit = fgItem.TextMatrix(Row, kColUnit);
  if (unit == kCatty || unit == kTael) {
    frmKiloInput& weight = DefaultInstance<frmKiloInput>();
    if (weight.ShowForm(unit)) {
      const Decimal weighed = Decimal::fromVariant(weight.gvQty);
      if (!positiveOnly || weighed > Decimal()) qty = weighed;
    }
  } else {
    const Decimal packs = InputQty(vurNo);
    qty = packs.isZero() ? Decimal(1) : packs;
  }
  // The amount always matches the quantity and the price the line shows, a
  // zero or negative weight included.
  Decimal amount = LineAmount(qty.value_or(Decimal()), CellNumber(fgItem.TextMatrix(Row, itemcol::InPrice)),
                              mvCalAmtMode);
  if (!amount.isValid()) {
    DispElaMsg(elaMsg, QStringLiteral("金額超出範圍"));
    qty.reset();
    amount = Decimal();
  }
  fgItem.TextMatrix(Row, itemcol::InAmt) = AmountText(amount, G.gsAmtFmt);
  fgItem.TextMatrix(Row, itemcol::InQty) = qty ? NumberText(*qty) : QString();
  RefreshHeaderTotals();
}

Decimal fmBVR640::InputQty(const QString& pvVURNo) { return ::InputQty(pvVURNo); }

void fmBVR640::cmdKiloTransfer_Click() { DefaultInstance<frmKiloInputT>().ShowForm(); }
