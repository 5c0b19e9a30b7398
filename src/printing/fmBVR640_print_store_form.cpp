// Store order form 8 on the shared blank preview: pages of exactly eight line
// rows, each under the firm, the title, "第i頁,共N頁", the store and document
// block and the line table's title row. A page that another follows closes
// with the total captions, "備註:接次頁" and the sign-off row; the last is
// filled with empty rows and closes with the goods total, the 5 % business
// tax, the grand total, the remark and the sign-off row. Every printed text is
// also offered as CSV.
#include <QStringList>
#include <algorithm>

#include "entry/line_rules.h"
#include "foundation/globals.h"
#include "platform/decimal.h"
#include "platform/err.h"
#include "platform/printer.h"
#include "platform/vb.h"
#include "preview/frmVSPBlank.h"
#include "printing/print_frame.h"
#include "receiving/fmBVR640.h"

namespace {

constexpr int kLinesPerPage = 8;
constexpr int kCsvColumns = 10;
constexpr int kWhite = 0xFFFFFF;
const QString kTitle = QStringLiteral("門市訂貨單");
const QString kBlockFormat = QStringLiteral("<3900~|<3100~|<3100~;");
const QString kLineFormat = QStringLiteral("^700|<1500|<2300~|<1400~|>1000|<800~|>1200|>1200;");
const QString kTitles = QStringLiteral("序|物料編號|品名|規格|數量|單位|單價|小計;");
const QString kTotalsFormat = QStringLiteral("<3500~|<3300~|<3300~;");
const QString kRemarkFormat = QStringLiteral("<10100;");
const QString kSignFormat = QStringLiteral("<2600|<2500|<2500|<2500;");
const QString kSignRow = QStringLiteral("主 管:|經 辦:|出 貨:|簽 收:;");
const QString kEmptyRow = QStringLiteral("|||||||;");

// The address on two lines: its first 12 characters, then the rest.
std::pair<QString, QString> SplitAddress(const QString& address) {
  qsizetype cut = 0;
  for (int n = 0; n < 12 && cut < address.size(); ++n)
    cut += address.at(cut).isHighSurrogate() && cut + 1 < address.size() && address.at(cut + 1).isLowSurrogate() ? 2 : 1;
  return {address.left(cut), address.mid(cut)};
}

// The document's FileDate as "YYYY/MM/DD"; a missing row or a null gives the
// empty text. False, the error left for the trap, when the query fails or the
// stored value is no date.
bool DocumentDate(const QString& sinNo, QString& date) {
  LookupRow sinh;
  if (!LookupFirstRow(QStringLiteral("Select FileDate From SIN_H Where SinNo = ?"), sinNo, sinh)) return false;
  const QString stored = sinh(QStringLiteral("FileDate"));
  date.clear();
  if (stored.isEmpty()) return true;
  bool ok = false;
  const QDateTime when = vb::CDate(stored, &ok);
  if (!ok) {
    vb::Err().Raise(13, QStringLiteral("單據日期不是日期: %1").arg(stored));
    return false;
  }
  date = vb::Format(QVariant(when), QStringLiteral("yyyy/mm/dd"));
  return true;
}

QString Amount(const Decimal& v) { return vb::Format(v, QStringLiteral("#,##0")); }

}  // namespace

