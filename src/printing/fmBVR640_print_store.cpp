// Store purchase order 7 on the shared blank preview: the company and title,
// the store's details beside the supplier's, the lines with their amounts, the
// ordered total and the signature line; every printed text is also offered as
// CSV.
#include "entry/line_rules.h"
#include "platform/decimal.h"
#include "platform/printer.h"
#include "preview/frmVSPBlank.h"
#include "printing/print_frame.h"
#include "receiving/fmBVR640.h"

namespace {

const QString kTitle = QStringLiteral("採購訂貨單");
// The third cell, 100 wide, is only a gap between the store's half and the supplier's; the row
// lambda leaves it empty.
const QString kHeaderFormat = QStringLiteral("<1500|<3000~|<100|<1500|<3000~;");
const QString kLineFormat = QStringLiteral("^700|<2300~|<1500|^800~|>800|>1200|>1200|^1600;");
// The fourth cell spans unit, quantity and price (800 + 800 + 1200 = 2800), so the total stands
// right under the line amounts. A changed width in kLineFormat has to be carried over here.
const QString kTotalFormat = QStringLiteral("^700|<2300~|<1500|>2800|>1200|^1600;");
const QString kTitles = QStringLiteral("序|物料名稱|廠商貨號|單位|數量|單價|小計|備註;");
constexpr int kWhite = 0xFFFFFF;
// The widest line, the table's, has eight cells.
constexpr int kCsvColumns = 8;

QString SignatureLine() {
  return QStringLiteral("  採購部簽章 :") + QString(36, u' ') + QStringLiteral("門市簽收:") + QString(40, u' ') +
         QStringLiteral("訂購日期： ");
}

}  // namespace

// Each text goes to the page and, through AddFGLine, to the CSV grid, so a new line needs both
// calls. A table that fails to print ends the run with false at once; EndDoc and Show are reached
// only when all of them went through.
void fmBVR640::cmdPrintI7_Click() {
  const QString procName = QStringLiteral("fmBVR640_cmdPrintI7_Click");
  PrintTrap(procName, [&] {
    if (!DocumentPrintable(*this)) return true;
    LookupRow supp, corp;
    // Both lookups come before the preview is touched: when one fails, the preview has not been
    // reset and no document has been started.
    if (!LookupSUPP(*this, supp) || !LookupCORP(*this, corp)) return false;

    auto& frm = DefaultInstance<frmVSPBlank>();
    PagePrinter& vsp = *frm.vsp;
    UseWorkstationPrinter(*this, vsp, procName);
    // Without a reset the CSV would carry the previous print's lines.
    frm.ResetPage(kCsvColumns);
    vsp.setOrientation(0);
    vsp.setTableSep(QStringLiteral("|;"));
    vsp.StartDoc();

    vsp.setTextAlign(7);
    vsp.setFontSize(14);
    vsp.setLineSpacing(130);
    vsp.setFontBold(true);
    vsp.Paragraph(txtCompName.Text());
    frm.AddFGLine(txtCompName.Text());
    vsp.setFontSize(12);
    vsp.Paragraph(kTitle);
    frm.AddFGLine(kTitle);
    vsp.setTextAlign(6);
    vsp.setFontBold(false);
    vsp.setFontSize(12);
    vsp.setLineSpacing(110);

    vsp.setTableBorder(PagePrinter::kBorderNone);
    // Joins two label and value pairs into five cells: a, b, c, d become "a|b||c|d;", the double
    // bar being the empty gap cell of kHeaderFormat.
    const auto row = [](const QString& label, const QString& value, const QString& label2, const QString& value2) {
      return label + QStringLiteral("|") + value + QStringLiteral("||") + label2 + QStringLiteral("|") + value2 +
             QStringLiteral(";");
    };
    const QString header[] = {
        row(QStringLiteral("交貨日期"), txtSInDate.Text(), QStringLiteral("進貨單號"), txtSInNo.Text()),
        row(QStringLiteral("門市地址"), corp(QStringLiteral("INADDR")), QStringLiteral("供應商"), txtSuppName.Text()),
        row(QStringLiteral("到貨窗口"), corp(QStringLiteral("CEO")), QStringLiteral("聯絡窗口"),
            supp(QStringLiteral("Contact"))),
        row(QStringLiteral("聯絡電話"), corp(QStringLiteral("Tel")), QStringLiteral("聯絡電話"), supp(QStringLiteral("Tel"))),
        row(QStringLiteral("發票抬頭"), corp(QStringLiteral("invtitle")), QStringLiteral("傳真號碼"),
            supp(QStringLiteral("Fax"))),
        row(QStringLiteral("統編"), corp(QStringLiteral("invidno")), QStringLiteral("付款方式"),
            supp(QStringLiteral("PayType"))),
    };
    for (const QString& line : header) {
      if (!PrintTable(vsp, kHeaderFormat, QString(), line, 0, 0, true)) return false;
      frm.AddFGLine(line);
    }
    vsp.setCurrentY(vsp.CurrentY() + 300);

    // The header block was drawn without borders; the item table needs them switched back on, and
    // the total row below takes them off again.
    vsp.setTableBorder(PagePrinter::kBorderAll);
    vsp.setFontSize(12);
    vsp.setTextAlign(7);
    vsp.setLineSpacing(120);
    vsp.setTableSep(QStringLiteral("|;"));
    if (!PrintTable(vsp, kLineFormat, QString(), kTitles, 0, kWhite)) return false;
    frm.AddFGLine(kTitles);
    // Each amount counts as the whole number the line shows it rounded to.
    Decimal total;
    for (int r : PrintableLines(fgItem)) {
      QString line;
      // These seven columns must stay in the order of kTitles. Each is followed by a bar, so the
      // closing semicolon leaves an empty eighth cell under the last title.
      for (int c : {itemcol::Seq, itemcol::VURName, itemcol::VURNo_S, itemcol::Unit, itemcol::InQty,
                    itemcol::InPrice, itemcol::InAmt})
        line += fgItem.TextMatrix(r, c) + QLatin1Char('|');
      line += QLatin1Char(';');
      if (!PrintTable(vsp, kLineFormat, kTitles, line, 0, 0, true)) return false;
      frm.AddFGLine(line);
      // Rounding comes before adding: two lines of 10.5 give 11 + 11 = 22, not 21.
      total += CellNumber(fgItem.TextMatrix(r, itemcol::InAmt)).roundHalfUp();
    }

    vsp.setTableBorder(PagePrinter::kBorderNone);
    // Three empty cells, the caption, the total and an empty last cell: six, as kTotalFormat has.
    const QString totalRow = QStringLiteral("|||訂購總額:|") + total.toString() + QStringLiteral("|;");
    if (!PrintTable(vsp, kTotalFormat, kTitles, totalRow, 0, 0, true)) return false;
    frm.AddFGLine(totalRow);

    vsp.setFontSize(12);
    vsp.setCurrentY(vsp.CurrentY() + 300);
    vsp.Paragraph(SignatureLine());
    frm.AddFGLine(SignatureLine());
    vsp.EndDoc();
    frm.Show(vbModeless);
    return true;
  });
}
