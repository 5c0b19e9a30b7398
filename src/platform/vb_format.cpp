/*
 * Writes numbers and dates as text according to a pattern. The Format overloads narrow a value
 * down to a Decimal or a QDateTime, decide from the first section and the named formats whether
 * the pattern is for numbers or dates, and hand over to formatDecimal or formatDateValue. On the
 * number side a section is chosen by sign and zero, parsed into placeholder lists, and filled with
 * digits rounded in decimal arithmetic; on the date side the section is read token by token. Named
 * formats must be recognised before the pattern letters are examined, because names such as
 * "Standard" contain date letters.
 */
#include <QStringList>

#include <cmath>

#include "platform/vb.h"
#include "platform/vb_internal.h"

namespace vb {

namespace {

// ---- Pattern pieces ---------------------------------------------------------

// Splits on ";" outside quotes and escapes.
QStringList sections(const QString& pattern) {
  // Quotes and backslashes stay in the pieces, since later steps still have to resolve them. The
  // result has at least one element, an empty one for an empty pattern, so callers may take
  // element 0 without a test.
  QStringList out;
  QString cur;
  bool quoted = false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == u'"') quoted = !quoted;
    // The escaped character is copied together with its backslash, so "\;" does not split and "\""
    // does not open a quotation.
    if (!quoted && c == u'\\' && i + 1 < pattern.size()) {
      cur += c;
      cur += pattern[++i];
      continue;
    }
    if (!quoted && c == u';') {
      out << cur;
      cur.clear();
      continue;
    }
    cur += c;
  }
  out << cur;
  return out;
}

enum class Kind { Number, Date, Literal };

// A pattern with digit placeholders is a number pattern; one with date letters
// (and none) a date pattern.
Kind patternKind(const QString& pattern) {
  bool digits = false, date = false, quoted = false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == u'"') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (c == u'\\') {
      ++i;
      continue;
    }
    if (c == u'0' || c == u'#') digits = true;
    switch (c.toLower().unicode()) {
      case 'd':
      case 'm':
      case 'y':
      case 'h':
      case 'n':
      case 's':
      case 'w':
      case 'q':
      case 'c':
      case 't': date = true; break;
      default: break;
    }
  }
  // Digit placeholders win over letters, so "0 days" is a number pattern although it holds d, y
  // and s. Quoted and escaped characters count for neither.
  if (digits) return Kind::Number;
  return date ? Kind::Date : Kind::Literal;
}

// The literal text of a section (quotes and escapes resolved).
QString literalText(const QString& section) {
  QString out;
  bool quoted = false;
  for (qsizetype i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (c == u'"') {
      quoted = !quoted;
    } else if (!quoted && c == u'\\' && i + 1 < section.size()) {
      out += section[++i];
    } else {
      out += c;
    }
  }
  return out;
}

// ---- Numbers ----------------------------------------------------------------

struct Token {
  // Only a Literal carries text; the two digit kinds leave it empty.
  enum Type { Digit0, DigitHash, Literal } type;
  QString text;
};

// A parsed section. Literals stay between the placeholders in their lists, so text inside a
// number, as in "000-0000", keeps its place. Scaling and percent signs are only counted here;
// formatMagnitude applies them before rounding.
struct NumberPattern {
  QList<Token> whole, fraction, exponentDigits;
  bool point = false;
  bool grouping = false;
  int scaleCommas = 0;  // each divides by 1000
  int percents = 0;
  bool exponent = false;
  bool exponentAlwaysSigned = false;  // "E+" rather than "E-"
  QString exponentLetter;
  QList<Token> afterExponent;
};

