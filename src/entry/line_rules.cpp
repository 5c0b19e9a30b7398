/*
 * Works out the receiving grid's amounts, totals and edit decisions and returns them as values; no
 * cell is written and no message shown here. A cell check reads the typed text, tests it against
 * the material's limits, calculates the amount and returns a CellCheck whose notices, replacement
 * texts and cancel flag are for the caller to carry out. Cells and settings arrive as text, so
 * CellNumber and NumberText stand at both ends of the arithmetic. The functions keep no state
 * between calls.
 */
#include "entry/line_rules.h"

#include <QRegularExpression>

#include "foundation/gridbind.h"
#include "platform/grid.h"
#include "platform/vb.h"

namespace {

const QString kNotNumber = QStringLiteral("必需為數字");
// The amount cannot be kept as a currency value.
const QString kAmountOutOfRange = QStringLiteral("金額超出範圍");

// The comparison is exact; a caller that wants case ignored has to fold the name first.
bool isOneOf(const QString& s, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (s == QLatin1String(n)) return true;
  return false;
}

// The refusal of a typed text that is not a number.
CellCheck notNumber(const QString& editText) {
  // The typed text is handed back unchanged, so the user can correct it instead of starting over.
  CellCheck r;
  r.cancel = true;
  r.editText = editText;
  r.notices.append({Notice::Bar, kNotNumber});
  return r;
}

// The amount cell of qty × price, or a refusal when it is out of range.
bool writeAmount(CellCheck& r, const Decimal& qty, const Decimal& price, const LineSettings& settings) {
  const Decimal amount = LineAmount(qty, price, settings.calAmtMode);
  if (!amount.isValid()) {
    r.cancel = true;
    r.notices.append({Notice::Bar, kAmountOutOfRange});
    // lastBuyPrice may already have set a replacement price. It is withdrawn here, so that a
    // refused edit does not change the price cell.
    r.price.reset();
    return false;
  }
  r.amount = AmountText(amount, settings.amtFmt);
  return true;
}

// The last-buy-price warning: a price above it is warned about and, for
// ordinary groups, reset to it (in the cell the caller names).
Decimal lastBuyPrice(CellCheck& r, const Decimal& price, const MaterialLimits& material, const LineSettings& settings,
                     Notice::Kind kind, bool resetInEditText) {
  // Returns the price the amount must be calculated from. With a last buy price of 12.5, a price
  // of 13 is warned about and 12.5 comes back, while an exempt group gets the warning but keeps
  // 13. A last buy price of 0 means there is none to compare with.
  if (settings.priceWarning != u"Y") return price;
  const Decimal& b = material.BuyPrice;
  if (b.isZero() || !(price > b)) return price;
  r.notices.append({kind, QStringLiteral("超出上回進價(") + NumberText(b) + QStringLiteral("),請檢查...")});
  if (GroupKeepsPriceAboveLastBuy(settings.grpID)) return price;
  if (resetInEditText)
    r.editText = NumberText(b);
  else
    r.price = NumberText(b);
  // Read back from the text that goes into the cell, so the amount agrees with the price shown.
  return CellNumber(NumberText(b));
}

void quantityLimits(CellCheck& r, const Decimal& q, const MaterialLimits& m, Notice::Kind kind) {
  // A limit of 0 means no limit, and a quantity equal to a limit passes. These are warnings only:
  // the edit is not cancelled.
  if (!m.PurQtyB.isZero() && q < m.PurQtyB) r.notices.append({kind, QStringLiteral("超出採購數量下限")});
  if (!m.PurQtyE.isZero() && q > m.PurQtyE) r.notices.append({kind, QStringLiteral("超出採購數量上限")});
}

}  // namespace

// ---- Numbers in cells -------------------------------------------------------

Decimal CellNumber(const QString& text) {
  // The whole text is tried first, because Val stops at a comma and would read "1,234" as 1. Val
  // then takes the leading number of a mixed text, so "12abc" counts 12, and a text with no number
  // counts 0. The result is therefore usable in sums, but it does not show that the text was a
  // number; IsNumberText does.
  bool ok = false;
  const Decimal d = Decimal::fromText(text, &ok);
  if (ok) return d;
  const Decimal leading = Decimal::fromDouble(vb::Val(text), &ok);
  return ok ? leading : Decimal();
}

