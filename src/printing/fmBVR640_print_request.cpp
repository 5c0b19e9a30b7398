// The purchase request on the shared blank preview: company and title, the
// request header with the print time, the item table in eight columns at the
// installation's font size (Kelpa773), the order total in the ZUQ edition,
// the approval line and the delivery address; all but the company name also
// offered as CSV.
#include <optional>

#include "foundation/globals.h"
#include "foundation/startup.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/vb.h"
#include "preview/frmVSPBlank.h"
#include "printing/print_frame.h"
#include "receiving/fmBVR640.h"

namespace {

const QString kTitle = QStringLiteral("採購訂貨單");
const QString kTitleFormat = QStringLiteral("^500~|^1100~|^1100~|^2500~|^2000~|^700~|^900|^1600~;");
const QString kLineFormat = QStringLiteral("^500~|<1100~|<1100~|<2500~|<2000~|<700~|^900|<1600;");
const QString kTitles = QStringLiteral("序號|廠商號|物料號|物 料 名 稱|規     格|單    位|數     量|用途;");
constexpr int kYellow = 0xFFFF;

QString ApprovalLine() {
  return QStringLiteral(" 核 准 :") + QString(26, u' ') + QStringLiteral("採 購 :") + QString(24, u' ') +
         QStringLiteral("初 核:") + QString(27, u' ') + QStringLiteral("申請人： ");
}

// The leading number of Kelpa773 ("9pt" is 9). Missing, empty, or no size
// above 0 gives 12: the page printer would otherwise keep the size set last.
float TableFontSize() {
  QString value;
  if (!getParamValue(QStringLiteral("Kelpa773"), value)) return 12;
  bool ok = true;
  const double size = vb::Val(value, &ok);
  return ok && size > 0 ? static_cast<float>(size) : 12;
}

}  // namespace

void fmBVR640::cmdPrintP_Click() {
  const QString procName = QStringLiteral("fmBVR640_cmdPrintP_Click");
  PrintTrap(procName, [&] {
    const float tableFontSize = TableFontSize();
    if (!DocumentPrintable(*this)) return true;
    auto& frm = DefaultInstance<frmVSPBlank>();
    PagePrinter& vsp = *frm.vsp;
    UseWorkstationPrinter(*this, vsp, procName);
    // Price, amount, stock-in flag and category are left out of the printed
    // lines; they come back before the address line, or on any failure.
    std::optional<HiddenColumns> hidden;
    hidden.emplace(fgItem, QList<int>{8, 9, 10, 11});

    frm.ResetPage(10);
    frm.fvHeader = kTitle;
    vsp.setTableSep(QStringLiteral("|;"));
    vsp.setOrientation(0);
    vsp.StartDoc();

    vsp.setTextAlign(7);
    vsp.setFontSize(14);
    vsp.setFontBold(true);
    vsp.Paragraph(txtCompName.Text());
    vsp.Paragraph(kTitle);
    frm.AddFGLine(kTitle);
    vsp.setTextAlign(6);
    vsp.setFontSize(12);
    vsp.setFontBold(false);

    LookupRow corp;
    if (!LookupCORP(*this, corp)) return false;

    const auto write = [&](double x, const QString& text) {
      vsp.setCurrentX(x);
      vsp.Text(text);
      frm.AddFGLine(text);
    };
    const QDateTime now = vb::Now();
    write(600, QStringLiteral("請購單位：") + txtDeptNo.Text() + QStringLiteral("  ") + txtDeptName.Text());
    write(7600, QStringLiteral("請購編號：") + txtSInNo.Text());
    vsp.setCurrentY(vsp.CurrentY() + 300);
    write(600, QStringLiteral("進貨日期：") + txtSInDate.Text());
    write(7600, QStringLiteral("送單日期：") + txtSlipDate.Text());
    vsp.setCurrentY(vsp.CurrentY() + 300);
    write(600, QStringLiteral("參考廠商：") + txtSuppNo.Text() + QStringLiteral(" ") + txtSuppName.Text());
    vsp.setCurrentY(vsp.CurrentY() + 300);
    write(600, QStringLiteral("備註：") + txtRemark.Text());
    write(6800, QStringLiteral("列印時間：") + vb::Format(QVariant(now), QStringLiteral("Short Date")) +
                    vb::Format(QVariant(now), QStringLiteral("Long Time")));
    vsp.setCurrentY(vsp.CurrentY() + 100);
    vsp.setCurrentX(600);
    vsp.setCurrentY(vsp.CurrentY() + 400);

    vsp.setFontSize(tableFontSize);
    vsp.setTextAlign(7);
    vsp.setTableSep(QStringLiteral("|;"));
    frm.AddFGLine(kTitles);
    if (!PrintTable(vsp, kTitleFormat, QString(), kTitles, 0, kYellow)) return false;
    for (int r : PrintableLines(fgItem)) {
      const QString line = LineCells(fgItem, r);
      if (!PrintTable(vsp, kLineFormat, kTitles, line, 0, 0, true)) return false;
      frm.AddFGLine(line);
    }

    vsp.setTextAlign(6);
    vsp.setFontSize(12);
    if (G.gvCustApp == QStringLiteral("ZUQ")) {
      vsp.setCurrentY(vsp.CurrentY() + 100);
      const QString total = QStringLiteral("訂購總額：") + txtTAmt.Text();
      vsp.Paragraph(QString(60, u' ') + total);
      frm.AddFGLine(total);
    }
    vsp.setCurrentY(vsp.CurrentY() + 200);
    vsp.Paragraph(ApprovalLine());
    frm.AddFGLine(ApprovalLine());
    hidden.reset();

    vsp.setCurrentY(vsp.CurrentY() + 200);
    const QString address = QStringLiteral("         貨送 : ") + corp(QStringLiteral("INADDR"));
    vsp.Paragraph(address);
    frm.AddFGLine(address);
    vsp.EndDoc();
    frm.Show(vbModeless);
    return true;
  });
}
