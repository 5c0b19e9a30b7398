// The date picker: the month grid, picking a day by click or key, the month
// steps, the ROC display, cancel paths, the start month and the placement.
#include "dialogs/frmFgDate.h"
#include "dialogs_testing.h"

namespace {

class DatePicker : public DialogTest {
 protected:
  frmFgDate& f = DefaultInstance<frmFgDate>();
  ModalDriver driver;
};

TEST_F(DatePicker, MonthGridLayout) {
  struct Case {
    QDate date;
    int firstCol;   // column of the 1st in week row 1
    int weekRows;   // rows the month fills
    int dayRow, dayCol;
    QString title;
  };
  const Case cases[] = {
      {QDate(2024, 9, 10), 0, 5, 2, 2, "2024年 9月"},   // starts on a Sunday
      {QDate(2024, 6, 30), 6, 6, 6, 0, "2024年 6月"},   // 30 days from a Saturday
      {QDate(2024, 3, 31), 5, 6, 6, 0, "2024年 3月"},   // 31 days from a Friday
      {QDate(2026, 2, 1), 0, 4, 1, 0, "2026年 2月"},    // February from a Sunday
      {QDate(2024, 5, 3), 3, 5, 1, 5, "2024年 5月"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.date.toString(Qt::ISODate)));
    f.DoCalendar(c.date);
    FlexGridControl& g = f.fgCal;
    EXPECT_EQ(g.TextMatrix(0, 0), "週日");
    EXPECT_EQ(g.TextMatrix(0, 6), "週六");
    EXPECT_EQ(g.TextMatrix(1, c.firstCol), " 1");
    if (c.firstCol > 0) {
      EXPECT_EQ(g.TextMatrix(1, c.firstCol - 1), "");
    }
    const int last = c.date.daysInMonth();
    int lastRow = 0;
    for (int r = 1; r <= 6; ++r)
      for (int col = 0; col < 7; ++col)
        if (g.TextMatrix(r, col) == QString(" %1").arg(last)) lastRow = r;
    EXPECT_EQ(lastRow, c.weekRows);
    EXPECT_EQ(g.Tag(), c.date.toString("yyyy/MM"));
    EXPECT_EQ(f.Label1.Caption(), c.title);
    EXPECT_EQ(f.lblDate.Caption(), c.date.toString("yyyy/MM/dd"));
    EXPECT_EQ(g.Row(), c.dayRow);
    EXPECT_EQ(g.Col(), c.dayCol);
    // Six week rows share the height only when the month needs them.
    const int shares = c.weekRows == 6 ? 6 : 5;
    const int height = (int(g.Height()) - g.RowHeight(0)) / shares;
    for (int r = 1; r <= 6; ++r) EXPECT_NEAR(g.RowHeight(r), height, 15);
    EXPECT_NEAR(g.ColWidth(3), int(g.Width()) / 7, 15);
  }
}

TEST_F(DatePicker, AClickOnADayPicksIt) {
  driver.OnForm("frmFgDate", [&](Form&) {
    EXPECT_EQ(f.Caption(), "選取日期");
    ClickCell(f.fgCal, 1, 0);  // before the 1st: empty
    EXPECT_TRUE(Shown(f));
    EXPECT_EQ(f.Tag(), "");
    ClickCell(f.fgCal, 1, 5);  // Friday 3 May
  });
  EXPECT_TRUE(f.PickDate(QDate(2024, 5, 10)));
  EXPECT_EQ(f.Tag(), "2024/05/03");
  EXPECT_EQ(f.DATEPICKED, "2024/05/03");
  EXPECT_EQ(f.lblDate.Caption(), "2024/05/03");

  // Reopened without a date: the same month, stepping from the picked day.
  driver.OnForm("frmFgDate", [&](Form&) {
    EXPECT_EQ(f.Label1.Caption(), "2024年 5月");
    EXPECT_EQ(f.Tag(), "");
    ClickOn(f.imgNext);
    EXPECT_EQ(f.lblDate.Caption(), "2024/06/03");
    EXPECT_EQ(f.fgCal.Text(), " 3");
    PressKey(f, Qt::Key_Right);
    PressKey(f, Qt::Key_Return);  // the current day, by keyboard
  });
  EXPECT_TRUE(f.PickDate());
  EXPECT_EQ(f.DATEPICKED, "2024/06/04");
}