bool IsNumberText(const QString& text) {
  bool ok = false;
  Decimal::fromText(text, &ok);
  if (!ok) return false;
  // Commas only as the thousands separators the amount format writes: "1,5"
  // is a typing slip, not fifteen.
  static const QRegularExpression integerPart(QStringLiteral("\\d[\\d,]*"));
  static const QRegularExpression grouped(QStringLiteral("^\\d{1,3}(,\\d{3})*$"));
  // Takes the first run of digits and commas: "1,234.5" gives "1,234", which is grouped properly,
  // while "1,5" is refused. A number without commas needs no further test.
  const QString digits = integerPart.match(text).captured();
  return !digits.contains(u',') || grouped.match(digits).hasMatch();
}

QString NumberText(const Decimal& value) {
  // An invalid value becomes an empty cell instead of a misleading number.
  if (!value.isValid()) return QString();
  // The double's 15-digit text is exact for every value of up to 15 digits.
  return Decimal::fromDouble(value.toDouble()).toString();
}

// ---- The line amount ----------------------------------------------------------

Decimal LineAmount(const Decimal& qty, const Decimal& price, const QString& calAmtMode) {
  // The product must fit a currency value; an invalid result is returned as it is, and callers
  // must test for it before use.
  const Decimal a = (qty * price).toCurrency();
  if (!a.isValid()) return a;
  Decimal m = a.abs();
  // Mode "1" cuts the decimals, "2" rounds to a whole number, and the others keep two decimals: 3
  // × 3.5 = 10.5 gives 10, 11 and 10.5. Rounding works on the absolute value with the sign put
  // back after, so -10.5 in mode "2" gives -11, the mirror of the positive amount.
  if (calAmtMode == u"1")
    m = m.trunc(0);
  else if (calAmtMode == u"2")
    m = m.roundHalfUp(0);
  else
    m = m.roundHalfUp(2);
  return a.isNegative() ? -m : m;
}

QString AmountText(const Decimal& amount, const QString& amtFmt) { return vb::Format(amount, amtFmt); }

// ---- Totals and the tax line ----------------------------------------------------

bool IsTaxLine(const QString& vurNo) { return vb::UCase(vurNo) == u"TAX"; }

bool IsTaxFree(const QString& inTax) {
  // Only the first two characters decide, so text after the tax kind does no harm.
  const QString kind = vb::Left(inTax, 2);
  return kind == u"零稅" || kind == u"免稅";
}

// Tax lines go to TaxAmt and the others to TAmt. FreeTaxAmt is a part of TAmt, not an addition to
// it, which is why PlanTaxLine subtracts it to get the taxable base.
LineTotals SumItemLines(const FlexGrid& fg) {
  LineTotals t;
  for (int r = fg.FixedRows(); r < fg.Rows(); ++r) {
    // Deleted rows are still in the grid with only their state changed, so they have to be passed
    // over here.
    if (RowState(fg, r) == fgRowDeleted) continue;
    Decimal amount = CellNumber(fg.TextMatrix(r, itemcol::InAmt)).toCurrency();
    // One amount out of currency range counts 0, so it cannot make the whole sum invalid.
    if (!amount.isValid()) amount = Decimal();
    if (IsTaxLine(fg.TextMatrix(r, itemcol::VURNo))) {
      t.TaxAmt += amount;
    } else {
      t.TAmt += amount;
      if (IsTaxFree(fg.TextMatrix(r, itemcol::InTax))) t.FreeTaxAmt += amount;
    }
  }
  return t;
}

Decimal TaxOf(const Decimal& base, const QString& taxRateText) {
  // Adding 0.5 and taking the floor rounds to a whole number with halves going up: 0.05 × 1230 =
  // 61.5 gives 62. The rate multiplies the base as it stands, so five percent has to be written
  // "0.05". A negative half also goes up: -61.5 gives -61.
  return (CellNumber(taxRateText) * base + Decimal::fromParts(5, 1)).floor(0);
}

HeaderTotals RefreshedTotals(const LineTotals& totals, const QString& taxRateText, const QString& amtFmt) {
  // The tax shown is calculated from the rate, whereas the last figure adds the tax lines in the
  // grid. With 1000 of goods, a rate of 0.05 and no tax line, these are 50 and 1000.
  return {AmountText(totals.TAmt, amtFmt), AmountText(TaxOf(totals.TAmt, taxRateText), amtFmt),
          AmountText(totals.TAmt + totals.TaxAmt, amtFmt)};
}

