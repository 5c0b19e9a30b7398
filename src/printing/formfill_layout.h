#pragma once
// The stationery form: one receiving document written onto pre-printed paper,
// every text at a fixed twip position. Twenty lines go on a page; a longer
// document continues on the next page under "過次頁" and the whole page head
// again. The totals and the signature block stand at the foot of the page of
// the last line. The three form-fill prints (the shown document, every listed
// document, the selected ones) fill the same form from different sources.

#include <QList>
#include <QString>

#include "platform/decimal.h"

class PagePrinter;

// The table of the form: ten columns, the last two (stock-in flag and
// category) of width 0. The shown document's amount column is wider.
extern const QString kFormFillShownFormat;
extern const QString kFormFillListFormat;

struct FormFillHeader {
  QString font;  // the print font (mvFont)
  QString title;
  QString slipTypeText;
  QString sinNo;
  QString sinDate;
  QString suppNo;
  QString suppName;
  QString deptText;
  QString remark;
  bool entryClerk = true;  // the line "輸入人員：" with the printing user
};

struct FormFillLine {
  QString cells;    // the row text: cells joined by "|", ended by ";"
  QString vurNo;    // exactly "TAX" marks the tax line
  Decimal amount;   // counted into the totals
};

// "進貨單" for the slip type "1" exactly, else the given text.
QString FormFillSlipTypeText(const QString& slipType, const QString& otherwise);

// Lays the document out from the printer's current page on: the page head,
// the lines (a new page after every 20th when more follow), the totals and
// the signatures. A document without lines still gets its head, the column
// titles, the (empty) totals and the signatures. The page total announced is
// the number of pages the lines take. Starts no page before the first line;
// false, with the error in vb::Err(), when the table format is refused.
bool LayOutFormFill(PagePrinter& vsp, const FormFillHeader& header, const QList<FormFillLine>& lines,
                    const QString& format);
