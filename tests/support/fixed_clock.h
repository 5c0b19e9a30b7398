/*
 * Wraps the global clock functions of vb; since the end of an object always returns to the system
 * clock, do not nest two.
 */
#pragma once
// Fixes the program's clock while the object lives.

#include "platform/clock.h"

class FixedClock {
 public:
  explicit FixedClock(const QDateTime& now = QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0))) {
    vb::SetFixedNow(now);
  }
  ~FixedClock() { vb::UseSystemClock(); }
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;

  void set(const QDateTime& now) { vb::SetFixedNow(now); }
  void advance(qint64 seconds) { vb::AdvanceClock(seconds); }
};
