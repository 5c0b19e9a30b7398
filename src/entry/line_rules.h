#pragma once
// The rules of a receiving line: how a cell text reads as a number, the line
// amount under each rounding mode, the document's totals and tax line, the
// checks of the quantity, price, amount and stock-in flag cells, and the
// decisions the item grid's events take. All of them are functions of their
// inputs: the grid handlers read the cells, call these and apply what they
// return, so no arithmetic lives in an event handler.
//
// Money and quantities are Decimal values throughout (platform/decimal.h):
// 0.3 is a multiple of 0.1, and 1 × 1.005 rounds to 1.01.

#include <QList>
#include <QString>
#include <optional>

#include "platform/decimal.h"

class FlexGrid;

// Columns of the item grid fgItem that the rules read and write.
namespace itemcol {
constexpr int RNo = 0;       // 記錄序號
constexpr int Seq = 1;       // 序號
constexpr int VURNo_S = 2;   // 廠商料號
constexpr int VURNo = 3;     // 物料編號; "TAX" on the tax line
constexpr int VURName = 4;   // 物料名稱
constexpr int VURDscp = 5;   // 規格
constexpr int Unit = 6;      // 單位
constexpr int InQty = 7;     // 進貨數量
constexpr int InPrice = 8;   // 單價
constexpr int InAmt = 9;     // 金額
constexpr int VURFlag = 10;  // 入庫/Y
constexpr int LType = 11;    // 大類別
constexpr int DSpec = 12;    // 用途
constexpr int UQty = 13;     // 換算數量
constexpr int UUnit = 14;    // 換算單位
constexpr int Fixed = 21;    // "Y": the price comes from a quotation
constexpr int SPO_RNO = 22;  // above 0 on a line taken from a purchase order
constexpr int QryQty = 23;   // the quantity ordered
constexpr int MinBuy = 24;   // 最小訂貨量
constexpr int InTax = 25;    // 稅別
}  // namespace itemcol

// ---- Numbers in cells -------------------------------------------------------

// The number a cell or box text holds. A number the program wrote reads back
// as written ("1,250.00" is 1250); any other text counts by its leading number
// ("12kg" is 12), and an empty or non-numeric text is 0.
Decimal CellNumber(const QString& text);
// True when a typed text is a number the checks accept: blanks around, a sign,
// digits with "," grouping, a point, an exponent. The empty text is not.
bool IsNumberText(const QString& text);
// A number as cells and messages show it: at most 15 significant digits, no
// trailing zeros, no exponent ("12.5", "3", "0.25").
QString NumberText(const Decimal& value);

// ---- The line amount ----------------------------------------------------------

// quantity × price as a four-decimal amount, its magnitude rounded by the
// amount mode and the sign kept: "1" cuts to a whole number, "2" rounds to a
// whole number (halves up), any other mode (compared as text, so " 1" too)
// rounds to hundredths (halves up). Invalid when the amount is out of range.
Decimal LineAmount(const Decimal& qty, const Decimal& price, const QString& calAmtMode);
// An amount in the amount format (gsAmtFmt).
QString AmountText(const Decimal& amount, const QString& amtFmt);

// ---- Totals and the tax line ----------------------------------------------------

// True for the tax line's material code (compared upper-cased).
bool IsTaxLine(const QString& vurNo);
// True when the tax kind marks goods without tax (zero-rated or exempt).
bool IsTaxFree(const QString& inTax);

struct LineTotals {
  Decimal TAmt;        // goods lines
  Decimal TaxAmt;      // tax lines
  Decimal FreeTaxAmt;  // the zero-rated and exempt part of TAmt
};

// The sums over the item grid's lines (rows after the fixed rows), deleted
// rows left out. Each amount is its cell read as a number, as a currency value.
LineTotals SumItemLines(const FlexGrid& fg);

// The whole number below or equal to rate × base + 0.5, rate being the number
// the tax-rate text holds (empty is 0).
Decimal TaxOf(const Decimal& base, const QString& taxRateText);

// The texts of the three header boxes, in the amount format.
struct HeaderTotals {
  QString TAmt;    // txtTAmt
  QString TaxAmt;  // txtTaxAmt
  QString AAmt;    // txtAAmt
};
// The refresh after every accepted edit: the tax shown is estimated on all
// goods, the grand total adds the tax lines the grid actually holds.
HeaderTotals RefreshedTotals(const LineTotals& totals, const QString& taxRateText, const QString& amtFmt);

// What the tax-line button does with the grid's sums.
struct TaxLinePlan {
  bool add = false;     // false: the document already has a positive tax line
  HeaderTotals header;  // written when add is true
  QString amount;       // price and amount of the new tax line (= header.TaxAmt)
};
// The tax line leaves zero-rated and exempt goods out.
TaxLinePlan PlanTaxLine(const LineTotals& totals, const QString& taxRateText, const QString& amtFmt);
// Why the tax-line button refuses, or empty when it may add: the window's
// mode text and the material code of the grid's last row.
QString TaxLineRefusal(const QString& mode, const QString& lastRowVurNo);

// Cells of the tax line.
inline constexpr char16_t kTaxLineCode[] = u"TAX";
inline constexpr char16_t kTaxLineName[] = u"5%稅金";

