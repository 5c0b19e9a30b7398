/*
 * Fills a seven-column grid with the days of one month and returns the chosen day through the
 * form's Tag. DoCalendar leaves the month as text in fgCal.Tag and the full date in lblDate for
 * the handlers. fgCal_Click joins that month to the day in the current cell, stores the result in
 * Tag and hides the window, which lets the modal Show in PickDate return. stepMonth reads lblDate
 * back and calls DoCalendar again.
 */
#include "dialogs/frmFgDate.h"

#include <QTableView>

#include "dialogs/frmCode.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/window_helpers.h"
#include "platform/clock.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {
constexpr long kBlue = 0x800000;
constexpr int kErrFormShown = 400;  // a window already up cannot be shown modally
// In a grid format string ^ centres a column and | starts the next. Sunday comes first to match
// the columns DoCalendar counts from 0.
const QString kWeekdays = QStringLiteral("^週日|^週一|^週二|^週三|^週四|^週五|^週六");
}  // namespace

frmFgDate::frmFgDate() : Form("frmFgDate") {
  BVR_ON(fgCal, Click);
  BVR_ON(fgCal, KeyDown);
  BVR_ON(imgNext, Click);
  BVR_ON(imgPrev, Click);
  BVR_ON(cmdExit, Click);
}

void frmFgDate::Design() {
  Caption = QStringLiteral("選取日期");
  BorderStyle = vbFixedDialog;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  BackColor = kBlue;
  FontName = "新細明體";
  FontSize = 12;
  Move(3075, 2370, 7050, 5145);

  imgPrev.Move(60, 45, 600, 570);
  imgPrev.Stretch = true;
  imgPrev.Picture = ArrowPicture(Qt::LeftArrow, QColor(255, 255, 0));
  imgPrev.ToolTipText = QStringLiteral("上個月");
  Label1.Move(675, 90, 2730, 465);
  Label1.Alignment = vbCenter;
  Label1.BackStyle = 0;
  Label1.ForeColor = vbYellow;
  Label1.FontName = "Tahoma";
  Label1.FontSize = 18;
  Label1.FontBold = true;
  imgNext.Move(3420, 45, 600, 570);
  imgNext.Stretch = true;
  imgNext.Picture = ArrowPicture(Qt::RightArrow, QColor(255, 255, 0));
  imgNext.ToolTipText = QStringLiteral("下個月");
  lblDate.Move(4050, 150, 2100, 345);
  lblDate.Alignment = vbCenter;
  lblDate.BackStyle = 0;
  lblDate.ForeColor = vbWhite;
  lblDate.FontName = "Tahoma";
  lblDate.FontSize = 12;
  cmdExit.Move(6105, 45, 885, 525);
  cmdExit.Caption = QStringLiteral("離開");
  cmdExit.Cancel = true;

  fgCal.Move(38, 660, 6975, 4455);
  fgCal.Rows = 7;
  fgCal.Cols = 7;
  fgCal.FixedRows = 1;
  fgCal.FixedCols = 0;
  fgCal.Editable = flexEDNone;
  fgCal.FontName = "Tahoma";
  fgCal.FontSize = 14;
}

