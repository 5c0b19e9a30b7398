/*
 * Lays document lines onto a form whose boxes sit at fixed places, 20 lines to a page.
 * LayOutFormFill drives the run: it has WritePageHead open each page, prints the lines one by one
 * while adding up tax and grand total, and after the last line places totals and signatures at
 * absolute heights. The text position on the page printer is shared by all these steps, each
 * moving on from where the one before left it, so their order matters. StartDoc and EndDoc are not
 * called here and remain the caller's part.
 */
#include "printing/formfill_layout.h"

#include <algorithm>

#include "foundation/globals.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/vb.h"
#include "printing/print_frame.h"

// Ten cells, matching kColumnTitles; the last two, stock-in flag and category, have width 0 but
// still need their place in the row. The list format differs only in the amount column, 1000 wide
// instead of 1200.
const QString kFormFillShownFormat =
    QStringLiteral("^500~|<1500~|<2600~|<1600~|<1000~|>1000|>1000|>1200|^0|<0;");
const QString kFormFillListFormat =
    QStringLiteral("^500~|<1500~|<2600~|<1600~|<1000~|>1000|>1000|>1000|^0|<0;");

namespace {

const QString kColumnTitles = QStringLiteral("序號|物料編號|物料名稱|規格|單位|數量|單價|金額|入庫|大類別;");
constexpr int kLinesPerPage = 20;
constexpr double kLinePitch = 212;
constexpr double kTotalsEnd = 8300;  // the totals end here, from the paper's left edge

// The head of every page: title, slip type, the header boxes of the form and
// the column titles; the first line follows 250 below them.
bool WritePageHead(PagePrinter& vsp, const FormFillHeader& h, int page, int pages, const QString& format) {
  vsp.setFontName(h.font);
  vsp.setMarginBottom(100);
  vsp.setTableBorder(PagePrinter::kBorderNone);
  vsp.SettingA = true;
  // Another layout on the same preview may have left centred, bold or widely
  // spaced text: that would move every text of the form off its box.
  vsp.setTextAlign(6);
  vsp.setFontBold(false);
  vsp.setLineSpacing(100);

  vsp.setCurrentX(4800);
  vsp.setCurrentY(500);
  vsp.setFontSize(16);
  vsp.Text(h.title);
  vsp.setCurrentX(5200);
  vsp.setCurrentY(vsp.CurrentY() + 400);
  vsp.Text(h.slipTypeText);

  // Back to the height of the title: the left-hand block starts beside it and steps down by 250,
  // giving rows at 500, 750, 1000, 1250 and 1500.
  vsp.setCurrentX(200);
  vsp.setCurrentY(500);
  vsp.setFontSize(12);
  vsp.Text(QStringLiteral("進貨單號 :") + h.sinNo);
  vsp.setCurrentX(200);
  vsp.setCurrentY(vsp.CurrentY() + 250);
  vsp.Text(QStringLiteral("進貨日期：") + h.sinDate);
  vsp.setCurrentX(200);
  vsp.setCurrentY(vsp.CurrentY() + 250);
  vsp.Text(QStringLiteral("廠商編號 :") + h.suppNo + QStringLiteral(" ") + h.suppName);
  vsp.setCurrentX(7600);
  vsp.Text(QStringLiteral("部門：") + h.deptText);
  if (h.entryClerk) {
    vsp.setCurrentX(200);
    vsp.setCurrentY(vsp.CurrentY() + 250);
    vsp.Text(QStringLiteral("輸入人員：") + G.gsUserID);
  } else {
    // Without a clerk the row is still stepped over, so the print date and all that follows keep
    // their height.
    vsp.setCurrentY(vsp.CurrentY() + 250);
  }
  vsp.setCurrentX(7600);
  // Date and time are taken from one reading, so they cannot fall on two sides of midnight.
  const QDateTime now = vb::Now();
  vsp.Text(QStringLiteral("列印日期：") + vb::Text(QVariant(now.date())) + vb::Text(QVariant(now.time())));
  vsp.setCurrentY(vsp.CurrentY() + 250);
  vsp.setCurrentX(200);
  vsp.Text(QStringLiteral("備  註") + h.remark);
  vsp.setCurrentX(7600);
  vsp.Text(QStringLiteral("頁次:%1/%2\r\n").arg(page).arg(pages));

  vsp.setCurrentX(0);
  vsp.setCurrentY(vsp.CurrentY() + 450);
  vsp.setFontSize(11);
  vsp.setTableSep(QStringLiteral("|;"));
  vsp.setMarginLeft(100);
  vsp.setTextAlign(6);
  if (!PrintTable(vsp, format, QString(), kColumnTitles, 0, 0)) return false;
  vsp.setCurrentX(200);
  vsp.setCurrentY(vsp.CurrentY() + 250);
  return true;
}

// By VB's format rules "#" shows no digit for a missing place: 1234567 gives "1,234,567", while 0
// gives an empty text.
QString TotalText(const Decimal& amount) { return vb::Format(amount, QStringLiteral("###,#")); }

// The grand total already contains the tax, so the first figure is the difference. Lines of 1000
// and a TAX line of 50 print 1000, 50 and 1050, at heights 12320, 12560 and 12800.
void WriteTotals(PagePrinter& vsp, const Decimal& tax, const Decimal& grand) {
  const double rightMargin = vsp.MarginRight();
  // Right-aligned text ends at the right margin, so the margin is moved to kTotalsEnd for these
  // figures and put back afterwards.
  vsp.setMarginRight(vsp.PageWidth() - kTotalsEnd);
  vsp.setTextAlign(8);
  double y = 12320;
  for (const Decimal& total : {grand - tax, tax, grand}) {
    vsp.setCurrentX(7500);
    vsp.setCurrentY(y);
    vsp.Text(TotalText(total));
    y += 240;
  }
  vsp.setMarginRight(rightMargin);
  vsp.setTextAlign(6);
}

void WriteSignatures(PagePrinter& vsp) {
  const auto blanks = [](int n) { return QString(n, u' '); };
  vsp.setCurrentX(9000);
  vsp.setCurrentY(13210);
  vsp.Text(QStringLiteral("商") + blanks(4) + QStringLiteral("管"));
  vsp.setCurrentX(850);
  vsp.setCurrentY(13450);
  vsp.Text(QStringLiteral("經  理") + blanks(13) + QStringLiteral("課  長") + blanks(15) + QStringLiteral("股  長") +
           blanks(14) + QStringLiteral("經  辦") + blanks(13) + QStringLiteral("營業簽收") + blanks(4));
  vsp.setCurrentX(8500);
  vsp.Text(QStringLiteral("主  管") + blanks(7) + QStringLiteral("驗  收"));
}

}  // namespace

