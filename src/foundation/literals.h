#pragma once
// Values turned into SQL literals of the current dialect. Every value from
// outside that a statement is built from goes through these helpers (or is a
// bound parameter). Numbers are written in the C locale.

#include <QString>
#include <QVariant>

// A text literal: apostrophes doubled, then blanks trimmed at both ends, then
// enclosed in apostrophes. Null and Empty give ''. Text with a NUL or half a
// surrogate pair raises error 5; a statement built with it is not sent.
QVariant Quot(const QVariant& value);
// The same literal as text.
QString QuotStr(const QVariant& value);
// A date literal "YYYY/MM/DD hh:mm:ss" between gsDateQuote on both sides, or
// the TO_DATE form when gsDateQuote is "TO_DATE" or provider is "MSDAORA".
// A value that is no date gives the unquoted NULL. A failure is reported as
// "QuotDate" and gives an empty text.
QString QuotDate(const QVariant& value, const QString& provider = QString());
