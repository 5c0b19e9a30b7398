#pragma once
// The report preview with page header. When a document ends, every page gets
// the firm's header line, the title fvHeader, the print time and "頁次:i/n".
// The grid column print (PrintReport) prints through its shared instance.
//
// The header line is ReportHeader (a work parameter, read again for every
// page) in capitals, or the firm name when ReportHeader is empty; the
// VASKELD9 edition prints ReportHeader exactly as stored, and nothing when it
// is empty.

#include "preview/preview_window.h"

class frmPrint : public ReportPreviewWindow {
 public:
  frmPrint();

  void vsp_EndDoc();

 protected:
  void Form_Load() override;
};
