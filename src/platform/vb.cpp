/*
 * Gives C++ code the value conversions, arithmetic and string functions of Visual Basic, with
 * QVariant as the Variant. Two number readers sit at the centre: a strict one that must consume
 * the whole text, used by CDbl and IsNumeric, and the lenient Val, which takes a leading number.
 * CLng, CInt, CBool and the variant form of Str go through CDbl, so a change there reaches them
 * all. String positions count from 1, with 0 for "not found". Many functions report failure
 * through an optional ok pointer; Asc and Chr depend on the program-wide code page.
 */
#include "platform/vb.h"

#include <QMetaType>

#include <cmath>
#include <limits>

#include "platform/text.h"
#include "platform/vb_internal.h"

namespace vb {

namespace {

void setOk(bool* ok, bool value) {
  if (ok) *ok = value;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
// ASCII digits only; QChar::isDigit would also accept digits of other scripts.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int hexDigit(QChar c) {
  if (isDigit(c)) return c.unicode() - '0';
  if (c >= u'a' && c <= u'f') return c.unicode() - 'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - 'A' + 10;
  return -1;
}

// "&H…"/"&O…" after the ampersand: up to 16-bit values are Integers, larger
// ones Longs, both signed as the language keeps them.
bool radixNumber(QStringView s, bool wholeText, double* value, qsizetype* used) {
  if (s.size() < 2 || s[0] != u'&') return false;
  int base = 0;
  qsizetype i = 1;
  if (s[1] == u'H' || s[1] == u'h') {
    base = 16;
    i = 2;
  } else if (s[1] == u'O' || s[1] == u'o') {
    base = 8;
    i = 2;
  } else if (s[1] >= u'0' && s[1] <= u'7') {
    base = 8;
  } else {
    return false;
  }
  quint64 v = 0;
  const qsizetype start = i;
  for (; i < s.size(); ++i) {
    const int d = hexDigit(s[i]);
    if (d < 0 || d >= base) break;
    v = v * base + d;
    // Checked after each digit, so v is at most 32 bits before the next multiplication and the
    // 64-bit value cannot wrap.
    if (v > 0xFFFFFFFFull) return false;
  }
  if (i == start || (wholeText && i != s.size())) return false;
  // The sign comes from the value's size, not the number of digits: "&HFFFF" is -1, "&H10000" is
  // 65536 and "&HFFFFFFFF" is -1 again.
  const double r = v <= 0xFFFF ? double(qint16(quint16(v))) : double(qint32(quint32(v)));
  *value = r;
  if (used) *used = i;
  return true;
}

// Bool is left out on purpose of the callers' rules: True counts as -1 there, while Qt converts it
// to 1.
bool isIntegral(int t) {
  switch (t) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
  }
}

bool isText(const QVariant& v) {
  return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray ||
         v.typeId() == QMetaType::QChar;
}

}  // namespace

