#pragma once
// The language runtime rules the program's results depend on: variants (Empty
// and Null), conversions, text-to-number, number and date formatting, string
// and date functions. One module; nobody re-implements these inline.
//
// Values are QVariant: Empty is an invalid QVariant(), Null is Null() (a
// QVariant holding std::nullptr_t), date values are QDateTime or QDate, a time
// alone is QTime. Conversions that can fail take a `bool* ok` (always set when
// given: false on failure) and never throw.
//
// Text of a date (CStr, Text, `&`): "YYYY/MM/DD hh:mm:ss" (24-hour clock); a
// date at midnight is written "YYYY/MM/DD" alone, a time alone "hh:mm:ss".

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include "platform/decimal.h"

namespace vb {

// ---- Variants ---------------------------------------------------------------

QVariant Empty();
QVariant Null();
bool IsEmpty(const QVariant& v);  // an invalid QVariant
bool IsNull(const QVariant& v);   // holds std::nullptr_t (a database null too)
bool IsNumber(const QVariant& v);  // a numeric (or boolean) variant, not text
bool IsDateValue(const QVariant& v);  // QDate, QDateTime or QTime

// The language's True and False as numbers (True = −1).
constexpr int vbTrue = -1;
constexpr int vbFalse = 0;

// ---- Conversions ------------------------------------------------------------
// Text accepted as a number is what IsNumeric accepts. Booleans are −1/0, a date
// is its serial number (days since 1899/12/30), Empty is 0 (or ""), Null fails.

// Text of a value: numbers with 15 significant digits and no trailing zeros in
// the C locale ("0.1", "12.5", "1E-05", "1E+15"); dates as above; booleans
// "True"/"False". CStr(Empty) is "". CStr(Null) is "" with *ok = false.
QString CStr(const QVariant& v, bool* ok = nullptr);
QString CStr(double v);
// v & "": Null and Empty give "", everything else CStr.
QString Text(const QVariant& v);
// CStr of a number for display and files; Empty and Null give "", text stays.
QString NumText(const QVariant& v);
// 15 significant digits, never an exponent: 0.00001 → "0.00001". For SQL text.
QString PlainNumber(double v);

double CDbl(const QVariant& v, bool* ok = nullptr);
// Rounded half to even; out of the 32-bit (CLng) or 16-bit (CInt) range fails.
qint32 CLng(const QVariant& v, bool* ok = nullptr);
qint16 CInt(const QVariant& v, bool* ok = nullptr);
// Dates, date texts (as IsDate), and numbers as serials. Fails otherwise.
QDateTime CDate(const QVariant& v, bool* ok = nullptr);
// Numbers (non-zero is true), "True"/"False" in any case, numeric text.
bool CBool(const QVariant& v, bool* ok = nullptr);

// Date serial numbers (days since 1899/12/30, the time as the fraction).
double DateToSerial(const QDateTime& dt);
QDateTime SerialToDate(double serial, bool* ok = nullptr);

// ---- Text to number ---------------------------------------------------------

// The leading number of the text: blanks, tabs and line feeds are skipped
// wherever they are; an optional sign, digits with at most one point and an
// optional exponent (E or D) are read; the first other character ends it, a
// group separator included ("12abc" = 12, "1,234" = 1, " 3" = 3). "&H" and "&O"
// read hexadecimal and octal. No leading number gives 0. An overflowing
// exponent gives 0 with *ok = false.
double Val(const QString& text, bool* ok = nullptr);
// A number is itself; Empty and Null give 0; anything else Val of its text.
double Val(const QVariant& v, bool* ok = nullptr);
double Val(const char* text, bool* ok = nullptr);  // picks the text form for literals

// Accepted forms: blanks around; one leading sign ("+"/"-"), or the number in
// parentheses for a negative; digits, with "," group separators between digits
// of the whole part; an optional point (digits on at least one side); an
// optional exponent "E"/"D" with optional sign and digits; or "&H"/"&O" with
// hex/octal digits. Empty counts as numeric (0); Null, "" and dates do not.
bool IsNumeric(const QVariant& v);

// The date test: a date value, or a text naming an existing calendar day
// written as a four-digit year, month and day in that order, separated by "/"
// or "-" (the same one twice), month and day of one or two digits, optionally
// followed (after blanks or "T") by a time h:mm or h:mm:ss with optional
// fraction of seconds and optional AM/PM. Blanks around are allowed.
// "2024/2/30" is no date.
bool IsDate(const QVariant& v);

// ---- Numbers ----------------------------------------------------------------

double Int(double v);  // the whole number below or equal (floor)
double Fix(double v);  // the whole part (toward zero)
// Banker's rounding on the decimal value (15 significant digits): Round(2.5) = 2,
// Round(0.125, 2) = 0.12. digits < 0 are taken as 0.
double Round(double v, int digits = 0);
double Abs(double v);
int Sgn(double v);
// a Mod b: both operands are first rounded half to even to whole numbers
// (5.5 Mod 2 = 0, 4.5 Mod 2 = 0); the result takes the sign of a. A divisor
// of 0, or operands out of the 32-bit range, fail (result 0, *ok = false).
qint32 Mod(double a, double b, bool* ok = nullptr);

// ---- Format -----------------------------------------------------------------
// Number patterns: sections "positive;negative;zero;null"; placeholders "0"
// and "#", "." the point, "," grouping (between placeholders) or scaling by
// 1000 (just before the point or the end), "%", "E+00"/"E-00" exponents,
// literals in double quotes or after "\", other characters literal. With one
// section a negative gets a leading "-" (Format(-5, "-000") = "--005"). A
// value that rounds to zero is written without a sign. Digits rounded half up
// on the decimal value (Format(1.005, "0.00") = "1.01"). "#" patterns leave
// a zero empty (Format(0, "###,#") = ""). Named formats: "General Number",
// "Fixed", "Standard", "Percent", "Scientific", "Currency", "Yes/No",
// "True/False", "On/Off".
// Date patterns (letters in any case): d dd ddd dddd, m mm mmm mmmm (minutes when
// right after an hour token: "HH:MM:SS"), n nn (minutes), h hh, s ss, y (day
// of year), yy yyyy, q, w ww, AM/PM am/pm A/P a/p, "/" and ":" literal, quoted
// and "\"-escaped literals. Named: "General Date", "Long Date", "Short Date",
// "Long Time", "Short Time", "Medium Date", "Medium Time".
// Values: numbers; dates (a number with a date pattern is a serial); text that
// is numeric is formatted as a number, text that is a date as a date, other
// text comes back unchanged; Empty gives "" for a date pattern and is 0 for a
// number pattern; Null gives "" (or the fourth section). An empty pattern is CStr.
QString Format(const QVariant& v, const QString& pattern = QString());
QString Format(double v, const QString& pattern = QString());
QString Format(const Decimal& v, const QString& pattern);

// Str: the number with a leading blank when it is not negative (" 3", "-3").
QString Str(double v);
QString Str(const QVariant& v);

// ---- Strings (positions are 1-based, counted in UTF-16 code units) ----------

QString Trim(const QString& s);   // spaces (U+0020) only
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString UCase(const QString& s);
QString LCase(const QString& s);
QString Left(const QString& s, int n);   // n < 0 is taken as 0
QString Right(const QString& s, int n);
// From position start (a start below 1 counts as 1), length characters or the
// rest when length < 0.
QString Mid(const QString& s, int start, int length = -1);
int Len(const QString& s);
int Len(const QVariant& v);  // Len of Text(v)
int Len(const char* s);
// Position of find in s from position start (below 1 counts as 1), 0 when
// absent; an empty find gives start; an empty s or a start past its end gives
// 0. Binary comparison.
int InStr(const QString& s, const QString& find);
int InStr(int start, const QString& s, const QString& find);
// Last position of find at or before start (-1: from the end), 0 when absent.
int InStrRev(const QString& s, const QString& find, int start = -1);
// Every occurrence of find (binary comparison). As the language does, with
// start > 1 the result begins at start; count < 0 replaces all.
QString Replace(const QString& s, const QString& find, const QString& with, int start = 1,
                int count = -1);
QString Space(int n);
QString String(int n, QChar c);
QString String(int n, const QString& firstCharOf);

// Codes in the ANSI code page: a single byte gives 0..255, a double-byte
// character its 16-bit code taken as signed (Big5 0xA4A4 gives −23388). An
// empty text fails (0, *ok = false).
int Asc(const QString& s, bool* ok = nullptr);
// The character of a code (−32768..65535; negative codes are the signed
// double-byte codes Asc gives). A code outside the range, or one the code page
// cannot decode, fails (*ok = false; the result is then "" or U+FFFD).
QString Chr(int code, bool* ok = nullptr);
int AscW(const QString& s, bool* ok = nullptr);  // UTF-16 code unit
QString ChrW(int code, bool* ok = nullptr);

// ---- Dates ------------------------------------------------------------------

constexpr int vbUseSystemDayOfWeek = 0;
constexpr int vbSunday = 1;
constexpr int vbMonday = 2;
constexpr int vbTuesday = 3;
constexpr int vbWednesday = 4;
constexpr int vbThursday = 5;
constexpr int vbFriday = 6;
constexpr int vbSaturday = 7;

// Intervals (any case): "yyyy" years, "q" quarters, "m" months (the day is
// clamped to the month's end: 1/31 + 1 month = 2/29 in a leap year), "y", "d"
// and "w" days, "ww" weeks, "h" hours, "n" minutes, "s" seconds. number is
// rounded half to even. A bad interval, a date that is no date or a result
// outside the years 100..9999 fails (invalid QDateTime, *ok = false).
QDateTime DateAdd(const QString& interval, double number, const QVariant& date, bool* ok = nullptr);
// date2 − date1 counted in interval boundaries crossed ("d": midnights, "m":
// month changes, "ww": first days of week, "w": whole weeks).
qint64 DateDiff(const QString& interval, const QVariant& date1, const QVariant& date2,
                int firstDayOfWeek = vbSunday, bool* ok = nullptr);
// Year, month and day with overflow rolling over (month 13 is January of the
// next year, day 0 the last day of the previous month, 2024/2/30 is 2024/3/1).
// Years 0..29 are 2000..2029, 30..99 are 1930..1999. Outside 100..9999 fails.
QDate DateSerial(int year, int month, int day, bool* ok = nullptr);
QTime TimeSerial(int hour, int minute, int second, bool* ok = nullptr);
// The date part of a date value or date text.
QDate DateValue(const QVariant& v, bool* ok = nullptr);

// Parts of a date value or date text; 0 (and *ok = false) for what is no date.
int Year(const QVariant& v, bool* ok = nullptr);
int Month(const QVariant& v, bool* ok = nullptr);
int Day(const QVariant& v, bool* ok = nullptr);
int Hour(const QVariant& v, bool* ok = nullptr);
int Minute(const QVariant& v, bool* ok = nullptr);
int Second(const QVariant& v, bool* ok = nullptr);
// 1..7, Sunday = 1 by default; firstDayOfWeek makes another day 1.
int Weekday(const QVariant& v, int firstDayOfWeek = vbSunday, bool* ok = nullptr);

}  // namespace vb
