/*
 * Brings date values, date texts and serial numbers to one QDateTime and does calendar arithmetic
 * on it. DateAdd, DateDiff, DateValue, Weekday and the part readers first pass their argument
 * through detail::toDateTime, then work either on calendar fields or on a plain millisecond count
 * from the serial epoch. Failure is reported through ok together with an invalid date or 0;
 * nothing is thrown. No state is kept between calls, so they may come in any order.
 */
#include <cmath>

#include "platform/vb.h"
#include "platform/vb_internal.h"

namespace vb {

namespace {

void setOk(bool* ok, bool value) {
  if (ok) *ok = value;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

constexpr qint64 kMsPerDay = 86400000;

// The range check behind the date results here. QDate itself accepts years far outside 100..9999,
// so isValid alone is not enough.
bool yearInRange(const QDate& d) { return d.isValid() && d.year() >= 100 && d.year() <= 9999; }

// Reads 1..maxDigits digits at i.
bool readNumber(QStringView s, qsizetype& i, int minDigits, int maxDigits, int* out) {
  int n = 0, v = 0;
  while (i < s.size() && isDigit(s[i]) && n < maxDigits) {
    v = v * 10 + (s[i].unicode() - '0');
    ++i;
    ++n;
  }
  // Too many digits fail rather than being split: with at most 2 digits, "123" is refused instead
  // of giving 12 and leaving "3". The index has moved even on failure, so callers must give up and
  // not retry from it.
  if (n < minDigits || (i < s.size() && isDigit(s[i]))) return false;
  *out = v;
  return true;
}

void skipBlanks(QStringView s, qsizetype& i) {
  while (i < s.size() && isBlank(s[i])) ++i;
}

// An AM/PM marker at i: 0 none, 1 morning, 2 afternoon.
int readMarker(QStringView s, qsizetype& i) {
  // Both spellings are two UTF-16 units long, which is why the index moves by 2 in either case.
  const QStringView rest = s.mid(i);
  if (rest.startsWith(u"AM", Qt::CaseInsensitive) || rest.startsWith(u"上午")) {
    i += 2;
    return 1;
  }
  if (rest.startsWith(u"PM", Qt::CaseInsensitive) || rest.startsWith(u"下午")) {
    i += 2;
    return 2;
  }
  return 0;
}

// Milliseconds from the serial epoch, naive (no time zone, no daylight saving).
qint64 toMs(const QDateTime& dt) {
  return (dt.date().toJulianDay() - detail::serialEpoch().toJulianDay()) * kMsPerDay +
         dt.time().msecsSinceStartOfDay();
}

QDateTime fromMs(qint64 ms) {
  // Divides toward minus infinity so that the rest stays in 0..86399999, the range a QTime needs.
  // For ms = -1 the day is -1 and the rest 86399999, which is 1899/12/29 23:59:59.999; plain
  // division would give day 0 and a negative time.
  const qint64 days = ms >= 0 ? ms / kMsPerDay : -((-ms + kMsPerDay - 1) / kMsPerDay);
  const qint64 rest = ms - days * kMsPerDay;
  return QDateTime(detail::serialEpoch().addDays(days), QTime::fromMSecsSinceStartOfDay(int(rest)));
}

// Division rounding toward minus infinity, for b > 0 only: floorDiv(-1, 12) is -1 where plain
// division gives 0. Month, hour and day counts need this to step evenly across zero.
qint64 floorDiv(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

QString interval(const QString& s) { return s.trimmed().toLower(); }

int weekdayOf(const QDate& d, int firstDay) {
  // QDate counts Monday 1 to Sunday 7, so the remainder moves Sunday to the front. With firstDay =
  // 2 (Monday), a Sunday gives (1 - 2 + 7) % 7 + 1 = 7.
  const int sundayBased = d.dayOfWeek() % 7 + 1;  // Sunday 1 … Saturday 7
  return (sundayBased - firstDay + 7) % 7 + 1;
}

}  // namespace

namespace detail {

QDate serialEpoch() { return QDate(1899, 12, 30); }

bool parseDateText(QStringView s, QDateTime* out) {
  qsizetype i = 0;
  skipBlanks(s, i);
  int y = 0, m = 0, d = 0;
  if (!readNumber(s, i, 4, 4, &y)) return false;
  if (i >= s.size() || (s[i] != u'/' && s[i] != u'-')) return false;
  // The separator is remembered so that the second one must match it: "2024/2-3" is refused.
  const QChar sep = s[i++];
  if (!readNumber(s, i, 1, 2, &m)) return false;
  if (i >= s.size() || s[i] != sep) return false;
  ++i;
  if (!readNumber(s, i, 1, 2, &d)) return false;
  const QDate date(y, m, d);
  if (!yearInRange(date) || date.month() != m || date.day() != d) return false;
  QTime time(0, 0);
  const qsizetype afterDate = i;
  skipBlanks(s, i);
  if (i < s.size()) {
    // Without a blank after the date only a "T" may introduce the time. Trailing blanks alone
    // never get here, because skipping them reaches the end of the text, and the time then stays
    // at midnight.
    if (i == afterDate) {
      if (s[i] != u'T') return false;
      ++i;
    }
    int marker = readMarker(s, i);
    skipBlanks(s, i);
    int h = 0, n = 0, sec = 0, ms = 0;
    if (!readNumber(s, i, 1, 2, &h) || i >= s.size() || s[i] != u':') return false;
    ++i;
    if (!readNumber(s, i, 1, 2, &n)) return false;
    if (i < s.size() && s[i] == u':') {
      ++i;
      if (!readNumber(s, i, 1, 2, &sec)) return false;
      if (i < s.size() && s[i] == u'.') {
        ++i;
        int digits = 0;
        // Digits past the third are read but dropped, and short fractions are padded below: ".5"
        // becomes 500 ms and ".1234" becomes 123 ms.
        for (; i < s.size() && isDigit(s[i]); ++i, ++digits)
          if (digits < 3) ms = ms * 10 + (s[i].unicode() - '0');
        if (digits == 0) return false;
        for (; digits < 3; ++digits) ms *= 10;
      }
    }
    skipBlanks(s, i);
    // A marker is accepted before or after the time, not both: after a leading one, a second stays
    // unread and the end-of-text test refuses it.
    if (marker == 0) marker = readMarker(s, i);
    skipBlanks(s, i);
    if (i != s.size()) return false;
    if (marker != 0) {
      // With a marker the hour must be 1..12, so "13:00 PM" fails. The remainder turns 12 into 0
      // first: 12 AM is hour 0 and 12 PM is hour 12.
      if (h < 1 || h > 12) return false;
      h = h % 12 + (marker == 2 ? 12 : 0);
    }
    if (h > 23 || n > 59 || sec > 59) return false;
    time = QTime(h, n, sec, ms);
  }
  *out = QDateTime(date, time);
  return true;
}

bool toDateTime(const QVariant& v, bool allowNumbers, QDateTime* out) {
  // The common entry for date arguments. On false, *out is left untouched, so callers must look at
  // the result before using it. A lone time is placed on the serial epoch, which dateText later
  // recognises and writes without a date.
  if (IsNull(v) || IsEmpty(v)) return false;
  switch (v.typeId()) {
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      if (!dt.isValid() || !yearInRange(dt.date())) return false;
      // A local time already is what the rebuilding would give.
      *out = dt.timeSpec() == Qt::LocalTime ? dt : QDateTime(dt.date(), dt.time());
      return true;
    }
    case QMetaType::QDate: {
      const QDate d = v.toDate();
      if (!yearInRange(d)) return false;
      *out = QDateTime(d, QTime(0, 0));
      return true;
    }
    case QMetaType::QTime: {
      const QTime t = v.toTime();
      if (!t.isValid()) return false;
      *out = QDateTime(serialEpoch(), t);
      return true;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: return parseDateText(v.toString(), out);
    default: break;
  }
  // Numbers count as serials only when the caller asks for it. IsDate passes false, so 45000 is no
  // date there, while Year or DateAdd accept it.
  if (allowNumbers && IsNumber(v)) {
    bool ok = false;
    const QDateTime dt = SerialToDate(CDbl(v), &ok);
    if (ok) *out = dt;
    return ok;
  }
  return false;
}

QString dateText(const QDateTime& dt) {
  const QTime t = dt.time();
  const QDate date = dt.date();
  const bool midnight = t.msecsSinceStartOfDay() == 0;
  // Written by hand: every date a record set or a grid shows passes here.
  char16_t buf[24];
  int n = 0;
  auto two = [&](int v) {
    buf[n++] = char16_t(u'0' + v / 10);
    buf[n++] = char16_t(u'0' + v % 10);
  };
  auto clock = [&] {
    two(t.hour());
    buf[n++] = u':';
    two(t.minute());
    buf[n++] = u':';
    two(t.second());
  };
  // Day 0 with a clock time stands for a time alone. At midnight the same day is written as a
  // date, "1899/12/30", so a bare 00:00:00 does not come out as a time.
  if (date == serialEpoch() && !midnight) {
    clock();
    return QString(reinterpret_cast<const QChar*>(buf), n);
  }
  const int y = date.year();
  // The two-digit writer below can only produce years 0..9999, so other years take the slower
  // route through QString.
  if (y < 0 || y > 9999) {
    const QString day = QStringLiteral("%1/%2/%3")
                            .arg(y, 4, 10, QLatin1Char('0'))
                            .arg(date.month(), 2, 10, QLatin1Char('0'))
                            .arg(date.day(), 2, 10, QLatin1Char('0'));
    return midnight ? day : day + u' ' + t.toString(u"HH:mm:ss");
  }
  two(y / 100);
  two(y % 100);
  buf[n++] = u'/';
  two(date.month());
  buf[n++] = u'/';
  two(date.day());
  if (!midnight) {
    buf[n++] = u' ';
    clock();
  }
  return QString(reinterpret_cast<const QChar*>(buf), n);
}

}  // namespace detail

bool IsDate(const QVariant& v) {
  QDateTime dt;
  return detail::toDateTime(v, false, &dt);
}

double DateToSerial(const QDateTime& dt) {
  const qint64 days = dt.date().toJulianDay() - detail::serialEpoch().toJulianDay();
  const double frac = dt.time().msecsSinceStartOfDay() / double(kMsPerDay);
  // Before day 0 the fraction still counts forward from midnight: −1.25 is
  // 1899/12/29 06:00.
  return days < 0 ? double(days) - frac : double(days) + frac;
}

QDateTime SerialToDate(double serial, bool* ok) {
  if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6) {
    setOk(ok, false);
    return QDateTime();
  }
  // Day and fraction are split by magnitude, mirroring DateToSerial: -1.25 gives day -1 and 0.25
  // of a day, 06:00. As a consequence -0.25 and 0.25 both mean 06:00 on day 0.
  const double days = std::trunc(serial);
  qint64 ms = qint64(std::llround(std::fabs(serial - days) * kMsPerDay));
  qint64 d = qint64(days);
  if (ms >= kMsPerDay) {  // rounded up to the next midnight
    ms -= kMsPerDay;
    d += serial < 0 ? -1 : 1;
  }
  const QDateTime dt(detail::serialEpoch().addDays(d), QTime::fromMSecsSinceStartOfDay(int(ms)));
  const bool good = yearInRange(dt.date());
  setOk(ok, good);
  return good ? dt : QDateTime();
}

QDateTime DateAdd(const QString& intervalName, double number, const QVariant& date, bool* ok) {
  QDateTime dt;
  // nearbyint rounds half to even in the default rounding mode, so 2.5 months add 2. The 1e9 bound
  // below keeps the later products with months, days or milliseconds inside 64 bits.
  const double rounded = std::nearbyint(number);
  if (!detail::toDateTime(date, true, &dt) || !std::isfinite(rounded) || std::fabs(rounded) > 1e9) {
    setOk(ok, false);
    return QDateTime();
  }
  const qint64 n = qint64(rounded);
  const QString iv = interval(intervalName);
  QDateTime r;
  if (iv == u"yyyy" || iv == u"q" || iv == u"m") {
    const qint64 months = n * (iv == u"yyyy" ? 12 : iv == u"q" ? 3 : 1);
    // The bound protects the cast to int. Past it r stays invalid, as it does for an unknown
    // interval, and both end in the common failure below.
    if (std::llabs(months) <= 200000) r = QDateTime(dt.date().addMonths(int(months)), dt.time());
  } else if (iv == u"d" || iv == u"y" || iv == u"w" || iv == u"ww") {
    r = QDateTime(dt.date().addDays(n * (iv == u"ww" ? 7 : 1)), dt.time());
  } else if (iv == u"h" || iv == u"n" || iv == u"s") {
    const qint64 unit = iv == u"h" ? 3600000 : iv == u"n" ? 60000 : 1000;
    // Hours, minutes and seconds are added on the naive count, so a daylight saving change between
    // the two moments does not shift the sum.
    r = fromMs(toMs(dt) + n * unit);
  }
  const bool good = r.isValid() && yearInRange(r.date());
  setOk(ok, good);
  return good ? r : QDateTime();
}

qint64 DateDiff(const QString& intervalName, const QVariant& date1, const QVariant& date2, int firstDayOfWeek,
                bool* ok) {
  QDateTime a, b;
  if (firstDayOfWeek == vbUseSystemDayOfWeek) firstDayOfWeek = vbSunday;
  if (!detail::toDateTime(date1, true, &a) || !detail::toDateTime(date2, true, &b) || firstDayOfWeek < 1 ||
      firstDayOfWeek > 7) {
    setOk(ok, false);
    return 0;
  }
  const QString iv = interval(intervalName);
  const QDate da = a.date(), db = b.date();
  // Set early because each known interval returns directly; the unknown one at the end takes it
  // back.
  setOk(ok, true);
  if (iv == u"yyyy") return db.year() - da.year();
  if (iv == u"q") return (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
  if (iv == u"m") return (db.year() * 12 + db.month()) - (da.year() * 12 + da.month());
  if (iv == u"d" || iv == u"y") return db.toJulianDay() - da.toJulianDay();
  if (iv == u"w") return (db.toJulianDay() - da.toJulianDay()) / 7;
  if (iv == u"ww") {
    // Both days are moved back to the start of their week, so the difference is a multiple of 7.
    // Saturday 2024/3/2 to Sunday 2024/3/3 gives 1 here with Sunday first, although "w" gives 1 /
    // 7 = 0.
    const qint64 wa = da.toJulianDay() - (weekdayOf(da, firstDayOfWeek) - 1);
    const qint64 wb = db.toJulianDay() - (weekdayOf(db, firstDayOfWeek) - 1);
    return (wb - wa) / 7;
  }
  // Both moments are floored to their own unit before subtracting, so boundaries are counted and
  // not elapsed time: 10:59 to 11:00 is one hour.
  const qint64 ta = floorDiv(toMs(a), 1000), tb = floorDiv(toMs(b), 1000);
  if (iv == u"h") return floorDiv(tb, 3600) - floorDiv(ta, 3600);
  if (iv == u"n") return floorDiv(tb, 60) - floorDiv(ta, 60);
  if (iv == u"s") return tb - ta;
  setOk(ok, false);
  return 0;
}

QDate DateSerial(int year, int month, int day, bool* ok) {
  if (year >= 0 && year <= 29) year += 2000;
  else if (year >= 30 && year <= 99) year += 1900;
  // Year and month become one month count, so any month rolls over. Month 0 of 2024 gives 24287,
  // which splits into year 2023 and month 12.
  const qint64 months = qint64(year) * 12 + (qint64(month) - 1);
  const qint64 y = floorDiv(months, 12);
  const int m = int(months - y * 12) + 1;
  QDate d;
  // Starts at the first of the month and adds the day as an offset: 2024, 2, 30 is February 1 plus
  // 29 days, March 1. The year is tested again afterwards because the day can carry it out of
  // range.
  if (y >= 100 && y <= 9999) d = QDate(int(y), m, 1).addDays(qint64(day) - 1);
  const bool good = yearInRange(d);
  setOk(ok, good);
  return good ? d : QDate();
}

QTime TimeSerial(int hour, int minute, int second, bool* ok) {
  const qint64 total = qint64(hour) * 3600 + qint64(minute) * 60 + second;
  // Wraps into one day and drops the carried days: 25 hours give 01:00:00 and -1 second gives
  // 23:59:59.
  const qint64 inDay = total - floorDiv(total, 86400) * 86400;
  setOk(ok, true);
  return QTime::fromMSecsSinceStartOfDay(int(inDay * 1000));
}

QDate DateValue(const QVariant& v, bool* ok) {
  QDateTime dt;
  const bool good = detail::toDateTime(v, true, &dt);
  setOk(ok, good);
  return good ? dt.date() : QDate();
}

namespace {

int part(const QVariant& v, bool* ok, int (*get)(const QDateTime&)) {
  QDateTime dt;
  // Numbers are read as serials, so Year of 0 is 1899. The getter runs only after a successful
  // conversion.
  const bool good = detail::toDateTime(v, true, &dt);
  setOk(ok, good);
  return good ? get(dt) : 0;
}

}  // namespace

int Year(const QVariant& v, bool* ok) { return part(v, ok, [](const QDateTime& d) { return d.date().year(); }); }
int Month(const QVariant& v, bool* ok) { return part(v, ok, [](const QDateTime& d) { return d.date().month(); }); }
int Day(const QVariant& v, bool* ok) { return part(v, ok, [](const QDateTime& d) { return d.date().day(); }); }
int Hour(const QVariant& v, bool* ok) { return part(v, ok, [](const QDateTime& d) { return d.time().hour(); }); }
int Minute(const QVariant& v, bool* ok) {
  return part(v, ok, [](const QDateTime& d) { return d.time().minute(); });
}
int Second(const QVariant& v, bool* ok) {
  return part(v, ok, [](const QDateTime& d) { return d.time().second(); });
}

int Weekday(const QVariant& v, int firstDayOfWeek, bool* ok) {
  if (firstDayOfWeek == vbUseSystemDayOfWeek) firstDayOfWeek = vbSunday;
  QDateTime dt;
  // The first day is tested before use, since weekdayOf assumes 1..7.
  const bool good = firstDayOfWeek >= 1 && firstDayOfWeek <= 7 && detail::toDateTime(v, true, &dt);
  setOk(ok, good);
  return good ? weekdayOf(dt.date(), firstDayOfWeek) : 0;
}

}  // namespace vb