void fmBVR640::cmdPrintI8_Click() {
  const QString procName = QStringLiteral("fmBVR640_cmdPrintI8_Click");
  PrintTrap(procName, [&] {
    if (!DocumentPrintable(*this)) return true;
    const QList<int> lines = PrintableLines(fgItem);
    // A document whose lines are all deleted still prints one page.
    const int pageTotal = std::max<int>(1, (lines.size() + kLinesPerPage - 1) / kLinesPerPage);

    LookupRow supp, corp;
    QString docDate;
    const QString sinNo = txtSInNo.Text().trimmed();
    if (!LookupSUPP(*this, supp) || !DocumentDate(sinNo, docDate) || !LookupCORP(*this, corp)) return false;
    const auto [address1, address2] = SplitAddress(corp(QStringLiteral("INADDR")));
    const QStringList block = {
        QStringLiteral("門市名稱:") + corp(QStringLiteral("CompName")) + QStringLiteral("|門市編號:") + txtDeptNo.Text() +
            QStringLiteral("|單據日期:") + docDate + QStringLiteral(";"),
        QStringLiteral("門市電話:") + corp(QStringLiteral("Tel")) + QStringLiteral("|聯絡人:") + corp(QStringLiteral("CEO")) +
            QStringLiteral("|單據編號:") + sinNo + QStringLiteral(";"),
        QStringLiteral("門市傳真:") + corp(QStringLiteral("Fax")) + QStringLiteral("||交貨日期:") + txtSInDate.Text() +
            QStringLiteral(";"),
        QStringLiteral("送貨地址:") + address1 + QStringLiteral("|") + address2 + QStringLiteral("|總公司電話:") +
            supp(QStringLiteral("Tel")) + QStringLiteral(";"),
    };

    auto& frm = DefaultInstance<frmVSPBlank>();
    PagePrinter& vsp = *frm.vsp;
    UseWorkstationPrinter(*this, vsp, procName);
    frm.ResetPage(kCsvColumns);
    vsp.setMarginTop(200);
    vsp.setOrientation(0);
    vsp.StartDoc();
    vsp.setTableSep(QStringLiteral("|;"));

    const auto paragraph = [&](const QString& text) {
      vsp.Paragraph(text);
      frm.AddFGLine(text);
    };
    const auto row = [&](const QString& format, const QString& header, const QString& text) {
      if (!PrintTable(vsp, format, header, text, 0, 0, true)) return false;
      frm.AddFGLine(text);
      return true;
    };
    int page = 0;
    bool titleDrawn = false;
    const auto pageHeader = [&] {
      vsp.setTextAlign(7);
      vsp.setFontSize(12);
      vsp.setLineSpacing(110);
      vsp.setFontBold(true);
      paragraph(G.gsCustName);
      vsp.setFontSize(14);
      paragraph(kTitle);
      vsp.setFontBold(false);
      vsp.setFontSize(12);
      vsp.setCurrentY(vsp.CurrentY() + 100);
      vsp.setTextAlign(8);
      ++page;
      paragraph(QStringLiteral("第%1頁,共%2頁").arg(page).arg(pageTotal));
      vsp.setTextAlign(7);
      vsp.setTableBorder(PagePrinter::kBorderBox);
      if (!PrintTable(vsp, kBlockFormat, titleDrawn ? kTitles : QString(), block.join(QString()), 0, 0, true))
        return false;
      for (const QString& blockRow : block) frm.AddFGLine(blockRow);
      vsp.setTableBorder(PagePrinter::kBorderAll);
      if (!PrintTable(vsp, kLineFormat, QString(), kTitles, 0, kWhite)) return false;
      frm.AddFGLine(kTitles);
      titleDrawn = true;
      return true;
    };
    // The three closing rows; the remark row of a continued page repeats the
    // title row should the page printer break it onto a page of its own.
    const auto footer = [&](const QString& totals, const QString& remark, const QString& remarkHeader) {
      vsp.setTableBorder(PagePrinter::kBorderBox);
      if (!row(kTotalsFormat, QString(), totals)) return false;
      if (!row(kRemarkFormat, remarkHeader, remark + QStringLiteral("\r\n"))) return false;
      vsp.setTableBorder(PagePrinter::kBorderNone);
      return row(kSignFormat, QString(), kSignRow);
    };

    int onPage = 0;
    Decimal goods;
    for (int r : lines) {
      if (onPage == kLinesPerPage) {
        if (!footer(QStringLiteral("合計金額:|營業稅:|總計金額:;"), QStringLiteral("備註:接次頁"), kTitles)) return false;
        onPage = 0;
        vsp.NewPage();
      }
      if (onPage == 0 && !pageHeader()) return false;
      QString line;
      for (int c : {itemcol::Seq, itemcol::VURNo, itemcol::VURName, itemcol::VURDscp, itemcol::InQty, itemcol::Unit,
                    itemcol::InPrice, itemcol::InAmt})
        line += fgItem.TextMatrix(r, c) + QLatin1Char('|');
      line.back() = QLatin1Char(';');
      if (!row(kLineFormat, kTitles, line)) return false;
      ++onPage;
      goods += CellNumber(fgItem.TextMatrix(r, itemcol::InAmt)).roundHalfUp();
    }
    if (page == 0 && !pageHeader()) return false;
    for (int k = onPage; k < kLinesPerPage; ++k)
      if (!row(kLineFormat, kTitles, kEmptyRow)) return false;

    // 5 % rounded to a whole number, halves upward.
    const Decimal tax = (goods * Decimal::fromParts(5, 2) + Decimal::fromParts(5, 1)).floor();
    const QString totals = QStringLiteral("合計金額:") + Amount(goods) + QStringLiteral("|營業稅:") + Amount(tax) +
                           QStringLiteral("|總計金額:") + Amount(goods + tax) + QStringLiteral(";");
    if (!footer(totals, QStringLiteral("備註:") + txtRemark.Text(), QString())) return false;
    vsp.EndDoc();
    frm.Show(vbModeless);
    return true;
  });
}