// ---- Groups with their own rights -------------------------------------------------

// May take a material without a quotation of the supplier after confirming
// (the group compared exactly: "admin" is not).
bool GroupMayOverrideQuotation(const QString& grpID);
// Keeps a price above the last buy price after the warning (upper-cased).
bool GroupKeepsPriceAboveLastBuy(const QString& grpID);
// May edit a quotation-locked price (upper-cased).
bool GroupMayEditLockedPrice(const QString& grpID);

// ---- Cell checks ------------------------------------------------------------------

// Something shown to the user, in the order the check shows it.
struct Notice {
  enum Kind {
    Bar,       // the message bar with its flash and beeps (DispElaMsg)
    Box,       // the confirmation box titled "訊息視窗", OK alone
    AskBox,    // the confirmation box titled "訊息視窗", OK and Cancel; the answer is not used
    Critical,  // the message box with the critical icon and the program's title
  };
  Kind kind = Bar;
  QString text;
  bool operator==(const Notice&) const = default;
};

// What the material table says about a line's material (VUR).
struct MaterialLimits {
  Decimal PurQtyB, PurQtyE;      // purchase quantity limits, 0: none
  Decimal PurPriceB, PurPriceE;  // purchase price limits, 0: none
  Decimal BuyPrice;              // last buy price, 0: none known
};

// The settings the checks read.
struct LineSettings {
  QString calAmtMode = QStringLiteral(" ");    // mvCalAmtMode, as stored
  QString amtFmt;                              // gsAmtFmt
  QString priceWarning = QStringLiteral("N");  // PriceWarning, upper-cased
  QString grpID;                               // gsGrpID
};

// The line's cells a check reads.
struct LineCells {
  QString vurNo;   // column 3
  QString qty;     // column 7
  QString price;   // column 8
  QString minBuy;  // column 24
};

// The outcome of a cell check.
struct CellCheck {
  bool cancel = false;            // the editor stays open
  QString editText;               // what the editor holds afterwards (committed unless cancel)
  std::optional<QString> price;   // column 8 written at once
  std::optional<QString> amount;  // column 9 written at once
  bool retotal = false;           // the header totals refresh follows
  QList<Notice> notices;
};

// The minimum-order test of a quantity: empty when it passes (no minimum,
// a return, a whole multiple), else the message; a failing quantity is reset
// to the minimum.
QString MinOrderRefusal(const Decimal& qty, const Decimal& minBuy);

// The price limits of a material: empty when the price keeps them.
QString PriceLimitWarning(const MaterialLimits& limits, const Decimal& price);

// Column 7. material: the line's VUR row, or none when it has none (then the
// amount is 0). A tax line is not a material: it keeps its price.
CellCheck QuantityCheck(const QString& editText, const LineCells& line, const std::optional<MaterialLimits>& material,
                        const LineSettings& settings);
// Column 8. The committed price keeps its decimals; the amount is computed
// from it as committed.
CellCheck PriceCheck(const QString& editText, const LineCells& line, const std::optional<MaterialLimits>& material,
                     const LineSettings& settings);
// Column 9, typed in amount mode "3": committed as typed, a warning when it is
// 5 or more away from quantity × price.
CellCheck AmountCheck(const QString& editText, const LineCells& line);
// Column 10: "Y" or "N" exactly.
CellCheck StockFlagCheck(const QString& editText);

// A quantity entered on the touch keypad: limits on the message bar, a
// quantity against the minimum order refused with the box (nothing written).
// On success editText is the quantity as typed and amount (and perhaps price)
// the cells to write.
CellCheck TouchQuantityCheck(const QString& typed, const LineCells& line, const std::optional<MaterialLimits>& material,
                             const LineSettings& settings);

// Slip type "Z" prices every line at 0 (and so its amount).
bool SlipTypeZeroesPrice(const QString& slipType);

// ---- Grid events --------------------------------------------------------------------

// A row's state after one of its cells changed: loaded (9) becomes changed
// (2); added, changed and deleted stay; a row without a state becomes added.
int RowStateAfterChange(int state);

// Whether a cell may be edited.
struct EditAccess {
  bool refuse = false;
  bool clearBar = false;  // empty the message bar's caption
  QString caption;        // set on the message bar without a flash
  QString bar;            // shown through DispElaMsg
};
EditAccess BeforeEditAccess(int col, const QString& calAmtMode, const QString& fixedPrice, const QString& fixedMark,
                            const QString& grpID);

// Where the cursor goes after a move to the right within a row from oldCol to
// newCol; -1 leaves it where it is.
int NextInputColumn(int oldCol, int newCol, const QString& fixedMark, const QString& calAmtMode);

// What Enter does in the grid.
enum class EnterAction { Tab, AddLine, Nothing };
EnterAction EnterKeyAction(int col, bool lastRow, bool editableByKbdMouse);

// Why a new line may not be added now, or empty when it may: with fixed
// prices the department, supplier and receiving date must be filled.
QString NewItemRefusal(const QString& fixedPrice, const QString& deptNo, const QString& suppNo, const QString& sInDate);