namespace detail {

bool numericText(QStringView s, double* value) {
  while (!s.isEmpty() && isBlank(s.front())) s = s.mid(1);
  while (!s.isEmpty() && isBlank(s.back())) s.chop(1);
  if (s.isEmpty()) return false;
  if (s[0] == u'&') return radixNumber(s, true, value, nullptr);
  QString norm;
  // Parentheses mean a negative number. No sign may follow inside them: "(-5)" finds no digit and
  // is refused.
  if (s.size() >= 2 && s.front() == u'(' && s.back() == u')') {
    norm += u'-';
    s = s.mid(1, s.size() - 2);
    while (!s.isEmpty() && isBlank(s.front())) s = s.mid(1);
    while (!s.isEmpty() && isBlank(s.back())) s.chop(1);
  } else if (s[0] == u'+' || s[0] == u'-') {
    if (s[0] == u'-') norm += u'-';
    s = s.mid(1);
    while (!s.isEmpty() && isBlank(s.front())) s = s.mid(1);
  }
  qsizetype i = 0;
  bool any = false;
  for (; i < s.size(); ++i) {
    if (isDigit(s[i])) {
      norm += s[i];
      // A comma is dropped when it stands between two digits; group length is not checked, so
      // "1,2,3" reads as 123.
      any = true;
    } else if (s[i] == u',' && i > 0 && isDigit(s[i - 1]) && i + 1 < s.size() && isDigit(s[i + 1])) {
      continue;
    } else {
      break;
    }
  }
  if (i < s.size() && s[i] == u'.') {
    norm += u'.';
    for (++i; i < s.size() && isDigit(s[i]); ++i) {
      norm += s[i];
      any = true;
    }
  }
  if (!any) return false;
  if (i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
    norm += u'e';
    ++i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) norm += s[i++];
    // An exponent mark without digits refuses the whole text: "12E" fails here, while Val reads it
    // as 12.
    if (i >= s.size() || !isDigit(s[i])) return false;
    for (; i < s.size() && isDigit(s[i]); ++i) norm += s[i];
  }
  if (i != s.size()) return false;
  bool ok = false;
  const double v = norm.toDouble(&ok);
  // Catches numbers too large for a double, such as "1E999".
  if (!ok || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

}  // namespace detail

// ---- Variants ---------------------------------------------------------------

QVariant Empty() { return QVariant(); }
QVariant Null() { return QVariant::fromValue(nullptr); }
bool IsEmpty(const QVariant& v) { return !v.isValid(); }
// The isValid test keeps Empty and Null apart, since an invalid QVariant also reports isNull.
bool IsNull(const QVariant& v) { return v.isValid() && v.isNull(); }

bool IsNumber(const QVariant& v) {
  const int t = v.typeId();
  return !IsNull(v) && (t == QMetaType::Bool || t == QMetaType::Double || t == QMetaType::Float || isIntegral(t));
}

bool IsDateValue(const QVariant& v) {
  const int t = v.typeId();
  return !IsNull(v) && (t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime);
}

// ---- Conversions ------------------------------------------------------------

QString CStr(double v) {
  // Zero is handled apart so that negative zero does not show as "-0".
  if (v == 0 || !std::isfinite(v)) return v == 0 ? QStringLiteral("0") : QString::number(v);
  // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3.
  return QString::number(v, 'G', 15);
}

// Empty converts to an empty string with success; Null gives the same string but sets ok to false.
QString CStr(const QVariant& v, bool* ok) {
  setOk(ok, true);
  if (IsEmpty(v)) return QString();
  if (IsNull(v)) {
    setOk(ok, false);
    return QString();
  }
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double: return CStr(v.toDouble());
    // Widened to a double and shown with 15 digits, a Single 0.1 would read 0.100000001490116.
    case QMetaType::Float: {  // a Single shows 7 significant digits
      const float f = v.toFloat();
      return f == 0 ? QStringLiteral("0") : QString::number(f, 'G', 7);
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: {
      QDateTime dt;
      detail::toDateTime(v, false, &dt);
      return detail::dateText(dt);
    }
    default: break;
  }
  return v.toString();
}

// For callers that treat Null as empty text; it reports no failure.
QString Text(const QVariant& v) {
  if (v.typeId() == QMetaType::QString && !v.isNull()) return *static_cast<const QString*>(v.constData());
  return IsNull(v) ? QString() : CStr(v);
}

QString NumText(const QVariant& v) { return Text(v); }

QString PlainNumber(double v) {
  const Decimal d = Decimal::fromDouble(v);
  // The fallback for values Decimal does not take shows QString::number's default of six
  // significant digits.
  return d.isValid() ? d.toString() : QString::number(v);
}

// Empty is 0 and succeeds; Null and text that is not wholly a number give 0 with ok false. That
// includes the empty string.
double CDbl(const QVariant& v, bool* ok) {
  setOk(ok, true);
  if (IsEmpty(v)) return 0;
  if (IsNull(v)) {
    setOk(ok, false);
    return 0;
  }
  const int t = v.typeId();
  if (t == QMetaType::Bool) return v.toBool() ? -1 : 0;
  if (IsNumber(v)) return v.toDouble();
  if (IsDateValue(v)) {
    QDateTime dt;
    detail::toDateTime(v, false, &dt);
    return DateToSerial(dt);
  }
  double d = 0;
  if (isText(v) && detail::numericText(v.toString(), &d)) return d;
  setOk(ok, false);
  return 0;
}

namespace {

bool roundToRange(const QVariant& v, double lo, double hi, double* out) {
  bool ok = false;
  const double d = CDbl(v, &ok);
  if (!ok || !std::isfinite(d)) return false;
  // The range is tested after rounding: for CInt, 32767.4 passes as 32767, but 32767.5 rounds to
  // 32768 and is refused. The test must precede the callers' casts, because casting an
  // out-of-range double to an integer is undefined.
  const double r = std::nearbyint(d);  // the default rounding mode: half to even
  if (r < lo || r > hi) return false;
  *out = r;
  return true;
}

}  // namespace

qint32 CLng(const QVariant& v, bool* ok) {
  double r = 0;
  const bool good = roundToRange(v, -2147483648.0, 2147483647.0, &r);
  setOk(ok, good);
  return good ? qint32(r) : 0;
}

qint16 CInt(const QVariant& v, bool* ok) {
  double r = 0;
  const bool good = roundToRange(v, -32768.0, 32767.0, &r);
  setOk(ok, good);
  return good ? qint16(r) : 0;
}

QDateTime CDate(const QVariant& v, bool* ok) {
  QDateTime dt;
  const bool good = detail::toDateTime(v, true, &dt);
  setOk(ok, good);
  return good ? dt : QDateTime();
}

// The words True and False are tried first, in any case and with outer whitespace ignored. Other
// values go through CDbl: "0.1" is true, "abc" is false with ok false.
bool CBool(const QVariant& v, bool* ok) {
  setOk(ok, true);
  if (isText(v)) {
    const QString s = v.toString().trimmed();
    if (s.compare(u"True", Qt::CaseInsensitive) == 0) return true;
    if (s.compare(u"False", Qt::CaseInsensitive) == 0) return false;
  }
  bool good = false;
  const double d = CDbl(v, &good);
  setOk(ok, good);
  return good && d != 0;
}

// ---- Text to number ---------------------------------------------------------

double Val(const QString& text, bool* ok) {
  // Text without a number is not a failure: it gives 0 and leaves ok true. A result that is no
  // finite double, as from "1E999", sets it to false.
  setOk(ok, true);
  QString s;
  s.reserve(text.size());
  // Blanks are removed everywhere, not just at the ends, so "1 2 3" reads as 123.
  for (QChar c : text)
    if (!isBlank(c)) s += c;
  if (s.startsWith(u'&')) {
    double v = 0;
    return radixNumber(s, false, &v, nullptr) ? v : 0;
  }
  QString norm;
  qsizetype i = 0;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
    if (s[i] == u'-') norm += u'-';
    ++i;
  }
  bool any = false;
  for (; i < s.size() && isDigit(s[i]); ++i, any = true) norm += s[i];
  if (i < s.size() && s[i] == u'.') {
    norm += u'.';
    for (++i; i < s.size() && isDigit(s[i]); ++i, any = true) norm += s[i];
  }
  if (!any) return 0;
  if (i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
    // The exponent is gathered apart and joined to norm only once it has a digit, so "12E+" still
    // gives 12. A comma ends the number: "1,234" gives 1.
    qsizetype j = i + 1;
    QString exp = QStringLiteral("e");
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) exp += s[j++];
    if (j < s.size() && isDigit(s[j])) {
      for (; j < s.size() && isDigit(s[j]); ++j) exp += s[j];
      norm += exp;
    }
  }
  bool good = false;
  const double v = norm.toDouble(&good);
  if (!good || !std::isfinite(v)) {
    setOk(ok, false);
    return 0;
  }
  return v == 0 ? 0.0 : v;  // no "-0"
}

