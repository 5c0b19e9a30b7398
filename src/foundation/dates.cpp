/*
 * Converts between the date texts shown on the workstation and the stored year/month/day text, and
 * colours grid rows by weekday. display() writes a date in a calendar format; DBDateSave goes the
 * other way, first by cutting the text at fixed places, then through fromDisplay(), which accepts
 * a text only if display() would write it again. HL_FG_Date feeds grid cells through DBDateSave
 * and IsHoliday. Calendar and separator are read from the globals at each call, so a change to
 * them takes effect at once.
 */
#include "foundation/dates.h"

#include <QRegularExpression>

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "platform/err.h"
#include "platform/forms_base.h"
#include "platform/grid.h"
#include "platform/vb.h"

namespace {

// The settings are never empty after the start-up; before it, their defaults.
QString calendar() { return G.gsCalendar.isEmpty() ? QString::fromLatin1(kCalYMD) : G.gsCalendar; }
QString dateSep() { return G.gsDateSep.isEmpty() ? QStringLiteral("/") : G.gsDateSep; }

// Pads to two digits, 7 giving "07", but does not cut longer numbers: 113 stays "113", which
// three-digit ROC years rely on.
QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); }

// The ROC year with at least two digits (a year before 1912 keeps its sign).
QString rocYear(int year) {
  // 2024 gives "113", 1912 gives "01" and 1910 gives "-01".
  const int roc = year - 1911;
  return roc < 0 ? QStringLiteral("-") + two(-roc) : two(roc);
}

QString display(const QDate& d, const QString& format, const QString& sep) {
  const QString yyyy = QStringLiteral("%1").arg(d.year(), 4, 10, QChar(u'0'));
  const QString yy = two(d.year() % 100);
  const QString mm = two(d.month());
  const QString dd = two(d.day());
  if (format == QLatin1String(kCalYMD)) return yyyy + sep + mm + sep + dd;
  if (format == QLatin1String(kCalShortYMD)) return yy + sep + mm + sep + dd;
  if (format == QLatin1String(kCalROC)) return rocYear(d.year()) + sep + mm + sep + dd;
  if (format == QLatin1String(kCalROCPacked)) return rocYear(d.year()) + mm + dd;
  if (format == QLatin1String(kCalPackedYMD)) return yy + mm + dd;
  // The slash is fixed here whatever the separator is, and fromDisplay() expects the same.
  if (format == QLatin1String(kCalYearMonth)) return yyyy + QStringLiteral("/") + mm;
  // Any other pattern is formatted as a date at midnight; sep plays no part in it.
  return vb::Format(QVariant(QDateTime(d, QTime(0, 0))), format);
}

QString stored(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }

// The date whose display text in the calendar is exactly text; invalid when
// there is none. This reads back the forms the plain rules cannot: the packed
// ROC form, the packed short form, year and month alone (the 1st), and
// separators other than "/" and "-".
QDate fromDisplay(const QString& text, const QString& cal, const QString& sep) {
  // A separator such as "." has a meaning of its own in a pattern and must match only itself.
  const QString s = QRegularExpression::escape(sep);
  QString pattern;
  enum { Year4, Year2, ROC } year = Year4;
  bool hasDay = true;
  if (cal == QLatin1String(kCalYMD)) {
    pattern = QStringLiteral("(\\d{4})") + s + QStringLiteral("(\\d{2})") + s + QStringLiteral("(\\d{2})");
  } else if (cal == QLatin1String(kCalShortYMD)) {
    pattern = QStringLiteral("(\\d{2})") + s + QStringLiteral("(\\d{2})") + s + QStringLiteral("(\\d{2})");
    year = Year2;
  } else if (cal == QLatin1String(kCalROC)) {
    pattern = QStringLiteral("(-?\\d{2,3})") + s + QStringLiteral("(\\d{2})") + s + QStringLiteral("(\\d{2})");
    year = ROC;
  } else if (cal == QLatin1String(kCalROCPacked)) {
    // With month and day fixed at two digits each, the length settles the year: "1130205" is 113,
    // 02, 05 and "990205" is 99, 02, 05.
    pattern = QStringLiteral("(-?\\d{2,3})(\\d{2})(\\d{2})");
    year = ROC;
  } else if (cal == QLatin1String(kCalPackedYMD)) {
    pattern = QStringLiteral("(\\d{2})(\\d{2})(\\d{2})");
    year = Year2;
  } else if (cal == QLatin1String(kCalYearMonth)) {
    pattern = QStringLiteral("(\\d{4})/(\\d{2})");
    hasDay = false;
  } else {
    return QDate();
  }
  const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return QDate();
  int y = m.captured(1).toInt();
  // Two-digit years are all taken as 2000 to 2099.
  if (year == Year2) y += 2000;
  if (year == ROC) y += 1911;
  const QDate d(y, m.captured(2).toInt(), hasDay ? m.captured(3).toInt() : 1);
  // Writing the date again and comparing refuses spellings that the pattern lets through, such as
  // "099/02/05", which display() writes as "99/02/05".
  if (!d.isValid() || d.year() < 100 || display(d, cal, sep) != text) return QDate();
  return d;
}

