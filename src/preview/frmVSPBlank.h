#pragma once
// The plain blank preview: it adds nothing to what the caller draws. Most
// document prints use the shared instance; the batch form-fill prints take a
// new one each time.

#include "preview/preview_window.h"

class frmVSPBlank : public BlankPreviewWindow {
 public:
  frmVSPBlank() : BlankPreviewWindow("frmVSPBlank", PreviewStyle{}) {}
};