NumberPattern parseNumberPattern(const QString& s) {
  NumberPattern p;
  // Points at the list being filled and moves forward only: whole, fraction, exponent digits, then
  // the text after the exponent.
  QList<Token>* part = &p.whole;
  bool seenDigit = false;
  int pendingCommas = 0;  // commas after the last whole-part placeholder
  auto literal = [&](const QString& t) {
    if (!part->isEmpty() && part->back().type == Token::Literal)
      part->back().text += t;
    else
      part->append({Token::Literal, t});
  };
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == u'"') {
      // An unclosed quote runs to the end of the section. The index is left on the closing quote,
      // and the loop's own step passes it.
      const qsizetype end = s.indexOf(u'"', i + 1);
      literal(s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1));
      i = end < 0 ? s.size() : end;
    } else if (c == u'\\' && i + 1 < s.size()) {
      literal(QString(s[++i]));
    } else if (c == u'0' || c == u'#') {
      // Whether a comma groups or scales is known only from what follows. In "#,##0" a placeholder
      // comes after it, so it groups; in "0,," none does, and the two pending commas become two
      // divisions by 1000.
      if (part == &p.whole && pendingCommas > 0 && seenDigit) p.grouping = true;
      pendingCommas = 0;
      seenDigit = true;
      part->append({c == u'0' ? Token::Digit0 : Token::DigitHash, QString()});
    } else if (c == u'.' && part == &p.whole && !p.point) {
      p.scaleCommas += pendingCommas;
      pendingCommas = 0;
      p.point = true;
      part = &p.fraction;
    } else if (c == u',' && part == &p.whole) {
      // A comma before the first placeholder is ignored.
      if (seenDigit) ++pendingCommas;
    } else if (c == u',') {
      // a comma in the fraction is not shown
    } else if (c == u'%') {
      ++p.percents;
      literal(QStringLiteral("%"));
    } else if ((c == u'E' || c == u'e') && i + 2 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-') &&
               (s[i + 2] == u'0' || s[i + 2] == u'#') && !p.exponent) {
      if (part == &p.whole) {
        p.scaleCommas += pendingCommas;
        pendingCommas = 0;
      }
      p.exponent = true;
      p.exponentLetter = QString(c);
      p.exponentAlwaysSigned = s[i + 1] == u'+';
      // Steps onto the sign; the loop's increment then reaches the first exponent placeholder.
      ++i;
      part = &p.exponentDigits;
    } else if (part == &p.exponentDigits && !(c == u'0' || c == u'#')) {
      part = &p.afterExponent;
      literal(QString(c));
    } else {
      literal(QString(c));
    }
  }
  // Commas at the end of the whole part scale even with text after them: "#,##0,K" writes 1234567
  // as "1,235K". If a point or exponent was met, they were already counted there.
  if (part == &p.whole) p.scaleCommas += pendingCommas;
  return p;
}

int countDigits(const QList<Token>& t) {
  int n = 0;
  for (const Token& k : t)
    if (k.type != Token::Literal) ++n;
  return n;
}

// Placeholders from the first "0" to the end (whole part: the least digits
// shown) or to the last "0" (fraction: the least decimals shown).
int minWholeDigits(const QList<Token>& t) {
  // Once a "0" is seen, each later placeholder must show a digit: "#,##0" needs 1 and "0##" needs
  // 3.
  int n = 0;
  bool started = false;
  for (const Token& k : t) {
    if (k.type == Token::Digit0) started = true;
    if (started && k.type != Token::Literal) ++n;
  }
  return n;
}

int minFractionDigits(const QList<Token>& t) {
  // An optional "#" before a later "0" still counts: "0.0##" keeps 1 decimal and "0.#0#" keeps 2.
  int n = 0, last = 0;
  for (const Token& k : t) {
    if (k.type == Token::Literal) continue;
    ++n;
    if (k.type == Token::Digit0) last = n;
  }
  return last;
}

// Digits right-aligned into the placeholders; the first placeholder takes any
// surplus digits.
QString fillWhole(const QList<Token>& tokens, QString digits, int minDigits, bool grouping) {
  if (digits == u"0") digits.clear();  // a zero shows only through "0" placeholders
  if (digits.size() < minDigits) digits.prepend(QString(minDigits - digits.size(), u'0'));
  const int slots = countDigits(tokens);
  QString out;
  int slot = 0;
  qsizetype next = 0;  // next digit to emit
  // Digits beyond the number of slots go out before the first slot's own digit. 12345678 in
  // "000-0000" has one surplus digit and gives "1234-5678".
  const qsizetype surplus = std::max<qsizetype>(0, digits.size() - slots);
  auto emitDigit = [&](qsizetype index) {
    out += digits[index];
    // Separators depend on the digit's distance from the right end, not on where the comma stood
    // in the pattern, so surplus digits are grouped too: "#,##0" writes 1234567 as "1,234,567".
    // Since a separator follows an emitted digit, short numbers get no leading comma.
    const qsizetype fromRight = digits.size() - 1 - index;
    if (grouping && fromRight > 0 && fromRight % 3 == 0) out += u',';
  };
  for (const Token& k : tokens) {
    if (k.type == Token::Literal) {
      out += k.text;
      continue;
    }
    const int slotsLeft = slots - slot;  // including this one
    ++slot;
    if (slot == 1)
      while (next < surplus) emitDigit(next++);
    // This slot shows a digit when there are as many digits left as slots left.
    if (digits.size() - next >= slotsLeft) emitDigit(next++);
  }
  if (slots == 0) out += digits;  // ".00": the whole digits still show
  return out;
}