// Unlike CDbl, Null gives 0 with success, and a date is read from the start of its text rather
// than as a serial number.
double Val(const QVariant& v, bool* ok) {
  setOk(ok, true);
  if (IsEmpty(v) || IsNull(v)) return 0;
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
  if (IsNumber(v)) return v.toDouble();
  return Val(CStr(v), ok);
}

// Without this overload a string literal would be ambiguous between QString and QVariant.
double Val(const char* text, bool* ok) { return Val(QString::fromUtf8(text), ok); }

// Uses the same text reader as CDbl, so text accepted here converts there. Dates are not numeric
// although CDbl converts them.
bool IsNumeric(const QVariant& v) {
  if (IsEmpty(v)) return true;
  if (IsNull(v) || IsDateValue(v)) return false;
  if (IsNumber(v)) return true;
  double d = 0;
  return isText(v) && detail::numericText(v.toString(), &d);
}

// ---- Numbers ----------------------------------------------------------------

double Int(double v) { return std::floor(v); }
// Cuts toward zero, where Int goes down: -2.5 gives -2 here and -3 from Int.
double Fix(double v) { return std::trunc(v); }

// Ties go to the even digit: 2.5 gives 2 and 3.5 gives 4. Negative digits count as 0, and a value
// Decimal does not take comes back unchanged.
double Round(double v, int digits) {
  const Decimal d = Decimal::fromDouble(v);
  if (!d.isValid()) return v;
  return d.roundHalfEven(std::max(digits, 0)).toDouble();
}

