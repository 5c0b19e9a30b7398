/*
 * Stamps the header and footer onto a report once it is complete. Form_Load applies the report
 * settings at font size 10. The EndDoc handler then reopens each page as an overlay, because only
 * then is the total known that every footer prints.
 */
#include "preview/frmPrint.h"

#include "foundation/errors.h"
#include "foundation/startup.h"
#include "foundation/globals.h"
#include "platform/vb.h"

namespace {

const QString kEditionVaskeld9 = QStringLiteral("VASKELD9");

}  // namespace

frmPrint::frmPrint() : ReportPreviewWindow("frmPrint", {4890, 810, 5700, 6840, false}) { BVR_ON(vsp, EndDoc); }

void frmPrint::Form_Load() { loadReportSettings(10); }

void frmPrint::vsp_EndDoc() {
  readCustApp();
  PagePrinter& p = *vsp;
  const int pages = p.PageCount();
  for (int i = 1; i <= pages; ++i) {
    p.StartOverlay(i);
    p.setFontName(QStringLiteral("標楷體"));
    p.setFontSize(12);
    // Needed on every page: writeTitleAndTime leaves bold on, which would carry over to the next
    // page's header line.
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
    writeTitleAndTime(p);
    // Alignment 2 and bold are still in force here from writeTitleAndTime; only position and size
    // are set.
    p.setCurrentX(p.MarginLeft());
    p.setCurrentY(p.PageHeight() - p.MarginBottom() + 150);
    p.setFontSize(8);
    p.Text(PageText(i, pages));
    p.EndOverlay();
  }
}
