// Purchase order form 2 and delivery notes 5 and 6 on the shared blank
// preview. Each prints a short form of the shown document with some item-grid
// columns hidden for the print: form 2 in seven columns with the invoice logo
// and the edition's delivery lines; note 5 in six columns with the quantities
// totalled by unit and the print time; note 6 sorted by material, 14 lines a
// page, each page with its own title, header, title row and receipt line.
#include "entry/line_rules.h"
#include "foundation/globals.h"
#include "foundation/startup.h"
#include "platform/clock.h"
#include "platform/decimal.h"
#include "platform/grid.h"
#include "platform/printer.h"
#include "platform/vb.h"
#include "preview/frmVSPBlank.h"
#include "printing/print_frame.h"
#include "receiving/fmBVR640.h"

namespace {

constexpr int kWhite = 0xFFFFFF;

// Company and title centred, bold, then running text for the header.
void TitleBlock(PagePrinter& vsp, const QString& company, const QString& title) {
  vsp.setTextAlign(7);
  vsp.setFontSize(14);
  vsp.setLineSpacing(130);
  vsp.setFontBold(true);
  vsp.Paragraph(company);
  vsp.Paragraph(title);
  vsp.setTextAlign(6);
  vsp.setFontBold(false);
}

// One header line: a text at leftX and, unless null, one at rightX; then
// CurrentY moves down by step.
struct HeaderLine {
  double leftX;
  QString left;
  QString right;
  double step;
};

void WriteHeader(PagePrinter& vsp, double rightX, std::initializer_list<HeaderLine> lines) {
  for (const HeaderLine& l : lines) {
    vsp.setCurrentX(l.leftX);
    vsp.Text(l.left);
    if (!l.right.isNull()) {
      vsp.setCurrentX(rightX);
      vsp.Text(l.right);
    }
    if (l.step != 0) vsp.setCurrentY(vsp.CurrentY() + l.step);
  }
}

// The line's cells as LineCells gives them, the cell of col replaced by text.
QString LineCellsWith(const FlexGrid& fg, int row, int col, const QString& text) {
  QString line;
  for (int c = 0; c < fg.Cols(); ++c) {
    if (fg.ColHidden(c)) continue;
    line += (c == col ? text : fg.TextMatrix(row, c)) + QLatin1Char('|');
  }
  if (!line.isEmpty()) line.back() = QLatin1Char(';');
  return line;
}

// The closing line of form 2 and note 5: 93 characters before the clerk.
QString SignLine(const QString& first, const QString& second) {
  return first + QString(36, u' ') + second + QString(41, u' ') + QStringLiteral("經辦人： ") + G.gsUserID;
}

void Advance(PagePrinter& vsp, double twips) { vsp.setCurrentY(vsp.CurrentY() + twips); }

// The shared blank preview on the workstation's printer, set for a portrait
// document. These forms offer no table to save: an earlier print's must not
// stay behind them.
frmVSPBlank& BlankPreview(const fmBVR640& w, const QString& procName) {
  auto& frm = DefaultInstance<frmVSPBlank>();
  UseWorkstationPrinter(w, *frm.vsp, procName);
  frm.ResetPage();
  frm.vsp->setOrientation(0);
  return frm;
}

// The item table's title row: a new centred table on white, at 120 % line spacing.
bool TitleRow(PagePrinter& vsp, double fontSize, const QString& format, const QString& titles) {
  vsp.setFontSize(fontSize);
  vsp.setTextAlign(7);
  vsp.setLineSpacing(120);
  vsp.setTableSep(QStringLiteral("|;"));
  return PrintTable(vsp, format, QString(), titles, 0, kWhite);
}

}  // namespace

// ---- purchase order form 2 -------------------------------------------------------

