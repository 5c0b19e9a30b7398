/*
 * Completes a finished document with logo, title, time, signatures and page number. Design puts
 * the built-in icon in a hidden picture holder, and Form_Load replaces it when the logo file loads
 * and settles the first signature line. The EndDoc handler reads both while it draws an overlay on
 * each page, so they must be set before the document ends.
 */
#include "preview/frmPrintSign.h"

#include <QPainter>

#include "foundation/errors.h"
#include "foundation/startup.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

// The edition that signs only the last page. The edition code is compared
// upper-cased, as it is read.
const QString kEditionSignLast = vb::UCase(QStringLiteral("Qelvo"));

}  // namespace

frmPrintSign::frmPrintSign() : ReportPreviewWindow("frmPrintSign", {5070, 960, 6030, 7170, true}) { BVR_ON(vsp, EndDoc); }

QString frmPrintSign::DefaultSignLine() {
  return QStringLiteral("部門主管:") + QString(29, u' ') + QStringLiteral("單位主管:") +
         QString(27, u' ') + QStringLiteral("製表人:");
}

QImage frmPrintSign::BuiltInLogo() {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 0, 128), 2));
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(QRectF(6, 3, 20, 26));
  // Draws three lines, at y 9, 14 and 19; the next step, 24, is past the limit.
  for (int y = 9; y <= 23; y += 5) p.drawLine(QPointF(10, y), QPointF(22, y));
  return image;
}

// The base lays out the window first. The holder is never shown: it only keeps the picture and the
// size it is printed in.
void frmPrintSign::Design() {
  ReportPreviewWindow::Design();
  imgLogo.Move(0, 0, 480, 480);
  imgLogo.Picture = BuiltInLogo();
  imgLogo.Visible = false;
}

void frmPrintSign::Form_Load() {
  if (getParamValue(QStringLiteral("SlipRemark"), fvSignLine1)) fvSignLine1 = vb::UCase(fvSignLine1);
  else fvSignLine1 = DefaultSignLine();
  if (FileExists(G.gsLogoFile)) {
    const QImage picture = LoadPicture(G.gsLogoFile);
    if (!picture.isNull()) imgLogo.Picture = picture;
    else vb::Err().Clear();  // the built-in icon stays
  }
  loadReportSettings(11);
}

void frmPrintSign::vsp_EndDoc() {
  readCustApp();
  PagePrinter& p = *vsp;
  const QImage logo = imgLogo.Picture;
  const int pages = p.PageCount();
  for (int i = 1; i <= pages; ++i) {
    p.StartOverlay(i);
    p.X1 = 800;
    p.Y1 = 500;
    // With the holder at 480 x 480 the logo spans (800, 500) to (1280, 980).
    p.X2 = 800 + imgLogo.Width;
    p.Y2 = 500 + imgLogo.Height;
    p.DrawPicture(logo);
    p.setFontName(QStringLiteral("標楷體"));
    writeTitleAndTime(p);
    // In a three-page document the Qelvo edition skips pages 1 and 2 and signs page 3; other
    // editions sign all three.
    if (!(gvCustApp == kEditionSignLast && i != pages)) {
      p.setCurrentX(p.MarginLeft());
      p.setCurrentY(p.PageHeight() - p.MarginBottom() + 300);
      p.setFontBold(true);
      p.setFontSize(10);
      p.setTextAlign(6);
      p.setLineSpacing(150);
      p.Paragraph(fvSignLine1);
      if (!fvSignLine2.isEmpty()) p.Paragraph(fvSignLine2);
    }
    p.setFontSize(8);
    // The page number sits 600 below the start of the signature lines. Position, size and
    // alignment are set again because the signature block may have been skipped.
    p.setCurrentY(p.PageHeight() - p.MarginBottom() + 900);
    p.setTextAlign(8);
    p.Text(PageText(i, pages) + QStringLiteral("\r\n"));
    p.EndOverlay();
  }
}
