/*
 * Decides whether a material may go onto a receiving line and at what price, from the quotations
 * in SUPP_PO and the purchase limits in VUR. CheckInuptVUR first settles through supplierQuotation
 * what the quotations say, then lets the settings, the slip type and last the user's group turn a
 * refusal into a pass. The two limit functions stand apart from it and query VUR on their own. A
 * null record set means a failed query: ReadMaterialLimits leaves the reporting to its caller, the
 * two checks report it themselves.
 */
#include "entry/quotation.h"

#include "foundation/errors.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

const QString kMsgTitle = QStringLiteral("訊息視窗");

Decimal fieldNumber(db::Recordset& rs, const char* name) {
  return CellNumber(vb::Text(rs.Fields(QString::fromLatin1(name)).Value()));
}

// The valid best-buy quotations of the material on the receiving date whose
// company condition is deptCondition, newest first. Null on failure.
std::shared_ptr<db::Recordset> quotations(db::Connection& conn, const QString& columns, const QString& SInDate,
                                          const QString& VURNo, const QString& deptCondition) {
  const QString date = QuotDate(SInDate);
  // Both ends of the period count, so a quotation starting or ending on the receiving date itself
  // is valid. A material flagged 'S' in VUR gives no rows, just like one without quotations.
  const QString sql = QStringLiteral("Select ") + columns + QStringLiteral(" From SUPP_PO ") +
                      QStringLiteral(" Where VURNo = ") + QuotStr(VURNo) + QStringLiteral(" And bestbuy = 'Y' ") +
                      QStringLiteral(" And PODateB <= ") + date + QStringLiteral(" And PODateE >= ") + date +
                      QStringLiteral(" And ") + deptCondition +
                      QStringLiteral(" And VURNo In (Select Distinct VURNo From VUR Where VURFlag <> 'S') ") +
                      QStringLiteral(" Order By PODateB Desc");
  return conn.Execute(sql);
}

// Steps 3 to 5 of the rule: true when a binding quotation of the supplier was
// found (Price and Fixed set); noneAtAll tells that the material has no valid
// quotation of any supplier. False with failed set after a database error.
bool supplierQuotation(db::Connection& conn, const QString& SInDate, const QString& SuppNo, const QString& dept,
                       const QString& VURNo, Decimal& Price, QString& Fixed, bool& noneAtAll, bool& failed) {
  noneAtAll = false;
  failed = false;
  auto rs = quotations(conn, QStringLiteral("*"), SInDate, VURNo, QStringLiteral("DeptNo = ") + QuotStr(dept));
  // One row for the company, from whichever supplier, shuts out the general quotations: with A
  // quoted for the company and B only in general, B is refused.
  if (rs && rs->EOF()) {
    // No quotation for the company: the general ones (no company) count.
    rs =
        quotations(conn, QStringLiteral("SuppNo, POPrice, bestbuy"), SInDate, VURNo,
                   QStringLiteral("(DeptNo = ") + QuotStr(dept) + QStringLiteral(" Or DeptNo = '' Or DeptNo Is Null)"));
    if (rs && rs->EOF()) {
      noneAtAll = true;
      return false;
    }
  }
  if (!rs) {
    failed = true;
    return false;
  }
  // Rows come newest first, so the supplier's latest-starting quotation sets the price. Running
  // off the end means only other suppliers are quoted, and noneAtAll stays false.
  for (; !rs->EOF(); rs->MoveNext()) {
    if (vb::Text(rs->Fields(QStringLiteral("SuppNo")).Value()) != SuppNo) continue;
    Price = fieldNumber(*rs, "POPrice");
    Fixed = QStringLiteral("Y");
    return true;
  }
  return false;
}

}  // namespace