TaxLinePlan PlanTaxLine(const LineTotals& totals, const QString& taxRateText, const QString& amtFmt) {
  TaxLinePlan plan;
  // A positive tax sum means the tax is already in the grid, and the plan is returned without add
  // set, which prevents a second tax line.
  if (totals.TaxAmt > Decimal()) return plan;
  // Tax-free lines stay in the total but leave the base: 1000 with 200 tax-free at 0.05 gives 800
  // × 0.05 = 40 and a total of 1040.
  const Decimal tax = TaxOf(totals.TAmt - totals.FreeTaxAmt, taxRateText);
  plan.add = true;
  plan.header = {AmountText(totals.TAmt, amtFmt), AmountText(tax, amtFmt), AmountText(totals.TAmt + tax, amtFmt)};
  plan.amount = plan.header.TaxAmt;
  return plan;
}

QString TaxLineRefusal(const QString& mode, const QString& lastRowVurNo) {
  // The mode is tested before the last row, so outside the two editing modes the user is not told
  // to delete a row. An empty result means the tax line may be added.
  if (mode != u"ADDNEWMODE" && mode != u"UPDATEMODE") return QStringLiteral("非修改或新增模式,無法新增稅額");
  if (vb::Trim(lastRowVurNo).isEmpty()) return QStringLiteral("最後一列是空行, 請先刪除");
  return QString();
}

// ---- Groups with their own rights -------------------------------------------------

bool GroupMayOverrideQuotation(const QString& grpID) { return isOneOf(grpID, {"ADMIN", "QMLOR", "SUPER", "VUR"}); }

bool GroupKeepsPriceAboveLastBuy(const QString& grpID) {
  // Not the same list as for overriding a quotation: "VUR" is missing here, so that group's price
  // is reset to the last buy price.
  return isOneOf(vb::UCase(grpID), {"QMLOR", "ADMIN", "SUPER"});
}

bool GroupMayEditLockedPrice(const QString& grpID) { return vb::UCase(grpID) == u"SUPER"; }

// ---- Cell checks ------------------------------------------------------------------

QString MinOrderRefusal(const Decimal& qty, const Decimal& minBuy) {
  // A material without a minimum passes, and so does a negative quantity. Zero is still checked
  // and falls below a positive minimum.
  if (!(minBuy > Decimal()) || qty.isNegative()) return QString();
  // With a minimum of 12, a quantity of 6 is too low, 30 is not a multiple, and 36 passes.
  if (qty < minBuy) return QStringLiteral("低於最小訂貨量:") + NumberText(minBuy);
  if (!qty.isMultipleOf(minBuy)) return QStringLiteral("必需為最小訂貨量的倍數:") + NumberText(minBuy);
  return QString();
}

QString PriceLimitWarning(const MaterialLimits& limits, const Decimal& price) {
  // A limit of 0 is not set, and a price equal to a limit passes. The lower limit is tested first,
  // and at most one warning comes back.
  if (!limits.PurPriceB.isZero() && price < limits.PurPriceB)
    return QStringLiteral("超出採購單價下限\r\n單價下限為") + NumberText(limits.PurPriceB);
  if (!limits.PurPriceE.isZero() && price > limits.PurPriceE)
    return QStringLiteral("超出採購單價上限\r\n單價上限為") + NumberText(limits.PurPriceE);
  return QString();
}

// The steps run from warning to refusal to calculation: purchase limits, minimum order, last buy
// price, then the amount. A tax line skips the material tests and uses its own price; a line with
// neither tax code nor material gets a price, and so an amount, of 0.
CellCheck QuantityCheck(const QString& editText, const LineCells& line, const std::optional<MaterialLimits>& material,
                        const LineSettings& settings) {
  const QString t = vb::Trim(editText);
  if (!IsNumberText(t)) return notNumber(editText);
  CellCheck r;
  r.editText = editText;  // an accepted quantity is committed as typed
  const Decimal q = CellNumber(t);
  Decimal p;  // a line without a material has no price
  if (IsTaxLine(line.vurNo)) {
    p = CellNumber(line.price);
  } else if (material) {
    quantityLimits(r, q, *material, Notice::Box);
    const Decimal m = CellNumber(line.minBuy);
    const QString refusal = MinOrderRefusal(q, m);
    if (!refusal.isEmpty()) {
      // The editor shows the minimum for the user to confirm; nothing is
      // computed from a quantity that is not committed.
      r.notices.append({Notice::Box, refusal});
      r.notices.append({Notice::Bar, refusal});
      // Typing 30 against a minimum of 12 puts 12 in the editor, not the nearest multiple.
      r.editText = NumberText(m);
      r.cancel = true;
      return r;
    }
    // The cell being edited is the quantity, so a reset price goes into r.price for the price cell
    // and not into editText.
    p = lastBuyPrice(r, CellNumber(line.price), *material, settings, Notice::Box, false);
  }
  if (writeAmount(r, q, p, settings)) r.retotal = true;
  return r;
}

