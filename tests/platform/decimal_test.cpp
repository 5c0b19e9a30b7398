/*
 * Checks how Decimal, a decimal number of at most 38 significant digits, is read, rounded,
 * computed with, compared and written out, and how vb::Cur narrows a value to currency. Values
 * come in as text, double or QVariant, pass through one operation and mostly leave through
 * toString, so expectations are plain text free of binary rounding. Failure shows twice, in the
 * optional ok flag and in an invalid Decimal that prints as empty text, which is why an empty
 * expectation in the tables stands for a refusal. The tests share no state.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/decimal.h"

#include "support/qt_print.h"

namespace {

// A failed parse is reported with its text but does not stop the test; the caller goes on with
// whatever fromText returned.
Decimal D(const char* text) {
  bool ok = false;
  Decimal d = Decimal::fromText(QString::fromUtf8(text), &ok);
  EXPECT_TRUE(ok) << text;
  return d;
}

}  // namespace

// Too large and too small differ: 1e400 is refused, while 1e-400 reads as 0. Leading zeros do not
// use up the 38 digits. The value ending in 567.85 has 39 digits, so the last one is rounded off;
// it is an exact tie and goes to the even neighbour, .8 and not .9.
TEST(Decimal, ReadsTheProgramsNumberForms) {
  struct Case {
    const char* text;
    const char* value;  // empty: not a number
  } cases[] = {
      {"1,250.00", "1250"}, {"-3.5", "-3.5"},   {" 12 ", "12"},    {".5", "0.5"},
      {"12.", "12"},        {"+7", "7"},        {"1E3", "1000"},   {"2.5e-3", "0.0025"},
      {"(12.5)", "-12.5"},  {"- 4", "-4"},      {"007", "7"},      {"0.000", "0"},
      {"1,234,567.891", "1234567.891"}, {"-0.05", "-0.05"}, {"-120.500", "-120.5"},
      {"0.00000000000000000000000000000000000001", "0.00000000000000000000000000000000000001"},
      {"0000000000000000000000000000000000000000000000000000000000000000000000000000000000001", "1"},
      {"12345678901234567890.123456789012345678", "12345678901234567890.123456789012345678"},
      {"1234567890123456789012345678901234567.85", "1234567890123456789012345678901234567.8"},
      {"", ""},             {" ", ""},          {"abc", ""},       {"12abc", ""},
      {"1,", ""},           {",5", ""},         {"1.2.3", ""},     {".", ""},
      {"-", ""},            {"1e", ""},         {"1e+", ""},       {"1 2", ""},
      {"1e400", ""},        {"1e-400", "0"},    {"--1", ""},
  };
  for (const auto& c : cases) {
    // Starts as true so that a refusal which forgot to write the flag would show up.
    bool ok = true;
    const Decimal d = Decimal::fromText(QString::fromUtf8(c.text), &ok);
    const QString want = QString::fromUtf8(c.value);
    EXPECT_EQ(ok, !want.isEmpty()) << c.text;
    EXPECT_EQ(d.isValid(), ok) << c.text;
    EXPECT_EQ(d.toString(), want) << c.text;
  }
}

// The double 0.1 + 0.2 needs 17 digits to be told apart from 0.3, but at 15 digits it reads 0.3,
// and that is the value taken.
TEST(Decimal, DoublesGoThroughTheirFifteenDigitText) {
  EXPECT_EQ(Decimal::fromDouble(1.005).toString(), "1.005");
  EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2).toString(), "0.3");
  EXPECT_EQ(Decimal::fromDouble(-2.675).toString(), "-2.675");
  EXPECT_EQ(Decimal::fromDouble(1e20).toString(), "100000000000000000000");
  EXPECT_EQ(Decimal::fromDouble(1.5e-7).toString(), "0.00000015");
  // Whatever the double, its value is the one its 15-digit text reads as.
  std::vector<double> values = {0.0, -0.0, 5e-324, 1e-77, 9.99e-39, 1.7976931348623157e308, 1e37, 123456789012345678.0,
                                0.1, 1.0 / 3, 2.0 / 3, 12.5, 1399.99, -0.0005, 1e15, 1e16, 999999999999999.9};
  // A fixed nonzero seed gives the same values on each run; a zero state would stay zero under the
  // shifts and xors below.
  quint64 bits = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 2000; ++i) {
    bits ^= bits << 13, bits ^= bits >> 7, bits ^= bits << 17;
    double v;
    // Reinterprets the raw bits, so the values spread over the whole exponent range and may
    // include NaN or infinity.
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
    // Amounts with two decimals, from 0 to 999999.99.
    values.push_back(double(qint64(bits % 100000000)) / 100.0);
  }
  for (double v : values) {
    bool ok1 = false, ok2 = false;
    const Decimal d = Decimal::fromDouble(v, &ok1);
    const Decimal want = Decimal::fromText(QString::number(v, 'g', 15), &ok2);
    // A finite double can still be refused: 1.7976931348623157e308 is far beyond 38 digits, so
    // both routes must fail and print empty text.
    EXPECT_EQ(ok1, std::isfinite(v) && ok2) << v;
    EXPECT_EQ(d.toString(), std::isfinite(v) ? want.toString() : QString()) << v;
  }
  bool ok = true;
  EXPECT_FALSE(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN(), &ok).isValid());
  EXPECT_FALSE(ok);
  EXPECT_FALSE(Decimal::fromDouble(std::numeric_limits<double>::infinity()).isValid());
}

// Half-up moves ties away from zero (-2.5 gives -3), half-even picks the even digit (-2), trunc
// goes towards zero, and floor and ceil follow the sign. Negative digits round left of the point:
// 1250 at -2 is a tie between 1200 and 1300, so half-up gives 1300 and half-even 1200, 12 being
// even.
TEST(Decimal, RoundsOnTheDecimalValue) {
  struct Case {
    const char* value;
    int digits;
    const char *halfUp, *halfEven, *down, *floor, *ceil;
  } cases[] = {
      {"1.005", 2, "1.01", "1", "1", "1", "1.01"},
      {"2.5", 0, "3", "2", "2", "2", "3"},
      {"3.5", 0, "4", "4", "3", "3", "4"},
      {"-2.5", 0, "-3", "-2", "-2", "-3", "-2"},
      {"-1.005", 2, "-1.01", "-1", "-1", "-1.01", "-1"},
      {"0.125", 2, "0.13", "0.12", "0.12", "0.12", "0.13"},
      {"12.34", 0, "12", "12", "12", "12", "13"},
      {"1250", -2, "1300", "1200", "1200", "1200", "1300"},
      {"7", 3, "7", "7", "7", "7", "7"},
      {"0.00005", 4, "0.0001", "0", "0", "0", "0.0001"},
      {"99.995", 2, "100", "100", "99.99", "99.99", "100"},
  };
  for (const auto& c : cases) {
    const Decimal d = D(c.value);
    EXPECT_EQ(d.roundHalfUp(c.digits).toString(), c.halfUp) << c.value;
    EXPECT_EQ(d.roundHalfEven(c.digits).toString(), c.halfEven) << c.value;
    EXPECT_EQ(d.trunc(c.digits).toString(), c.down) << c.value;
    EXPECT_EQ(d.floor(c.digits).toString(), c.floor) << c.value;
    EXPECT_EQ(d.ceil(c.digits).toString(), c.ceil) << c.value;
  }
  // The money rule: a product of doubles, rounded on its exact decimal value.
  EXPECT_EQ((Decimal(1) * Decimal::fromDouble(1.005)).roundHalfUp(2).toString(), "1.01");
  EXPECT_EQ((Decimal::fromDouble(2) * Decimal::fromDouble(1.2345)).roundHalfUp(2).toString(), "2.47");
}

TEST(Decimal, ArithmeticIsExact) {
  EXPECT_EQ((D("0.1") + D("0.2")).toString(), "0.3");
  EXPECT_EQ((D("0.3") - D("0.1") - D("0.2")).toString(), "0");
  EXPECT_EQ((D("1.1") * D("1.1")).toString(), "1.21");
  EXPECT_EQ((D("-3") * D("0.5")).toString(), "-1.5");
  EXPECT_EQ((D("12345678901234.5678") * D("10000")).toString(), "123456789012345678");
  EXPECT_EQ((D("1") - D("1.0001")).toString(), "-0.0001");
  EXPECT_EQ(D("10").divide(D("3"), 4).toString(), "3.3333");
  EXPECT_EQ(D("20").divide(D("3"), 4).toString(), "6.6667");
  // -6.666... is cut towards zero; rounding to nearest would give -6.67.
  EXPECT_EQ(D("-20").divide(D("3"), 2, Decimal::Rounding::Down).toString(), "-6.66");
  EXPECT_EQ(D("1").divide(D("8"), 2, Decimal::Rounding::HalfEven).toString(), "0.12");
  EXPECT_EQ(D("12500").divide(D("0.25"), 0).toString(), "50000");
  EXPECT_EQ(D("12345").divide(D("1"), -2).toString(), "12300");
  // 123.51 hundreds is past the midpoint and no tie, so half-even goes up to 124 hundreds.
  EXPECT_EQ(D("12351").divide(D("1"), -2, Decimal::Rounding::HalfEven).toString(), "12400");
  EXPECT_FALSE(D("1").divide(Decimal(0), 2).isValid());
  // 38 digits is the limit; beyond it an integer overflows instead of wrapping.
  const Decimal big = D("99999999999999999999999999999999999999");
  EXPECT_TRUE(big.isValid());
  // The sum is 10 to the 38th, which needs a 39th digit before the point.
  EXPECT_FALSE((big + Decimal(1)).isValid());
  EXPECT_FALSE((big * Decimal(10)).isValid());
  // Digits past the 38th of a fraction are rounded away, not an error.
  EXPECT_EQ((D("1.0000000000000000001") * D("1.0000000000000000001")).toString(),
            "1.0000000000000000002");
  // An invalid value spreads through a computation.
  EXPECT_FALSE((Decimal::invalid() + Decimal(1)).isValid());
  EXPECT_FALSE((Decimal(1) * Decimal::invalid()).isValid());
  EXPECT_EQ(Decimal::invalid().toString(), "");
}

TEST(Decimal, ComparesByValue) {
  EXPECT_EQ(D("1.50"), D("1.5"));
  EXPECT_LT(D("-2"), D("-1.99"));
  EXPECT_GT(D("0.0001"), Decimal(0));
  // The operands have different numbers of decimals, so comparing bare digits without aligning
  // them would go wrong.
  EXPECT_LT(D("99999999999999999999"), D("100000000000000000000.5"));
  EXPECT_EQ(D("-0"), Decimal(0));
  EXPECT_LT(Decimal::invalid(), D("-1000"));
}

TEST(Decimal, MultipleTest) {
  struct Case {
    const char *value, *step;
    bool multiple;
  } cases[] = {
      {"0.3", "0.1", true},  {"1.2", "0.4", true},  {"10", "2.5", true},  {"0", "6", true},
      {"-12", "6", true},    {"7", "6", false},     {"0.35", "0.1", false}, {"5", "0.0001", true},
      {"1.00001", "1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(D(c.value).isMultipleOf(D(c.step)), c.multiple) << c.value << " " << c.step;
  // As a double, 0.1 * 3 is slightly more than 0.3; it passes because fromDouble takes the
  // 15-digit text, 0.3.
  EXPECT_TRUE(Decimal::fromDouble(0.1 * 3).isMultipleOf(Decimal::fromDouble(0.1)));
  EXPECT_FALSE(D("5").isMultipleOf(Decimal(0)));
  EXPECT_FALSE(D("5").isMultipleOf(Decimal::invalid()));
}

TEST(Decimal, TextAndNumberOut) {
  EXPECT_EQ(D("1.5").toFixed(2), "1.50");
  // A negative value that rounds to zero loses its sign.
  EXPECT_EQ(D("-0.004").toFixed(2), "0.00");
  EXPECT_EQ(D("2.345").toFixed(2), "2.35");
  EXPECT_EQ(D("3").toFixed(0), "3");
  EXPECT_DOUBLE_EQ(D("1.005").toDouble(), 1.005);
  EXPECT_EQ(D("1.005").toVariant().toDouble(), 1.005);
  EXPECT_FALSE(Decimal::invalid().toVariant().isValid());
  bool ok = false;
  EXPECT_EQ(D("2.5").toInt64(&ok), 2);
  EXPECT_TRUE(ok);
  // toInt64 rounds ties to even: 2.5 gives 2 and -7.5 gives -8, whereas toFixed above takes 2.345
  // up to 2.35.
  EXPECT_EQ(D("-7.5").toInt64(), -8);
  // The flag is true from the call before, so the check below proves that an overflow writes it.
  D("1e30").toInt64(&ok);
  EXPECT_FALSE(ok);
}

// An empty QVariant counts as 0 but a null one is invalid, and true is -1. The largest unsigned
// 64-bit integer must keep its 20 digits, which a detour through a double would lose.
TEST(Decimal, FromVariants) {
  struct Case {
    QVariant v;
    const char* value;  // empty: invalid
  } cases[] = {
      {QVariant(), "0"},          {QVariant(42), "42"},           {QVariant(2.5), "2.5"},
      {QVariant(true), "-1"},     {QVariant(QString("1,250.5")), "1250.5"},
      {QVariant(qulonglong(18446744073709551615ull)), "18446744073709551615"},
      {QVariant::fromValue(nullptr), ""}, {QVariant(QString("x")), ""},
      {QVariant(QDate(2024, 3, 5)), ""},
  };
  for (const auto& c : cases) {
    bool ok = true;
    const Decimal d = Decimal::fromVariant(c.v, &ok);
    EXPECT_EQ(ok, *c.value != 0) << c.value;
    EXPECT_EQ(d.toString(), c.value);
  }
}

TEST(Decimal, CurrencyRoundsToFourDecimalsHalfEven) {
  struct Case {
    QVariant v;
    const char* value;
  } cases[] = {
      {QVariant(1.23456), "1.2346"},
      {QVariant(0.00005), "0"},
      {QVariant(0.00015), "0.0002"},
      {QVariant(-2.00005), "-2"},
      {QVariant(QString("922337203685477.5807")), "922337203685477.5807"},
      {QVariant(QString("922337203685477.5808")), ""},
      {QVariant(QString("-922337203685477.5808")), "-922337203685477.5808"},
      {QVariant(), "0"},
      {QVariant::fromValue(nullptr), ""},
  };
  for (const auto& c : cases) {
    bool ok = true;
    const Decimal d = vb::Cur(c.v, &ok);
    EXPECT_EQ(ok, *c.value != 0) << c.value;
    EXPECT_EQ(d.toString(), c.value);
  }
  EXPECT_EQ(vb::Cur(2.0 * 1.2345).toString(), "2.469");
}
