#pragma once
// frmFgDate, the month calendar a date field's date is picked from. One
// instance (DefaultInstance<frmFgDate>()), only hidden after each use, so it
// opens again on the month it showed last. A click on a day (or Enter on the
// current day) picks it; the arrows (or Page Up and Page Down) step one
// month; Esc, 離開 and the title-bar close pick nothing.
//
//   frmFgDate& f = DefaultInstance<frmFgDate>();
//   if (f.PickDate()) txtSInDate.Text = f.DATEPICKED;

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/forms.h"
#include "platform/grid_widget.h"

class frmFgDate : public Form {
 public:
  frmFgDate();

  Image imgPrev{this, "imgPrev"};
  Label Label1{this, "Label1"};
  Image imgNext{this, "imgNext"};
  Label lblDate{this, "lblDate"};
  CommandButton cmdExit{this, "cmdExit"};
  FlexGridControl fgCal{this, "fgCal"};

  // The last picked day as display text of the configured calendar; kept
  // when a showing picks nothing.
  QString DATEPICKED;

  // Shows the calendar modally: on pvDate's month with its day selected when
  // pvDate is a date, on today when it is given but no date, and as last
  // shown when it is omitted. True when a day was picked (then in DATEPICKED).
  bool PickDate(const std::optional<QVariant>& pvDate = std::nullopt);

  // Fills the grid for the month of date (a week row per line under the
  // weekday names, Sunday first) and selects its day.
  void DoCalendar(const QDate& date);

  // Handlers.
  void fgCal_Click();
  void fgCal_KeyDown(int& KeyCode, int Shift);
  void imgNext_Click();
  void imgPrev_Click();
  void cmdExit_Click();

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_Activate() override;

 private:
  // The calendar's current date moved by months.
  void stepMonth(int months, const char* procName);
};
