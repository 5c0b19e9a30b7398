/*
 * Draws a logo over the pages of a finished document. The EndDoc handler first settles the
 * picture, keeping the one in imgLogo if no new one loads, then overlays it page by page. The
 * caller must set the file and the rectangle before the document ends.
 */
#include "preview/frmVSPBlankLogo.h"

#include "foundation/files.h"
#include "platform/err.h"
#include "platform/system.h"
#include "platform/vb.h"

namespace {

PreviewStyle logoStyle() {
  PreviewStyle s;
  s.reportReset = true;
  s.resetFont = QStringLiteral("細明體");
  return s;
}

}  // namespace

frmVSPBlankLogo::frmVSPBlankLogo() : BlankPreviewWindow("frmVSPBlankLogo", logoStyle()) {
  BVR_ON(vsp, EndDoc);
}

void frmVSPBlankLogo::Design() {
  BlankPreviewWindow::Design();
  imgLogo.Move(9780, 60, 480, 480);
  imgLogo.Visible = false;
}

void frmVSPBlankLogo::vsp_EndDoc() {
  if (!vb::Trim(fvLogoFile).isEmpty()) {
    // The full path is stored back, so a later document does not get the program folder put in
    // front again.
    if (fvLogoFile.startsWith(u'.')) fvLogoFile = AddSep(sys::AppPath(), PATHSEP) + fvLogoFile;
    if (FileExists(fvLogoFile)) {
      const QImage picture = LoadPicture(fvLogoFile);
      if (!picture.isNull()) imgLogo.Picture = picture;
      else vb::Err().Clear();  // a picture that does not load only means no logo
    }
  }
  PagePrinter& p = *vsp;
  const QImage picture = imgLogo.Picture;
  for (int i = 1; i <= p.PageCount(); ++i) {
    // A page whose overlay does not open is passed over, so EndOverlay only follows a successful
    // start.
    if (!p.StartOverlay(i)) continue;
    if (!picture.isNull()) {
      p.X1 = vb::CDbl(fvLogoX1);
      p.Y1 = vb::CDbl(fvLogoY1);
      p.X2 = vb::CDbl(fvLogoX2);
      p.Y2 = vb::CDbl(fvLogoY2);
      p.DrawPicture(picture);
    }
    p.EndOverlay();
  }
}
