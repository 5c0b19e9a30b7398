#pragma once
// The rules of the supplier item picker's list: its columns, the row mark of
// rows closed to input, which cells may be edited, the one check every way
// into the quantity cell goes through (typed, packs, keypad), and the SQL
// piece that tells whether a material has a quotation on the receiving date.
// Functions of their inputs; the window's handlers read the cells and apply
// what these return.

#include <QString>
#include <optional>

#include "platform/decimal.h"

// Columns of the picker's list fgCode.
namespace pickcol {
constexpr int Code = 0;     // 物料代號
constexpr int Name = 1;     // 物料名稱
constexpr int Unit = 2;     // 單位
constexpr int Price = 3;    // 進價
constexpr int Qty = 4;      // 數量: typed by the user
constexpr int Packs = 5;    // 大單位: packs in the order unit
constexpr int Date = 6;     // 採購日期
constexpr int RNo = 7;      // the source row's number, hidden
constexpr int Remark = 8;   // 備註
constexpr int MinBuy = 9;   // 最小進貨量
constexpr int InTax = 10;   // 稅別
constexpr int DUnit = 11;   // 叫貨單位
constexpr int MaxQty = 12;  // 最大訂購量
constexpr int Count = 13;
}  // namespace pickcol

// Columns of the caller's item grid the picker writes beyond those of
// itemcol (entry/line_rules.h).
namespace linecol {
constexpr int Dscp = 5;    // 規格
constexpr int Unit = 6;    // 單位
constexpr int LType = 11;  // 大類別
constexpr int UQty = 13;   // 換算數量
constexpr int UUnit = 14;  // 換算單位
}  // namespace linecol

// The row data of a row whose cells may not be edited.
inline constexpr char16_t kNoInputMark[] = u"NoInput";
// Column 6 (or 8) of a material that has a quotation.
inline constexpr char16_t kQuotedText[] = u"有報價";

// Colours of the list (BGR).
constexpr long kPickGrey = 0xC0C0C0;   // a row closed to input
constexpr long kPickWhite = 0xFFFFFF;  // the cells the user fills
constexpr long kPickRed = 255;         // a price outside the limits, a cheaper supplier

// The material's name, followed by its trimmed remark in parentheses when it has one.
QString NameWithRemark(const QString& name, const QString& remark);

// Whether a cell of the list may be edited. box, when not empty, is shown in
// the quantity box.
struct PickerCellAccess {
  bool refuse = false;
  QString box;
};
// priceEditable: the mode lets its price be changed at all (the combination
// items take their prices from the material master).
PickerCellAccess PickerEditAccess(int col, bool noInput, bool fixedPrice, bool multiSelect, bool priceEditable,
                                  const QString& orderUnit, const Decimal& minBuy);

// What a text entered for the quantity cell comes to.
struct QuantityEntry {
  enum Outcome {
    Accepted,   // the cell may take the text (an empty one too)
    NotNumber,  // refused: message in an error box
    Refused,    // refused: message (if any) in the quantity box
  };
  Outcome outcome = Accepted;
  QString message;
  // Accepted through packs: the quantity column's new text.
  std::optional<QString> qty;
};

// The quantity typed or keyed for a row with maximum maxQty and minimum
// minBuy (not above 0: none). A row closed to input refuses anything; an
// emptied cell is accepted; otherwise the text must be a number, not above
// the maximum, not below the minimum and a multiple of it, tested on the
// decimal value (0.3 is a multiple of 0.1).
QuantityEntry CheckPickerQuantity(const QString& text, bool noInput, const Decimal& maxQty, const Decimal& minBuy);
// Packs typed into column 5: packs × minBuy is the quantity, checked as above.
// A blank or a count not above 0 changes nothing.
QuantityEntry CheckPickerPacks(const QString& text, bool noInput, const Decimal& maxQty, const Decimal& minBuy);

// A number as the picker's cells show it: the number of the text as plain
// text, "0" for an empty or non-numeric one.
QString PickerNumber(const QString& text);

// A select-list expression giving 'Y' when a quotation of any supplier for
// the material in codeExpr (a column of the program's own statement) is
// valid on sInDate ("YYYY/MM/DD"; no date matches nothing) for the company
// of deptNo (its first three characters) or for every company, else 'N'.
QString QuotationMarkSql(const QString& codeExpr, const QString& deptNo, const QString& sInDate);
