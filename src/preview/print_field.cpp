/*
 * Keeps the choice of columns in the grid's own column keys, so marking, printing and clearing
 * need no list between calls. PrintReport turns the marked columns into one format string and one
 * caption line, then draws them and the data rows on the shared frmPrint window. It leaves the
 * marks in place, so clearing them takes a separate call to ReturnPrintField.
 */
#include "preview/print_field.h"

#include "foundation/errors.h"
#include "platform/err.h"
#include "platform/grid.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "preview/frmPrint.h"

namespace {

const QString kMark = QString::fromLatin1(kPrintMark);
constexpr int kYellow = 65535;
constexpr int kCsvColumns = 40;

}  // namespace

QChar PrintAlignSymbol(int colAlignment) {
  if (colAlignment >= flexAlignCenterTop && colAlignment <= flexAlignCenterBottom) return u'^';
  if (colAlignment >= flexAlignRightTop && colAlignment <= flexAlignRightBottom) return u'>';
  return u'<';
}

void SetPrintField(FlexGrid& fg, int col, bool all) {
  if (all) {
    for (int c = 0; c < fg.Cols; ++c) fg.ColKey(c) = kMark;
    return;
  }
  if (col < 0 || col >= fg.Cols) {
    vb::Err().Raise(381, QStringLiteral("欄位不存在: %1").arg(col));
    ErrReport(QStringLiteral("bmVELT_SetPrintField"));
    return;
  }
  // Any key but the mark counts as unmarked and is overwritten; a second toggle leaves the key
  // empty.
  if (fg.ColKey(col) != kMark) {
    fg.Cell(flexcpForeColor, 0, col, 0, col) = vbRed;
    fg.ColKey(col) = kMark;
  } else {
    fg.Cell(flexcpForeColor, 0, col, 0, col) = vbWindowText;
    fg.ColKey(col) = QString();
  }
}

void ReturnPrintField(FlexGrid& fg) {
  for (int c = 0; c < fg.Cols; ++c) {
    fg.Cell(flexcpForeColor, 0, c, 0, c) = vbWindowText;
    fg.ColKey(c) = QString();
  }
}

bool PrintReport(FlexGrid& fg, const std::optional<QString>& title,
                 const std::optional<QString>& subtitle, std::optional<double> fontSize) {
  const QString proc = QStringLiteral("bmVELT_PrintReport");
  QList<int> cols;
  QString format, header;
  double total = 0;
  for (int c = 0; c < fg.Cols; ++c) {
    if (fg.ColHidden(c) || fg.ColKey(c) != kMark) continue;
    cols.append(c);
    const int width = fg.ColWidth(c);
    // A centred column 1200 wide and a right-aligned one 900 wide give "^1200|>900|".
    format += PrintAlignSymbol(fg.ColAlignment(c)) + QString::number(width) + u'|';
    total += width;
    header += fg.TextMatrix(0, c) + u'|';
  }
  if (cols.isEmpty()) {
    vb::Err().Raise(5, QStringLiteral("沒有選擇列印欄位"));
    ErrReport(proc);
    return false;
  }
  // The last separator becomes the row end, as in "^1200|>900;". The return above guarantees at
  // least one column, so neither string is empty here.
  format.back() = u';';
  header.back() = u';';

  frmPrint& frm = DefaultInstance<frmPrint>();
  frm.Load();
  frm.ResetPage(kCsvColumns);
  PagePrinter& p = *frm.vsp;
  p.setOrientation(0);
  // Both tests read PageWidth afresh, as it depends on the orientation just set; a total equal to
  // the space between the margins still fits.
  if (total > p.PageWidth() - p.MarginLeft() - p.MarginRight()) {
    p.setOrientation(1);
    if (total > p.PageWidth() - p.MarginLeft() - p.MarginRight())
      MsgBox(QStringLiteral("超過紙張長度，請減少列印欄位或改變欄位寬度"), vbOKOnly + vbInformation,
             sys::AppTitle());
  }
  p.StartDoc();
  p.setTextAlign(7);
  p.setFontSize(14);
  p.setFontBold(true);
  const QString heading = title.value_or(sys::AppTitle());
  p.Paragraph(heading);
  frm.AddFGLine(heading);
  p.setTextAlign(6);
  if (subtitle) {
    p.Paragraph(*subtitle);
    frm.AddFGLine(*subtitle);
  }
  if (!fontSize) {
    vb::Err().Raise(448, QStringLiteral("沒有指定字體大小"));
    ErrReport(proc);
    return false;
  }
  p.setFontSize(*fontSize);
  p.setFontBold(false);
  p.setTextAlign(7);
  p.setTableSep(QStringLiteral("|;"));
  if (!p.AddTable(format, QString(), header, 0, kYellow)) {
    vb::Err().Raise(5, QStringLiteral("欄位寬度不正確: %1").arg(format));
    ErrReport(proc);
    return false;
  }
  frm.AddFGLine(header);
  for (int r = 1; r < fg.Rows; ++r) {
    QString line;
    for (int c : cols) line += fg.TextMatrix(r, c) + u'|';
    line.back() = u';';
    p.AddTable(format, header, line, 0, 0, true);
    frm.AddFGLine(line);
  }
  p.EndDoc();
  // Cleared so that a nonzero number after Show comes from showing the window, not from the
  // drawing above.
  vb::Err().Clear();
  frm.Show(vbModal);
  if (vb::Err().Number != 0) ErrReport(proc);
  return true;
}