double Abs(double v) { return std::fabs(v); }
int Sgn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

qint32 Mod(double a, double b, bool* ok) {
  // Both operands are rounded half to even before the division: 10.5 Mod 3 is 10 Mod 3, or 1, and
  // a divisor of 0.5 becomes 0 and fails.
  const double ra = std::nearbyint(a), rb = std::nearbyint(b);
  const bool good = std::isfinite(ra) && std::isfinite(rb) && rb != 0 && ra >= -2147483648.0 &&
                    ra <= 2147483647.0 && rb >= -2147483648.0 && rb <= 2147483647.0;
  setOk(ok, good);
  if (!good) return 0;
  // The result takes the sign of a: -7 Mod 3 is -1. In 32 bits, -2147483648 % -1 would overflow,
  // hence qint64.
  return qint32(qint64(ra) % qint64(rb));
}

// ---- Str ----------------------------------------------------------------------

QString Str(double v) {
  const QString s = CStr(v);
  // The leading blank holds the place of the sign: 5 gives " 5", -5 gives "-5".
  return v < 0 ? s : QStringLiteral(" ") + s;
}

// Numeric text is converted first, so "12" gives " 12" and Empty gives " 0"; what CDbl refuses
// gives an empty string.
QString Str(const QVariant& v) {
  if (IsNull(v)) return QString();
  bool ok = false;
  const double d = CDbl(v, &ok);
  return ok ? Str(d) : QString();
}

// ---- Strings ----------------------------------------------------------------

QString LTrim(const QString& s) {
  qsizetype i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  return s.mid(i);
}

QString RTrim(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == u' ') --n;
  return s.left(n);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }
QString UCase(const QString& s) { return s.toUpper(); }
QString LCase(const QString& s) { return s.toLower(); }
// The guard matters: QString::left returns the whole string for a negative count.
QString Left(const QString& s, int n) { return n <= 0 ? QString() : s.left(n); }
QString Right(const QString& s, int n) { return n <= 0 ? QString() : s.right(n); }