// Only the exact text "1" selects the fixed title; for any other value, the empty one included,
// the caller's text is returned.
QString FormFillSlipTypeText(const QString& slipType, const QString& otherwise) {
  return slipType == u"1" ? QStringLiteral("進貨單") : otherwise;
}

bool LayOutFormFill(PagePrinter& vsp, const FormFillHeader& header, const QList<FormFillLine>& lines,
                    const QString& format) {
  const int count = static_cast<int>(lines.size());
  // Rounds up, with at least one page: 0 and 20 lines give 1, 21 give 2.
  const int pages = std::max(1, (count + kLinesPerPage - 1) / kLinesPerPage);
  int page = 1;
  Decimal tax, grand;
  // The loop writes a head only ahead of a line, so an empty document gets its single head here.
  if (lines.isEmpty() && !WritePageHead(vsp, header, page, pages, format)) return false;
  for (int i = 0; i < count; ++i) {
    const int onPage = i % kLinesPerPage;
    if (onPage == 0 && !WritePageHead(vsp, header, page, pages, format)) return false;
    const FormFillLine& line = lines[i];
    vsp.setCurrentX(200);
    // A TAX line is printed like the others and counts in both sums; WriteTotals relies on that
    // when it subtracts.
    if (line.vurNo == u"TAX") tax += line.amount;
    grand += line.amount;
    if (!PrintTable(vsp, format, kColumnTitles, line.cells, 0, 0, true)) return false;
    vsp.setCurrentY(vsp.CurrentY() + kLinePitch);
    if (onPage + 1 == kLinesPerPage && i + 1 < count) {
      vsp.setCurrentX(3500);
      vsp.setCurrentY(12400);
      vsp.Text(QStringLiteral("過次頁"));
      vsp.NewPage();
      ++page;
    }
  }
  WriteTotals(vsp, tax, grand);
  WriteSignatures(vsp);
  return true;
}