CellCheck PriceCheck(const QString& editText, const LineCells& line, const std::optional<MaterialLimits>& material,
                     const LineSettings& settings) {
  const QString t = vb::Trim(editText);
  if (!IsNumberText(t)) return notNumber(editText);
  CellCheck r;
  const Decimal typed = CellNumber(t);
  // The price is written back in plain form and read again from that text, so the amount is
  // calculated from what the cell will show.
  r.editText = NumberText(typed);
  Decimal p = CellNumber(r.editText);
  if (material && !IsTaxLine(line.vurNo)) {
    // Tested on the price as typed, before the last buy price can replace it, so one entry may
    // bring both warnings.
    const QString limit = PriceLimitWarning(*material, typed);
    if (!limit.isEmpty()) r.notices.append({Notice::AskBox, limit});
    // Here the edited cell is the price itself, so a reset replaces editText.
    p = lastBuyPrice(r, p, *material, settings, Notice::Box, true);
  }
  if (writeAmount(r, CellNumber(line.qty), p, settings)) r.retotal = true;
  return r;
}

CellCheck AmountCheck(const QString& editText, const LineCells& line) {
  const QString t = vb::Trim(editText);
  if (!IsNumberText(t)) return notNumber(editText);
  CellCheck r;
  r.editText = editText;
  // An amount the totals cannot hold would count as 0 there.
  if (!CellNumber(t).toCurrency().isValid()) {
    r.cancel = true;
    r.notices.append({Notice::Bar, kAmountOutOfRange});
    return r;
  }
  const Decimal c = (CellNumber(line.qty) * CellNumber(line.price)).toCurrency();
  // A difference under 5 is accepted: for 10 × 12.5 = 125, an amount of 129 passes and 130 is
  // warned about. The warning does not cancel, so the typed amount stands and the totals are
  // refreshed.
  if (!c.isValid() || !((CellNumber(t) - c).abs() < Decimal(5)))
    r.notices.append({Notice::Critical, QStringLiteral("金額有異常(數量*單價超出(或低於)金額)")});
  r.retotal = true;
  return r;
}

CellCheck StockFlagCheck(const QString& editText) {
  CellCheck r;
  const QString t = vb::Trim(editText);
  // Only capitals pass: "y" is refused, while " Y " is accepted and stored trimmed.
  if (t != u"Y" && t != u"N") {
    r.cancel = true;
    r.editText = editText;
    r.notices.append({Notice::Critical, QStringLiteral("只能輸入Y或N")});
    return r;
  }
  r.editText = t;
  r.retotal = true;
  return r;
}

// Follows QuantityCheck's order with fewer interruptions: the purchase limits go to the message
// bar instead of a box. A minimum order refusal leaves the typed text as it is and does not offer
// the minimum.
CellCheck TouchQuantityCheck(const QString& typed, const LineCells& line, const std::optional<MaterialLimits>& material,
                             const LineSettings& settings) {
  if (!IsNumberText(vb::Trim(typed))) return notNumber(typed);
  CellCheck r;
  r.editText = typed;
  const Decimal q = CellNumber(typed);
  Decimal p;
  if (IsTaxLine(line.vurNo)) {
    p = CellNumber(line.price);
  } else if (material) {
    quantityLimits(r, q, *material, Notice::Bar);
    const QString refusal = MinOrderRefusal(q, CellNumber(line.minBuy));
    if (!refusal.isEmpty()) {
      r.notices.append({Notice::Box, refusal});
      r.cancel = true;
      return r;
    }
    p = lastBuyPrice(r, CellNumber(line.price), *material, settings, Notice::Box, false);
  }
  if (writeAmount(r, q, p, settings)) r.retotal = true;
  return r;
}

