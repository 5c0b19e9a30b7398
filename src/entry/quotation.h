#pragma once
// What may go onto a receiving line: the supplier's quotations when the
// workstation works with fixed prices, the material's purchase limits, and the
// header fields a new line needs. The queries take their connection and every
// value they depend on, so that they can run without the window.

#include <QString>
#include <functional>
#include <optional>

#include "entry/line_rules.h"
#include "platform/decimal.h"

namespace db {
class Connection;
}

// The confirmation box the checks ask through, shaped like frmSure.SHOWMSG:
// message, title, "N" for the OK button alone; true when OK was pressed.
using SureBox = std::function<bool(const QString& msg, const QString& title, const QString& pvReturn)>;

// The work parameters and header values the quotation rule reads, as the
// main window holds them.
struct QuotationSettings {
  QString FixedPrice = QStringLiteral("N");     // "N" switches the rule off
  QString VURLock = QStringLiteral("N");        // "Y"/"S": no quotation, no line
  QString NoUpdatePrice = QStringLiteral("N");  // "Y": an unquoted line gets price 0, fixed
  QString SlipType;                             // the text of txtSlipType
  QString GrpID;                                // gsGrpID
};

// May the material go onto a line of the document of supplier SuppNo,
// department DeptNo (its first three characters) and receiving date SInDate
// ("YYYY/MM/DD")? Price is always written (0 unless a quotation binds it);
// Fixed becomes "Y" for a binding price and is otherwise left as passed.
// ShowMsg lets the check confirm and tell through box. A database failure is
// reported as "fmBVR640_CheckInuptVUR" and counts as no quotation of the supplier.
bool CheckInuptVUR(db::Connection& conn, const QuotationSettings& settings, const QString& SInDate,
                   const QString& SuppNo, const QString& DeptNo, const QString& VURNo, Decimal& Price, QString& Fixed,
                   bool ShowMsg, const SureBox& box);

// True when the price keeps the material's purchase-price limits (or it has
// none, or is not in VUR). Show warns through box. A failure is reported as
// "fmBVR640_CheckPriceLimit" and gives false without a box.
bool CheckPriceLimit(db::Connection& conn, const QString& VURNo, const QVariant& Price, bool Show, const SureBox& box);

// The material's VUR row as the cell checks read it: true with limits empty
// when the material is not in VUR; false (the error in vb::Err) on a failure.
bool ReadMaterialLimits(db::Connection& conn, const QString& VURNo, std::optional<MaterialLimits>& limits);
