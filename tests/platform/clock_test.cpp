/*
 * Checks that a fixed clock stands still until it is advanced, 9:30 plus 3600 seconds giving
 * 10:30, and that without a prompter a message box answers with its default button.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/prompter.h"

TEST(Clock, FixedClockMovesOnlyWhenTold) {
  vb::SetFixedNow(QDateTime(QDate(2026, 12, 21), QTime(9, 30, 0)));
  EXPECT_EQ(vb::Date(), QDate(2026, 12, 21));
  vb::AdvanceClock(3600);
  EXPECT_EQ(vb::Time(), QTime(10, 30, 0));
  vb::UseSystemClock();
  EXPECT_EQ(vb::Now().time().msec(), 0);
}

TEST(Prompter, QuietDefaultAnswersTheDefaultButton) {
  setPrompter(nullptr);
  EXPECT_EQ(MsgBox("x", vbYesNo + vbQuestion + vbDefaultButton2), vbNo);
  EXPECT_EQ(MsgBox("x", vbYesNo), vbYes);
  EXPECT_EQ(MsgBox("x", vbOKOnly + vbCritical), vbOK);
}
