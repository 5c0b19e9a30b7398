#pragma once
// The one clock of the program. Tests fix it; nothing else reads the system time.

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace vb {

QDateTime Now();  // local date and time, whole seconds
QDate Date();     // today
QTime Time();

// Test hooks: a fixed clock that moves only when told to.
void SetFixedNow(const QDateTime& now);
void AdvanceClock(qint64 seconds);
void UseSystemClock();

}  // namespace vb
