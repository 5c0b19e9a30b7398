// The catering purchase order on a new logo preview shown modally: the
// restaurant's logo on every page, the restaurant and supplier block, order
// and arrival dates, 30 numbered rows a page (blank rows fill the last one),
// signature rows and three standing remarks; the block, date and item rows
// are also offered as a CSV of seven columns.
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "entry/line_rules.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/startup.h"
#include "foundation/window_helpers.h"
#include "platform/err.h"
#include "platform/printer.h"
#include "platform/system.h"
#include "platform/vb.h"
#include "preview/frmVSPBlankLogo.h"
#include "printing/print_frame.h"
#include "receiving/fmBVR640.h"

namespace {

constexpr int kRowsPerPage = 30;
constexpr int kYellow = 0xFFFF;
const QString kTitleFormat = QStringLiteral("^800|^2600|^2700|^800|^1000|^1000|^1100;");
const QString kItemFormat = QStringLiteral("^800~|<2600~|<2700~|^800~|>1000~|>1000~|>1100~;");
const QString kBlankFormat = QStringLiteral("^800|<2600|<2700|^800|>1000|>1000|>1100;");
const QString kTitles = QStringLiteral("序號|品名|包裝規格|單位|訂貨量|到貨量|備註;");
const QString kBlockFormat = QStringLiteral("<3800~|<3300~|<3200~;");
const QString kDateFormat = QStringLiteral("^6700~|^3300~;");
const QString kSignFormat = QStringLiteral("<2000|<6500;");

// What one print carries from page to page.
struct CateringOrder {
  QString sign[3];
  QString remark[3];
  QString deptTel, deptContact, inAddr;
  bool headFailureReported = false;  // a fault of one header is that of every page
};

// The work parameter, empty when missing.
QString Param(const QString& id) {
  QString value;
  getParamValue(id, value);
  return value;
}

// LogoFile names a picture in the DAT folder beside the program's folder, a
// sub-folder allowed ("\" read as a separator). It is shared database text:
// only a file whose real path lies inside that folder is used; anything else
// gives no logo.
QString LogoPath(const QString& logoFile) {
  if (vb::Trim(logoFile).isEmpty()) return {};
  const QString dat = QFileInfo(QDir(sys::AppPath()).filePath(QStringLiteral("../DAT"))).canonicalFilePath();
  if (dat.isEmpty()) return {};
  QString relative = logoFile;
  relative.replace(u'\\', u'/');
  const QString candidate = QDir(dat).filePath(relative);
  if (!FileExists(candidate)) return {};
  const QString file = QFileInfo(candidate).canonicalFilePath();
  return file.startsWith(dat + QLatin1Char('/')) ? file : QString();
}

// The quantity cell as a plain number, read as the grid took it ("1,200" is
// 1200), 0 when it holds none.
QString Quantity(const FlexGrid& fg, int row, int col) { return NumberText(CellNumber(fg.TextMatrix(row, col))); }

// "<caption>|M月D日;" of a shown date; false, with the error set, when it does
// not read as a date.
bool DateRow(const QString& caption, const QString& shown, QString& row) {
  bool ok = false;
  const QDateTime d = vb::CDate(QVariant(DBDateSave(shown)), &ok);
  if (!ok) {
    vb::Err().Raise(13, QStringLiteral("日期不正確: %1").arg(shown));
    return false;
  }
  row = caption + QStringLiteral("|%1月%2日;").arg(d.date().month()).arg(d.date().day());
  return true;
}

// One table row, appended, and the same text to the shadow grid.
bool AddFedRow(frmVSPBlankLogo& frm, const QString& format, const QString& row) {
  if (!PrintTable(*frm.vsp, format, QString(), row, 0, 0, true)) return false;
  frm.AddFGLine(row);
  return true;
}

// The page header: title, restaurant and supplier block, order and arrival
// dates. A failure ends the header only.
void PrintHeadC(fmBVR640& w, frmVSPBlankLogo& frm, const QString& pvSuppNo, CateringOrder& order) {
  const bool done = [&] {
    vb::Err().Clear();
    LookupRow supp;
    if (!LookupFirstRow(QStringLiteral("Select * From SUPP Where SuppNo = ?"), pvSuppNo, supp)) return false;
    PagePrinter& vsp = *frm.vsp;
    vsp.setTextAlign(7);
    vsp.setFontSize(14);
    vsp.setFontBold(false);
    vsp.Paragraph(frm.fvHeader);
    vsp.setCurrentY(vsp.CurrentY() + 300);

    vsp.setFontSize(12);
    vsp.setLineSpacing(100);
    vsp.setTableBorder(PagePrinter::kBorderNone);
    const QString block[] = {
        QStringLiteral("餐廳別:") + w.txtDeptName.Text() + QStringLiteral("|餐廳電話:") + order.deptTel +
            QStringLiteral("|餐廳連絡人:") + order.deptContact + QLatin1Char(';'),
        QStringLiteral("餐廳地址:") + order.inAddr + QStringLiteral("|廠商電話:") + supp(QStringLiteral("Tel")) +
            QStringLiteral("|廠商連絡人:") + supp(QStringLiteral("Contact")) + QLatin1Char(';'),
        QStringLiteral("廠商名稱:") + supp(QStringLiteral("SuppSName")) + QStringLiteral("|廠商傳真:") +
            supp(QStringLiteral("Fax")) + QStringLiteral("|採購單號: ") + w.txtSInNo.Text() + QLatin1Char(';'),
    };
    for (const QString& row : block)
      if (!AddFedRow(frm, kBlockFormat, row)) return false;

    vsp.setCurrentY(vsp.CurrentY() + 30);
    vsp.setTableBorder(PagePrinter::kBorderAll);
    QString row = QStringLiteral("訂貨日期|;");
    if (!vb::Trim(w.txtSpoDate.Text()).isEmpty() && !DateRow(QStringLiteral("訂貨日期"), w.txtSpoDate.Text(), row))
      return false;
    if (!AddFedRow(frm, kDateFormat, row)) return false;
    if (!DateRow(QStringLiteral("到貨日期"), w.txtSInDate.Text(), row)) return false;
    return AddFedRow(frm, kDateFormat, row);
  }();
  if (done || order.headFailureReported) return;
  order.headFailureReported = true;
  ErrReport(QStringLiteral("fmBVR640_PrintHeadC"));
}

// The page footer: blank numbered rows from the row counter up to 30, the
// signatures and the remarks. A failure ends the footer only.
void PrintTailC(frmVSPBlankLogo& frm, int rowCounter, const CateringOrder& order) {
  PrintTrap(QStringLiteral("fmBVR640_PrintTailC"), [&] {
    PagePrinter& vsp = *frm.vsp;
    for (int n = rowCounter; n <= kRowsPerPage; ++n)
      if (!PrintTable(vsp, kBlankFormat, QString(), QString::number(n) + QStringLiteral("||||||;"), 0, 0, true))
        return false;
    vsp.setCurrentY(vsp.CurrentY() + 200);
    vsp.setFontSize(12);
    vsp.setFontBold(true);
    vsp.setLineSpacing(130);
    vsp.setTableBorder(PagePrinter::kBorderNone);
    vsp.setCurrentY(vsp.CurrentY() + 80);
    const QString signs[] = {QLatin1Char('|') + order.sign[0] + G.gsUserID + QStringLiteral("|;"),
                             QLatin1Char('|') + order.sign[1] + QStringLiteral("|;"),
                             QLatin1Char('|') + order.sign[2] + QStringLiteral("|;")};
    for (const QString& row : signs)
      if (!PrintTable(vsp, kSignFormat, QString(), row, 0, 0, true)) return false;
    // Kept for the later pages too: their titles align within this margin.
    vsp.setLineSpacing(120);
    vsp.setMarginRight(500);
    vsp.setTextAlign(6);
    vsp.setFontSize(12);
    vsp.setFontBold(false);
    vsp.setCurrentY(vsp.CurrentY() + 100);
    for (const QString& remark : order.remark) vsp.Paragraph(remark);
    return true;
  });
}

}  // namespace