void fmBVR640::cmdPrintI2_Click() {
  const QString procName = QStringLiteral("fmBVR640_cmdPrintI2_Click");
  PrintTrap(procName, [&] {
    if (!DocumentPrintable(*this)) return true;
    frmVSPBlank& frm = BlankPreview(*this, procName);
    PagePrinter& vsp = *frm.vsp;
    vsp.StartDoc();
    TitleBlock(vsp, txtCompName.Text(), QStringLiteral("採購訂貨單"));

    LookupRow supp, corp;
    if (!LookupSUPP(*this, supp) || !LookupCORP(*this, corp)) return false;
    vsp.setFontSize(11);
    vsp.setLineSpacing(110);
    WriteHeader(vsp, 7000,
                {{600, QStringLiteral("進貨部門：") + txtDeptName.Text(),
                  QStringLiteral("進貨單號：") + txtSInNo.Text(), 300},
                 {600, QStringLiteral("進貨日期：") + txtSInDate.Text(),
                  QStringLiteral("進貨廠商：") + txtSuppName.Text(), 300},
                 {600, QStringLiteral("聯絡電話：") + supp(QStringLiteral("Tel")),
                  QStringLiteral("傳真: ") + supp(QStringLiteral("Fax")), 300},
                 {600, QStringLiteral("聯絡人：") + corp(QStringLiteral("CEO")),
                  QStringLiteral("手機: ") + corp(QStringLiteral("CEOMOBILE")), 300},
                 {600, QStringLiteral("交貨日期：") + txtSpoDate.Text(), QString(), 300},
                 {600, QStringLiteral("客戶：") + txtRemark.Text(), QString(), 350}});

    const QString format = QStringLiteral("^700|<3000~|^1200~|>1200|>1300|>1500|^2000;");
    const QString titles = QStringLiteral("序|物料名稱|單位|數量|單價|小計|備註;");
    if (!TitleRow(vsp, 11, format, titles)) return false;
    {
      HiddenColumns hidden(fgItem, {2, 3, 5, 10, 11});
      for (int r : PrintableLines(fgItem)) {
        // Every "POS" of the purpose is left out, "pos" is kept.
        QString purpose = fgItem.TextMatrix(r, itemcol::DSpec);
        purpose.remove(QStringLiteral("POS"), Qt::CaseSensitive);
        if (!PrintTable(vsp, format, titles, LineCellsWith(fgItem, r, itemcol::DSpec, purpose), 0, 0, true))
          return false;
      }
    }

    vsp.setTextAlign(6);
    vsp.setFontSize(12);
    Advance(vsp, 100);
    vsp.Paragraph(QString(60, u' ') + QStringLiteral("訂購總額：") + txtAAmt.Text());
    Advance(vsp, 100);
    vsp.Paragraph(SignLine(QStringLiteral("  覆 核 :"), QStringLiteral("初 核:")));

    vsp.setCurrentX(500);
    vsp.Text(QStringLiteral("交貨日期：") + txtSpoDate.Text());
    Advance(vsp, 300);
    vsp.setCurrentX(500);
    if (G.gvCustApp == QStringLiteral("KWOB")) {
      vsp.Text(QStringLiteral("貨送 : ") + corp(QStringLiteral("INADDR")));
      vsp.Text(QString(7, u' ') + corp(QStringLiteral("CEO")) + QStringLiteral("   聯絡電話 :") +
               corp(QStringLiteral("CEOMOBILE")) + QStringLiteral("\r\n"));
      vsp.Paragraph(QStringLiteral("  發票請寄台北總公司 "));
    } else {
      vsp.Text(QStringLiteral("貨送 : ") + textRemark1.Text());
    }

    const QImage logo = Image1.Picture();
    if (!logo.isNull()) {
      vsp.X1 = vsp.PageWidth() - vsp.MarginLeft() - vsp.MarginRight() - 2500;
      vsp.Y1 = vsp.CurrentY() + 200;
      vsp.X2 = vsp.X1 + 1481;
      vsp.Y2 = vsp.Y1 + 1279;
      vsp.DrawPicture(logo);
    }
    vsp.EndDoc();
    frm.Show(vbModeless);
    return true;
  });
}

// ---- delivery note 5 -------------------------------------------------------------

void fmBVR640::cmdPrintI5_Click() {
  const QString procName = QStringLiteral("fmBVR640_cmdPrintI5_Click");
  PrintTrap(procName, [&] {
    if (!DocumentPrintable(*this)) return true;
    frmVSPBlank& frm = BlankPreview(*this, procName);
    PagePrinter& vsp = *frm.vsp;
    vsp.StartDoc();
    TitleBlock(vsp, txtCompName.Text(), QStringLiteral("出貨單"));

    LookupRow supp;
    if (!LookupSUPP(*this, supp)) return false;
    vsp.setFontSize(14);
    vsp.setLineSpacing(110);
    // The telephone line stays open: the table begins below it.
    WriteHeader(vsp, 7000,
                {{500, QStringLiteral("進貨部門：") + txtDeptName.Text(),
                  QStringLiteral("進貨單號：") + txtSInNo.Text(), 400},
                 {500, QStringLiteral("出貨日期：") + txtSInDate.Text(),
                  QStringLiteral("進貨廠商：") + txtSuppName.Text(), 400},
                 {600, QStringLiteral("聯絡電話：") + supp(QStringLiteral("Tel")), QString(), 0}});

    const QString format = QStringLiteral("^700|<4000~|^1200~|>1200|>1500|^2300;");
    const QString titles = QStringLiteral("序|物料名稱|單位|數量|單價|備註;");
    if (!TitleRow(vsp, 14, format, titles)) return false;
    // Materials coded from "0" are counted in pieces, all else (the tax line
    // too) in boxes; each sum is rounded once, at the end.
    Decimal pieces, boxes;
    {
      HiddenColumns hidden(fgItem, {2, 3, 5, 9, 10, 11});
      for (int r : PrintableLines(fgItem)) {
        if (!PrintTable(vsp, format, titles, LineCells(fgItem, r), 0, 0, true)) return false;
        const Decimal qty = CellNumber(fgItem.TextMatrix(r, itemcol::InQty));
        (QString(fgItem.TextMatrix(r, itemcol::VURNo)).startsWith(u'0') ? pieces : boxes) += qty;
      }
    }
    const QString whole = QStringLiteral("#,##0");

    vsp.setTextAlign(6);
    vsp.setFontSize(14);
    Advance(vsp, 100);
    vsp.Paragraph(QString(32, u' ') + QStringLiteral("數量 :") + vb::Format(pieces.roundHalfUp(), whole) +
                  QStringLiteral("粒") + QString(2, u' ') + vb::Format(boxes.roundHalfUp(), whole) +
                  QStringLiteral("盒") + QString(17, u' ') + QStringLiteral("訂購總額：") +
                  vb::Format(QVariant(txtTAmt.Text()), whole));
    vsp.setFontSize(12);
    Advance(vsp, 100);
    vsp.Paragraph(SignLine(QStringLiteral("  簽 收 :"), QStringLiteral("工 廠:")));

    vsp.setCurrentY(vsp.PageHeight() - vsp.MarginBottom() - 200);
    vsp.setFontSize(10);
    vsp.setTextAlign(8);
    vsp.Paragraph(QStringLiteral("列印時間:") + vb::Format(QVariant(vb::Now()), QStringLiteral("HH:mm:SS")));
    vsp.EndDoc();
    frm.Show(vbModeless);
    return true;
  });
}