QString fillFraction(const QList<Token>& tokens, const QString& digits) {
  QString out;
  int slot = 0;
  for (const Token& k : tokens) {
    if (k.type == Token::Literal) {
      out += k.text;
      continue;
    }
    // The digits may be fewer than the slots, because callers cut trailing zeros that only "#"
    // asked for. Literals still appear.
    if (slot < digits.size()) out += digits[slot];
    ++slot;
  }
  return out;
}

// Magnitude as whole and fraction digit strings, rounded half up to `decimals`.
void splitDigits(const Decimal& magnitude, int decimals, QString* whole, QString* fraction) {
  // Rounding comes before the split so that a carry reaches the whole part: 9.996 with 2 decimals
  // gives "10" and "00".
  const QString t = magnitude.roundHalfUp(decimals).toFixed(decimals);
  const qsizetype point = t.indexOf(u'.');
  *whole = point < 0 ? t : t.left(point);
  *fraction = point < 0 ? QString() : t.mid(point + 1);
}

// m × 10^k, exact.
Decimal shifted(const Decimal& m, int k) { return m * Decimal::fromParts(1, -k); }

QString formatScientific(const NumberPattern& p, const Decimal& value) {
  // The number of whole placeholders fixes how many digits stand before the point. The value must
  // be a magnitude: a minus sign would be counted as a digit below.
  const int wholeSlots = std::max(1, countDigits(p.whole));
  const int decimals = countDigits(p.fraction);
  int exp = 0;
  Decimal m = value;
  if (!value.isZero()) {
    // Whole digits of the value (negative: zeros after the point).
    const QString plain = value.toString();
    const qsizetype point = plain.indexOf(u'.');
    const QString whole = point < 0 ? plain : plain.left(point);
    int intDigits = int(whole.size());
    if (whole == u"0") {
      intDigits = 0;
      for (qsizetype i = point + 1; i < plain.size() && plain[i] == u'0'; ++i) --intDigits;
    }
    // With one whole slot, 12345 has 5 whole digits, so the exponent is 4 and "0.00E+00" gives
    // "1.23E+04". For 0.00123 the count is -2, the exponent -3 and the mantissa 1.23.
    exp = intDigits - wholeSlots;
    m = shifted(value, -exp).roundHalfUp(decimals);
    if (m >= shifted(Decimal(1), wholeSlots)) {  // 9.995 → 10.00: one more exponent step
      ++exp;
      // Starts again from the unrounded value, so the digits are rounded once and not twice.
      m = shifted(value, -exp).roundHalfUp(decimals);
    }
  }
  QString w, f;
  splitDigits(m, decimals, &w, &f);
  while (f.size() > minFractionDigits(p.fraction) && f.endsWith(u'0')) f.chop(1);
  // At least one whole digit is forced, so a zero or a "#" pattern still has a mantissa.
  QString out = fillWhole(p.whole, w, std::max(1, minWholeDigits(p.whole)), p.grouping);
  if (p.point) out += u'.';
  out += fillFraction(p.fraction, f);
  out += p.exponentLetter;
  if (exp < 0)
    out += u'-';
  else if (p.exponentAlwaysSigned)
    out += u'+';
  QString e = QString::number(std::abs(exp));
  const int minExp = std::max(1, minWholeDigits(p.exponentDigits));
  if (e.size() < minExp) e.prepend(QString(minExp - e.size(), u'0'));
  out += e;
  for (const Token& k : p.afterExponent) out += k.text;
  return out;
}

