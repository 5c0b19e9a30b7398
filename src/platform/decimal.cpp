/*
 * Does decimal arithmetic on a signed 128-bit mantissa and a scale, so 123.45 is 12345 with scale
 * 2. The operators split off the sign, bring the magnitudes to one scale where needed, compute in
 * 256 bits and pass the result to makeDecimal, which rounds it back to 38 digits and a scale of at
 * most 38. Doubles are read through their text form, so fromText does the parsing for them too.
 * Failed parses, division by zero and results too large to hold become an invalid Decimal, which
 * the arithmetic passes on.
 */
#include "platform/decimal.h"

#include <QMetaType>

#include <array>
#include <charconv>
#include <cmath>

namespace {

using u64 = quint64;
using u128 = unsigned __int128;

// Unsigned 256-bit integer, enough for the exact product of two 38-digit
// mantissas and for scaling one of them by up to 10^38.
struct U256 {
  std::array<u64, 4> w{};  // little-endian limbs

  static U256 of(u128 v) {
    U256 r;
    r.w[0] = u64(v);
    r.w[1] = u64(v >> 64);
    return r;
  }
  bool isZero() const { return !(w[0] | w[1] | w[2] | w[3]); }
  bool fits128() const { return !(w[2] | w[3]); }
  u128 low128() const { return (u128(w[1]) << 64) | w[0]; }
  bool odd() const { return w[0] & 1; }
};

int cmp(const U256& a, const U256& b) {
  // The highest limb comes first, since the first difference found decides.
  for (int i = 3; i >= 0; --i)
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
  return 0;
}

// a + b; false on overflow.
bool add(U256& r, const U256& a, const U256& b) {
  u64 carry = 0;
  for (int i = 0; i < 4; ++i) {
    const u128 s = u128(a.w[i]) + b.w[i] + carry;
    r.w[i] = u64(s);
    carry = u64(s >> 64);
  }
  return carry == 0;
}

// a − b with a ≥ b.
U256 sub(const U256& a, const U256& b) {
  U256 r;
  u64 borrow = 0;
  for (int i = 0; i < 4; ++i) {
    // When the limb difference is negative the 128-bit value wraps and its upper half is no longer
    // zero, which is how the borrow is noticed.
    const u128 d = u128(a.w[i]) - b.w[i] - borrow;
    r.w[i] = u64(d);
    borrow = (d >> 64) ? 1 : 0;
  }
  return r;
}

// a × b; false on overflow.
bool mul(U256& r, const U256& a, const U256& b) {
  // The product is built in a separate array, so r may be the same object as a or b; fromText and
  // scaleUp's callers rely on that. On overflow r keeps its old value.
  std::array<u64, 8> t{};
  for (int i = 0; i < 4; ++i) {
    u64 carry = 0;
    for (int j = 0; j < 4; ++j) {
      // The sum cannot overflow: the largest product of two 64-bit limbs plus two more limbs is
      // exactly 2^128 − 1.
      const u128 p = u128(a.w[i]) * b.w[j] + t[i + j] + carry;
      t[i + j] = u64(p);
      carry = u64(p >> 64);
    }
    t[i + 4] += carry;
  }
  for (int i = 4; i < 8; ++i)
    if (t[i]) return false;
  for (int i = 0; i < 4; ++i) r.w[i] = t[i];
  return true;
}

int bitLength(const U256& a) {
  for (int i = 3; i >= 0; --i)
    if (a.w[i]) return i * 64 + 64 - __builtin_clzll(a.w[i]);
  return 0;
}

// q = a / b, r = a % b; b must not be zero.
void divmod(const U256& a, const U256& b, U256& q, U256& r) {
  q = U256{};
  r = U256{};
  // Long division in binary. For 13 / 4 the bits 1101 bring r to 1, 3, 6 (less 4 is 2, quotient
  // bit set) and 5 (less 4 is 1, bit set), giving q = 3 and r = 1. q and r are cleared first, so
  // they must not be the same objects as a or b.
  for (int i = bitLength(a) - 1; i >= 0; --i) {
    // r = r << 1 | bit i of a
    for (int k = 3; k > 0; --k) r.w[k] = (r.w[k] << 1) | (r.w[k - 1] >> 63);
    r.w[0] = (r.w[0] << 1) | ((a.w[i / 64] >> (i % 64)) & 1);
    if (cmp(r, b) >= 0) {
      r = sub(r, b);
      q.w[i / 64] |= u64(1) << (i % 64);
    }
  }
}

// 10^k for k in 0..76 (10^77 does not fit 256 bits).
const U256& pow10(int k) {
  // Built once, on first use. The index is not checked here, so callers must keep k within the
  // table.
  static const std::array<U256, 77> table = [] {
    std::array<U256, 77> t{};
    t[0] = U256::of(1);
    for (int i = 1; i < 77; ++i) mul(t[i], t[i - 1], U256::of(10));
    return t;
  }();
  return table[k];
}

// a × 10^k; false on overflow.
bool scaleUp(U256& r, const U256& a, int k) {
  // Outside the table only zero can be scaled, as it stays zero for each power.
  if (k < 0 || k > 76) return a.isZero() ? (r = a, true) : false;
  return mul(r, a, pow10(k));
}

int digitCount(const U256& a) {
  // Zero counts as one digit. The test of n comes first because the table ends at 10^76, so 77 is
  // the largest answer.
  int n = 1;
  while (n < 77 && cmp(a, pow10(n)) >= 0) ++n;
  return n;
}

// Rounds magnitude q (with remainder r of divisor d) by mode.
U256 roundQuotient(const U256& q, const U256& r, const U256& d, bool negative, Decimal::Rounding mode) {
  // An exact quotient is kept in every mode, so Floor and Ceiling move a value only if something
  // was cut off.
  if (r.isZero()) return q;
  bool up = false;
  U256 twice;
  const bool twiceOk = add(twice, r, r);  // r < d, so overflow means 2r > d
  const int half = twiceOk ? cmp(twice, d) : 1;
  switch (mode) {
    // The modes act on the magnitude, so HalfUp rounds halves away from zero. With q = 2, r = 5, d
    // = 10 it gives 3, for a negative value too, while HalfEven gives 2.
    case Decimal::Rounding::HalfUp: up = half >= 0; break;
    case Decimal::Rounding::HalfEven: up = half > 0 || (half == 0 && q.odd()); break;
    case Decimal::Rounding::Down: up = false; break;
    // Towards minus infinity means a larger magnitude for negative values: −2.5 becomes −3 and 2.5
    // becomes 2. Ceiling is the mirror image.
    case Decimal::Rounding::Floor: up = negative; break;
    case Decimal::Rounding::Ceiling: up = !negative; break;
  }
  if (!up) return q;
  U256 out;
  add(out, q, U256::of(1));
  return out;
}

// Negated as an unsigned number, so even the smallest __int128 has a magnitude.
U256 magnitude(__int128 m) { return U256::of(m < 0 ? u128(0) - u128(m) : u128(m)); }

}  // namespace