// A start below 1 counts as 1, and a negative length means up to the end.
QString Mid(const QString& s, int start, int length) {
  if (start < 1) start = 1;
  if (start > s.size()) return QString();
  return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

// Counts UTF-16 units, so a surrogate pair is 2; ansi::byteLength gives the code-page bytes.
int Len(const QString& s) { return int(s.size()); }
int Len(const QVariant& v) { return Len(Text(v)); }
int Len(const char* s) { return Len(QString::fromUtf8(s)); }

int InStr(int start, const QString& s, const QString& find) {
  if (start < 1) start = 1;
  if (s.isEmpty() || start > s.size()) return 0;
  if (find.isEmpty()) return start;
  // indexOf returns -1 for no match, which the + 1 turns into 0.
  return int(s.indexOf(find, start - 1, Qt::CaseSensitive)) + 1;
}

int InStr(const QString& s, const QString& find) { return InStr(1, s, find); }

int InStrRev(const QString& s, const QString& find, int start) {
  if (start < 0) start = int(s.size());
  if (start == 0 || start > s.size()) return 0;
  if (find.isEmpty()) return start;
  // The match must end at or before start. In "abcabc", "abc" with start 5 gives from = 2 and
  // finds position 1; with start 6 it finds 4.
  const qsizetype from = qsizetype(start) - find.size();
  // lastIndexOf would count a negative from back from the end of the string.
  if (from < 0) return 0;
  return int(s.lastIndexOf(find, from, Qt::CaseSensitive)) + 1;
}

QString Replace(const QString& s, const QString& find, const QString& with, int start, int count) {
  // The result begins at start, and the text before it is dropped: replacing "b" by "x" in
  // "abcabc" from 3 gives "caxc".
  QString rest = Mid(s, start);
  if (find.isEmpty() || count == 0) return rest;
  QString out;
  qsizetype pos = 0;
  int done = 0;
  while (count < 0 || done < count) {
    const qsizetype hit = rest.indexOf(find, pos, Qt::CaseSensitive);
    if (hit < 0) break;
    out += QStringView(rest).mid(pos, hit - pos);
    out += with;
    // The search goes on behind the match in the source, so inserted text is not searched again:
    // "aaa" with "aa" replaced by "a" gives "aa".
    pos = hit + find.size();
    ++done;
  }
  out += QStringView(rest).mid(pos);
  return out;
}

QString Space(int n) { return n <= 0 ? QString() : QString(n, u' '); }
QString String(int n, QChar c) { return n <= 0 ? QString() : QString(n, c); }
QString String(int n, const QString& firstCharOf) {
  return firstCharOf.isEmpty() ? QString() : String(n, firstCharOf[0]);
}

int Asc(const QString& s, bool* ok) {
  if (s.isEmpty()) {
    setOk(ok, false);
    return 0;
  }
  // A surrogate pair is encoded as one character; half of it would not encode.
  const int n = s[0].isHighSurrogate() && s.size() > 1 ? 2 : 1;
  bool good = false;
  const QByteArray b = ansi::encode(s.left(n), &good);
  setOk(ok, good);
  if (b.size() == 1) return quint8(b[0]);
  // Double-byte codes are signed 16-bit values with the lead byte high: bytes A4 A4 make 42148,
  // returned as -23388.
  return qint16(quint16((quint8(b[0]) << 8) | quint8(b[1])));
}

QString Chr(int code, bool* ok) {
  if (code < -32768 || code > 65535) {
    setOk(ok, false);
    return QString();
  }
  // Maps signed and unsigned forms to one code, so -23388 and 42148 give the same character and
  // results of Asc can be passed back.
  const int c = code & 0xFFFF;
  if (c < 0x80) {
    setOk(ok, true);
    return QString(QChar(char16_t(c)));
  }
  QByteArray b;
  if (c > 0xFF) b.append(char(c >> 8));
  b.append(char(c & 0xFF));
  bool good = false;
  // Bytes that do not decode come back as U+FFFD with ok false, whereas a code out of range gives
  // an empty string.
  const QString s = ansi::decode(b, &good);
  setOk(ok, good && s.size() >= 1);
  return s;
}

int AscW(const QString& s, bool* ok) {
  setOk(ok, !s.isEmpty());
  // The first UTF-16 unit as a signed 16-bit value: U+FFFD gives -3, which ChrW turns back into
  // the same unit.
  return s.isEmpty() ? 0 : qint16(s[0].unicode());
}

QString ChrW(int code, bool* ok) {
  const bool good = code >= -32768 && code <= 65535;
  setOk(ok, good);
  return good ? QString(QChar(char16_t(code & 0xFFFF))) : QString();
}

}  // namespace vb