// A whole number written with digits only (a leading minus allowed).
bool wholeNumber(const QString& s, int& out) {
  static const QRegularExpression re(QStringLiteral("^-?\\d+$"));
  if (!re.match(s).hasMatch()) return false;
  // The pattern sets no limit on the digits, so toInt still has to report a number too large for
  // an int.
  bool ok = false;
  out = s.toInt(&ok);
  return ok;
}

}  // namespace

QString DBDateDisp(const QVariant& value, const QString& format) {
  // A value that is no date gives the empty text quietly; the error below is only for one that
  // passes this test and still cannot be converted.
  if (!vb::IsDate(value)) return QString();
  bool ok = false;
  const QDate d = vb::DateValue(value, &ok);
  if (!ok || !d.isValid()) {
    vb::Err().Raise(13, QStringLiteral("Type mismatch"));
    ErrReport(QStringLiteral("DBDateDisp"));
    return QString();
  }
  return display(d, format.isEmpty() ? calendar() : format, dateSep());
}

QString DBDateSave(const QString& text) {
  const QString cal = calendar();
  const QString t = vb::Trim(text);
  const int len = text.size();
  QString result;
  if (cal == QLatin1String(kCalROC)) {
    if (len == 8 || len == 9) {
      // Month, day and two separators take six characters. "113/02/05" has 9, so w is 3, the year
      // becomes 113 + 1911 = 2024, the month is read from position 5 and the day from 8, giving
      // "2024/02/05".
      const int w = len - 6;  // digits of the ROC year
      int roc = 0;
      if (wholeNumber(vb::Mid(t, 1, w), roc)) {
        const QString candidate = QString::number(roc + 1911) + QStringLiteral("/") + vb::Mid(t, w + 2, 2) +
                                  QStringLiteral("/") + vb::Mid(t, w + 5, 2);
        if (vb::IsDate(candidate)) result = candidate;
      }
    }
  } else if (cal == QLatin1String(kCalYMD)) {
    if (len == 10 && vb::IsDate(t)) result = t;
  } else {
    // Meant for a two-digit year in front: "24/02/05" becomes "2024/02/05". Whatever makes no date
    // this way is left to fromDisplay() below.
    const QString candidate = QStringLiteral("20") + t;
    if (vb::IsDate(candidate)) result = candidate;
  }
  if (result.isEmpty()) {
    const QDate d = fromDisplay(text, cal, dateSep());
    if (d.isValid()) result = stored(d);
  }
  return result;
}

QString dateAddSep(const QString& text) {
  const QString sep = dateSep();
  if (text.contains(sep)) return text;
  // Cuts by position alone, without checking for digits or a real date: with "/", "240205" becomes
  // "24/02/05" and "20240205" becomes "2024/02/05".
  if (text.size() == 6) return vb::Mid(text, 1, 2) + sep + vb::Mid(text, 3, 2) + sep + vb::Mid(text, 5, 2);
  if (text.size() == 8) return vb::Mid(text, 1, 4) + sep + vb::Mid(text, 5, 2) + sep + vb::Mid(text, 7, 2);
  return QString();
}

bool IsHoliday(const QVariant& value) {
  if (!vb::IsDate(value)) return false;
  const int wd = vb::Weekday(value);
  return wd == vb::vbSaturday || wd == vb::vbSunday;
}

bool HL_FG_Date(FlexGrid& grid, int dateCol, std::optional<int> row, long color) {
  int first = grid.FixedRows();
  int last = grid.Rows() - 1;
  if (row) {
    // A row asked for by number may also be a fixed one, since only the grid's bounds are checked.
    if (*row < 0 || *row >= grid.Rows() || dateCol < 0 || dateCol >= grid.Cols()) {
      vb::Err().Raise(381, QStringLiteral("Subscript out of range"));
      ErrReport(QStringLiteral("bmVELT_HL_FG_Date"));
      return false;
    }
    // Without a row, a grid that has only fixed rows skips the column check and the loop, and the
    // call succeeds.
    first = last = *row;
  } else if (first <= last && (dateCol < 0 || dateCol >= grid.Cols())) {
    vb::Err().Raise(381, QStringLiteral("Subscript out of range"));
    ErrReport(QStringLiteral("bmVELT_HL_FG_Date"));
    return false;
  }
  const int firstCol = grid.FixedCols();
  const int lastCol = grid.Cols() - 1;
  for (int r = first; r <= last; ++r) {
    const QString day = DBDateSave(grid.TextMatrix(r, dateCol));
    if (!vb::IsDate(day) || lastCol < firstCol) continue;
    // Weekdays are set back to the window-text colour so that a row whose date was moved off a
    // weekend loses its highlight.
    grid.Cell(flexcpForeColor, r, firstCol, r, lastCol) = IsHoliday(day) ? color : vbWindowText;
  }
  return true;
}