bool CheckInuptVUR(db::Connection& conn, const QuotationSettings& settings, const QString& SInDate,
                   const QString& SuppNo, const QString& DeptNo, const QString& VURNo, Decimal& Price, QString& Fixed,
                   bool ShowMsg, const SureBox& box) {
  Price = Decimal();
  bool result = false;
  if (settings.FixedPrice == u"N") {
    result = true;
  } else {
    vb::Err().Clear();
    bool noneAtAll = false, failed = false;
    // The lookup works on copies, so without a binding quotation the caller's Fixed is not touched
    // by it.
    QString fixed = Fixed;
    Decimal price;
    result = supplierQuotation(conn, SInDate, SuppNo, vb::Left(DeptNo, 3), VURNo, price, fixed, noneAtAll, failed);
    if (failed) {
      ErrReport(QStringLiteral("fmBVR640_CheckInuptVUR"));
    } else if (result) {
      Price = price;
      // An unquoted material passes unless VURLock is "Y" or "S"; with NoUpdatePrice "Y" the line
      // is then fixed at the 0 already in Price.
      Fixed = fixed;
    } else if (noneAtAll && settings.VURLock != u"Y" && settings.VURLock != u"S") {
      result = true;
      if (settings.NoUpdatePrice == u"Y") Fixed = QStringLiteral("Y");
    }
  }
  // Placed after the rule, so a binding price found above still reaches the caller.
  if (settings.SlipType == u"6") result = true;
  if (!result) {
    // The box comes last in the condition, so the question appears only where a yes can count;
    // answering no leads on to the refusal message.
    if (GroupMayOverrideQuotation(settings.GrpID) && settings.VURLock != u"S" && ShowMsg &&
        box(QStringLiteral("該物料不是該供應商供貨,是否要繼續輸入?"), kMsgTitle, QStringLiteral("Y")))
      result = true;
    if (ShowMsg && !result) box(QStringLiteral("該物料不是該供應商供貨,請檢查..."), QString(), QStringLiteral("N"));
  }
  return result;
}

bool ReadMaterialLimits(db::Connection& conn, const QString& VURNo, std::optional<MaterialLimits>& limits) {
  // Emptied first, so limits from an earlier material never outlive a failure.
  limits.reset();
  if (IsTaxLine(VURNo)) return true;  // the tax line is not a material
  auto rs = conn.Execute(QStringLiteral("Select PurQtyB, PurQtyE, PurPriceB, PurPriceE, BuyPrice From VUR ") +
                         QStringLiteral(" Where VURNo = ") + QuotStr(VURNo));
  if (!rs) return false;
  if (rs->EOF()) return true;
  // The values go in by position, so their order here must match the members of MaterialLimits.
  limits = MaterialLimits{fieldNumber(*rs, "PurQtyB"), fieldNumber(*rs, "PurQtyE"), fieldNumber(*rs, "PurPriceB"),
                          fieldNumber(*rs, "PurPriceE"), fieldNumber(*rs, "BuyPrice")};
  return true;
}

bool CheckPriceLimit(db::Connection& conn, const QString& VURNo, const QVariant& Price, bool Show, const SureBox& box) {
  vb::Err().Clear();
  auto rs = conn.Execute(QStringLiteral("Select PurPriceB, PurPriceE From VUR ") + QStringLiteral(" Where VURNo = ") +
                         QuotStr(VURNo));
  if (!rs) {
    ErrReport(QStringLiteral("fmBVR640_CheckPriceLimit"));
    return false;
  }
  // Without a VUR row the limits keep their defaults, and the price is tested against those.
  MaterialLimits limits;
  if (!rs->EOF()) {
    limits.PurPriceB = fieldNumber(*rs, "PurPriceB");
    limits.PurPriceE = fieldNumber(*rs, "PurPriceE");
  }
  const QString warning = PriceLimitWarning(limits, CellNumber(vb::Text(Price)));
  if (warning.isEmpty()) return true;
  // The answer is ignored: the box only informs, and the result is false either way.
  if (Show) box(warning, kMsgTitle, QStringLiteral("Y"));
  return false;
}