// One section applied to a magnitude (the sign is the caller's).
QString formatMagnitude(const QString& section, const Decimal& magnitude, bool* allZero) {
  const NumberPattern p = parseNumberPattern(section);
  Decimal m = magnitude;
  // Percent and scaling come before rounding, so the decimals apply to what is shown: 0.125 with
  // "0.0%" gives "12.5%".
  for (int i = 0; i < p.percents; ++i) m = m * Decimal(100);
  for (int i = 0; i < p.scaleCommas; ++i) m = m.divide(Decimal(1000), 38, Decimal::Rounding::HalfEven);
  if (p.exponent) {
    *allZero = m.isZero();
    return formatScientific(p, m);
  }
  const int decimals = countDigits(p.fraction);
  QString w, f;
  splitDigits(m, decimals, &w, &f);
  *allZero = m.roundHalfUp(decimals).isZero();
  while (f.size() > minFractionDigits(p.fraction) && f.endsWith(u'0')) f.chop(1);
  QString out = fillWhole(p.whole, w, minWholeDigits(p.whole), p.grouping);
  // The point depends on the pattern alone and stays when all decimals were optional: Format(5,
  // "0.##") is "5.".
  if (p.point) out += u'.';
  out += fillFraction(p.fraction, f);
  return out;
}

QString formatNumber(const Decimal& value, const QString& pattern) {
  const QStringList s = sections(pattern);
  const bool negative = value.isNegative();
  // The first section serves when a more specific one is absent or empty. A zero needs the third;
  // with only two sections it uses the first.
  QString section = s[0];
  bool addMinus = negative;
  if (value.isZero() && s.size() >= 3 && !s[2].isEmpty()) {
    section = s[2];
  } else if (negative && s.size() >= 2 && !s[1].isEmpty()) {
    section = s[1];
    // A negative section brings its own sign, so -5 with "0;(0)" is "(5)".
    addMinus = false;
  }
  // A section without placeholders shows no digits and gets no minus, only its text.
  if (patternKind(section) != Kind::Number) return literalText(section);
  bool allZero = false;
  const QString body = formatMagnitude(section, value.abs(), &allZero);
  // The test is on the rounded value: -0.004 with "0.00" gives "0.00", not "-0.00".
  return addMinus && !allZero ? u'-' + body : body;
}

// ---- Dates ------------------------------------------------------------------

const char* const kDayShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// The day tables start at Sunday, hence the dayOfWeek() % 7 index, which turns Qt's Sunday 7 into
// 0. The names are fixed English and do not follow the locale.
const char* const kDayLong[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};

QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Goes back through Format to formatDate, which itself calls this for "ddddd". The recursion ends
// there because this pattern has only two d's.
QString shortDate(const QDate& d) { return Format(QVariant(d), QStringLiteral("yyyy/mm/dd")); }
QString longDate(const QDate& d) {
  return QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
}