bool SlipTypeZeroesPrice(const QString& slipType) { return slipType == u"Z"; }

// ---- Grid events --------------------------------------------------------------------

int RowStateAfterChange(int state) {
  // Only a loaded row becomes changed. An added row stays added, since it is not stored yet, and a
  // deleted row is not revived by a later write to its cells. A row with none of these states
  // counts as added.
  switch (state) {
    case fgRowLoaded:
      return fgRowChanged;
    case fgRowAdded:
    case fgRowChanged:
    case fgRowDeleted:
      return state;
    default:
      return fgRowAdded;
  }
}

EditAccess BeforeEditAccess(int col, const QString& calAmtMode, const QString& fixedPrice, const QString& fixedMark,
                            const QString& grpID) {
  EditAccess a;
  const bool typedAmounts = calAmtMode == u"3";
  const auto refuse = [&a] {
    a.refuse = true;
    a.caption = QStringLiteral("本欄位不能修改編輯..");
  };
  // The columns listed by number are refused in every mode. The amount opens only in mode "3",
  // where it is typed and not calculated.
  switch (col) {
    case 0:
    case 1:
    case 4:
    case 5:
    case 6:
    case 13:
    case 14:
    case 24:
    case 25:
      refuse();
      break;
    case itemcol::InAmt:
      if (typedAmounts)
        a.clearBar = true;
      else
        refuse();
      break;
    case itemcol::InPrice:
      a.clearBar = typedAmounts;
      // The lock needs both the setting and the line's own mark, so a line without the mark keeps
      // an editable price. Group "SUPER" passes the lock.
      if (fixedPrice == u"Y" && vb::UCase(fixedMark) == u"Y" && !GroupMayEditLockedPrice(grpID)) {
        a.refuse = true;
        a.bar = QStringLiteral("單價已鎖定，無法修改");
      }
      break;
    default:
      a.clearBar = typedAmounts;
      break;
  }
  return a;
}

int NextInputColumn(int oldCol, int newCol, const QString& fixedMark, const QString& calAmtMode) {
  // The amount is a stop only where it is typed. Leaving the quantity of a fixed-price line
  // therefore leads to the amount in mode "3" and straight to VURFlag otherwise.
  const int afterPrice = calAmtMode == u"3" ? itemcol::InAmt : itemcol::VURFlag;
  switch (oldCol) {
    case itemcol::RNo:
    case itemcol::Seq:
      return itemcol::VURNo_S;
    case itemcol::VURNo_S:
      // Moving on to the code column is allowed; for other targets -1 says that no column is
      // prescribed.
      return newCol == itemcol::VURNo ? itemcol::VURNo : -1;
    case itemcol::VURNo:
      return itemcol::InQty;
    case itemcol::InQty:
      return vb::UCase(fixedMark) == u"Y" ? afterPrice : itemcol::InPrice;
    case itemcol::InPrice:
      return afterPrice;
    case itemcol::InAmt:
      return calAmtMode == u"3" ? itemcol::VURFlag : -1;
    default:
      return -1;
  }
}

EnterAction EnterKeyAction(int col, bool lastRow, bool editableByKbdMouse) {
  // Before DSpec, Enter acts as Tab. From DSpec on it adds a line, but only on the last row of an
  // editable grid, so Enter in an earlier row does not append one.
  if (col < itemcol::DSpec) return EnterAction::Tab;
  return lastRow && editableByKbdMouse ? EnterAction::AddLine : EnterAction::Nothing;
}

QString NewItemRefusal(const QString& fixedPrice, const QString& deptNo, const QString& suppNo,
                       const QString& sInDate) {
  // With the setting "N" a line may be added before the header is filled. Otherwise department,
  // supplier and date are needed, as the quotation check takes all three; the first one missing is
  // named, and an empty result allows the line.
  if (fixedPrice == u"N") return QString();
  if (vb::Trim(deptNo).isEmpty()) return QStringLiteral("請先選擇部門");
  if (vb::Trim(suppNo).isEmpty()) return QStringLiteral("請先選擇廠商");
  if (vb::Trim(sInDate).isEmpty()) return QStringLiteral("請先輸入進貨日期");
  return QString();
}
