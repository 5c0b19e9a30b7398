/*
 * Hands out local time from one shared optional moment: once set it replaces the system clock
 * until it is reset.
 */
#include "platform/clock.h"

#include <optional>

namespace vb {
namespace {
std::optional<QDateTime> fixedNow;
}

QDateTime Now() {
  if (fixedNow) return *fixedNow;
  QDateTime now = QDateTime::currentDateTime();
  // Cuts the milliseconds: 10:15:30.750 becomes 10:15:30.
  now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
  return now;
}

QDate Date() { return Now().date(); }

QTime Time() { return Now().time(); }

void SetFixedNow(const QDateTime& now) { fixedNow = now; }

void AdvanceClock(qint64 seconds) {
  if (fixedNow) fixedNow = fixedNow->addSecs(seconds);
}

void UseSystemClock() { fixedNow.reset(); }

}  // namespace vb