// Builds a value from sign, magnitude and scale, rounding away digits (half to
// even) that do not fit 38 digits or a scale of 38.
static Decimal makeDecimal(bool negative, U256 mag, int scale) {
  if (scale < 0) {
    if (!scaleUp(mag, mag, -scale)) return Decimal::invalid();
    scale = 0;
  }
  // First drop what exceeds the largest scale, then more if over 38 digits would remain. A
  // 40-digit magnitude at scale 5 loses two digits and ends at scale 3.
  int drop = std::max(0, scale - Decimal::kMaxScale);
  const int digits = digitCount(mag);
  if (digits - drop > 38) drop = digits - 38;
  if (drop > 0) {
    // Only fraction digits may be rounded away. The same 40 digits at scale 1 would lose an
    // integer digit, so the value is invalid.
    if (drop > scale) return Decimal::invalid();
    if (drop > 76) {
      mag = U256{};  // below half a unit of the last kept digit
    } else {
      U256 q, r;
      divmod(mag, pow10(drop), q, r);
      mag = roundQuotient(q, r, pow10(drop), negative, Decimal::Rounding::HalfEven);
    }
    scale -= drop;
    // Rounding can add at most one, so the magnitude here is exactly 10^38 and dividing it by ten
    // leaves no remainder.
    if (cmp(mag, pow10(38)) >= 0) {  // 99.9… rounded up to 10^38: one exact digit less
      if (scale == 0) return Decimal::invalid();
      U256 q2, r2;
      divmod(mag, pow10(1), q2, r2);
      mag = q2;
      --scale;
    }
  }
  const __int128 m = __int128(mag.low128());
  return Decimal::fromMantissa(negative ? -m : m, scale);
}

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

