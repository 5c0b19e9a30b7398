#pragma once
// The blank preview that writes a request header at the top of every page:
// the company name and the slip type as two bold title lines, then the
// document's particulars as label and value pairs in two columns. The caller
// fills the fields before it starts the document; they are read again at
// every new page. The caller's content continues below the block at X 600
// with text alignment 6, font size 12, not bold.

#include <QVariant>

#include "preview/preview_window.h"

class frmPrintQ : public BlankPreviewWindow {
 public:
  frmPrintQ();

  QVariant SlipTypeName, CompName, DeptNo, DeptName, SinNO, SInDate, IsuDate, SuppNo, SuppName,
      PayType, Remark;

  void vsp_NewPage();
};