void fmBVR640::cmdPrintI3_Click() {
  PrintTrap(QStringLiteral("fmBVR640_cmdPrintI3_Click"), [&] {
    const struct {
      bool failed;
      const char* message;
    } guards[] = {
        {txtSInNo.Text().isEmpty(), "請先輸入訂貨單號..."},
        {vb::Trim(txtSInDate.Text()).isEmpty(), "一定要有進貨日期"},
        {vb::Trim(txtDeptNo.Text()).isEmpty(), "一定要指定進貨部門"},
        {vb::Trim(txtSuppNo.Text()).isEmpty(), "一定要指定進貨廠商"},
        {fgItem.Rows() == 1, "沒有任何品項，無法印採購單"},
    };
    for (const auto& g : guards)
      if (g.failed) {
        DispElaMsg(elaMsg, QString::fromUtf8(g.message));
        return true;
      }

    CateringOrder order;
    for (int i = 0; i < 3; ++i) {
      order.remark[i] = Param(QStringLiteral("SinRemark%1").arg(i + 1));
      order.sign[i] = Param(QStringLiteral("SinSign%1").arg(i + 1));
    }
    LookupRow corp;
    if (!LookupCORP(*this, corp)) return false;
    order.deptTel = corp(QStringLiteral("Tel"));
    order.deptContact = corp(QStringLiteral("CEO"));
    order.inAddr = corp(QStringLiteral("INADDR"));
    const QString logoFile = Param(QStringLiteral("LogoFile"));

    // A new window for every print, dropped once the user closes it.
    const auto frm = std::make_unique<frmVSPBlankLogo>();
    frm->fvLogoFile = LogoPath(logoFile);
    frm->fvHeader = txtDeptName.Text() + txtSlipTypeName.Text();
    frm->fvLogoX1 = 1200;
    frm->fvLogoY1 = 0;
    frm->fvLogoX2 = 3000;
    frm->fvLogoY2 = 1000;
    frm->ResetPage(7);
    PagePrinter& vsp = *frm->vsp;
    vsp.setOrientation(0);
    vsp.setTableSep(QStringLiteral("|;"));
    vsp.setFontName(QStringLiteral("新細明體"));
    vsp.setMarginTop(300);
    vsp.setMarginBottom(300);
    vsp.StartDoc();

    int counter = 1;
    bool firstPage = true;
    const auto beginPage = [&] {
      if (firstPage) firstPage = false;
      else vsp.NewPage();
      PrintHeadC(*this, *frm, txtSuppNo.Text(), order);
      return PrintTable(vsp, kTitleFormat, QString(), kTitles, 0, 0, true);
    };
    const bool ylma = G.gvCustApp == QStringLiteral("YLMA");
    const QList<int> lines = PrintableLines(fgItem);
    for (int r : lines) {
      if (counter == 1 && !beginPage()) return false;
      vsp.setLineSpacing(100);
      vsp.setFontSize(10);
      QString row = QString::number(counter) + QLatin1Char('|') + fgItem.TextMatrix(r, 4) + QLatin1Char('|') +
                    fgItem.TextMatrix(r, 5) + QLatin1Char('|') + fgItem.TextMatrix(r, 6) + QLatin1Char('|');
      if (ylma) row += Quantity(fgItem, r, 7) + QStringLiteral("||;");
      else row += Quantity(fgItem, r, 23) + QLatin1Char('|') + Quantity(fgItem, r, 7) + QStringLiteral("|;");
      if (!PrintTable(vsp, kItemFormat, kTitles, row, kYellow, 0, true)) return false;
      frm->AddFGLine(row);
      if (++counter > kRowsPerPage) {
        PrintTailC(*frm, counter, order);
        counter = 1;
      }
    }
    // Without a printable line the order still gets its header once.
    if (lines.isEmpty() && !beginPage()) return false;
    if (counter > 1 || lines.isEmpty()) PrintTailC(*frm, counter, order);
    vsp.EndDoc();
    frm->Show(vbModal);
    return true;
  });
}

// The hidden button runs the same command.
void fmBVR640::cmdPrintI3I_Click() { cmdPrintI3_Click(); }