// ---- delivery note 6 -------------------------------------------------------------

void fmBVR640::cmdPrintI6_Click() {
  const QString procName = QStringLiteral("fmBVR640_cmdPrintI6_Click");
  PrintTrap(procName, [&] {
    QString storeID;
    getParamValue(QStringLiteral("StoreID"), storeID);
    if (!DocumentPrintable(*this)) return true;
    frmVSPBlank& frm = BlankPreview(*this, procName);
    PagePrinter& vsp = *frm.vsp;
    vsp.setMarginTop(300);
    vsp.setMarginBottom(300);
    vsp.StartDoc();

    const QString format = QStringLiteral("^800|<4000~|^2300~|^1200|^1300|^1300;");
    const QString titles = QStringLiteral("序|物料名稱|規格|單位|叫貨量|備註;");
    const QString footer = QString(83, u' ') + QStringLiteral("簽 收 :") + QString(3, u' ');
    // What every page repeats above its lines: the store and supplier title,
    // the header block and the title row.
    const auto storeTitle = [&] {
      vsp.setTextAlign(7);
      vsp.setLineSpacing(130);
      vsp.setFontBold(true);
      vsp.setFontSize(16);
      vsp.Paragraph(storeID);
      vsp.setFontSize(14);
      vsp.Paragraph(txtSuppName.Text() + QStringLiteral("  出貨單"));
      vsp.setTextAlign(6);
    };
    const auto headerBlock = [&] {
      vsp.setFontBold(true);
      vsp.setFontSize(14);
      vsp.setLineSpacing(110);
      WriteHeader(vsp, 8000,
                  {{500, QStringLiteral("店別：") + txtDeptName.Text(),
                    QStringLiteral("送貨員：") + txtRemark.Text(), 400},
                   {500, QStringLiteral("單號：") + txtSInNo.Text(),
                    QStringLiteral("倉   儲：") + G.gsUserID, 400}});
    };
    const auto tableHead = [&] {
      vsp.setTableBorder(7);
      vsp.setFontBold(false);
      vsp.TitleRow = 40;
      const bool ok = TitleRow(vsp, 11, format, titles);
      vsp.TitleRow = 0;
      return ok;
    };
    const auto pageFoot = [&] {
      vsp.setTextAlign(6);
      vsp.setFontSize(12);
      Advance(vsp, 100);
      vsp.Paragraph(footer);
    };

    storeTitle();
    // The note lists the lines by material; the grid keeps that order until
    // the document is shown again.
    fgItem.Select(fgItem.FixedRows(), itemcol::VURNo, fgItem.Rows() - 1, itemcol::VURNo);
    fgItem.Sort = flexSortStringAscending;
    headerBlock();
    if (!tableHead()) return false;
    {
      HiddenColumns hidden(fgItem, {2, 3, 8, 9, 10, 11});
      constexpr int kLinesPerPage = 14;
      int count = 0, onPage = 0;
      for (int r : PrintableLines(fgItem)) {
        if (onPage == kLinesPerPage) {
          pageFoot();
          vsp.NewPage();
          storeTitle();
          headerBlock();
          if (!tableHead()) return false;
          onPage = 0;
        }
        ++count;
        if (!PrintTable(vsp, format, titles, LineCellsWith(fgItem, r, itemcol::Seq, QString::number(count)), 0, 0,
                        true))
          return false;
        ++onPage;
      }
    }
    pageFoot();
    vsp.EndDoc();
    frm.Show(vbModeless);
    return true;
  });
}
