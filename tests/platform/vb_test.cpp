/*
 * Checks the vb functions against expected results: telling Empty and Null from values, converting
 * between numbers, text and dates, formatting by pattern, cutting and searching text, and date
 * arithmetic. Tables of cases run through one function at a time. Calls that can fail report it
 * through a bool, which is often preset to the opposite of the expected outcome so that an
 * untouched flag shows up. Numbers and dates meet in a day count whose zero is 1899/12/30. Asc and
 * Chr also depend on the process-wide code page, so their test selects it first.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "platform/text.h"
#include "platform/vb.h"

#include "support/qt_print.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
// Builds a date and time in local time, midnight by default; n is the minute, since m is the
// month.
QDateTime DT(int y, int m, int d, int h = 0, int n = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, n, s)); }

}  // namespace

// Three states must stay apart: an invalid QVariant is Empty, a typed QVariant without a value is
// Null, and a QVariant holding a null QString is an ordinary empty text.
TEST(Variants, EmptyNullAndText) {
  EXPECT_TRUE(vb::IsEmpty(QVariant()));
  EXPECT_FALSE(vb::IsNull(QVariant()));
  EXPECT_TRUE(vb::IsNull(vb::Null()));
  EXPECT_FALSE(vb::IsEmpty(vb::Null()));
  EXPECT_FALSE(vb::IsNull(QVariant(QString())));  // an empty text is neither
  EXPECT_FALSE(vb::IsEmpty(QVariant(QString())));
  EXPECT_TRUE(vb::IsNull(QVariant(QMetaType(QMetaType::QString))));  // a database null

  EXPECT_EQ(vb::Text(vb::Null()), "");
  EXPECT_EQ(vb::Text(QVariant()), "");
  EXPECT_EQ(vb::NumText(QVariant()), "");
  EXPECT_EQ(vb::Text(QVariant(12.5)), "12.5");
  EXPECT_EQ(vb::Text(QVariant(true)), "True");
  bool ok = true;
  // Text turns Null into an empty text silently. CStr returns the same text but clears ok, while
  // Empty counts as a successful conversion.
  EXPECT_EQ(vb::CStr(vb::Null(), &ok), "");
  EXPECT_FALSE(ok);
  EXPECT_EQ(vb::CStr(QVariant(), &ok), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(vb::vbTrue, -1);
}

// Doubles are written with at most 15 significant digits, which hides the binary error of 0.1 +
// 0.2. 1e15 would need 16 digits and goes to exponent form, as 0.00001 does. A float needs its own
// precision, because 0.1f widened to double is 0.100000001490116. A date at midnight drops its
// time, and a UTC time is written as it stands, without conversion to local time.
TEST(Conversions, CStrOfNumbersAndDates) {
  struct Case {
    QVariant v;
    const char* text;
  } cases[] = {
      {0.1 + 0.2, "0.3"},           {12.50, "12.5"},          {3.0, "3"},
      {-0.25, "-0.25"},             {1.0 / 3, "0.333333333333333"},
      {123456789012345.0, "123456789012345"},                  {1e15, "1E+15"},
      {0.0001, "0.0001"},           {0.00001, "1E-05"},       {-0.0, "0"},
      {QVariant(0.1f), "0.1"},      {QVariant(42), "42"},         {QVariant(qlonglong(-7)), "-7"},
      {QVariant(DT(2024, 3, 5, 14, 3, 4)), "2024/03/05 14:03:04"},
      {QVariant(DT(2024, 3, 5)), "2024/03/05"},
      {QVariant(DT(100, 1, 2, 0, 0, 1)), "0100/01/02 00:00:01"},
      {QVariant(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59), Qt::UTC)), "2024/03/05 23:59:59"},
      {QVariant(QDate(2024, 12, 31)), "2024/12/31"},
      {QVariant(QTime(9, 5, 0)), "09:05:00"},
      {QVariant(U("中文")), "中文"},
  };
  for (const auto& c : cases) EXPECT_EQ(vb::CStr(c.v), U(c.text)) << c.text;
  // PlainNumber writes out in full the values for which CStr switches to an exponent.
  EXPECT_EQ(vb::PlainNumber(0.00001), "0.00001");
  EXPECT_EQ(vb::PlainNumber(1e15), "1000000000000000");
  EXPECT_EQ(vb::PlainNumber(12.5), "12.5");
}

// Rounding comes before the range check, and ties go to the even number. So 32767.5 becomes 32768
// and fails, while -32768.5 becomes -32768 and still fits. Text must be a number as a whole,
// though blanks around it and thousands commas are accepted. A failed CInt returns 0, so only ok
// tells it from a real zero.
TEST(Conversions, IntegerConversionsRoundHalfToEvenAndCheckRange) {
  struct Case {
    QVariant v;
    int cint;   // expected CInt
    bool ok16;  // fits 16 bits
    bool ok32;
  } cases[] = {
      {2.5, 2, true, true},       {3.5, 4, true, true},        {-2.5, -2, true, true},
      {0.5, 0, true, true},       {1.5, 2, true, true},        {2.4999, 2, true, true},
      {U("2.5"), 2, true, true},  {U(" 7 "), 7, true, true},  {U("1,234"), 1234, true, true},
      {32767.4, 32767, true, true},  {32767.5, 0, false, true}, {-32768.5, -32768, true, true},
      {-32768.6, 0, false, true}, {QVariant(), 0, true, true}, {true, -1, true, true},
      {U("12abc"), 0, false, false}, {U(""), 0, false, false}, {vb::Null(), 0, false, false},
      {1e10, 0, false, false},
  };
  for (const auto& c : cases) {
    bool ok = !c.ok16;
    EXPECT_EQ(vb::CInt(c.v, &ok), c.cint) << vb::Text(c.v).toStdString();
    EXPECT_EQ(ok, c.ok16) << vb::Text(c.v).toStdString();
    // ok still holds the 16-bit result here. For 32767.5 it is false, and CLng has to set it to
    // true.
    vb::CLng(c.v, &ok);
    EXPECT_EQ(ok, c.ok32) << vb::Text(c.v).toStdString();
  }
  bool ok = false;
  // The same rule at the 32-bit limit: .4 rounds down to the largest value, and .5 ties to the
  // even 2147483648, which is out of range.
  EXPECT_EQ(vb::CLng(2147483647.4, &ok), 2147483647);
  EXPECT_TRUE(ok);
  vb::CLng(2147483647.5, &ok);
  EXPECT_FALSE(ok);
}

TEST(Conversions, CDblCBoolCDate) {
  bool ok = false;
  EXPECT_DOUBLE_EQ(vb::CDbl(U("1,250.50"), &ok), 1250.5);
  EXPECT_TRUE(ok);
  // Parentheses around a number make it negative, as in bookkeeping, and &H starts a hexadecimal
  // number.
  EXPECT_DOUBLE_EQ(vb::CDbl(U("(3)"), &ok), -3);
  EXPECT_DOUBLE_EQ(vb::CDbl(U("&HFF"), &ok), 255);
  EXPECT_DOUBLE_EQ(vb::CDbl(QVariant(QDate(1900, 1, 1))), 2);
  vb::CDbl(U("abc"), &ok);
  EXPECT_FALSE(ok);
  vb::CDbl(U("1e400"), &ok);
  EXPECT_FALSE(ok);

  EXPECT_TRUE(vb::CBool(U("true"), &ok));
  EXPECT_TRUE(ok);
  EXPECT_FALSE(vb::CBool(U("0"), &ok));
  EXPECT_TRUE(vb::CBool(-1, &ok));
  vb::CBool(U("yes"), &ok);
  EXPECT_FALSE(ok);

  EXPECT_EQ(vb::CDate(U("2024/3/5 10:20"), &ok), DT(2024, 3, 5, 10, 20));
  EXPECT_TRUE(ok);
  // The whole part counts days from 1899/12/30 and the fraction is the time of day, so .5 is noon.
  EXPECT_EQ(vb::CDate(45356.5, &ok), DT(2024, 3, 5, 12));
  EXPECT_TRUE(ok);
  EXPECT_FALSE(vb::CDate(U("2024/2/30"), &ok).isValid());
  EXPECT_FALSE(ok);
  EXPECT_FALSE(vb::CDate(vb::Null(), &ok).isValid());
  EXPECT_FALSE(ok);
}

// Before day zero the fraction still counts forward from midnight, while the sign covers only the
// days. 1899/12/29 06:00 is day -1 plus a quarter day and is written -1.25, not -0.75. Plain
// arithmetic on negative serials would therefore land on the wrong time.
TEST(Conversions, DateSerialNumbers) {
  EXPECT_DOUBLE_EQ(vb::DateToSerial(DT(1899, 12, 30)), 0);
  EXPECT_DOUBLE_EQ(vb::DateToSerial(DT(2024, 3, 5, 6)), 45356.25);
  EXPECT_DOUBLE_EQ(vb::DateToSerial(DT(1899, 12, 29, 6)), -1.25);
  EXPECT_EQ(vb::SerialToDate(-1.25), DT(1899, 12, 29, 6));
  EXPECT_EQ(vb::SerialToDate(45356.25), DT(2024, 3, 5, 6));
  bool ok = true;
  vb::SerialToDate(1e9, &ok);
  EXPECT_FALSE(ok);
}

// Val reads as far as the text makes a number and ignores blanks even between digits, so 1 2 3 is
// 123. A comma ends the number, D works as an exponent sign like E, and an exponent without digits
// is dropped. Four hexadecimal digits are taken as a signed 16-bit value, which makes &HFFFF -1.
// Full-width digits do not count as digits.
TEST(TextToNumber, ValTakesTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12abc", 12},  {"1,234", 1},    {" 3", 3},       {"10.5", 10.5},   {"", 0},
      {"abc", 0},     {"-4.5x", -4.5}, {"+.5", 0.5},    {"1.2.3", 1.2},   {"1e3", 1000},
      {"2.5E-1", 0.25}, {"1e", 1},     {"1 2 3", 123},  {"\t-7", -7},     {"&HFF", 255},
      {"&HFFFF", -1}, {"&O17", 15},    {"-", 0},        {".", 0},         {"12-3", 12},
      {"1D2", 100},   {"０１", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Val(U(c.text)), c.value) << c.text;
  bool ok = true;
  // A number too large for a double gives 0 with ok cleared, not infinity.
  EXPECT_EQ(vb::Val(U("1e999"), &ok), 0);
  EXPECT_FALSE(ok);
  EXPECT_EQ(vb::Val("12abc"), 12);  // a literal picks the text form
  EXPECT_EQ(vb::Len("中文"), 2);
  EXPECT_EQ(vb::Val(vb::Null()), 0);
  EXPECT_EQ(vb::Val(QVariant()), 0);
  EXPECT_EQ(vb::Val(QVariant(2.5)), 2.5);
  // A comparison with 0 would accept negative zero too, so the sign bit is checked itself.
  EXPECT_EQ(std::signbit(vb::Val(U("-0"))), false);
}

// IsNumeric judges the whole text where Val takes a prefix: 12abc is 12 to Val but not numeric
// here, and 1 2 is refused although Val joins the digits. A comma must stand between digits. Empty
// counts as numeric and Null does not, which matches how CInt treats them. A date is not numeric,
// although CDbl converts it.
TEST(TextToNumber, IsNumericForms) {
  struct Case {
    QVariant v;
    bool numeric;
  } cases[] = {
      {U("12"), true},       {U(" -12.5 "), true},  {U("+3"), true},     {U("1,234.5"), true},
      {U(".5"), true},       {U("5."), true},       {U("1e5"), true},    {U("1.5E-3"), true},
      {U("(12)"), true},     {U("&H1F"), true},     {U("- 4"), true},    {QVariant(), true},
      {QVariant(3), true},   {QVariant(true), true},
      {U(""), false},        {U(" "), false},       {U("abc"), false},   {U("12abc"), false},
      {U("1,"), false},      {U(",1"), false},      {U("1..2"), false},  {U("."), false},
      {U("1e"), false},      {U("--1"), false},     {U("1 2"), false},   {U("1e999"), false},
      {vb::Null(), false},   {QVariant(QDate(2024, 1, 1)), false},       {U("2024/01/01"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(vb::IsNumeric(c.v), c.numeric) << vb::Text(c.v).toStdString();
}

// The year needs four digits, month and day one or two, and both separators must be the same slash
// or dash. The day must exist in the calendar: 1900 is no leap year, 2000 is one. An hour above 12
// cannot be combined with PM.
TEST(Dates, TheDateTest) {
  struct Case {
    const char* text;
    bool date;
  } cases[] = {
      {"2024/03/05", true},   {"2024-03-05", true},      {"2024/3/5", true},
      {" 2024/03/05 ", true}, {"2024/03/05 10:20", true}, {"2024/03/05 10:20:30", true},
      {"2024-03-05T10:20:30", true}, {"2024/03/05 10:20:30.123", true},
      {"2024/03/05 2:03:04 PM", true}, {"2024/3/5 下午 02:03:04", true},
      {"2024/02/29", true},   {"2000/02/29", true},
      {"2024/02/30", false},  {"2023/02/29", false},     {"1900/02/29", false},
      {"2024/13/01", false},  {"2024/00/10", false},     {"2024/04/31", false},
      {"2024/03-05", false},  {"2024.03.05", false},     {"24/03/05", false},
      {"20240305", false},    {"2024/003/05", false},    {"2024/03/05 25:00", false},
      {"2024/03/05 10:60", false}, {"2024/03/05x", false}, {"", false}, {"abc", false},
      {"2024/03/05 13:00 PM", false},
  };
  for (const auto& c : cases) EXPECT_EQ(vb::IsDate(U(c.text)), c.date) << c.text;
  EXPECT_TRUE(vb::IsDate(QVariant(QDate(2024, 3, 5))));
  EXPECT_TRUE(vb::IsDate(QVariant(DT(2024, 3, 5, 1))));
  EXPECT_FALSE(vb::IsDate(QVariant(QDate())));
  EXPECT_FALSE(vb::IsDate(vb::Null()));
  EXPECT_FALSE(vb::IsDate(QVariant()));
  EXPECT_FALSE(vb::IsDate(QVariant(45356)));  // a number is no date
  EXPECT_EQ(vb::CDate(U("2024/03/05 2:03:04 PM")), DT(2024, 3, 5, 14, 3, 4));
  // Twelve o'clock AM is the start of the day, so the hour becomes 0 and not 12.
  EXPECT_EQ(vb::CDate(U("2024/03/05 12:00 AM")), DT(2024, 3, 5, 0, 0));
}

TEST(Numbers, IntFixRoundMod) {
  // Int goes down to the next lower integer and Fix cuts toward zero, so they differ only for
  // negative fractions.
  EXPECT_EQ(vb::Int(-2.5), -3);
  EXPECT_EQ(vb::Int(2.9), 2);
  EXPECT_EQ(vb::Fix(-2.5), -2);
  EXPECT_EQ(vb::Fix(2.9), 2);
  struct RoundCase {
    double v;
    int digits;
    double r;
  } rounds[] = {{2.5, 0, 2}, {3.5, 0, 4}, {-2.5, 0, -2}, {0.125, 2, 0.12}, {0.135, 2, 0.14},
                {1.005, 2, 1.0}, {2.675, 2, 2.68}, {12.3456, 3, 12.346}, {7, -1, 7}};
  // Ties go to the even digit and are judged on the decimal value, not the binary one. The double
  // 2.675 lies slightly below 2.675, yet it counts as a tie and gives 2.68; 1.005 is a tie too and
  // goes to 1.00. A negative digit count leaves 7 unchanged.
  for (const auto& c : rounds) EXPECT_DOUBLE_EQ(vb::Round(c.v, c.digits), c.r) << c.v << " " << c.digits;
  EXPECT_EQ(vb::Abs(-3.5), 3.5);
  EXPECT_EQ(vb::Sgn(-0.1), -1);
  EXPECT_EQ(vb::Sgn(0), 0);
  EXPECT_EQ(vb::Sgn(4), 1);

  // Both operands are rounded to integers first, ties to even, and the result takes the sign of
  // the left one. For 7.5 Mod 2.5 that is 8 Mod 2, which is 0.
  struct ModCase {
    double a, b;
    int r;
  } mods[] = {{10, 3, 1}, {-10, 3, -1}, {10, -3, 1}, {5.5, 2, 0}, {4.5, 2, 0}, {6.5, 4, 2}, {7.5, 2.5, 0}};
  for (const auto& c : mods) {
    bool ok = false;
    EXPECT_EQ(vb::Mod(c.a, c.b, &ok), c.r) << c.a << " Mod " << c.b;
    EXPECT_TRUE(ok);
  }
  bool ok = true;
  vb::Mod(5, 0.4, &ok);  // 0.4 rounds to 0
  EXPECT_FALSE(ok);
  // The left operand is a valid double but does not fit a 32-bit integer, so ok is cleared.
  vb::Mod(3e9, 7, &ok);
  EXPECT_FALSE(ok);
}

TEST(Format, NumberPatterns) {
  struct Case {
    double v;
    // A 0 forces a digit and a # shows one only if needed, so zero with ###,# gives an empty text
    // and 1 with #.## keeps its bare point. Digits beyond the placeholders go in front of the
    // first one. A comma after the last digit place divides by 1000, and % multiplies by 100.
    const char* pattern;
    const char* text;
  } cases[] = {
      {1234.5, "#,##0", "1,235"},          {1234567.891, "#,##0.00", "1,234,567.89"},
      {0, "#,##0", "0"},                   {-1234.5, "#,##0", "-1,235"},
      {0.4, "#,##0", "0"},                 {-0.4, "#,##0", "0"},
      {1.005, "0.00", "1.01"},             {2.675, "0.00", "2.68"},
      {-1.005, "#,##0.00", "-1.01"},       {12.3456, "#0.000", "12.346"},
      {0.5, "#0.000", "0.500"},            {12.34567, "#0.0000", "12.3457"},
      {3, "00", "03"},                     {12, "00", "12"},            {123, "00", "123"},
      {7, "-000", "-007"},                 {1000, "-000", "-1000"},    {-5, "-000", "--005"},
      {7, "0000", "0007"},                 {12345, "0000", "12345"},
      {0, "###,#", ""},                    {1234567.6, "###,#", "1,234,568"},
      {999.5, "###,#", "1,000"},           {12.4, "###,#", "12"},
      {1234.5, "#,0", "1,235"},            {1234.56789, "##0.0000", "1234.5679"},
      {1.5, "#.##", "1.5"},                {1, "#.##", "1."},           {1.25, "0.0#", "1.25"},
      {1, "0.0#", "1.0"},                  {0.5, ".00", ".50"},         {12.5, ".00", "12.50"},
      {0.256, "0.0%", "25.6%"},            {1234567, "#,##0,", "1,235"},
      {1234.5, "0.00E+00", "1.23E+03"},    {0.000123, "0.00E-00", "1.23E-04"},
      {9.999, "0.00E+00", "1.00E+01"},     {0, "0.00E+00", "0.00E+00"},
      {5, "0;(0)", "5"},                   {-5, "0;(0)", "(5)"},        {0, "0;(0);\"zero\"", "zero"},
      {-5, "0;;", "-5"},                   {12, "\"NT$\"#,##0", "NT$12"},  {12, "#,##0\\元", "12元"},
      {123456789, "000-00-0000", "123-45-6789"},   {1234567890, "000-00-0000", "1234-56-7890"},
      {12345, "000-00-0000", "000-01-2345"},
      {1234.5, "Standard", "1,234.50"},    {3.14159, "Fixed", "3.14"},  {0.5, "Percent", "50.00%"},
      {0, "Yes/No", "No"},                 {2, "True/False", "True"},   {12.5, "General Number", "12.5"},
      {1e20, "#,##0", "100,000,000,000,000,000,000"},
  };
  // Semicolons separate the sections for positive, negative and zero. A negative section replaces
  // the sign, so (0) shows (5); if it is empty, the first section is used with a minus.
  for (const auto& c : cases) EXPECT_EQ(vb::Format(c.v, U(c.pattern)), U(c.text)) << c.v << " " << c.pattern;
}

// The pattern decides how a value is read: 45356 under a date pattern becomes a date, and text
// that reads as a number or date is converted first. Text that does not convert passes through
// unchanged. Null gives an empty text unless the pattern has a fourth section, and Empty acts as 0
// for a number pattern but gives nothing for a date pattern.
TEST(Format, ValuesOfEveryKind) {
  const QDateTime t = DT(2024, 3, 5, 14, 3, 4);
  struct Case {
    QVariant v;
    const char* pattern;
    const char* text;
  } cases[] = {
      {U("1234.5"), "#,##0", "1,235"},      {U("1,250.00"), "#,##0.00", "1,250.00"},
      {U("abc"), "#,##0", "abc"},           {U(""), "#,##0", ""},
      {vb::Null(), "#,##0", ""},            {vb::Null(), "0;-0;0;\"none\"", "none"},
      {QVariant(), "#,##0", "0"},           {QVariant(), "YYYY/MM/DD", ""},
      {QVariant(7), "00", "07"},            {QVariant(true), "0", "-1"},
      {U("2024/3/5"), "YYYY/MM/DD", "2024/03/05"}, {U("2024-03-05 14:03:04"), "YYYYMMDD", "20240305"},
      {45356.0, "YYYY/MM/DD", "2024/03/05"},
      {QVariant(t), "", "2024/03/05 14:03:04"}, {QVariant(12.5), "", "12.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(vb::Format(c.v, U(c.pattern)), U(c.text)) << c.pattern;
  EXPECT_EQ(vb::Format(Decimal::fromText("1.005"), "0.00"), "1.01");
  EXPECT_EQ(vb::Format(Decimal::fromText("-2.5"), "#,##0"), "-3");
}

// Letter case does not matter, so mm is told apart by its place: after the hours it means minutes,
// elsewhere the month. nn means minutes. An AM/PM or A/P mark switches h to the 12-hour clock. The
// day of the year is 31 + 29 + 5 = 65, and w counts from Sunday as 1, so Tuesday is 3.
TEST(Format, DatePatterns) {
  const QVariant t = DT(2024, 3, 5, 14, 3, 4);
  struct Case {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"YYYY/MM/DD", "2024/03/05"},
      {"YYYY-MM-DD HH:MM:SS", "2024-03-05 14:03:04"},
      {"YY/MM/DD, HH:MM:SS", "24/03/05, 14:03:04"},
      {"YYYY/MM/DD HH:mm:SS", "2024/03/05 14:03:04"},
      {"YYYY/MM/DD hh:mm:ss", "2024/03/05 14:03:04"},
      {"YYYY/MM", "2024/03"},
      {"YYMMDD", "240305"},
      {"YYYYMMDD", "20240305"},
      {"MM/DD", "03/05"},
      {"hh:mm:ss", "14:03:04"},
      {"HH:mm:SS", "14:03:04"},
      {"hhmmss", "140304"},
      {"hh:nn", "14:03"},
      {"m/d/yyyy", "3/5/2024"},
      {"mmm d", "Mar 5"},
      {"mmmm", "March"},
      {"ddd dddd", "Tue Tuesday"},
      {"w", "3"},
      {"q", "1"},
      {"y", "65"},
      {"h:nn AM/PM", "2:03 PM"},
      {"h:nn am/pm", "2:03 pm"},
      {"h A/P", "2 P"},
      {"\"Date: \"yyyy", "Date: 2024"},
      {"yyyy\\y", "2024y"},
      {"MM", "03"},
      {"Short Date", "2024/03/05"},
      {"Long Time", "14:03:04"},
      {"General Date", "2024/03/05 14:03:04"},
      {"Long Date", "2024年3月5日"},
  };
  for (const auto& c : cases) EXPECT_EQ(vb::Format(t, U(c.pattern)), U(c.text)) << c.pattern;
  EXPECT_EQ(vb::Format(QVariant(DT(2024, 3, 5, 0, 5)), "h:nn AM/PM"), "12:05 AM");
  // Week 1 is the one holding January 1, however short, and a new week begins on Sunday.
  EXPECT_EQ(vb::Format(QVariant(QDate(2024, 1, 1)), "ww"), "1");
  EXPECT_EQ(vb::Format(QVariant(QDate(2024, 1, 7)), "ww"), "2");  // 2024/1/7 is a Sunday
}

TEST(Strings, StrTrimCaseAndCuts) {
  // Str keeps a leading place for the sign: a blank for zero and above, a minus below.
  EXPECT_EQ(vb::Str(3), " 3");
  EXPECT_EQ(vb::Str(-3), "-3");
  EXPECT_EQ(vb::Str(0.5), " 0.5");
  EXPECT_EQ(vb::Str(QVariant(U("12"))), " 12");
  EXPECT_EQ(vb::Str(vb::Null()), "");

  EXPECT_EQ(vb::Trim(U("  a b  ")), "a b");
  EXPECT_EQ(vb::Trim(U("\ta\t")), "\ta\t");  // spaces only
  EXPECT_EQ(vb::Trim(U("\u3000中\u3000")), U("\u3000中\u3000"));
  EXPECT_EQ(vb::LTrim(U("  a ")), "a ");
  EXPECT_EQ(vb::RTrim(U("  a ")), "  a");
  EXPECT_EQ(vb::UCase(U("abc中")), U("ABC中"));
  EXPECT_EQ(vb::LCase(U("ABC")), "abc");

  EXPECT_EQ(vb::Left(U("中文字"), 2), U("中文"));
  EXPECT_EQ(vb::Left(U("ab"), 5), "ab");
  EXPECT_EQ(vb::Left(U("ab"), -1), "");
  EXPECT_EQ(vb::Right(U("中文字"), 1), U("字"));
  EXPECT_EQ(vb::Mid(U("abcdef"), 2, 3), "bcd");
  EXPECT_EQ(vb::Mid(U("abcdef"), 4), "def");
  EXPECT_EQ(vb::Mid(U("abcdef"), 7), "");
  // A start of 0 acts like 1, and a start past the end gives an empty text.
  EXPECT_EQ(vb::Mid(U("abcdef"), 0, 2), "ab");
  EXPECT_EQ(vb::Len(U("中文")), 2);
  EXPECT_EQ(vb::Len(vb::Null()), 0);
  // A number is measured by its text form, here the four characters of 12.5.
  EXPECT_EQ(vb::Len(QVariant(12.5)), 4);
  EXPECT_EQ(vb::Space(3), "   ");
  EXPECT_EQ(vb::String(3, QChar(u'*')), "***");
  EXPECT_EQ(vb::String(2, U("xy")), "xx");
  EXPECT_EQ(vb::Space(-1), "");
}

TEST(Strings, SearchAndReplace) {
  struct Case {
    int start;
    const char *s, *find;
    int pos;
  } cases[] = {
      {1, "Provider=PostgreSQL", "PostgreSQL", 10}, {1, "PostgreSQL;x", "PostgreSQL", 1},
      {2, "PostgreSQL;x", "PostgreSQL", 0},         {1, "abc", "d", 0},
      {1, "abcabc", "c", 3},                        {4, "abcabc", "c", 6},
      {1, "abc", "", 1},                            {3, "abc", "", 3},
      {4, "abc", "", 0},                            {1, "", "", 0},
      {1, "ABC", "b", 0},                           {0, "abc", "a", 1},
  };
  // Positions count from 1 at the beginning of the text, even if the search starts later: the c
  // found from 4 in abcabc is at 6. An empty search text is found at the start position as long as
  // that lies within the text. Case matters.
  for (const auto& c : cases) EXPECT_EQ(vb::InStr(c.start, U(c.s), U(c.find)), c.pos) << c.s << " " << c.find;
  EXPECT_EQ(vb::InStr(U("a;b"), U(";")), 2);
  EXPECT_EQ(vb::InStrRev(U("a\\b\\c"), U("\\")), 4);
  EXPECT_EQ(vb::InStrRev(U("a\\b\\c"), U("\\"), 3), 2);
  EXPECT_EQ(vb::InStrRev(U("abc"), U("x")), 0);
  // The whole match must end at or before the start position. The second abc covers 4 to 6 and
  // passes 5, so the first one is returned.
  EXPECT_EQ(vb::InStrRev(U("abcabc"), U("abc"), 5), 1);

  EXPECT_EQ(vb::Replace(U("it's"), U("'"), U("''")), "it''s");
  EXPECT_EQ(vb::Replace(U("a-b-c"), U("-"), U("")), "abc");
  EXPECT_EQ(vb::Replace(U("aaa"), U("a"), U("b"), 1, 2), "bba");
  // With a start position the result begins there too: the text before it is dropped, not copied.
  EXPECT_EQ(vb::Replace(U("a-b-c"), U("-"), U("+"), 3), "b+c");
  EXPECT_EQ(vb::Replace(U("abc"), U(""), U("x")), "abc");
  EXPECT_EQ(vb::Replace(U("Aba"), U("a"), U("x")), "Abx");
}

TEST(Strings, AscAndChrInTheCodePage) {
  ASSERT_TRUE(ansi::setCodePage("CP950"));
  bool ok = false;
  EXPECT_EQ(vb::Asc(U("A"), &ok), 65);
  EXPECT_TRUE(ok);
  EXPECT_EQ(vb::Asc(U("中"), &ok), qint16(0xA4A4));  // signed: −23388
  // The two bytes A4 A4 make 42148, and as a signed 16-bit number that is 42148 - 65536 = -23388.
  // Chr accepts both forms.
  EXPECT_EQ(vb::Asc(U("中"), &ok), -23388);
  EXPECT_EQ(vb::Chr(-23388, &ok), U("中"));
  EXPECT_TRUE(ok);
  EXPECT_EQ(vb::Chr(0xA4A4, &ok), U("中"));
  EXPECT_EQ(vb::Chr(65), "A");
  // Code 0 gives a text of one null character, which is not the same as an empty text.
  EXPECT_EQ(vb::Chr(0), QString(QChar(0)));
  vb::Asc(U(""), &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(vb::Asc(U("😀"), &ok), 63);  // not in the code page: written '?'
  EXPECT_FALSE(ok);
  vb::Chr(70000, &ok);
  EXPECT_FALSE(ok);
  vb::Chr(0xA4, &ok);  // a lead byte alone is no character
  EXPECT_FALSE(ok);
  // A code whose bytes make no character is reported.
  vb::Chr(qint16(0xB100), &ok);
  EXPECT_FALSE(ok);
  // Scrambling by XOR of codes and back gives the text again.
  const QString text = U("Pass#1~");
  const QString key = U("KEY123");
  QString once, twice;
  // The key has six characters, so the seventh character of the text uses the first one again. All
  // codes here are below 128, and so is their XOR, which keeps each result a single-byte character
  // that Asc can read back.
  for (int i = 0; i < text.size(); ++i) once += vb::Chr(vb::Asc(text.mid(i, 1)) ^ vb::Asc(key.mid(i % 6, 1)));
  for (int i = 0; i < once.size(); ++i) twice += vb::Chr(vb::Asc(once.mid(i, 1)) ^ vb::Asc(key.mid(i % 6, 1)));
  EXPECT_EQ(twice, text);
  // AscW and ChrW use the Unicode value, independent of the code page.
  EXPECT_EQ(vb::AscW(U("中")), 0x4E2D);
  EXPECT_EQ(vb::ChrW(0x4E2D), U("中"));
}

TEST(Dates, DateAdd) {
  struct Case {
    const char* interval;
    double n;
    QDateTime from, to;
  } cases[] = {
      {"m", 1, DT(2024, 1, 31), DT(2024, 2, 29)},     {"m", 1, DT(2023, 1, 31), DT(2023, 2, 28)},
      {"m", -1, DT(2024, 3, 31), DT(2024, 2, 29)},    {"m", 12, DT(2024, 5, 15, 8), DT(2025, 5, 15, 8)},
      {"yyyy", 1, DT(2024, 2, 29), DT(2025, 2, 28)},  {"q", 1, DT(2024, 11, 30), DT(2025, 2, 28)},
      {"d", -180, DT(2024, 3, 5), DT(2023, 9, 7)},    {"d", 1, DT(2024, 12, 31), DT(2025, 1, 1)},
      {"ww", 2, DT(2024, 3, 5), DT(2024, 3, 19)},     {"w", 1, DT(2024, 3, 5), DT(2024, 3, 6)},
      {"y", 1, DT(2024, 3, 5), DT(2024, 3, 6)},       {"h", 25, DT(2024, 3, 5, 1), DT(2024, 3, 6, 2)},
      {"n", -90, DT(2024, 3, 5, 1), DT(2024, 3, 4, 23, 30)}, {"s", 61, DT(2024, 3, 5), DT(2024, 3, 5, 0, 1, 1)},
      {"D", 2.5, DT(2024, 3, 5), DT(2024, 3, 7)},     {"d", 3.5, DT(2024, 3, 5), DT(2024, 3, 9)},
  };
  for (const auto& c : cases) {
    bool ok = false;
    // Months, quarters and years keep the day but stop at the end of a shorter month: January 31
    // plus one month is February 29 in 2024. A fractional count is rounded with ties to even, so
    // 2.5 adds two days and 3.5 adds four. Both w and y add single days; only ww adds weeks.
    EXPECT_EQ(vb::DateAdd(U(c.interval), c.n, c.from, &ok), c.to) << c.interval << " " << c.n;
    EXPECT_TRUE(ok);
  }
  bool ok = true;
  EXPECT_EQ(vb::DateAdd("d", 1, QVariant(U("2024/3/5")), &ok), DT(2024, 3, 6));
  EXPECT_TRUE(ok);
  vb::DateAdd("x", 1, DT(2024, 3, 5), &ok);
  EXPECT_FALSE(ok);
  vb::DateAdd("d", 1, QVariant(U("2024/2/30")), &ok);
  EXPECT_FALSE(ok);
  // The result would fall in the year 10024, past the last supported year.
  vb::DateAdd("yyyy", 8000, DT(2024, 3, 5), &ok);
  EXPECT_FALSE(ok);
}

TEST(Dates, DateDiff) {
  struct Case {
    const char* interval;
    QDateTime a, b;
    qint64 diff;
  } cases[] = {
      {"d", DT(2024, 3, 5, 23, 59), DT(2024, 3, 6, 0, 1), 1}, {"d", DT(2024, 3, 6), DT(2024, 3, 5), -1},
      {"m", DT(2024, 1, 31), DT(2024, 2, 1), 1},             {"yyyy", DT(2024, 12, 31), DT(2025, 1, 1), 1},
      {"q", DT(2024, 3, 31), DT(2024, 4, 1), 1},             {"h", DT(2024, 3, 5, 10, 59), DT(2024, 3, 5, 11, 0), 1},
      {"n", DT(2024, 3, 5, 10, 0, 59), DT(2024, 3, 5, 10, 1, 0), 1},
      {"s", DT(2024, 3, 5), DT(2024, 3, 4, 23, 59, 0), -60},
      {"w", DT(2024, 3, 1), DT(2024, 3, 14), 1},             {"ww", DT(2024, 3, 9), DT(2024, 3, 10), 1},
      {"ww", DT(2024, 3, 10), DT(2024, 3, 16), 0},
  };
  // The result counts the boundaries crossed, not the time elapsed: two minutes around midnight
  // are one day. The exception is w, which counts full spans of seven days, so 13 days give 1. ww
  // counts the week starts passed, by default Sundays.
  for (const auto& c : cases) EXPECT_EQ(vb::DateDiff(U(c.interval), c.a, c.b), c.diff) << c.interval;
  EXPECT_EQ(vb::DateDiff("ww", DT(2024, 3, 10), DT(2024, 3, 11), vb::vbMonday), 1);
  bool ok = true;
  vb::DateDiff("d", U("x"), DT(2024, 3, 5), vb::vbSunday, &ok);
  EXPECT_FALSE(ok);
}

TEST(Dates, DateSerialRollsOver) {
  struct Case {
    int y, m, d;
    QDate date;
  } cases[] = {
      {2024, 2, 30, QDate(2024, 3, 1)},  {2024, 1, 32, QDate(2024, 2, 1)},  {2024, 13, 1, QDate(2025, 1, 1)},
      {2024, 0, 1, QDate(2023, 12, 1)},  {2024, 3, 0, QDate(2024, 2, 29)},  {2024, 1, -1, QDate(2023, 12, 30)},
      {2024, 14, 31, QDate(2025, 3, 3)}, {2024, -11, 1, QDate(2023, 1, 1)}, {24, 3, 5, QDate(2024, 3, 5)},
      {99, 12, 31, QDate(1999, 12, 31)},
  };
  for (const auto& c : cases) {
    bool ok = false;
    // Months and days out of range carry over. Month 14 of 2024 is February 2025, and its day 31
    // lies three days past the 28th, on March 3. Day 0 is the last day of the month before.
    // Two-digit years are completed, 24 to 2024 and 99 to 1999.
    EXPECT_EQ(vb::DateSerial(c.y, c.m, c.d, &ok), c.date) << c.y << "/" << c.m << "/" << c.d;
    EXPECT_TRUE(ok);
  }
  bool ok = true;
  vb::DateSerial(10000, 1, 1, &ok);
  EXPECT_FALSE(ok);
  // A QTime holds no days, so 25 hours wrap around to one o'clock.
  EXPECT_EQ(vb::TimeSerial(25, 0, 0), QTime(1, 0));
}

TEST(Dates, PartsAndWeekday) {
  const QVariant t = DT(2024, 3, 9, 14, 3, 4);  // a Saturday
  EXPECT_EQ(vb::Year(t), 2024);
  EXPECT_EQ(vb::Month(t), 3);
  EXPECT_EQ(vb::Day(t), 9);
  EXPECT_EQ(vb::Hour(t), 14);
  EXPECT_EQ(vb::Minute(t), 3);
  EXPECT_EQ(vb::Second(t), 4);
  EXPECT_EQ(vb::Weekday(t), vb::vbSaturday);
  EXPECT_EQ(vb::Weekday(QVariant(U("2024/03/10"))), vb::vbSunday);
  EXPECT_EQ(vb::Weekday(QVariant(U("2024/03/11"))), vb::vbMonday);
  // The number is relative to the chosen first day: with Monday first, Monday is 1 and Sunday 7.
  EXPECT_EQ(vb::Weekday(QVariant(U("2024/03/11")), vb::vbMonday), 1);
  EXPECT_EQ(vb::Weekday(QVariant(U("2024/03/10")), vb::vbMonday), 7);
  EXPECT_EQ(vb::DateValue(QVariant(U("2024/3/9 10:00"))), QDate(2024, 3, 9));
  bool ok = true;
  // A date that does not exist gives 0 with ok cleared.
  EXPECT_EQ(vb::Year(QVariant(U("2024/02/30")), &ok), 0);
  EXPECT_FALSE(ok);
  vb::Weekday(t, 9, &ok);
  EXPECT_FALSE(ok);
  vb::Weekday(vb::Null(), vb::vbSunday, &ok);
  EXPECT_FALSE(ok);
}
