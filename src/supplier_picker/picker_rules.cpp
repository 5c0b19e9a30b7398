/*
 * Decides what the picker's list may accept and words the refusals, without touching the grid or
 * the database. A quantity or packs entry passes one shared opening test, then the maximum, then
 * the minimum-order rule. Packs are first turned into a quantity and sent through the quantity
 * check, so both ways in meet the same limits. The other functions form display text or an SQL
 * expression that the caller embeds in its own statement.
 */
#include "supplier_picker/picker_rules.h"

#include "entry/line_rules.h"
#include "foundation/literals.h"
#include "platform/vb.h"

namespace {

QuantityEntry refused(QuantityEntry::Outcome outcome, const QString& message) {
  QuantityEntry e;
  e.outcome = outcome;
  e.message = message;
  return e;
}

const QString kNotNumber = QStringLiteral("數量一定要是數字");

}  // namespace

QString NameWithRemark(const QString& name, const QString& remark) {
  const QString r = vb::Trim(remark);
  return r.isEmpty() ? name : name + u'(' + r + u')';
}

PickerCellAccess PickerEditAccess(int col, bool noInput, bool fixedPrice, bool multiSelect, bool priceEditable,
                                  const QString& orderUnit, const Decimal& minBuy) {
  PickerCellAccess a;
  if (col < pickcol::Price || col > pickcol::Date || noInput) {
    a.refuse = true;
    return a;
  }
  if (col == pickcol::Price && (fixedPrice || !multiSelect || !priceEditable)) a.refuse = true;
  // Packs are converted with minBuy, so without an order unit or a minimum above 0 there is
  // nothing to convert by. Unlike the price refusal, this one gives a text to show.
  if (col == pickcol::Packs && (vb::Trim(orderUnit).isEmpty() || !(minBuy > Decimal()))) {
    a.refuse = true;
    a.box = QStringLiteral("未設定最小進貨量或叫貨單位");
  }
  return a;
}

namespace {

// The tests every entry starts with: a closed row refuses, an emptied cell
// is accepted, anything else must be a number. The outcome when they decide
// it, else none with value set.
std::optional<QuantityEntry> opening(const QString& text, bool noInput, Decimal& value) {
  if (noInput) return refused(QuantityEntry::Refused, QString());
  const QString t = vb::Trim(text);
  if (t.isEmpty()) return QuantityEntry();
  if (!IsNumberText(t)) return refused(QuantityEntry::NotNumber, kNotNumber);
  value = CellNumber(t);
  return std::nullopt;
}

}  // namespace

QuantityEntry CheckPickerQuantity(const QString& text, bool noInput, const Decimal& maxQty, const Decimal& minBuy) {
  Decimal q;
  if (const auto decided = opening(text, noInput, q)) return *decided;
  if (maxQty > Decimal() && q > maxQty)
    return refused(QuantityEntry::Refused, QStringLiteral("不得大於最大訂購量:") + NumberText(maxQty));
  // Where a minimum is set, a return is below it as well.
  const QString refusal = MinOrderRefusal(q.isNegative() ? Decimal() : q, minBuy);
  if (!refusal.isEmpty()) return refused(QuantityEntry::Refused, refusal);
  return QuantityEntry();
}

QuantityEntry CheckPickerPacks(const QString& text, bool noInput, const Decimal& maxQty, const Decimal& minBuy) {
  Decimal packs;
  if (const auto decided = opening(text, noInput, packs)) return *decided;
  if (!(packs > Decimal())) return QuantityEntry();
  const Decimal q = minBuy * packs;
  // 3 packs with minBuy 12 give 36: a maximum of 30 refuses it, otherwise qty becomes "36". Closed
  // rows were already refused by opening, hence the false.
  QuantityEntry e = CheckPickerQuantity(NumberText(q), false, maxQty, minBuy);
  if (e.outcome == QuantityEntry::Accepted) e.qty = NumberText(q);
  return e;
}

QString PickerNumber(const QString& text) { return NumberText(CellNumber(text)); }

QString QuotationMarkSql(const QString& codeExpr, const QString& deptNo, const QString& sInDate) {
  const QString date = QuotDate(sInDate);
  // codeExpr goes in unquoted inside a subquery on SUPP_PO, so it must carry its table's
  // qualifier: a bare VURNo would bind to q itself. Department "A01001" is matched as "A01".
  return QStringLiteral(" CASE WHEN EXISTS (SELECT 1 FROM SUPP_PO q WHERE q.VURNo = ") + codeExpr +
         QStringLiteral(" AND (q.DeptNo = ") + QuotStr(vb::Left(deptNo, 3)) +
         QStringLiteral(" OR q.DeptNo IS NULL OR q.DeptNo = '') AND q.PODateB <= ") + date +
         QStringLiteral(" AND q.PODateE >= ") + date + QStringLiteral(") THEN 'Y' ELSE 'N' END ");
}
