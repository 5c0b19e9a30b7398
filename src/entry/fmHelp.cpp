/*
 * Backs two material pick lists that differ in column order and in where each column is stored.
 * The constructors hand ListPicker the headings and layout, ShowSelect resets the pick state and
 * runs the caller's query, and Result maps a list column to the member that holds it. PICKF1 is
 * emptied before each query, so finding it filled afterwards is what proves a pick.
 */
#include "entry/fmHelp.h"

#include <array>

namespace {

const QString kCode = QStringLiteral("物料代號");
const QString kName = QStringLiteral("物料名稱");

}  // namespace

// --- fmHelp: code and name first or name and code, then eleven columns.

fmHelp::fmHelp()
    : ListPicker("fmHelp", ListLayout{3360, 2085, 6180, 7305, 120, 120, 5910, 6840, vbFixedDialog,
                                      "物料代號|物料名稱|規格|最小訂貨量|單位|進價|大類別|換算單位|換算數量|"
                                      "廠商物料代號|叫貨規格|入庫|稅別",
                                      1, -1, QString()}) {}

QString* fmHelp::Result(int col) {
  const std::array<QString*, 13> results = {&PICKF1, &PICKF2, &PICKF3,  &PICKF4,  &PICKF5,  &PICKF6, &PICKF7,
                                            &PICKF8, &PICKF9, &PICKF10, &PICKF11, &PICKF12, &PICKF13};
  return col >= 0 && col < int(results.size()) ? results[size_t(col)] : nullptr;
}

bool fmHelp::ShowSelect(const QString& pvSQL, bool pbIsVURNo, bool pbSupp_S) {
  mbViewOnly = pbSupp_S;
  mbCancel = true;
  PICKF1.clear();
  Load();
  // One instance serves both column orders, so the headings and the name column are set again on
  // each call; they must agree with the order of the first two columns in pvSQL.
  fgCode.TextMatrix(0, 0) = pbIsVURNo ? kCode : kName;
  fgCode.TextMatrix(0, 1) = pbIsVURNo ? kName : kCode;
  mvLayout.nameCol = pbIsVURNo ? 1 : 0;
  if (!ShowQuery(pvSQL, 1)) return false;
  return !PICKF1.isEmpty();
}

// --- fmHelpVUR_S: the supplier item number first, the name in column 2.

fmHelpVUR_S::fmHelpVUR_S()
    : ListPicker("fmHelpVUR_S", ListLayout{4650, 2160, 6180, 7305, 120, 120, 5910, 6840, vbFixedDialog,
                                           "廠商代號|物料代號|物料名稱|規格|最小訂貨量|單位|進價|大類別|換算單位|"
                                           "換算數量|叫貨單位|入庫|備註|稅別",
                                           2, -1, QString()}) {}

QString* fmHelpVUR_S::Result(int col) {
  // The minimum order in column 4 has its own member, so from column 5 to 11 the PICKF number
  // equals the column index. Column 12, the remark, has no member and gives nullptr, as a column
  // out of range does.
  const std::array<QString*, 14> results = {&PICKF1, &PICKF2, &PICKF3,  &PICKF4,  &MinBuy,  &PICKF5, &PICKF6,
                                            &PICKF7, &PICKF8, &PICKF9, &PICKF10, &PICKF11, nullptr, &InTax};
  return col >= 0 && col < int(results.size()) ? results[size_t(col)] : nullptr;
}

bool fmHelpVUR_S::ShowSelect(const QString& pvSQL, bool pbSupp_S) {
  mbViewOnly = pbSupp_S;
  mbCancel = true;
  PICKF1.clear();
  if (!ShowQuery(pvSQL, -1)) return false;
  return !PICKF1.isEmpty();
}
