#pragma once
// Exact decimal numbers for money and quantities. Rounding and multiple tests
// are done here, on the decimal value, never on the binary double: 1 × 1.005
// rounds to 1.01 and 0.3 is a multiple of 0.1.
//
// A value is a signed 128-bit integer mantissa with a decimal scale (value =
// mantissa / 10^scale), holding up to 38 significant digits. A value that could
// not be made (bad text, overflow, division by zero) is invalid; every
// operation on an invalid value gives an invalid value, so one check at the end
// of a computation is enough. Nothing throws.

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <compare>

class Decimal {
 public:
  enum class Rounding {
    HalfUp,    // a half goes away from zero (2.5 → 3, −2.5 → −3)
    HalfEven,  // a half goes to the even neighbour (2.5 → 2, 3.5 → 4)
    Down,      // toward zero (truncate)
    Floor,     // toward minus infinity
    Ceiling,   // toward plus infinity
  };

  static constexpr int kMaxScale = 38;

  Decimal() = default;  // 0
  Decimal(int v) : m_(v) {}
  Decimal(long v) : m_(v) {}
  Decimal(long long v) : m_(v) {}
  Decimal(unsigned v) : m_(v) {}
  Decimal(double) = delete;  // use fromDouble: the 15-digit text decides

  // The program's own number forms: blanks around, an optional sign, digits
  // with optional "," group separators, an optional point with digits and an
  // optional exponent ("1,250.00", "-3.5", ".5", "12.", "1E3"). Anything else,
  // the empty text included, gives an invalid value and *ok = false.
  static Decimal fromText(const QString& text, bool* ok = nullptr);
  // A double through its text of 15 significant digits, as the language
  // shows it: fromDouble(1.005) is exactly 1.005. NaN and infinity are invalid.
  static Decimal fromDouble(double v, bool* ok = nullptr);
  // A variant: numbers, numeric text (as fromText), booleans (−1/0); Empty
  // gives 0. Null, dates and other text are invalid.
  static Decimal fromVariant(const QVariant& v, bool* ok = nullptr);
  // Mantissa and scale directly: fromParts(12345, 2) is 123.45.
  static Decimal fromParts(qint64 mantissa, int scale);
  // The same with a full mantissa (|mantissa| < 10^38, 0 ≤ scale ≤ 38, else invalid).
  static Decimal fromMantissa(__int128 mantissa, int scale);
  static Decimal invalid();

  bool isValid() const { return valid_; }
  bool isZero() const { return valid_ && m_ == 0; }
  bool isNegative() const { return valid_ && m_ < 0; }
  int sign() const { return !valid_ || m_ == 0 ? 0 : (m_ < 0 ? -1 : 1); }
  int scale() const { return scale_; }

  Decimal operator-() const;
  Decimal operator+(const Decimal& o) const;
  Decimal operator-(const Decimal& o) const;
  Decimal operator*(const Decimal& o) const;  // exact while the result fits 38 digits
  Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
  Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
  Decimal& operator*=(const Decimal& o) { return *this = *this * o; }
  // this ÷ divisor, rounded to `digits` decimals; a zero divisor is invalid.
  Decimal divide(const Decimal& divisor, int digits, Rounding mode = Rounding::HalfUp) const;
  Decimal abs() const;

  // Comparison by value (1.50 == 1.5). Invalid values compare equal to each
  // other and below every valid value.
  bool operator==(const Decimal& o) const;
  std::strong_ordering operator<=>(const Decimal& o) const;

  // Rounded to `digits` decimals (negative digits round to tens, hundreds...).
  Decimal round(int digits, Rounding mode) const;
  Decimal roundHalfUp(int digits = 0) const { return round(digits, Rounding::HalfUp); }
  Decimal roundHalfEven(int digits = 0) const { return round(digits, Rounding::HalfEven); }
  Decimal floor(int digits = 0) const { return round(digits, Rounding::Floor); }
  Decimal ceil(int digits = 0) const { return round(digits, Rounding::Ceiling); }
  Decimal trunc(int digits = 0) const { return round(digits, Rounding::Down); }

  // True when this is a whole multiple of step (0 is a multiple of anything
  // non-zero). A zero or invalid step gives false.
  bool isMultipleOf(const Decimal& step) const;

  // Plain decimal text: "-" for negatives, "." as the point, no grouping, no
  // exponent, no trailing zeros after the point ("12.5", "3", "-0.25").
  // An invalid value gives an empty text.
  QString toString() const;
  // Exactly `decimals` digits after the point, rounded half up ("1.50").
  QString toFixed(int decimals) const;
  double toDouble() const;  // 0 for an invalid value
  // Whole number, rounded half to even; *ok = false when it does not fit.
  qint64 toInt64(bool* ok = nullptr) const;
  // The double the language would hold; Empty for an invalid value.
  QVariant toVariant() const;

  // The language's Currency type: signed 64-bit fixed point with four
  // decimals. Rounds half to even to 4 decimals; out of range is invalid.
  Decimal toCurrency() const;

  // Raw parts, for the formatting code (value = mantissa / 10^scale).
  __int128 mantissa() const { return m_; }

 private:
  __int128 m_ = 0;
  int scale_ = 0;
  bool valid_ = true;
};

namespace vb {
// Currency conversion of a variant (number, numeric text, Empty = 0); an
// invalid result (and *ok = false) for Null, other text or overflow.
Decimal Cur(const QVariant& v, bool* ok = nullptr);
Decimal Cur(double v, bool* ok = nullptr);
}  // namespace vb