QString formatDate(const QDateTime& dt, const QString& section) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  // 12-hour clock when the section holds an AM/PM marker.
  const QString lower = section.toLower();
  // Looked up ahead of the loop because the hour usually stands before the marker: 15:05 with
  // "h:mm AM/PM" must already write "3".
  const bool twelve = lower.contains(u"am/pm") || lower.contains(u"a/p") || lower.contains(u"ampm");
  QString out;
  bool lastWasHour = false;
  const qsizetype n = section.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = section[i];
    const QChar lc = c.toLower();
    qsizetype run = 1;
    while (i + run < n && section[i + run].toLower() == lc) ++run;
    if (c == u'"') {
      // Quotes, escapes and plain characters skip the end of the loop and so leave lastWasHour
      // alone. That is how the ":" in "hh:mm" still lets mm mean minutes.
      const qsizetype end = section.indexOf(u'"', i + 1);
      out += section.mid(i + 1, (end < 0 ? n : end) - i - 1);
      i = end < 0 ? n : end + 1;
      continue;
    }
    if (c == u'\\' && i + 1 < n) {
      out += section[i + 1];
      i += 2;
      continue;
    }
    // Markers are tested before the switch, or the "m" in "AM/PM" would be taken for a month or
    // minute. The case of the pattern chooses the case of the output.
    const QStringView rest = QStringView(section).mid(i);
    if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)) {
      const bool pm = t.hour() >= 12;
      QString mark = pm ? QStringLiteral("PM") : QStringLiteral("AM");
      if (rest.startsWith(u"am/pm")) mark = mark.toLower();
      out += mark;
      i += 5;
      continue;
    }
    if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) {
      const bool pm = t.hour() >= 12;
      QString mark = pm ? QStringLiteral("P") : QStringLiteral("A");
      if (c == u'a') mark = mark.toLower();
      out += mark;
      i += 3;
      continue;
    }
    if (rest.startsWith(u"ampm", Qt::CaseInsensitive)) {
      out += t.hour() >= 12 ? QStringLiteral("下午") : QStringLiteral("上午");
      i += 4;
      continue;
    }
    bool token = true;
    switch (lc.unicode()) {
      case 'd':
        if (run == 1) out += QString::number(d.day());
        else if (run == 2) out += two(d.day());
        else if (run == 3) out += QString::fromLatin1(kDayShort[d.dayOfWeek() % 7]);
        else if (run == 4) out += QString::fromLatin1(kDayLong[d.dayOfWeek() % 7]);
        else if (run == 5) out += shortDate(d);
        else out += longDate(d);
        // A run longer than the longest token is cut, here and in the other cases, and the
        // remaining letters start a new token on the next pass.
        run = std::min<qsizetype>(run, 6);
        break;
      case 'w':
        if (run == 1) {
          out += QString::number(d.dayOfWeek() % 7 + 1);
        } else {
          run = 2;
          const QDate jan1(d.year(), 1, 1);
          // Week 1 holds January 1 and weeks begin on Sunday. In 2024 January 1 is a Monday, so
          // January 7 gives (6 + 1) / 7 + 1 = 2.
          out += QString::number((d.dayOfYear() - 1 + jan1.dayOfWeek() % 7) / 7 + 1);
        }
        break;
      case 'm':
        // Only one or two m's right after an hour are minutes; "mmm" is a month name even there.
        // The flag is cleared after this token, so a second "mm" is the month again.
        if (run <= 2 && lastWasHour) {
          out += run == 1 ? QString::number(t.minute()) : two(t.minute());
        } else if (run == 1) {
          out += QString::number(d.month());
        } else if (run == 2) {
          out += two(d.month());
        } else if (run == 3) {
          out += QString::fromLatin1(kMonthShort[d.month() - 1]);
        } else {
          run = 4;
          out += QString::fromLatin1(kMonthLong[d.month() - 1]);
        }
        break;
      case 'n':
        run = std::min<qsizetype>(run, 2);
        out += run == 1 ? QString::number(t.minute()) : two(t.minute());
        break;
      case 'h': {
        run = std::min<qsizetype>(run, 2);
        int h = t.hour();
        // Hours 0 and 12 both show as 12.
        if (twelve) h = h % 12 == 0 ? 12 : h % 12;
        out += run == 1 ? QString::number(h) : two(h);
        break;
      }
      case 's':
        run = std::min<qsizetype>(run, 2);
        out += run == 1 ? QString::number(t.second()) : two(t.second());
        break;
      case 'y':
        if (run >= 4) {
          run = 4;
          out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
        } else if (run >= 2) {
          run = 2;
          out += two(d.year() % 100);
        } else {
          out += QString::number(d.dayOfYear());
        }
        break;
      case 'q':
        run = 1;
        out += QString::number((d.month() - 1) / 3 + 1);
        break;
      case 'c':
        run = 1;
        out += detail::dateText(dt);
        break;
      case 't':
        if (run >= 5) {
          run = 5;
          out += t.toString(u"HH:mm:ss");
        } else {
          token = false;
        }
        break;
      default: token = false; break;
    }
    if (!token) {
      // Writes one character, not the whole run, so each is looked at afresh.
      out += c;
      i += 1;
      continue;
    }
    // An hour makes the next m/mm minutes; letters between end that.
    lastWasHour = lc == u'h';
    i += run;
  }
  return out;
}

QString formatDateValue(const QDateTime& dt, const QString& pattern) {
  const QString p = pattern.trimmed().toLower();
  if (p == u"general date") return detail::dateText(dt);
  if (p == u"long date") return longDate(dt.date());
  if (p == u"short date" || p == u"medium date") return shortDate(dt.date());
  if (p == u"long time" || p == u"medium time") return dt.time().toString(u"HH:mm:ss");
  if (p == u"short time") return dt.time().toString(u"HH:mm");
  // Dates have no sign or zero choice, so sections after the first are ignored.
  return formatDate(dt, sections(pattern)[0]);
}

