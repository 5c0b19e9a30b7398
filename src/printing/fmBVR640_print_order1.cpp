// Purchase order form 1 on the shared blank preview: the company and title,
// six header lines with the supplier's contacts, the item table in eleven
// columns, the order total, the approval line and the delivery address, all
// but the company name also offered as CSV. Two to a sheet prints the same
// order twice on one sheet when the first copy leaves room.
#include <optional>

#include "platform/printer.h"
#include "platform/vb.h"
#include "preview/frmVSPBlank.h"
#include "printing/print_frame.h"
#include "receiving/fmBVR640.h"

namespace {

const QString kTitle = QStringLiteral("採購訂貨單");
const QString kFormat = QStringLiteral("^600|<1200|<1200|<1600|<1000|<1000|>800|>800|>1000|^600|<1200;");
const QString kTitles = QStringLiteral("序號|廠商號|物料號|物料名稱|規格|單位|數量|單價|金額|入庫|大類別;");
constexpr int kWhite = 0xFFFFFF;

QString TotalLine(const QString& amount) { return QString(60, u' ') + QStringLiteral("訂購總額：") + amount; }

QString ApprovalLine() {
  return QStringLiteral(" 核 准 :") + QString(34, u' ') + QStringLiteral("初 核:") + QString(27, u' ') +
         QStringLiteral("訂購人： ");
}

struct HeaderLine {
  QString left;
  std::optional<QString> right;
  double step;
};

enum class OrderForm { One, TwoToASheet };

// Form 1 trims the supplier's code, name, phone and mobile and adds MiscInfo
// to the mobile; two to a sheet prints them as they are.
QList<HeaderLine> OrderHeader(const fmBVR640& w, const LookupRow& supp, OrderForm form) {
  const bool one = form == OrderForm::One;
  const auto t = [one](const QString& s) { return one ? vb::Trim(s) : s; };
  const QString mobile = t(supp(QStringLiteral("Mobil"))) + (one ? vb::Trim(supp(QStringLiteral("MiscInfo"))) : "");
  return {
      {QStringLiteral("進貨部門：") + w.txtDeptNo.Text() + QStringLiteral("  ") + w.txtDeptName.Text(),
       QStringLiteral("進貨單號：") + w.txtSInNo.Text(), 300},
      {QStringLiteral("進貨日期：") + w.txtSInDate.Text(),
       QStringLiteral("進貨廠商：") + t(w.txtSuppNo.Text()) + QStringLiteral(" ") + t(w.txtSuppName.Text()), 300},
      {QStringLiteral("聯絡電話：") + t(supp(QStringLiteral("Tel"))), QStringLiteral("傳真: ") + supp(QStringLiteral("Fax")),
       300},
      {QStringLiteral("聯絡人：") + supp(QStringLiteral("Contact")), QStringLiteral("手機: ") + mobile, 300},
      {QStringLiteral("交貨日期：") + w.txtSpoDate.Text(),
       QStringLiteral("付款條件: ") + supp(QStringLiteral("PayType")), 300},
      {QStringLiteral("備註：") + w.txtRemark.Text(), std::nullopt, 400},
  };
}

// The header lines at X 600 and rightX; feed, when given, takes each line
// with its two texts as two cells.
void WriteHeader(PagePrinter& vsp, const QList<HeaderLine>& lines, double rightX, PreviewWindow* feed) {
  for (const HeaderLine& l : lines) {
    vsp.setCurrentX(600);
    vsp.Text(l.left);
    if (l.right) {
      vsp.setCurrentX(rightX);
      vsp.Text(*l.right);
    }
    vsp.setCurrentY(vsp.CurrentY() + l.step);
    if (feed) feed->AddFGLine(l.right ? l.left + QLatin1Char('|') + *l.right : l.left);
  }
}

// The title row, then one appended table per printable line.
bool WriteItemTable(FlexGrid& fg, PagePrinter& vsp, PreviewWindow* feed) {
  vsp.setFontSize(8);
  vsp.setTextAlign(7);
  vsp.setTableSep(QStringLiteral("|;"));
  if (!PrintTable(vsp, kFormat, QString(), kTitles, 0, kWhite)) return false;
  if (feed) feed->AddFGLine(kTitles);
  for (int r : PrintableLines(fg)) {
    const QString line = LineCells(fg, r);
    if (!PrintTable(vsp, kFormat, kTitles, line, 0, 0, true)) return false;
    if (feed) feed->AddFGLine(line);
  }
  return true;
}

void CompanyParagraph(const fmBVR640& w, PagePrinter& vsp) {
  vsp.setTextAlign(7);
  vsp.setFontSize(14);
  vsp.setFontBold(true);
  vsp.Paragraph(w.txtCompName.Text());
}

void HeaderFont(PagePrinter& vsp) {
  vsp.setTextAlign(6);
  vsp.setFontSize(12);
  vsp.setFontBold(false);
}

}  // namespace

