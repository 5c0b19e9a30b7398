/*
 * Pins down, with tables of literal inputs and expected results, the rules that govern the lines
 * of a purchase item grid: number reading, amount rounding, totals and tax, group rights, cell
 * checks and cursor movement. Small builders turn literals into decimals, strings, notices, line
 * cells, material limits and settings. The cell checks take typed text with that context and
 * return a CellCheck, which one shared function compares with an expected record. The totals tests
 * fill a fresh FlexGrid or pass sums directly. No state carries over between tests, so a case can
 * be added or moved freely, but expected notices depend on the order in which a check raises them.
 */
#include "entry/line_rules.h"

#include <gtest/gtest.h>

#include "foundation/gridbind.h"
#include "platform/grid.h"
#include "support/qt_print.h"

// Readable notices and numbers in failures.
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.toString().toStdString(); }
// GoogleTest finds PrintTo through the argument's type, so this overload stands at global scope
// and not in the anonymous namespace below. The kind is printed as its enum number, which tells
// apart two notices with equal text, such as the box and the bar raised for one refused minimum.
inline void PrintTo(const Notice& n, std::ostream* os) {
  *os << "{" << int(n.kind) << ", " << n.text.toStdString() << "}";
}

namespace {

// Builds a decimal from text and never from a double, so a literal such as 1.005 enters a test
// exactly. EXPECT_TRUE is used because GoogleTest's ASSERT macros need a function returning void;
// a bad literal therefore fails the test but the function still returns a value.
Decimal D(const char* text) {
  bool ok = false;
  const Decimal d = Decimal::fromText(QString::fromUtf8(text), &ok);
  EXPECT_TRUE(ok) << text;
  return d;
}
// Decodes as UTF-8, which the Chinese message literals below depend on.
QString S(const char* text) { return QString::fromUtf8(text); }

// The kind is part of what a test expects: the same text on the bar and in a box are two different
// notices. These four builders keep the kind visible in the tables.
Notice bar(const char* text) { return {Notice::Bar, S(text)}; }
Notice box(const char* text) { return {Notice::Box, S(text)}; }
Notice ask(const char* text) { return {Notice::AskBox, S(text)}; }
Notice critical(const char* text) { return {Notice::Critical, S(text)}; }

// ---- Numbers in cells -------------------------------------------------------

TEST(CellNumbers, TextsReadAsTheProgramWroteThem) {
  // Reading and accepting are separate questions. CellNumber gets a value out of nearly anything,
  // taking the leading number or 0, while IsNumberText says whether the text may be typed.
  // "12,34.5" reads as 1234.5 and "3.5元" as 3.5, yet both are refused as input. Blanks around a
  // number are ignored, parentheses make it negative and an exponent is accepted. Empty text reads
  // as 0 but is not a number.
  const struct {
    const char* text;
    const char* value;
    bool number;  // accepted where a number is typed
  } cases[] = {
      {"1,250.00", "1250", true}, {"-1,234.5", "-1234.5", true}, {" 3 ", "3", true}, {"0.1", "0.1", true},
      {"1E3", "1000", true},      {"(5)", "-5", true},           {"", "0", false},   {"abc", "0", false},
      {"12kg", "12", false},      {"3.5元", "3.5", false},       {".", "0", false},  {"1,2,", "1", false},
      {"1,5", "15", false},       {"12,34.5", "1234.5", false},  {"1,234,567", "1234567", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellNumber(S(c.text)), D(c.value)) << c.text;
    EXPECT_EQ(IsNumberText(S(c.text)), c.number) << c.text;
  }
}

TEST(CellNumbers, NumbersAreWrittenWithoutTrailingZerosAndAtMostFifteenDigits) {
  EXPECT_EQ(NumberText(D("12.50")), S("12.5"));
  EXPECT_EQ(NumberText(D("3.000")), S("3"));
  EXPECT_EQ(NumberText(D("-0.25")), S("-0.25"));
  EXPECT_EQ(NumberText(D("0.00001")), S("0.00001"));
  // The limit counts significant digits, not decimals: one digit before the point leaves fourteen
  // after it. The sixteenth digit is a 6, so the fifteenth goes up from 5 to 6.
  EXPECT_EQ(NumberText(D("1.23456789012345678")), S("1.23456789012346"));
  // An invalid value is written as empty text and not as "0", so it can't pass for a real zero.
  EXPECT_EQ(NumberText(Decimal::invalid()), QString());
}

// ---- The line amount ----------------------------------------------------------

TEST(LineAmounts, EachRoundingModeOnPositiveAndNegativeLines) {
  // Traced for 3 x 1.235 = 3.705: mode "1" cuts to 3, "2" gives 4, and any other text, even empty,
  // gives 3.71. Cutting goes toward zero, so -3.705 becomes -3 and not -4. Halves move away from
  // zero, so -2.5 becomes -3; the tax rounding tested further down treats negative halves
  // differently.
  const struct {
    const char* qty;
    const char* price;
    const char* mode;
    const char* amount;
  } cases[] = {
      // Cut, nearest whole, nearest hundredth; a negative line rounds like its positive.
      {"3", "1.235", "1", "3"},
      {"3", "1.235", "2", "4"},
      {"3", "1.235", " ", "3.71"},
      {"3", "1.235", "3", "3.71"},
      {"-3", "1.235", "1", "-3"},
      {"-3", "1.235", "2", "-4"},
      {"-3", "1.235", " ", "-3.71"},
      {"3", "-1.235", "2", "-4"},
      // Halves go up in magnitude.
      {"1", "2.5", "2", "3"},
      {"-1", "2.5", "2", "-3"},
      {"2", "0.125", "2", "0"},
      {"2", "0.125", " ", "0.25"},
      {"-2", "0.125", "x", "-0.25"},
      {"2", "0.125", "1", "0"},
      // The mode is compared as text: " 1" and "1 " round to hundredths.
      {"3", "1.235", " 1", "3.71"},
      {"3", "1.235", "1 ", "3.71"},
      {"3", "1.235", "", "3.71"},
      // On the decimal value: a double would give 1.00, 0.28 and 56.
      {"1", "1.005", " ", "1.01"},
      {"-1", "1.005", " ", "-1.01"},
      {"1", "0.285", " ", "0.29"},
      {"0.57", "100", "1", "57"},
      // The product is a four-decimal amount first.
      {"1", "0.00005", " ", "0"},
      {"1", "0.00015", "3", "0"},
      {"0", "123.45", "2", "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LineAmount(D(c.qty), D(c.price), S(c.mode)), D(c.amount))
        << c.qty << " x " << c.price << " mode '" << c.mode << "'";
}

TEST(LineAmounts, AnAmountBeyondTheCurrencyRangeIsInvalid) {
  // The two cases bracket the limit: 1E16 is out of range and 1E14 is in. The failure comes back
  // as an invalid decimal, so a caller has to test isValid() before using the amount; the quantity
  // check is expected to turn such a result into a refusal.
  EXPECT_FALSE(LineAmount(D("1E12"), D("1E4"), S(" ")).isValid());
  EXPECT_TRUE(LineAmount(D("1E10"), D("1E4"), S(" ")).isValid());
}

TEST(LineAmounts, WrittenInTheAmountFormat) {
  // The format decides both the grouping and the number of decimals, padding where needed:
  // 1234567.5 under "#,##0.00" gets a second decimal.
  EXPECT_EQ(AmountText(D("1250"), S("#,##0")), S("1,250"));
  EXPECT_EQ(AmountText(D("-3.71"), S("#,##0.00")), S("-3.71"));
  EXPECT_EQ(AmountText(D("1234567.5"), S("#,##0.00")), S("1,234,567.50"));
  EXPECT_EQ(AmountText(D("0"), S("#,##0")), S("0"));
}

// ---- Totals and the tax line ----------------------------------------------------

struct GridLine {
  // The three texts go into the grid cells exactly as given, so a case can hold grouped amounts,
  // units or words that are not numbers.
  const char* amount;
  const char* code;
  const char* taxKind;
  // Row state for RowData. A 0 is not written at all, so the row keeps whatever state it got when
  // it was created; such a line still counts in the totals, while one with -1 is left out.
  int state;
};

// An item grid with its caption row and the given lines.
void FillGrid(FlexGrid& fg, std::initializer_list<GridLine> lines) {
  // Columns are set before any cell is written, and 26 of them cover indexes 0 to 25, the highest
  // column the editing tests ask about. The single starting row is the fixed caption row.
  fg.Cols = 26;
  fg.Rows = 1;
  fg.FixedRows = 1;
  for (const GridLine& l : lines) {
    // The row must exist before its cells can be written, so the grid grows first and the new last
    // index is used. With the caption in row 0, the first line lands in row 1.
    fg.Rows = fg.Rows() + 1;
    const int r = fg.Rows() - 1;
    fg.TextMatrix(r, itemcol::InAmt) = S(l.amount);
    fg.TextMatrix(r, itemcol::VURNo) = S(l.code);
    fg.TextMatrix(r, itemcol::InTax) = S(l.taxKind);
    if (l.state) fg.RowData(r) = l.state;
  }
}

TEST(Totals, SumsOfGoodsTaxAndTaxFreeLines) {
  // The tax-free sum is a part of the goods sum and not an addition to it: 100 + 200 + 300 + 400
  // gives goods of 1000, of which 100 + 200 = 300 are tax-free. The kind " 免稅" does not count as
  // exempt because its leading blank is one of the two characters compared. Lines coded as tax go
  // to the tax sum alone, 50 + 5 = 55. The last case adds 0 + 12 - 2.5 + 0 = 9.5.
  const struct {
    std::initializer_list<GridLine> lines;
    const char* goods;
    const char* tax;
    const char* free;
  } cases[] = {
      {{}, "0", "0", "0"},
      // Grouped amounts add up by their full values.
      {{{"1,250", "M001", "應稅", 9}, {"250.50", "M002", "應稅", 1}}, "1500.5", "0", "0"},
      // "tax" in any case is the tax line.
      {{{"1,000", "M001", "", 1}, {"50", "TAX", "", 1}, {"5", "tax", "", 2}}, "1000", "55", "0"},
      // Zero-rated and exempt kinds by their first two characters.
      {{{"100", "M001", "零稅率", 1},
        {"200", "M004", "免稅", 9},
        {"300", "M002", "應稅", 2},
        {"400", "M003", " 免稅", 1}},
       "1000",
       "0",
       "300"},
      // Deleted lines count as nothing, neither goods nor tax.
      {{{"100", "M001", "免稅", -1}, {"60", "TAX", "", -1}, {"7", "M002", "", 0}}, "7", "0", "0"},
      // Text that is no number counts by its leading number; a negative line subtracts.
      {{{"abc", "M001", "", 1}, {"12元", "M002", "", 1}, {"-2.5", "M004", "", 1}, {"", "", "", 1}}, "9.5", "0", "0"},
  };
  for (const auto& c : cases) {
    // A new grid for each case keeps the rows and row states of the previous one out of the sums.
    FlexGrid fg;
    FillGrid(fg, c.lines);
    const LineTotals t = SumItemLines(fg);
    EXPECT_EQ(t.TAmt, D(c.goods)) << c.goods;
    EXPECT_EQ(t.TaxAmt, D(c.tax)) << c.goods;
    EXPECT_EQ(t.FreeTaxAmt, D(c.free)) << c.goods;
  }
}

TEST(Totals, TheRefreshEstimatesTheTaxOnAllGoodsAndAddsTheTaxLinesThatExist) {
  // Two different taxes are at work. TaxAmt is an estimate, goods times rate, while AAmt adds the
  // tax lines already present: goods of 1000 with a 40 tax line show tax 50 but total 1,040.
  // Halves go toward the larger number, so 0.5 becomes 1, -0.5 becomes 0 and -1.5 becomes -1. An
  // empty rate counts as 0. With two decimals in the format, 49.9995 becomes 50.00.
  const struct {
    const char* goods;
    const char* taxLines;
    const char* rate;
    const char* fmt;
    HeaderTotals expected;
  } cases[] = {
      {"1010", "0", "0.05", "#,##0", {S("1,010"), S("51"), S("1,010")}},
      {"1000", "40", "0.05", "#,##0", {S("1,000"), S("50"), S("1,040")}},
      {"10", "0", "0.05", "#,##0", {S("10"), S("1"), S("10")}},
      {"-10", "0", "0.05", "#,##0", {S("-10"), S("0"), S("-10")}},
      {"-30", "0", "0.05", "#,##0", {S("-30"), S("-1"), S("-30")}},
      {"1000", "0", "", "#,##0", {S("1,000"), S("0"), S("1,000")}},
      {"999.99", "0", "0.05", "#,##0.00", {S("999.99"), S("50.00"), S("999.99")}},
  };
  for (const auto& c : cases) {
    const HeaderTotals h = RefreshedTotals({D(c.goods), D(c.taxLines), Decimal()}, S(c.rate), S(c.fmt));
    EXPECT_EQ(h.TAmt, c.expected.TAmt) << c.goods;
    EXPECT_EQ(h.TaxAmt, c.expected.TaxAmt) << c.goods;
    EXPECT_EQ(h.AAmt, c.expected.AAmt) << c.goods;
  }
}

TEST(Totals, TheTaxLineLeavesTaxFreeGoodsOutAndIsAddedOnce) {
  // Goods of 1,000 of which 200 are exempt: the line takes 40, the total 1,040.
  TaxLinePlan plan = PlanTaxLine({D("1000"), D("0"), D("200")}, S("0.05"), S("#,##0"));
  // The amount and header are worth checking only if a line is to be added, so a failure here ends
  // the test at once.
  ASSERT_TRUE(plan.add);
  EXPECT_EQ(plan.amount, S("40"));
  EXPECT_EQ(plan.header.TAmt, S("1,000"));
  EXPECT_EQ(plan.header.TaxAmt, S("40"));
  EXPECT_EQ(plan.header.AAmt, S("1,040"));
  // The next refresh estimates 50 while the total stays 1,040.
  const HeaderTotals next = RefreshedTotals({D("1000"), D("40"), D("200")}, S("0.05"), S("#,##0"));
  // The 200 of exempt goods is passed in but does not lower the estimate, which is 1000 x 0.05.
  // Tax and total in a refreshed header therefore need not add up: 1,000 + 50 is not 1,040.
  EXPECT_EQ(next.TaxAmt, S("50"));
  EXPECT_EQ(next.AAmt, S("1,040"));

  // A positive tax line total stops a second one; a zero one does not.
  EXPECT_FALSE(PlanTaxLine({D("1000"), D("40"), D("0")}, S("0.05"), S("#,##0")).add);
  // A plan for a tax of 0 still asks for a line. Adding it leaves the tax sum at 0, so the next
  // call would plan another one.
  plan = PlanTaxLine({D("0"), D("0"), D("0")}, S("0.05"), S("#,##0"));
  EXPECT_TRUE(plan.add);
  EXPECT_EQ(plan.amount, S("0"));
  // The guard looks for a sum above zero and not for the existence of a tax line, so a sum of -5
  // lets a new line through as well.
  EXPECT_TRUE(PlanTaxLine({D("1000"), D("-5"), D("0")}, S("0.05"), S("#,##0")).add);

  // Halves round toward the larger number; an all zero-rated document has no tax.
  EXPECT_EQ(PlanTaxLine({D("10"), D("0"), D("0")}, S("0.05"), S("0")).amount, S("1"));
  EXPECT_EQ(PlanTaxLine({D("-10"), D("0"), D("0")}, S("0.05"), S("0")).amount, S("0"));
  EXPECT_EQ(PlanTaxLine({D("500"), D("0"), D("500")}, S("0.05"), S("0")).amount, S("0"));
}

TEST(Totals, TheTaxLineButtonRefusesOutsideEditingAndAfterAnEmptyLine) {
  // An empty refusal means the line may be added. The mode is tested first: INITMODE with an empty
  // last code reports the mode and not the empty line. Mode names are compared exactly, so
  // "addnewmode" is refused, while a last code made of blanks counts as empty.
  const struct {
    const char* mode;
    const char* lastCode;
    const char* refusal;
  } cases[] = {
      {"ADDNEWMODE", "M001", ""},
      {"UPDATEMODE", "物料編號", ""},  // no line: the last row is the caption row
      {"BROWSEMODE", "M001", "非修改或新增模式,無法新增稅額"},
      {"INITMODE", "", "非修改或新增模式,無法新增稅額"},
      {"addnewmode", "M001", "非修改或新增模式,無法新增稅額"},
      {"ADDNEWMODE", "  ", "最後一列是空行, 請先刪除"},
  };
  for (const auto& c : cases) EXPECT_EQ(TaxLineRefusal(S(c.mode), S(c.lastCode)), S(c.refusal)) << c.mode;
}

// ---- Groups -----------------------------------------------------------------------

TEST(Groups, EachExceptionComparesAsSpecified) {
  // The three rights differ in how they compare the name. Overriding a quotation needs exact
  // capitals, so "admin" and "super" fail there. Keeping a price above the last purchase accepts
  // "admin" and "super" in small letters too, but not VUR. Editing a locked price is for SUPER in
  // either case. Names are not trimmed: "ADMIN " has none of these rights.
  const struct {
    const char* group;
    bool overrideQuotation, keepPrice, editLocked;
  } cases[] = {
      {"ADMIN", true, true, false},    {"QMLOR", true, true, false},  {"SUPER", true, true, true},
      {"VUR", true, false, false},     {"admin", false, true, false}, {"super", false, true, true},
      {"vur", false, false, false},    {"USER", false, false, false}, {"", false, false, false},
      {"ADMIN ", false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GroupMayOverrideQuotation(S(c.group)), c.overrideQuotation) << c.group;
    EXPECT_EQ(GroupKeepsPriceAboveLastBuy(S(c.group)), c.keepPrice) << c.group;
    EXPECT_EQ(GroupMayEditLockedPrice(S(c.group)), c.editLocked) << c.group;
  }
}

// ---- Cell checks ------------------------------------------------------------------

TEST(MinimumOrder, MultiplesOnTheDecimalValue) {
  // An empty text means the quantity passes. The lower bound is tested before the multiple, so
  // 4.99 against 5 is reported as too low. Zero is refused but a negative quantity, a return,
  // passes, and a minimum of zero or less switches the rule off. The remainder has to be taken on
  // decimals: in doubles, 0.3 is not an exact multiple of 0.1 and a valid order would be turned
  // away.
  const struct {
    const char* qty;
    const char* minBuy;
    const char* refusal;
  } cases[] = {
      {"0", "5", "低於最小訂貨量:5"},
      {"4.99", "5", "低於最小訂貨量:5"},
      {"5", "5", ""},
      {"-4", "5", ""},
      {"0.3", "0.1", ""},
      {"10", "2.5", ""},
      {"7", "2.5", "必需為最小訂貨量的倍數:2.5"},
      {"0.35", "0.1", "必需為最小訂貨量的倍數:0.1"},
      {"3", "0", ""},
      {"3", "-2", ""},
      {"1.2", "0.4", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MinOrderRefusal(D(c.qty), D(c.minBuy)), S(c.refusal)) << c.qty << "/" << c.minBuy;
}

// The defaults are the quiet case: rounding to hundredths, no last-price warning and a group
// without special rights. A table row then names only what it varies. The format is fixed at two
// decimals, which is why an amount rounded to a whole number is still expected as "4.00".
LineSettings Settings(const char* mode = " ", const char* priceWarning = "N", const char* group = "USER") {
  LineSettings s;
  s.calAmtMode = S(mode);
  s.amtFmt = S("#,##0.00");
  s.priceWarning = S(priceWarning);
  s.grpID = S(group);
  return s;
}

// A zero limit means no limit, so Material() raises no warning whatever the quantity or price. The
// values are passed on by position: quantity from and to, price from and to, then the last buy
// price.
MaterialLimits Material(const char* qtyB = "0", const char* qtyE = "0", const char* priceB = "0",
                        const char* priceE = "0", const char* buyPrice = "0") {
  return {D(qtyB), D(qtyE), D(priceB), D(priceE), D(buyPrice)};
}

// Takes raw cell texts, since the checks have to read them as the grid holds them. The empty
// default for the minimum order reads as 0 and so sets no minimum.
LineCells Line(const char* code, const char* qty, const char* price, const char* minBuy = "") {
  return {S(code), S(qty), S(price), S(minBuy)};
}

struct Expect {
  // With cancel set, the entry is refused. In the tables below, price and amount are then empty
  // and retotal is false.
  bool cancel;
  // What the editor holds after the check: the typed text, a tidied form of it, or a value put in
  // its place.
  const char* editText;
  // An empty optional, written {} in the tables, means the check leaves that cell alone, which
  // differs from writing an empty text or "0.00". The same goes for the amount.
  std::optional<const char*> price;
  std::optional<const char*> amount;
  // In the tables below this is true exactly where cancel is false, even for the stock flag.
  bool retotal;
  // Compared as a list, so both the number and the order of the notices count.
  QList<Notice> notices;
};

// Compares every field with non-fatal checks, so one run shows all differences of a case. The
// trace adds the label to each failure, which would otherwise point only to these shared lines.
void Check(const CellCheck& r, const Expect& e, const char* label) {
  SCOPED_TRACE(label);
  EXPECT_EQ(r.cancel, e.cancel);
  EXPECT_EQ(r.editText, S(e.editText));
  EXPECT_EQ(r.price.has_value(), e.price.has_value());
  // Presence has been compared just above; the texts are compared only if both sides have one,
  // because dereferencing an empty optional is undefined.
  if (r.price && e.price) {
    EXPECT_EQ(*r.price, S(*e.price));
  }
  EXPECT_EQ(r.amount.has_value(), e.amount.has_value());
  if (r.amount && e.amount) {
    EXPECT_EQ(*r.amount, S(*e.amount));
  }
  EXPECT_EQ(r.retotal, e.retotal);
  EXPECT_EQ(r.notices, e.notices);
}

// One case of a check on a line: what was typed, the line, its material and the settings.
struct CheckCase {
  const char* label;
  const char* typed;
  LineCells line;
  // Empty when the line has no known material. That is not the same as Material(), a known
  // material without limits: for a quantity check the first gives amount 0.00, the second the full
  // product.
  std::optional<MaterialLimits> material;
  LineSettings settings;
  Expect expected;
};

// The notices show the order of the steps: number test, quantity limits, minimum order, last buy
// price, amount. Limits only warn, while the minimum cancels and puts the minimum into the editor.
// Typing 0.5 with a lower limit of 1 and a minimum of 2 gives the limit box, then the refusal as
// box and bar, and leaves "2" in the editor.
TEST(QuantityChecks, Table) {
  const std::optional<MaterialLimits> none;
  // Some amounts traced: 1000 x 0.0049 is 4.90, which would be lost if the price were rounded
  // first. A price of 750 above a last buy price of 700 is reset for VUR, so 2 x 700 = 1,400.00,
  // while admin keeps 2 x 750 = 1,500.00. Being equal to the last price raises nothing. The tax
  // line is the exception to the rule for lines without a material: 2 x 50 gives 100.00 and not
  // 0.00.
  const CheckCase cases[] = {
      {"not a number",
       "abc",
       Line("M001", "", "25"),
       Material(),
       Settings(),
       {true, "abc", {}, {}, false, {bar("必需為數字")}}},
      {"empty", " ", Line("M001", "", "25"), Material(), Settings(), {true, " ", {}, {}, false, {bar("必需為數字")}}},
      {"plain line, committed as typed",
       " 4 ",
       Line("M001", "", "25.5"),
       Material(),
       Settings(),
       {false, " 4 ", {}, "102.00", true, {}}},
      {"no material: amount 0", "4", Line("", "", "25"), none, Settings(), {false, "4", {}, "0.00", true, {}}},
      {"unknown material: no warnings",
       "4",
       Line("M999", "", "25", "5"),
       none,
       Settings("1", "Y"),
       {false, "4", {}, "0.00", true, {}}},
      {"price read as written",
       "2",
       Line("M001", "", "1,250.5"),
       Material(),
       Settings(),
       {false, "2", {}, "2,501.00", true, {}}},
      {"price used with all its decimals",
       "1000",
       Line("M001", "", "0.0049"),
       Material(),
       Settings(),
       {false, "1000", {}, "4.90", true, {}}},
      {"rounding mode", "3", Line("M001", "", "1.235"), Material(), Settings("2"), {false, "3", {}, "4.00", true, {}}},
      {"upper limit kept",
       "100",
       Line("M002", "", "10"),
       Material("1", "100"),
       Settings(),
       {false, "100", {}, "1,000.00", true, {}}},
      {"above the upper limit: warned, kept",
       "100.5",
       Line("M002", "", "10"),
       Material("1", "100"),
       Settings(),
       {false, "100.5", {}, "1,005.00", true, {box("超出採購數量上限")}}},
      {"below the lower limit: warned, kept",
       "0.5",
       Line("M002", "", "10"),
       Material("1", "100"),
       Settings(),
       {false, "0.5", {}, "5.00", true, {box("超出採購數量下限")}}},
      {"below the minimum order",
       "0",
       Line("M002", "", "10", "5"),
       Material(),
       Settings(),
       {true, "5", {}, {}, false, {box("低於最小訂貨量:5"), bar("低於最小訂貨量:5")}}},
      {"not a multiple of the minimum",
       "7",
       Line("M002", "", "10", "2.5"),
       Material(),
       Settings(),
       {true, "2.5", {}, {}, false, {box("必需為最小訂貨量的倍數:2.5"), bar("必需為最小訂貨量的倍數:2.5")}}},
      {"limit warning, then the minimum",
       "0.5",
       Line("M002", "", "10", "2"),
       Material("1"),
       Settings(),
       {true, "2", {}, {}, false, {box("超出採購數量下限"), box("低於最小訂貨量:2"), bar("低於最小訂貨量:2")}}},
      {"0.3 is a multiple of 0.1",
       "0.3",
       Line("M002", "", "10", "0.1"),
       Material(),
       Settings(),
       {false, "0.3", {}, "3.00", true, {}}},
      {"a return passes the minimum",
       "-4",
       Line("M002", "", "10", "5"),
       Material(),
       Settings(),
       {false, "-4", {}, "-40.00", true, {}}},
      {"above the last buy price: reset",
       "2",
       Line("M002", "", "750", "2"),
       Material("0", "0", "0", "0", "700"),
       Settings(" ", "Y", "VUR"),
       {false, "2", "700", "1,400.00", true, {box("超出上回進價(700),請檢查...")}}},
      {"above the last buy price: kept by admin",
       "2",
       Line("M002", "", "750"),
       Material("0", "0", "0", "0", "700"),
       Settings(" ", "Y", "admin"),
       {false, "2", {}, "1,500.00", true, {box("超出上回進價(700),請檢查...")}}},
      {"equal to the last buy price",
       "2",
       Line("M002", "", "700"),
       Material("0", "0", "0", "0", "700"),
       Settings(" ", "Y"),
       {false, "2", {}, "1,400.00", true, {}}},
      {"no last buy price",
       "2",
       Line("M002", "", "750"),
       Material(),
       Settings(" ", "Y"),
       {false, "2", {}, "1,500.00", true, {}}},
      {"price warning off",
       "2",
       Line("M002", "", "750"),
       Material("0", "0", "0", "0", "700"),
       Settings(),
       {false, "2", {}, "1,500.00", true, {}}},
      {"the tax line keeps its price",
       "2",
       Line("TAX", "1", "50"),
       none,
       Settings(" ", "Y"),
       {false, "2", {}, "100.00", true, {}}},
      {"an amount out of range",
       "1E20",
       Line("M001", "", "1000"),
       Material(),
       Settings(),
       {true, "1E20", {}, {}, false, {bar("金額超出範圍")}}},
  };
  for (const auto& c : cases) Check(QuantityCheck(S(c.typed), c.line, c.material, c.settings), c.expected, c.label);
}

// Here the price is the edited cell itself, so a reset shows up in the editor text and the
// separate price stays empty. An accepted price is rewritten as a plain number, "1,250.50"
// becoming "1250.5", whereas a quantity stays as typed. A price of 950 first raises the question
// about the limit of 900, is then set back to 700 by the last buy price, and the amount follows
// the reset price. Unlike a quantity check, a missing material does not zero the amount: 10 x 2
// gives 20.00.
TEST(PriceChecks, Table) {
  const std::optional<MaterialLimits> none;
  // The last buy price is 0, so cases using these limits can raise nothing but the range warnings.
  // The range includes its ends: 900 passes without a notice.
  const MaterialLimits limited = Material("0", "0", "500", "900", "0");
  const CheckCase cases[] = {
      {"not a number",
       "1.2.3",
       Line("M001", "2", ""),
       Material(),
       Settings(),
       {true, "1.2.3", {}, {}, false, {bar("必需為數字")}}},
      {"keeps its decimals",
       " 12.345 ",
       Line("M001", "2", ""),
       Material(),
       Settings(),
       {false, "12.345", {}, "24.69", true, {}}},
      {"grouped price",
       "1,250.50",
       Line("M001", "2", ""),
       Material(),
       Settings(),
       {false, "1250.5", {}, "2,501.00", true, {}}},
      {"quantity read as written",
       "2",
       Line("M001", "1,000", ""),
       Material(),
       Settings("1"),
       {false, "2", {}, "2,000.00", true, {}}},
      {"below the lower limit: warned, kept",
       "450",
       Line("M002", "1", ""),
       limited,
       Settings(),
       {false, "450", {}, "450.00", true, {ask("超出採購單價下限\r\n單價下限為500")}}},
      {"above the upper limit: warned, kept",
       "950.5",
       Line("M002", "1", ""),
       limited,
       Settings(),
       {false, "950.5", {}, "950.50", true, {ask("超出採購單價上限\r\n單價上限為900")}}},
      {"on the limits", "900", Line("M002", "1", ""), limited, Settings(), {false, "900", {}, "900.00", true, {}}},
      {"above the last buy price: reset",
       "750",
       Line("M002", "3", ""),
       Material("0", "0", "0", "0", "700.5"),
       Settings(" ", "Y", "ordinary"),
       {false, "700.5", {}, "2,101.50", true, {box("超出上回進價(700.5),請檢查...")}}},
      {"above the last buy price: kept by super",
       "750",
       Line("M002", "3", ""),
       Material("0", "0", "0", "0", "700"),
       Settings(" ", "Y", "Super"),
       {false, "750", {}, "2,250.00", true, {box("超出上回進價(700),請檢查...")}}},
      {"limit and last buy price",
       "950",
       Line("M002", "1", ""),
       Material("0", "0", "500", "900", "700"),
       Settings(" ", "Y"),
       {false,
        "700",
        {},
        "700.00",
        true,
        {ask("超出採購單價上限\r\n單價上限為900"), box("超出上回進價(700),請檢查...")}}},
      {"no material", "10", Line("", "2", ""), none, Settings(" ", "Y"), {false, "10", {}, "20.00", true, {}}},
      {"negative line",
       "1.235",
       Line("M001", "-3", ""),
       Material(),
       Settings("2"),
       {false, "1.235", {}, "-4.00", true, {}}},
  };
  for (const auto& c : cases) Check(PriceCheck(S(c.typed), c.line, c.material, c.settings), c.expected, c.label);
}

TEST(AmountChecks, TypedAmountsAreKeptAndWarnedFromFiveAway) {
  // The line holds 2 x 10 = 20, and the warning starts at a difference of exactly 5 in either
  // direction: 15.01 is 4.99 away and passes quietly, 15 is warned. The sign matters, as -20 lies
  // 40 away.
  const struct {
    const char* typed;
    bool warned;
  } cases[] = {{"24.99", false}, {"20", false},   {"15.01", false}, {"25", true},
               {"15", true},     {"1,024", true}, {"-20", true},    {"24.990", false}};
  for (const auto& c : cases) {
    const QList<Notice> warning = {critical("金額有異常(數量*單價超出(或低於)金額)")};
    // A warning does not cancel: the typed amount stays, "24.990" with its last zero, and the
    // totals are due again. The separate amount is empty because the edited cell is the amount.
    Check(AmountCheck(S(c.typed), Line("M001", "2", "10")),
          {false, c.typed, {}, {}, true, c.warned ? warning : QList<Notice>()}, c.typed);
  }
  Check(AmountCheck(S("abc"), Line("M001", "2", "10")), {true, "abc", {}, {}, false, {bar("必需為數字")}}, "abc");
  Check(AmountCheck(S(""), Line("M001", "2", "10")), {true, "", {}, {}, false, {bar("必需為數字")}}, "empty");
  // Beyond what the totals hold: refused, not counted as 0.
  Check(AmountCheck(S("1E20"), Line("M001", "2", "10")), {true, "1E20", {}, {}, false, {bar("金額超出範圍")}},
        "1E20");
}

TEST(StockFlagChecks, OnlyCapitalYOrN) {
  // Blanks around the letter are removed before an exact comparison, so " N " is stored as "N" but
  // "n" and "YES" are refused. A refused entry stays in the editor as typed.
  Check(StockFlagCheck(S("Y")), {false, "Y", {}, {}, true, {}}, "Y");
  Check(StockFlagCheck(S(" N ")), {false, "N", {}, {}, true, {}}, "N");
  for (const char* bad : {"y", "n", "", "YES", "X"})
    Check(StockFlagCheck(S(bad)), {true, bad, {}, {}, false, {critical("只能輸入Y或N")}}, bad);
}

// Differs from the typed quantity check in how it reports. Limit warnings go to the message bar
// instead of a box, and a broken minimum raises one box and leaves the entered text unchanged
// instead of replacing it with the minimum. Amounts, the tax line and the last buy price follow
// the same rules: 750 is reset to 700, so 4 pieces come to 2,800.00.
TEST(TouchQuantities, Table) {
  const std::optional<MaterialLimits> none;
  const CheckCase cases[] = {
      {"plain", "3", Line("M001", "", "25"), Material(), Settings(), {false, "3", {}, "75.00", true, {}}},
      {"limits on the message bar",
       "150",
       Line("M002", "", "1"),
       Material("1", "100"),
       Settings(),
       {false, "150", {}, "150.00", true, {bar("超出採購數量上限")}}},
      {"below the minimum: nothing written",
       "1",
       Line("M002", "", "10", "2"),
       Material(),
       Settings(),
       {true, "1", {}, {}, false, {box("低於最小訂貨量:2")}}},
      {"not a multiple: nothing written",
       "3",
       Line("M002", "", "10", "2"),
       Material(),
       Settings(),
       {true, "3", {}, {}, false, {box("必需為最小訂貨量的倍數:2")}}},
      {"no material", "3", Line("M999", "", "25", "2"), none, Settings(), {false, "3", {}, "0.00", true, {}}},
      {"last buy price",
       "4",
       Line("M002", "", "750", "2"),
       Material("0", "0", "0", "0", "700"),
       Settings(" ", "Y"),
       {false, "4", "700", "2,800.00", true, {box("超出上回進價(700),請檢查...")}}},
      {"tax line", "2", Line("TAX", "1", "40"), none, Settings(), {false, "2", {}, "80.00", true, {}}},
      {"not a number",
       "",
       Line("M001", "", "25"),
       Material(),
       Settings(),
       {true, "", {}, {}, false, {bar("必需為數字")}}},
  };
  for (const auto& c : cases)
    Check(TouchQuantityCheck(S(c.typed), c.line, c.material, c.settings), c.expected, c.label);
}

// ---- Grid events --------------------------------------------------------------------

TEST(GridEvents, RowStateAfterAChange) {
  // Only a loaded row turns into a changed one. Added and deleted rows keep their state, so
  // editing a new line does not make it look like one that was loaded before.
  EXPECT_EQ(RowStateAfterChange(fgRowLoaded), fgRowChanged);
  EXPECT_EQ(RowStateAfterChange(fgRowChanged), fgRowChanged);
  EXPECT_EQ(RowStateAfterChange(fgRowAdded), fgRowAdded);
  EXPECT_EQ(RowStateAfterChange(fgRowDeleted), fgRowDeleted);
  // A row with no state yet becomes an added one, and so does an unlisted value such as 5.
  EXPECT_EQ(RowStateAfterChange(0), fgRowAdded);
  EXPECT_EQ(RowStateAfterChange(5), fgRowAdded);
}

TEST(GridEvents, WhichCellsMayBeEdited) {
  const QString locked = S("本欄位不能修改編輯..");
  // These columns are locked in both modes, and the reason goes to the caption while the bar text
  // stays empty. A locked price, tested below, reports the other way round.
  for (int col : {0, 1, 4, 5, 6, 13, 14, 24, 25})
    for (const char* mode : {"3", " "}) {
      const EditAccess a = BeforeEditAccess(col, S(mode), S("N"), S(""), S("USER"));
      EXPECT_TRUE(a.refuse) << col;
      EXPECT_EQ(a.caption, locked) << col;
      EXPECT_TRUE(a.bar.isEmpty());
    }
  // These columns stay open even with fixed prices and a marked line, since that lock concerns
  // column 8 alone. Mode "3" additionally asks for the bar to be cleared.
  for (int col : {2, 3, 7, 10, 11, 12, 15, 23}) {
    EditAccess a = BeforeEditAccess(col, S("3"), S("Y"), S("Y"), S("USER"));
    EXPECT_FALSE(a.refuse) << col;
    EXPECT_TRUE(a.clearBar) << col;
    a = BeforeEditAccess(col, S(" "), S("Y"), S("Y"), S("USER"));
    EXPECT_FALSE(a.refuse) << col;
    EXPECT_FALSE(a.clearBar) << col;
  }
  // The amount only where amounts are typed.
  EXPECT_FALSE(BeforeEditAccess(9, S("3"), S("N"), S(""), S("")).refuse);
  EXPECT_TRUE(BeforeEditAccess(9, S("3"), S("N"), S(""), S("")).clearBar);
  EXPECT_TRUE(BeforeEditAccess(9, S("2"), S("N"), S(""), S("")).refuse);
  // The mode is compared untrimmed, as it is for rounding, so " 3" does not open the amount
  // column.
  EXPECT_TRUE(BeforeEditAccess(9, S(" 3"), S("N"), S(""), S("")).refuse);

  // The price lock: fixed prices, a quotation-priced line, anyone but SUPER.
  const struct {
    // All three conditions must hold for a refusal. Fixed prices need a capital "Y", but the mark
    // counts in either case and so does the SUPER exemption; ADMIN has no exemption here.
    const char* mode;
    const char* fixedPrice;
    const char* mark;
    const char* group;
    bool refused;
  } prices[] = {
      {" ", "Y", "Y", "USER", true},  {" ", "Y", "y", "ADMIN", true}, {"3", "Y", "Y", "super", false},
      {" ", "N", "Y", "USER", false}, {" ", "Y", "", "USER", false},  {" ", "y", "Y", "USER", false},
  };
  for (const auto& p : prices) {
    const EditAccess a = BeforeEditAccess(8, S(p.mode), S(p.fixedPrice), S(p.mark), S(p.group));
    EXPECT_EQ(a.refuse, p.refused) << p.group << p.mark;
    EXPECT_EQ(a.bar, p.refused ? S("單價已鎖定，無法修改") : QString()) << p.group;
    EXPECT_TRUE(a.caption.isEmpty());
    EXPECT_EQ(a.clearBar, S(p.mode) == u"3");
  }
}

TEST(GridEvents, MovingRightVisitsTheInputColumns) {
  // The path runs 2, 3, 7, 8, 9, 10, and -1 means no input column is offered for the move. Leaving
  // 7 on a marked line skips the price in 8; the next stop is then 9 in mode "3", where amounts
  // are typed, and 10 otherwise. A longer jump is pulled back to the next stop, as from 3 to 10,
  // which lands on 7, but 2 to 5 gives -1.
  const struct {
    int oldCol, newCol;
    const char* mark;
    const char* mode;
    int next;
  } cases[] = {
      {0, 1, "", " ", 2},  {1, 2, "", " ", 2},  {0, 8, "", " ", 2},    {2, 3, "", " ", 3},   {2, 5, "", " ", -1},
      {3, 4, "", " ", 7},  {3, 10, "", "3", 7}, {7, 8, "", " ", 8},    {7, 8, "Y", " ", 10}, {7, 8, "y", "3", 9},
      {8, 9, "", " ", 10}, {8, 9, "Y", "3", 9}, {9, 10, "", "3", 10},  {9, 10, "", " ", -1}, {10, 11, "", "3", -1},
      {4, 7, "", " ", -1}, {5, 6, "", " ", -1}, {11, 12, "", "3", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NextInputColumn(c.oldCol, c.newCol, S(c.mark), S(c.mode)), c.next)
        << c.oldCol << "->" << c.newCol << " mark " << c.mark << " mode " << c.mode;
}

TEST(GridEvents, EnterMovesOnOrAddsALine) {
  // Before column 12 Enter acts as Tab whatever the two flags say. From 12 on it adds a line if
  // both flags are true and otherwise does nothing, so it does not fall back to Tab.
  EXPECT_EQ(EnterKeyAction(11, true, true), EnterAction::Tab);
  EXPECT_EQ(EnterKeyAction(0, false, false), EnterAction::Tab);
  EXPECT_EQ(EnterKeyAction(12, true, true), EnterAction::AddLine);
  EXPECT_EQ(EnterKeyAction(20, true, true), EnterAction::AddLine);
  EXPECT_EQ(EnterKeyAction(12, false, true), EnterAction::Nothing);
  EXPECT_EQ(EnterKeyAction(12, true, false), EnterAction::Nothing);
}

TEST(GridEvents, ANewLineNeedsTheHeaderWithFixedPrices) {
  // With "N" the header may be empty; "X" is checked just like "Y". The fields are tested in the
  // order department, supplier, date and the first one missing is reported, so an entirely empty
  // header asks for the department. Blanks count as missing.
  const struct {
    const char* fixedPrice;
    const char* dept;
    const char* supp;
    const char* date;
    const char* refusal;
  } cases[] = {
      {"N", "", "", "", ""},
      {"Y", "A01001", "S01", "115/03/15", ""},
      {"Y", "  ", "S01", "115/03/15", "請先選擇部門"},
      {"Y", "", "", "", "請先選擇部門"},
      {"X", "A01001", "", "", "請先選擇廠商"},
      {"Y", "A01001", "S01", " ", "請先輸入進貨日期"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NewItemRefusal(S(c.fixedPrice), S(c.dept), S(c.supp), S(c.date)), S(c.refusal)) << c.dept;
}

}  // namespace
