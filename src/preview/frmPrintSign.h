#pragma once
// The signature preview. When a document ends, every page gets the logo, the
// title fvHeader, the print time, the signature lines and "頁次:i/n"; the
// Qelvo edition signs only the last page. fvSignLine1 is SlipRemark (a work
// parameter, read once at load) in capitals, or a default line for the three
// signers. The logo is the workstation's logo file, else a built-in icon,
// drawn at (800, 500) in the size of the picture holder.

#include "preview/preview_window.h"

class frmPrintSign : public ReportPreviewWindow {
 public:
  frmPrintSign();

  Image imgLogo{this, "imgLogo"};

  QString fvSignLine1;
  QString fvSignLine2;

  void vsp_EndDoc();

  // The signature line when SlipRemark is not set.
  static QString DefaultSignLine();
  // The built-in 32 x 32 logo.
  static QImage BuiltInLogo();

 protected:
  void Design() override;
  void Form_Load() override;
};
