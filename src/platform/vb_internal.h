#pragma once
// Pieces shared by the runtime's source files; not for use elsewhere.

#include <QDate>
#include <QDateTime>
#include <QStringView>
#include <QTime>
#include <QVariant>

namespace vb::detail {

// A text in one of the accepted numeric forms (see IsNumeric), as a double.
bool numericText(QStringView text, double* value);
// A date text as the date test reads it.
bool parseDateText(QStringView text, QDateTime* out);
// A date value or date text (and, with allowNumbers, a number as a serial).
bool toDateTime(const QVariant& v, bool allowNumbers, QDateTime* out);
// Date text as CStr writes it.
QString dateText(const QDateTime& dt);
// 1899/12/30, day 0 of the serial numbers.
QDate serialEpoch();

}  // namespace vb::detail
