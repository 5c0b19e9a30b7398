// Calendar formats: display, storage and the way back, separators, weekends
// and the weekend colouring of a grid.
#include <gtest/gtest.h>

#include <utility>

#include "foundation/dates.h"
#include "foundation/globals.h"
#include "platform/forms_base.h"
#include "platform/grid.h"
#include "platform/vb.h"
#include "support/qt_print.h"
#include "support/workstation_fixture.h"

namespace {

class Dates : public WorkstationTest {
 protected:
  void calendar(const QString& cal, const QString& sep = QStringLiteral("/")) {
    G.gsCalendar = cal;
    G.gsDateSep = sep;
  }
};

const QDate kMar5(2024, 3, 5);

TEST_F(Dates, DisplayInEachCalendar) {
  struct Case {
    QString cal;
    QString sep;
    QVariant value;
    QString text;
  };
  const QList<Case> cases = {
      {"YYYY/MM/DD", "/", kMar5, "2024/03/05"},
      {"YYYY/MM/DD", "-", kMar5, "2024-03-05"},
      {"YY/MM/DD", "/", kMar5, "24/03/05"},
      {"CC/MM/DD", "/", kMar5, "113/03/05"},
      {"CC/MM/DD", "/", QDate(2010, 12, 31), "99/12/31"},
      {"CC/MM/DD", "/", QDate(2011, 1, 1), "100/01/01"},
      {"CC/MM/DD", ".", QDate(1912, 1, 1), "01.01.01"},
      {"CCMMDD", "/", QDate(2010, 12, 31), "991231"},
      {"CCMMDD", "/", QDate(2011, 1, 1), "1000101"},
      {"YYMMDD", "/", kMar5, "240305"},
      {"YYYY/MM", "-", kMar5, "2024/03"},  // the system's separator, not DateSep
      {"DD.MM.YYYY", "/", kMar5, "05.03.2024"},
      // Date texts and date values with a time read as their day.
      {"YYYY/MM/DD", "/", QStringLiteral("2024-3-5 13:45:00"), "2024/03/05"},
      {"YYYY/MM/DD", "/", QDateTime(kMar5, QTime(23, 59, 59)), "2024/03/05"},
      // No date, no text.
      {"YYYY/MM/DD", "/", QStringLiteral(""), ""},
      {"YYYY/MM/DD", "/", vb::Null(), ""},
      {"YYYY/MM/DD", "/", vb::Empty(), ""},
      {"YYYY/MM/DD", "/", QStringLiteral("word"), ""},
      {"YYYY/MM/DD", "/", QStringLiteral("2024/02/30"), ""},
  };
  for (const Case& c : cases) {
    calendar(c.cal, c.sep);
    EXPECT_EQ(DBDateDisp(c.value), c.text) << c.cal.toStdString() << " " << c.value.toString().toStdString();
  }
  // A format argument wins over the setting.
  calendar("YYYY/MM/DD");
  EXPECT_EQ(DBDateDisp(kMar5, QStringLiteral("CC/MM/DD")), "113/03/05");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_F(Dates, SaveReadsTheTextAsTheRulesSay) {
  struct Case {
    QString cal;
    QString text;
    QString stored;
  };
  const QList<Case> cases = {
      {"CC/MM/DD", "113/03/05", "2024/03/05"},
      {"CC/MM/DD", "99/12/31", "2010/12/31"},
      {"CC/MM/DD", "113-03-05", "2024/03/05"},  // the characters between are not read
      {"CC/MM/DD", " 99/12/31", ""},           // 9 long: the year would be "99/"
      {"CC/MM/DD", "113/02/30", ""},
      {"CC/MM/DD", "xx/03/05", ""},
      {"CC/MM/DD", "1130305", ""},             // the packed form is not this calendar's
      {"CC/MM/DD", "2024/03/05", ""},
      {"YYYY/MM/DD", "2024/03/05", "2024/03/05"},
      {"YYYY/MM/DD", "2024-03-05", "2024-03-05"},
      {"YYYY/MM/DD", "2024/3/5", ""},
      {"YYYY/MM/DD", " 2024/3/5 ", "2024/3/5"},  // 10 long untrimmed, a date trimmed
      {"YYYY/MM/DD", "", ""},
      {"YY/MM/DD", "99/12/31", "2099/12/31"},   // the century is always 20
      {"YY/MM/DD", "24/03/05", "2024/03/05"},
      {"YY/MM/DD", "24/3/5", "2024/3/5"},
      {"YY/MM/DD", "24/02/30", ""},
      {"YYMMDD", "24/03/05", "2024/03/05"},
      {"CCMMDD", "13/03/05", "2013/03/05"},
      {"DD.MM.YYYY", "24/03/05", "2024/03/05"},
  };
  for (const Case& c : cases) {
    calendar(c.cal);
    EXPECT_EQ(DBDateSave(c.text), c.stored) << c.cal.toStdString() << " \"" << c.text.toStdString() << "\"";
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// What a calendar setting displays, it reads back as the same day.
TEST_F(Dates, EveryCalendarReadsBackItsOwnDisplay) {
  const QList<QDate> days = {kMar5, QDate(2010, 12, 31), QDate(2011, 1, 1), QDate(2000, 2, 29),
                             QDate(2099, 12, 31)};
  for (const char* cal : {kCalYMD, kCalShortYMD, kCalROC, kCalROCPacked, kCalPackedYMD}) {
    for (const char* sep : {"/", "-", ".", " / "}) {
      calendar(QString::fromLatin1(cal), QString::fromLatin1(sep));
      for (const QDate& d : days) {
        const QString shown = DBDateDisp(d);
        // A "-" text of a four-digit year is a date already and passes as it is.
        const bool asShown = (cal == QLatin1String(kCalYMD) || cal == QLatin1String(kCalShortYMD)) &&
                             QLatin1String(sep) == QLatin1String("-");
        EXPECT_EQ(DBDateSave(shown), d.toString(asShown ? "yyyy-MM-dd" : "yyyy/MM/dd"))
            << cal << " sep \"" << sep << "\" shows " << shown.toStdString();
      }
    }
  }
  // Year and month alone read back as the first of the month.
  calendar(QString::fromLatin1(kCalYearMonth));
  EXPECT_EQ(DBDateSave(DBDateDisp(kMar5)), "2024/03/01");
  EXPECT_EQ(DBDateSave(QStringLiteral("2024/13")), "");
}

TEST_F(Dates, SeparatorsGoIntoTypedDates) {
  calendar("YYYY/MM/DD", "/");
  const QList<std::pair<QString, QString>> cases = {
      {"240305", "24/03/05"},   {"20240305", "2024/03/05"}, {"2024/3/5", "2024/3/5"},
      {"0305", ""},             {"2024035", ""},            {"", ""},
      {"ab cd ", "ab/ c/d "},   {"24-03-05", "24-0/3-/05"},  // "-" is not the separator here
  };
  for (const auto& [typed, result] : cases) EXPECT_EQ(dateAddSep(typed), result) << typed.toStdString();
  calendar("YYYY/MM/DD", "-");
  EXPECT_EQ(dateAddSep("20240305"), "2024-03-05");
  EXPECT_EQ(dateAddSep("24-03-05"), "24-03-05");
}

TEST_F(Dates, Weekends) {
  EXPECT_TRUE(IsHoliday(QStringLiteral("2024/03/09")));   // Saturday
  EXPECT_TRUE(IsHoliday(QDate(2024, 3, 10)));             // Sunday
  EXPECT_FALSE(IsHoliday(QStringLiteral("2024/03/11")));  // Monday
  EXPECT_FALSE(IsHoliday(QStringLiteral("2024/03/15")));  // Friday
  EXPECT_FALSE(IsHoliday(QStringLiteral("")));
  EXPECT_FALSE(IsHoliday(vb::Null()));
  EXPECT_FALSE(IsHoliday(QStringLiteral("113/03/09")));
}

class WeekendColours : public Dates {
 protected:
  void SetUp() override {
    Dates::SetUp();
    calendar("CC/MM/DD");
    fg.Cols = 4;
    fg.FixedCols = 1;
    fg.Rows = 1;
    fg.FixedRows = 1;
    for (const char* day : {"113/03/09", "113/03/11", "", "word", "113/03/10"}) fg.AddItem(QStringLiteral("x\t") + day);
  }
  long fore(int row, int col) { return std::as_const(fg).Cell(flexcpForeColor, row, col).toLongLong(); }
  FlexGrid fg;
};

TEST_F(WeekendColours, EveryRowByItsDate) {
  fg.Cell(flexcpForeColor, 3, 1, 4, 3) = 0x00FF00;  // rows without a date keep theirs
  ASSERT_TRUE(HL_FG_Date(fg, 1, std::nullopt, vbRed));
  for (int c = 1; c < 4; ++c) {
    EXPECT_EQ(fore(1, c), vbRed) << c;
    EXPECT_EQ(fore(2, c), vbWindowText) << c;
    EXPECT_EQ(fore(3, c), 0x00FF00) << c;
    EXPECT_EQ(fore(4, c), 0x00FF00) << c;
    EXPECT_EQ(fore(5, c), vbRed) << c;
  }
  EXPECT_NE(fore(1, 0), vbRed);  // the fixed column is left alone
  EXPECT_NE(fore(0, 1), vbRed);
}

TEST_F(WeekendColours, OneRowAndEdges) {
  ASSERT_TRUE(HL_FG_Date(fg, 1, 5, vbRed));
  EXPECT_EQ(fore(5, 2), vbRed);
  EXPECT_NE(fore(1, 2), vbRed);

  // A weekday turns a red row back to the window-text colour.
  fg.TextMatrix(5, 1) = "113/03/11";
  ASSERT_TRUE(HL_FG_Date(fg, 1, 5, vbRed));
  EXPECT_EQ(fore(5, 2), vbWindowText);

  FlexGrid fixedOnly;
  fixedOnly.Rows = 1;
  fixedOnly.FixedRows = 1;
  EXPECT_TRUE(HL_FG_Date(fixedOnly, 1, std::nullopt, vbRed));
  EXPECT_TRUE(prompts.boxes().isEmpty());

  EXPECT_FALSE(HL_FG_Date(fg, 1, 9, vbRed));
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_TRUE(prompts.boxes()[0].prompt.contains(u"(bmVELT_HL_FG_Date)"));
}

}  // namespace