QStringView trimBlanks(QStringView s) {
  while (!s.isEmpty() && isBlank(s.front())) s = s.mid(1);
  while (!s.isEmpty() && isBlank(s.back())) s.chop(1);
  return s;
}

// Only ASCII digits count, since fromText gets a digit's value by subtracting '0'.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

Decimal Decimal::invalid() {
  Decimal d;
  d.valid_ = false;
  return d;
}

// Takes the parts as they are and rounds nothing: a scale outside 0 to kMaxScale or a mantissa of
// 39 digits makes the value invalid.
Decimal Decimal::fromMantissa(__int128 mantissa, int scale) {
  static const __int128 limit = __int128(pow10(38).low128());
  if (scale < 0 || scale > kMaxScale || mantissa >= limit || mantissa <= -limit) return invalid();
  Decimal d;
  d.m_ = mantissa;
  d.scale_ = scale;
  return d;
}

Decimal Decimal::fromParts(qint64 mantissa, int scale) {
  // A negative scale stands for trailing zeros, which makeDecimal multiplies in: 5 with scale −2
  // becomes 500 with scale 0.
  if (scale < 0) return makeDecimal(mantissa < 0, magnitude(mantissa), scale);
  return fromMantissa(mantissa, scale);
}

Decimal Decimal::fromText(const QString& text, bool* ok) {
  QStringView s = trimBlanks(text);
  bool negative = false;
  // Brackets mean a negative amount, so "(12.50)" is −12.50. They replace the sign: "(-5)" is
  // refused, because the minus is then met where a digit is due.
  if (s.size() >= 2 && s.front() == u'(' && s.back() == u')') {
    negative = true;
    s = trimBlanks(s.mid(1, s.size() - 2));
  } else if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
    negative = s.front() == u'-';
    s = trimBlanks(s.mid(1));
  }
  // The digits go into the magnitude nineteen at a time; leading zeros count
  // for nothing, and more than 76 significant digits do not fit.
  U256 mag;
  u64 chunk = 0;
  int chunkDigits = 0, significant = 0;
  const auto flush = [&] {
    if (chunkDigits == 0) return;
    mul(mag, mag, pow10(chunkDigits));
    add(mag, mag, U256::of(chunk));
    chunk = 0;
    chunkDigits = 0;
  };
  const auto digit = [&](QChar c) {
    const int v = c.unicode() - '0';
    if (significant == 0 && v == 0) return;
    // Further digits are not stored but still counted, so the final check can refuse the text.
    if (++significant > 76) return;
    chunk = chunk * 10 + u64(v);
    // Nineteen digits are the most that fit 64 bits whatever their values are.
    if (++chunkDigits == 19) flush();
  };
  int fracDigits = 0;
  qsizetype i = 0;
  bool any = false;
  for (; i < s.size(); ++i) {
    const QChar c = s[i];
    if (isDigit(c)) {
      digit(c);
      // A comma is skipped when it stands between two digits; groups of three are not required, so
      // "1,2,3" reads as 123.
      any = true;
    } else if (c == u',' && i > 0 && isDigit(s[i - 1]) && i + 1 < s.size() && isDigit(s[i + 1])) {
      continue;
    } else {
      break;
    }
  }
  if (i < s.size() && s[i] == u'.') {
    for (++i; i < s.size() && isDigit(s[i]); ++i) {
      digit(s[i]);
      // Counts zeros as well, unlike significant: "0.001" has a magnitude of 1 and three fraction
      // digits.
      ++fracDigits;
      any = true;
    }
  }
  long exponent = 0;
  if (any && i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
    ++i;
    bool expNeg = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) expNeg = s[i++] == u'-';
    if (i >= s.size() || !isDigit(s[i])) any = false;
    // The cap keeps the exponent from overflowing, while the loop still consumes the remaining
    // digits so that the end-of-text check holds.
    for (; i < s.size() && isDigit(s[i]); ++i)
      if (exponent < 100000) exponent = exponent * 10 + (s[i].unicode() - '0');
    if (expNeg) exponent = -exponent;
  }
  if (!any || i != s.size() || significant > 76) {
    if (ok) *ok = false;
    return invalid();
  }
  flush();
  Decimal d;
  // The exponent moves the point: "1.25E1" has magnitude 125, two fraction digits and exponent 1,
  // so scale 1 and the value 12.5.
  const long scale = long(fracDigits) - exponent;
  // Zero is settled first, so "0e99999" is a plain zero. Otherwise a scale below −76 is too large
  // to hold, and one above 200 is too small to leave a digit and becomes zero.
  if (mag.isZero())
    d = Decimal();
  else if (scale < -76 || scale > 200)
    d = scale > 0 ? Decimal() : invalid();
  else
    d = makeDecimal(negative, mag, int(scale));
  if (ok) *ok = d.isValid();
  return d;
}

