#pragma once
// PagePrinterControl: the page printer `vsp` on a preview window. The printer
// (the document and its settings) belongs to the control; the widget shows
// the preview page, scaled to the zoom mode:
//   ZoomMode 3 (PagePrinter::kZoomWholePage): the whole page fits the area;
//   ZoomMode 0 (PagePrinter::kZoomPercent): the page at Zoom percent, scrolled.
//
// Window code draws through the arrow, which loads the window first, as
// touching any control does:
//   vsp->StartDoc();  vsp->Paragraph("...");  vsp->EndDoc();
// The printer's NewPage and EndDoc events reach the window's handlers:
//   BVR_ON(vsp, NewPage);  ->  void vsp_NewPage();
// Unloading the window puts the printer back to a new one.

#include <QPointer>
#include <memory>

#include "platform/forms_control.h"
#include "platform/printer.h"

class QWidget;

class PagePrinterControl : public Control {
 public:
  PagePrinterControl(Form* form, const QString& name);
  PagePrinterControl(Control& container, const QString& name);
  ~PagePrinterControl() override;

  QString TypeName() const override { return "VSPrinter"; }
  bool CanHaveFocus() const override { return false; }

  // The printer, loading the window on first use.
  PagePrinter* operator->();
  PagePrinter& operator*() { return *operator->(); }
  // The printer without loading anything (tests, and reading back).
  PagePrinter& printer() const { return *printer_; }

  // Raised as each page begins (page 1 included) and when the document ends.
  Event<> NewPage;
  Event<> EndDoc;

  // The scale the widget paints the page at, in pixels per twip (tests).
  double previewScale() const;

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ResetState() override;

 private:
  void makePrinter();
  void forgetWidget();

  std::unique_ptr<PagePrinter> printer_;
  QPointer<QWidget> area_;
};