void fmBVR640::cmdPrintI1_Click() {
  const QString procName = QStringLiteral("fmBVR640_cmdPrintI1_Click");
  PrintTrap(procName, [&] {
    if (!DocumentPrintable(*this)) return true;
    auto& frm = DefaultInstance<frmVSPBlank>();
    frm.ResetPage(11);
    PagePrinter& vsp = *frm.vsp;
    UseWorkstationPrinter(*this, vsp, procName);
    vsp.setOrientation(0);
    vsp.setTableSep(QStringLiteral("|;"));
    vsp.StartDoc();

    CompanyParagraph(*this, vsp);
    vsp.Paragraph(kTitle);
    frm.AddFGLine(kTitle);
    HeaderFont(vsp);

    LookupRow supp, corp;
    if (!LookupSUPP(*this, supp) || !LookupCORP(*this, corp)) return false;
    WriteHeader(vsp, OrderHeader(*this, supp, OrderForm::One), 6600, &frm);
    if (!WriteItemTable(fgItem, vsp, &frm)) return false;

    vsp.setTextAlign(6);
    vsp.setFontSize(12);
    vsp.setCurrentY(vsp.CurrentY() + 100);
    const QString total = TotalLine(txtAAmt.Text());
    vsp.Paragraph(total);
    frm.AddFGLine(total);
    vsp.setCurrentY(vsp.CurrentY() + 200);
    vsp.Paragraph(ApprovalLine());
    frm.AddFGLine(ApprovalLine());
    vsp.setCurrentY(vsp.CurrentY() + 300);
    const QString address = QStringLiteral("貨送 : ") + corp(QStringLiteral("INADDR"));
    vsp.Text(address);
    frm.AddFGLine(address);
    vsp.EndDoc();
    frm.Show(vbModeless);
    return true;
  });
}

void fmBVR640::cmdPrintID_Click() {
  const QString procName = QStringLiteral("fmBVR640_cmdPrintID_Click");
  PrintTrap(procName, [&] {
    if (!DocumentPrintable(*this)) return true;
    auto& frm = DefaultInstance<frmVSPBlank>();
    // No table to save here: an earlier print's must not stay behind it.
    frm.ResetPage();
    PagePrinter& vsp = *frm.vsp;
    UseWorkstationPrinter(*this, vsp, procName);
    vsp.setOrientation(0);
    vsp.StartDoc();

    LookupRow supp;
    if (!LookupSUPP(*this, supp)) return false;
    const QList<HeaderLine> header = OrderHeader(*this, supp, OrderForm::TwoToASheet);
    vsp.setCurrentY(1000);
    for (int copy = 1; copy <= 2; ++copy) {
      if (copy == 2) {
        const double half = vsp.PageHeight() / 2;
        if (vsp.CurrentY() > half)
          vsp.NewPage();
        else
          vsp.setCurrentY(half);
      }
      CompanyParagraph(*this, vsp);
      HeaderFont(vsp);
      WriteHeader(vsp, header, 7600, nullptr);
      if (!WriteItemTable(fgItem, vsp, nullptr)) return false;
      vsp.setTextAlign(6);
      vsp.setFontSize(12);
      vsp.setCurrentY(vsp.CurrentY() + 100);
      vsp.Paragraph(TotalLine(txtTAmt.Text()));
      vsp.setCurrentY(vsp.CurrentY() + 150);
      vsp.Paragraph(ApprovalLine());
    }
    vsp.EndDoc();
    frm.Show(vbModeless);
    return true;
  });
}