Decimal Decimal::fromDouble(double v, bool* ok) {
  if (!std::isfinite(v)) {
    if (ok) *ok = false;
    return invalid();
  }
  // The shortest form of the 15 significant digits, as printf's %.15g
  // (and QString::number(v, 'g', 15)) writes them.
  char buf[32];
  // Fifteen digits hide the binary error: 0.1 + 0.2 comes out as 0.3. Large and small values come
  // with an exponent, which fromText reads.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return fromText(QString::fromLatin1(buf, r.ptr - buf), ok);
}

Decimal Decimal::fromVariant(const QVariant& v, bool* ok) {
  Decimal d;
  switch (v.typeId()) {
    // An unset variant counts as zero, while an empty string goes to fromText and is invalid.
    case QMetaType::UnknownType: d = Decimal(); break;
    // True is −1, as in Visual Basic.
    case QMetaType::Bool: d = Decimal(v.toBool() ? -1 : 0); break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong: d = Decimal(v.toLongLong()); break;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    // Goes in as 128 bits because the upper half of the unsigned range does not fit a qint64.
    case QMetaType::ULongLong: d = fromMantissa(__int128(v.toULongLong()), 0); break;
    case QMetaType::Double:
    case QMetaType::Float: d = fromDouble(v.toDouble()); break;
    case QMetaType::QString:
    case QMetaType::QByteArray: d = fromText(v.toString()); break;
    default: d = invalid(); break;
  }
  if (ok) *ok = d.isValid();
  return d;
}

Decimal Decimal::operator-() const {
  if (!valid_) return *this;
  Decimal d = *this;
  d.m_ = -m_;
  return d;
}

Decimal Decimal::abs() const { return m_ < 0 ? -*this : *this; }

namespace {

// Both magnitudes at the larger scale.
void aligned(const Decimal& a, const Decimal& b, U256& ma, U256& mb, int& scale) {
  // Only magnitudes are scaled, so callers deal with the signs. 1.5 and 0.25 become 150 and 25 at
  // scale 2.
  scale = std::max(a.scale(), b.scale());
  scaleUp(ma, magnitude(a.mantissa()), scale - a.scale());  // ≤ 10^76: always fits
  scaleUp(mb, magnitude(b.mantissa()), scale - b.scale());
}

}  // namespace