// Named number formats, or the pattern itself.
QString namedNumberPattern(const QString& pattern, const Decimal& value, bool* done, QString* text) {
  // Two kinds of result: with *done the finished text is in *text and the returned pattern is to
  // be ignored; otherwise the returned pattern still has to be applied.
  const QString p = pattern.trimmed().toLower();
  *done = false;
  if (p == u"general number") {
    *done = true;
    *text = CStr(value.toDouble());
  } else if (p == u"yes/no" || p == u"true/false" || p == u"on/off") {
    *done = true;
    const bool on = !value.isZero();
    *text = p == u"yes/no" ? (on ? "Yes" : "No") : p == u"true/false" ? (on ? "True" : "False") : (on ? "On" : "Off");
  }
  if (p == u"fixed") return QStringLiteral("0.00");
  if (p == u"standard") return QStringLiteral("#,##0.00");
  if (p == u"percent") return QStringLiteral("0.00%");
  if (p == u"scientific") return QStringLiteral("0.00E+00");
  // The second section puts the minus before the currency sign: -5 gives "-NT$5.00".
  if (p == u"currency") return QStringLiteral("NT$#,##0.00;-NT$#,##0.00");
  return pattern;
}

bool isNamedNumberPattern(const QString& pattern) {
  // Must list the same names as namedNumberPattern. A name missing here could be taken for a date
  // pattern because of its letters.
  const QString p = pattern.trimmed().toLower();
  return p == u"general number" || p == u"yes/no" || p == u"true/false" || p == u"on/off" || p == u"fixed" ||
         p == u"standard" || p == u"percent" || p == u"scientific" || p == u"currency";
}

bool isNamedDatePattern(const QString& pattern) {
  const QString p = pattern.trimmed().toLower();
  return p == u"general date" || p == u"long date" || p == u"short date" || p == u"medium date" ||
         p == u"long time" || p == u"medium time" || p == u"short time";
}

QString formatDecimal(const Decimal& value, const QString& pattern) {
  bool done = false;
  QString text;
  const QString p = namedNumberPattern(pattern, value, &done, &text);
  if (done) return text;
  return formatNumber(value, p);
}

}  // namespace

QString Format(const Decimal& v, const QString& pattern) {
  if (!v.isValid()) return QString();
  if (pattern.isEmpty()) return CStr(v.toDouble());
  if (isNamedNumberPattern(pattern)) return formatDecimal(v, pattern);
  if (isNamedDatePattern(pattern) || patternKind(sections(pattern)[0]) == Kind::Date) {
    bool ok = false;
    const QDateTime dt = SerialToDate(v.toDouble(), &ok);
    // A number that is no serial within years 100..9999 falls back to its plain text.
    return ok ? formatDateValue(dt, pattern) : CStr(v.toDouble());
  }
  return formatDecimal(v, pattern);
}

QString Format(double v, const QString& pattern) {
  const Decimal d = Decimal::fromDouble(v);
  // A double that Decimal cannot represent is written by CStr, whatever the pattern.
  if (!d.isValid()) return CStr(v);
  return Format(d, pattern);
}

QString Format(const QVariant& v, const QString& pattern) {
  const QStringList s = sections(pattern);
  const bool datePattern =
      !isNamedNumberPattern(pattern) && (isNamedDatePattern(pattern) || patternKind(s[0]) == Kind::Date);
  // Null is handled before the empty-pattern test, because a fourth section may supply text for
  // it.
  if (IsNull(v)) return s.size() >= 4 ? literalText(s[3]) : QString();
  if (pattern.isEmpty()) return Text(v);
  if (IsEmpty(v)) return datePattern ? QString() : Format(Decimal(), pattern);
  QDateTime dt;
  if (IsDateValue(v)) {
    detail::toDateTime(v, false, &dt);
    // A date under a number pattern becomes its serial: 1899/12/31 12:00 with "0.0" gives "1.5".
    if (!datePattern) return Format(DateToSerial(dt), pattern);
    return formatDateValue(dt, pattern);
  }
  if (IsNumber(v)) {
    // Floating values take the double overload for its fallback when no Decimal can be made; other
    // numbers become a Decimal directly.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return Format(v.toDouble(), pattern);
    return Format(Decimal::fromVariant(v), pattern);
  }
  // Text: numeric text as its number, date text as its date, any other as is.
  const QString text = v.toString();
  if (IsNumeric(text)) {
    const Decimal d = Decimal::fromText(text);
    // Text that counts as numeric but that Decimal cannot read goes through CDbl, so it still gets
    // formatted.
    return d.isValid() ? Format(d, pattern) : Format(CDbl(text), pattern);
  }
  if (detail::parseDateText(text, &dt)) {
    if (!datePattern && patternKind(s[0]) == Kind::Number) return Format(DateToSerial(dt), pattern);
    return formatDateValue(dt, pattern);
  }
  return text;
}

}  // namespace vb
