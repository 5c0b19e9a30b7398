#include "preview/frmPrint.h"

#include "foundation/errors.h"
#include "foundation/startup.h"
#include "foundation/globals.h"
#include "platform/vb.h"

namespace {

PreviewStyle printStyle() {
  PreviewStyle s;
  s.report = true;
  s.reportReset = true;
  s.separators = QStringLiteral("#;");
  s.resetFont = QStringLiteral("標楷體");
  s.saveDocLeft = 4890;
  s.saveDocWidth = 810;
  s.printPageLeft = 5700;
  s.printLeft = 6840;
  return s;
}

const QString kEditionVaskeld9 = QStringLiteral("VASKELD9");

}  // namespace

frmPrint::frmPrint() : ReportPreviewWindow("frmPrint", printStyle()) { BVR_ON(vsp, EndDoc); }

void frmPrint::Form_Load() {
  Caption = QStringLiteral("報表預覽畫面");
  vsp->SettingA = false;
  vsp->SettingB = true;
  vsp->setPreviewPage(1);
  vsp->setTableSep(style_.separators);
  applyReportSettings(10, false);
}

void frmPrint::vsp_EndDoc() {
  readCustApp();
  PagePrinter& p = *vsp;
  const int pages = p.PageCount();
  for (int i = 1; i <= pages; ++i) {
    p.StartOverlay(i);
    p.setFontName(QStringLiteral("標楷體"));
    p.setFontSize(12);
    p.setFontBold(false);
    p.setCurrentY(400);
    p.setTextAlign(1);
    // A missing parameter leaves the value unread: it counts as empty.
    if (!getParamValue(QStringLiteral("ReportHeader"), gvReportHeader)) gvReportHeader.clear();
    if (gvCustApp != kEditionVaskeld9 && gvReportHeader.isEmpty()) {
      p.Text(G.gsCustName);
    } else {
      p.Text(gvCustApp == kEditionVaskeld9 ? gvReportHeader : vb::UCase(gvReportHeader));
    }
    p.setFontSize(15);
    p.setFontBold(true);
    p.setTextAlign(7);
    p.setCurrentY(700);
    p.setCurrentX(p.MarginLeft());
    p.Text(fvHeader);
    p.setCurrentY(p.MarginTop() - 300);
    p.setFontSize(8);
    p.setTextAlign(2);
    p.Text(PrintTimeText());
    p.setCurrentX(p.MarginLeft());
    p.setCurrentY(p.PageHeight() - p.MarginBottom() + 150);
    p.setFontSize(8);
    p.Text(PageText(i, pages));
    p.EndOverlay();
  }
}