Decimal Decimal::operator+(const Decimal& o) const {
  if (!valid_ || !o.valid_) return invalid();
  U256 a, b;
  int scale;
  aligned(*this, o, a, b, scale);
  const bool na = m_ < 0, nb = o.m_ < 0;
  if (na == nb) {
    U256 s;
    if (!add(s, a, b)) return invalid();
    return makeDecimal(na, s, scale);
  }
  const int c = cmp(a, b);
  if (c == 0) return fromMantissa(0, scale);
  // With opposite signs the smaller magnitude is taken from the larger, as sub requires, and the
  // larger one gives the sign: 1.5 + (−0.25) is 150 − 25 = 125 at scale 2, or 1.25.
  return c > 0 ? makeDecimal(na, sub(a, b), scale) : makeDecimal(nb, sub(b, a), scale);
}

Decimal Decimal::operator-(const Decimal& o) const { return *this + (-o); }

Decimal Decimal::operator*(const Decimal& o) const {
  if (!valid_ || !o.valid_) return invalid();
  U256 p;
  mul(p, magnitude(m_), magnitude(o.m_));  // two values below 10^38: fits
  // The scale is capped because fromMantissa refuses one above kMaxScale.
  if (p.isZero()) return fromMantissa(0, std::min(kMaxScale, scale_ + o.scale_));
  return makeDecimal((m_ < 0) != (o.m_ < 0), p, scale_ + o.scale_);
}

Decimal Decimal::divide(const Decimal& divisor, int digits, Rounding mode) const {
  if (!valid_ || !divisor.valid_ || divisor.m_ == 0 || digits > kMaxScale || digits < -kMaxScale)
    return invalid();
  // value = (ma / 10^sa) / (mb / 10^sb) = ma × 10^(sb − sa + digits) / mb / 10^digits;
  // negative digits divide by a further 10^−digits and scale the quotient back.
  const int k = std::max(-digits, 0);
  const int e = divisor.scale_ - scale_ + std::max(digits, 0);
  U256 n = magnitude(m_), d = magnitude(divisor.m_);
  // Scales whichever side keeps both numbers whole. 1 / 3 to 2 digits has e = 2, so 100 / 3 gives
  // 33, remainder 1, or 0.33. For 1250 / 1 to −2 digits, d becomes 100 and the quotient 12,
  // remainder 50; HalfUp makes it 13, or 1300.
  if (e >= 0 ? !scaleUp(n, n, e) : !scaleUp(d, d, -e)) return invalid();
  if (!scaleUp(d, d, k)) return invalid();
  U256 q, r;
  divmod(n, d, q, r);
  const bool negative = (m_ < 0) != (divisor.m_ < 0);
  return makeDecimal(negative, roundQuotient(q, r, d, negative, mode), digits >= 0 ? digits : -k);
}

bool Decimal::operator==(const Decimal& o) const { return (*this <=> o) == 0; }

std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
  // An invalid value sorts before each valid one, and two invalid values compare as equal.
  if (!valid_ || !o.valid_) return valid_ <=> o.valid_;
  const bool na = m_ < 0, nb = o.m_ < 0;
  if (m_ == 0 && o.m_ == 0) return std::strong_ordering::equal;
  if (na != nb) return na ? std::strong_ordering::less : std::strong_ordering::greater;
  U256 a, b;
  int scale;
  aligned(*this, o, a, b, scale);
  int c = cmp(a, b);
  // Of two negative values the one with the larger magnitude is the smaller.
  if (na) c = -c;
  return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

Decimal Decimal::round(int digits, Rounding mode) const {
  if (!valid_) return *this;
  // Nothing to cut off, so the value keeps its scale; zeros are not added.
  if (digits >= scale_) return *this;
  if (digits < -kMaxScale) digits = -kMaxScale;
  const int k = scale_ - digits;  // ≤ 76
  U256 q, r;
  // Rounding 1234.5 to −2 digits divides 12345 by 10^3: quotient 12, remainder 345, so 12 at scale
  // −2, which makeDecimal turns into 1200.
  divmod(magnitude(m_), pow10(k), q, r);
  const bool negative = m_ < 0;
  q = roundQuotient(q, r, pow10(k), negative, mode);
  return makeDecimal(negative, q, digits);
}

