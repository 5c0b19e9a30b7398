#pragma once
// The blank preview that puts one logo on every page: when the document ends,
// the picture named by fvLogoFile is loaded (once per document) and drawn on
// each page above what the caller drew, in the rectangle fvLogoX1, fvLogoY1 to
// fvLogoX2, fvLogoY2 (twips). imgLogo keeps the last picture loaded, so a
// later document whose fvLogoFile names no file gets it again. Nothing of the
// logo step ever reports an error: a missing picture gives pages without logo.
//
// A logo path beginning with "." is taken relative to the program's folder.

#include <QVariant>

#include "preview/preview_window.h"

class frmVSPBlankLogo : public BlankPreviewWindow {
 public:
  frmVSPBlankLogo();

  Image imgLogo{vsFrame, "imgLogo"};

  QVariant fvLogoX1, fvLogoX2, fvLogoY1, fvLogoY2;
  QString fvLogoFile;

  void vsp_EndDoc();

 protected:
  void Design() override;
};