TEST_F(DatePicker, TheRocCalendarShowsItsYearButTheTitleStaysWestern) {
  G.gsCalendar = "CC/MM/DD";
  driver.OnForm("frmFgDate", [&](Form&) {
    EXPECT_EQ(f.Label1.Caption(), "2024年 5月");
    EXPECT_EQ(f.lblDate.Caption(), "113/05/10");
    ClickCell(f.fgCal, 1, 5);
  });
  EXPECT_TRUE(f.PickDate("2024/05/10"));
  EXPECT_EQ(f.Tag(), "2024/05/03");
  EXPECT_EQ(f.DATEPICKED, "113/05/03");
}

TEST_F(DatePicker, MonthStepsClampTheDay) {
  driver.OnForm("frmFgDate", [&](Form&) {
    ClickOn(f.imgNext);
    EXPECT_EQ(f.Label1.Caption(), "2024年 2月");
    EXPECT_EQ(f.fgCal.Text(), " 29");
    EXPECT_EQ(f.lblDate.Caption(), "2024/02/29");
    ClickOn(f.imgPrev);
    EXPECT_EQ(f.lblDate.Caption(), "2024/01/29");
    PressKey(f, Qt::Key_PageUp);
    EXPECT_EQ(f.lblDate.Caption(), "2023/12/29");
    PressKey(f, Qt::Key_PageDown);
    PressKey(f, Qt::Key_PageDown);
    EXPECT_EQ(f.Label1.Caption(), "2024年 2月");
    PressKey(f, Qt::Key_Escape);
  });
  EXPECT_FALSE(f.PickDate(QDate(2024, 1, 31)));
}

TEST_F(DatePicker, EscExitAndTheCloseBoxPickNothing) {
  f.DATEPICKED = "2024/05/03";
  driver.OnForm("frmFgDate", [&](Form&) { PressKey(f, Qt::Key_Escape); });
  driver.OnForm("frmFgDate", [&](Form&) { ClickOn(f.cmdExit); });
  driver.OnForm("frmFgDate", [&](Form&) {
    ClickOn(f.imgNext);
    CloseBox(f);
  });
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.PickDate(QDate(2024, 7, 1)));
  EXPECT_EQ(f.DATEPICKED, "2024/05/03");
  // Loaded again by the centring that follows the close: on today.
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_EQ(f.lblDate.Caption(), "2024/03/15");
}

TEST_F(DatePicker, StartsOnTodayWithoutADateAndCentresAfterTheFirstOpening) {
  driver.OnForm("frmFgDate", [&](Form&) {
    EXPECT_DOUBLE_EQ(f.Left(), 3075);  // the design position
    EXPECT_DOUBLE_EQ(f.Top(), 2370);
    EXPECT_EQ(f.lblDate.Caption(), "2024/03/15");
    EXPECT_EQ(f.fgCal.Text(), " 15");
    PressKey(f, Qt::Key_Escape);
  });
  EXPECT_FALSE(f.PickDate());
  driver.OnForm("frmFgDate", [&](Form&) {
    EXPECT_DOUBLE_EQ(f.Left(), (Screen.Width() - f.Width()) / 2);
    EXPECT_EQ(f.lblDate.Caption(), "2024/03/15");  // no date: today
    ClickOn(f.cmdExit);
  });
  f.DoCalendar(QDate(2025, 1, 1));
  EXPECT_FALSE(f.PickDate("113/05/10"));
}

}  // namespace
