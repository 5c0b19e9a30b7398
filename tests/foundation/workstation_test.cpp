/*
 * Exercises the free functions that read one INI value, return the logon and computer names, and
 * sleep for a number of seconds. The INI tests write a parameter file through the fixture's
 * program object and read it back, while the name test overrides the system names through sys and
 * compares what the getters return. The rounding of seconds is checked apart from the sleep
 * itself, so that only one test has to wait.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cmath>
#include <limits>

#include "foundation/workstation.h"
#include "platform/system.h"
#include "platform/text.h"
#include "support/workstation_fixture.h"

namespace {

class WorkstationFunctions : public WorkstationTest {};

TEST_F(WorkstationFunctions, ReadINIReadsTheParameterFile) {
  // LogoFile is 200 characters long, so its expected value of 127 shows where the reader cuts.
  program.writeParamFile({{"CustName", QStringLiteral("大同商行")},
                          {"Calendar", ""},
                          {"AmtFmt", "#,##0.00"},
                          {"LogoFile", QString(200, u'L')}});
  struct Case {
    const char* section;
    const char* key;
    QString expected;
  };
  const QList<Case> cases = {
      {"PARAM", "CustName", QStringLiteral("大同商行")},
      {"param", "custname", QStringLiteral("大同商行")},
      {"PARAM", "Calendar", ""},         // present but empty
      {"PARAM", "DateSep", ""},          // absent key
      {"OTHER", "CustName", ""},         // absent section
      {"PARAM", "AmtFmt", "#,##0.00"},
      {"PARAM", "LogoFile", QString(127, u'L')},  // a longer value arrives cut
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadINI(program.paramFile(), c.section, c.key), c.expected) << c.key;
}

TEST_F(WorkstationFunctions, ReadININeverFails) {
  EXPECT_EQ(ReadINI(program.dat() + "/MISSING.INI", "PARAM", "CustName"), "");
  // The path is a directory here, which cannot be read as a file.
  EXPECT_EQ(ReadINI(program.dat(), "PARAM", "CustName"), "");
  EXPECT_EQ(ReadINI("", "PARAM", "CustName"), "");
  // Stray high bytes come before DateSep, so finding "-" shows that reading goes on past them.
  // CustName is checked for length only.
  program.writeParamFileBytes("[PARAM]\r\nCustName=\xA4\r\n\x80\xFF=\xFF\r\nDateSep=-\r\n");
  EXPECT_EQ(ReadINI(program.paramFile(), "PARAM", "DateSep"), "-");
  EXPECT_LE(ReadINI(program.paramFile(), "PARAM", "CustName").size(), 127);
}

TEST_F(WorkstationFunctions, UserAndComputerNamesAreTheTextBeforeAnyNul) {
  EXPECT_EQ(GetWinUser(), sys::LogonName());
  EXPECT_EQ(GetPCName(), sys::ComputerName());
  // Built from a QChar because a "\0" literal would convert to an empty string.
  const QString nul(QChar(u'\0'));
  const QList<std::pair<QString, QString>> cases = {
      {QString(25, u'u'), QString(25, u'u')},  // cutting to 20 is the caller's business
      {"abc" + nul + "def", "abc"},
      {"", ""},
      {QString(300, u'n'), QString(254, u'n')},
  };
  for (const auto& [given, expected] : cases) {
    sys::SetLogonName(given);
    sys::SetComputerName(given);
    EXPECT_EQ(GetWinUser(), expected);
    EXPECT_EQ(GetPCName(), expected);
  }
}

TEST(SleepSecTest, SecondsBecomeWholeMilliseconds) {
  // Fractions are dropped: 0.0019 s is 1.9 ms and gives 1. 0.7f lies just below 0.7, so cutting a
  // double product would give 699. 3e9 s exceeds an int and is held at its maximum.
  const QList<std::pair<float, int>> cases = {
      {0.2f, 200},  {0.7f, 700}, {1.5f, 1500}, {0.0004f, 0},  {0.0019f, 1},
      {0.0f, 0},    {-1.0f, 0},  {3e9f, std::numeric_limits<int>::max()},
      {std::nanf(""), 0},
  };
  for (const auto& [seconds, ms] : cases) EXPECT_EQ(SleepSecMilliseconds(seconds), ms) << seconds;
}

TEST(SleepSecTest, BlocksTheCallingThread) {
  QElapsedTimer t;
  t.start();
  SleepSec(0.05f);
  EXPECT_GE(t.elapsed(), 50);
}

}  // namespace
