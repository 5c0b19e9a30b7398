#pragma once
// Dates as the workstation shows them (gsCalendar, gsDateSep: Gregorian or the
// ROC calendar, year minus 1911) and as they are stored ("YYYY/MM/DD").

#include <QString>
#include <QVariant>
#include <optional>

class FlexGrid;

// Calendar formats with a meaning of their own; any other value is a date
// pattern (YYYY, YY, MM, DD; other characters literal).
inline constexpr char kCalYMD[] = "YYYY/MM/DD";
inline constexpr char kCalShortYMD[] = "YY/MM/DD";
inline constexpr char kCalROC[] = "CC/MM/DD";
inline constexpr char kCalROCPacked[] = "CCMMDD";
inline constexpr char kCalPackedYMD[] = "YYMMDD";
inline constexpr char kCalYearMonth[] = "YYYY/MM";

// The display text of a date value or date text in format (gsCalendar when
// empty); empty when the value is no date. A failure is reported as "DBDateDisp".
QString DBDateDisp(const QVariant& value, const QString& format = QString());
// A display text in gsCalendar back as the stored "YYYY/MM/DD" text; empty
// when it cannot be read. A failure is reported as "DBDateSave".
QString DBDateSave(const QString& text);
// A date typed without separators (6 or 8 characters) with gsDateSep put in;
// a text holding gsDateSep unchanged; empty otherwise. Failure: "dateAddSep".
QString dateAddSep(const QString& text);
// True for a date (value or date text) on a Saturday or a Sunday.
bool IsHoliday(const QVariant& value);
// Weekend rows of a grid get the text colour color, other dated rows the
// window-text colour; rows whose date cell is no date keep their colours.
// Without a row, every non-fixed row. False after a failure ("bmVELT_HL_FG_Date").
bool HL_FG_Date(FlexGrid& grid, int dateCol, std::optional<int> row, long color);