bool Decimal::isMultipleOf(const Decimal& step) const {
  if (!valid_ || !step.valid_ || step.m_ == 0) return false;
  U256 a, b, q, r;
  int scale;
  aligned(*this, step, a, b, scale);
  // Signs play no part, and zero is a multiple of each nonzero step. For 0.75 and 0.25 this is 75
  // by 25, with no remainder.
  divmod(a, b, q, r);
  return r.isZero();
}

QString Decimal::toString() const {
  if (!valid_) return QString();
  // The digits least significant first, padded to one before the point;
  // then the text without the fraction's trailing zeros.
  char16_t rev[kMaxScale + 48];
  int n = 0;
  u128 v = magnitude(m_).low128();
  do {
    rev[n++] = char16_t(u'0' + int(v % 10));
    v /= 10;
  } while (v);
  while (n <= scale_) rev[n++] = u'0';
  // With mantissa −1250 and scale 3, rev holds 0, 5, 2, 1; one zero is skipped and the text is
  // "-1.25".
  int kept = 0;  // fraction digits dropped as trailing zeros
  while (kept < scale_ && rev[kept] == u'0') ++kept;
  char16_t out[kMaxScale + 50];
  int k = 0;
  if (m_ < 0) out[k++] = u'-';
  for (int i = n - 1; i >= scale_; --i) out[k++] = rev[i];
  if (kept < scale_) {
    out[k++] = u'.';
    for (int i = scale_ - 1; i >= kept; --i) out[k++] = rev[i];
  }
  return QString(reinterpret_cast<const QChar*>(out), k);
}

QString Decimal::toFixed(int decimals) const {
  if (!valid_) return QString();
  decimals = std::clamp(decimals, 0, kMaxScale);
  const Decimal r = roundHalfUp(decimals);
  if (!r.valid_) return QString();
  QString s = r.toString();
  if (decimals > 0) {
    qsizetype point = s.indexOf(u'.');
    if (point < 0) {
      s += u'.';
      point = s.size() - 1;
    }
    // Puts back the zeros toString leaves out: "1.5" to three decimals has one digit after the
    // point and gets two more.
    s += QString(decimals - (s.size() - 1 - point), u'0');
  }
  return s;
}

// Going through the text lets a single conversion pick the double, without the error a division by
// a power of ten could add.
double Decimal::toDouble() const { return valid_ ? toString().toDouble() : 0.0; }

qint64 Decimal::toInt64(bool* ok) const {
  const Decimal r = roundHalfEven(0);
  const __int128 m = r.m_;
  const bool fits = r.valid_ && m >= std::numeric_limits<qint64>::min() && m <= std::numeric_limits<qint64>::max();
  if (ok) *ok = fits;
  // 0 is also a valid result, so only ok tells a failure apart.
  if (!fits) return 0;
  return qint64(m);
}

QVariant Decimal::toVariant() const { return valid_ ? QVariant(toDouble()) : QVariant(); }

Decimal Decimal::toCurrency() const {
  const Decimal r = roundHalfEven(4);
  // Currency is a 64-bit count of ten-thousandths, so the range is −922337203685477.5808 to
  // 922337203685477.5807.
  static const Decimal limit = fromParts(std::numeric_limits<qint64>::max(), 4);
  static const Decimal lowest = fromMantissa(__int128(std::numeric_limits<qint64>::min()), 4);
  if (!r.valid_ || r > limit || r < lowest) return invalid();
  return r;
}

namespace vb {

Decimal Cur(const QVariant& v, bool* ok) {
  const Decimal d = Decimal::fromVariant(v).toCurrency();
  if (ok) *ok = d.isValid();
  return d;
}

Decimal Cur(double v, bool* ok) {
  const Decimal d = Decimal::fromDouble(v).toCurrency();
  if (ok) *ok = d.isValid();
  return d;
}

}  // namespace vb