void frmFgDate::Form_Load() {
  // The rows are sized to the grid: nothing to scroll to.
  if (QTableView* v = fgCal.view()) {
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  DoCalendar(vb::Date());
}

// Each showing starts on the days, so the keys pick at once.
void frmFgDate::Form_Activate() {
  if (fgCal.CanTakeFocusNow() && !fgCal.SetFocus()) vb::Err().Clear();
}

// Tag is emptied first and only a pick fills it, so an empty Tag after the showing means nothing
// was chosen and DATEPICKED keeps its value.
bool frmFgDate::PickDate(const std::optional<QVariant>& pvDate) {
  Tag = QString();
  if (pvDate) DoCalendar(vb::IsDate(*pvDate) ? vb::CDate(*pvDate).date() : vb::Date());
  vb::Err().Clear();
  Show(vbModal);
  if (vb::Err().Number == kErrFormShown) {
    ErrReport(QStringLiteral("frmFgDate_PickDate"));
    return false;
  }
  // The first opening keeps the design position; every later one is centred.
  CenterForm(*this);
  const QString picked = Tag;
  if (picked.isEmpty()) return false;
  DATEPICKED = DBDateDisp(picked);
  return true;
}

// Day 1 goes into row 1 under its weekday and the rest follow cell by cell. February 2024 begins
// on a Thursday, so start is 4, day 3 ends row 1 in column 6, day 4 opens row 2 in column 0 and
// day 29 lands in row 5.
void frmFgDate::DoCalendar(const QDate& date) {
  const int d = date.day();
  lblDate.Caption = DBDateDisp(QVariant(date));
  const QDate first(date.year(), date.month(), 1);
  const int days = int(first.daysTo(first.addMonths(1)));
  const int start = vb::Weekday(QVariant(first)) - 1;  // Sunday 0 .. Saturday 6

  fgCal.Clear();
  fgCal.FormatString = kWeekdays;
  fgCal.Tag = vb::Format(QVariant(date), QStringLiteral("yyyy/mm"));
  int row = 1, col = start - 1;
  int dayRow = 1, dayCol = 0;
  for (int n = 1; n <= days; ++n) {
    if (++col == 7) {
      col = 0;
      ++row;
    }
    fgCal.TextMatrix(row, col) = vb::Str(double(n));
    if (n == d) {
      dayRow = row;
      dayCol = col;
    }
  }
  // Row 6 is reached when start plus days exceeds 35, as in a 31-day month beginning on a Friday:
  // 5 + 31 = 36.
  const bool sixWeeks = row == 6;
  Label1.Caption = QStringLiteral("%1年 %2月").arg(date.year()).arg(date.month());

  // Five week rows share the height unless the month needs six; a sixth row
  // then lies below the visible area.
  const int rowHeight = (int(fgCal.Height()) - fgCal.RowHeight(0)) / (sixWeeks ? 6 : 5);
  for (int r = 1; r <= 6; ++r) fgCal.RowHeight(r) = rowHeight;
  const int colWidth = int(fgCal.Width()) / 7;
  for (int c = 0; c < 7; ++c) fgCal.ColWidth(c) = colWidth;
  fgCal.Select(dayRow, dayCol);
}

// Goes by the current cell, so Enter can call it too; blank cells around the month are ignored.
// With 2024/02 in fgCal.Tag and 5 in the cell the text becomes 2024/02/05.
void frmFgDate::fgCal_Click() {
  if (fgCal.Row() < 1 || vb::Trim(fgCal.Text()).isEmpty()) return;
  const QString text = fgCal.Tag() + QStringLiteral("/") + vb::Format(vb::Val(fgCal.Text()), QStringLiteral("00"));
  lblDate.Caption = DBDateDisp(text);
  Tag = text;
  Hide();
}

void frmFgDate::fgCal_KeyDown(int& KeyCode, int Shift) {
  if (Shift != 0) return;
  switch (KeyCode) {
    case vbKeyReturn: fgCal_Click(); break;
    case vbKeyEscape: cmdExit_Click(); break;
    case vbKeyPageUp: imgPrev_Click(); break;
    case vbKeyPageDown: imgNext_Click(); break;
    default: return;
  }
  // Marks the key as used, so the grid does not act on it as well.
  KeyCode = 0;
}

// Works from the caption of lblDate, so DBDateSave must be able to read what DBDateDisp wrote
// there. A day the new month lacks becomes its last one: 31 January 2024 moves to 29 February, and
// the next step gives 29 March.
void frmFgDate::stepMonth(int months, const char* procName) {
  bool ok = false;
  const QDateTime shown = vb::CDate(DBDateSave(lblDate.Caption), &ok);
  const QDateTime next = ok ? vb::DateAdd(QStringLiteral("m"), months, shown, &ok) : QDateTime();
  if (!ok) {
    vb::Err().Raise(13, QStringLiteral("Type mismatch"));
    ErrReport(QLatin1String(procName));
    return;
  }
  DoCalendar(next.date());
}

void frmFgDate::imgNext_Click() { stepMonth(1, "imgNext_Click"); }

void frmFgDate::imgPrev_Click() { stepMonth(-1, "imgPrev_Click"); }

void frmFgDate::cmdExit_Click() { Hide(); }
