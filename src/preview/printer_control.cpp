/*
 * Shows the current page of a page printer in a scroll area on a form. The control owns the
 * printer and the view holds only a plain pointer to it, so the two are unlinked before a printer
 * is destroyed. Printer signals drive the rest: a preview change lays the view out again, and page
 * events are passed on to the control's own events. Layout and painting share one scale function,
 * so paper and contents agree.
 */
#include "preview/printer_control.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "platform/forms_screen.h"

namespace {

// Grey space around the paper on screen, in pixels.
constexpr int kGap = 12;

// Pages count from 1 and each has its own size; with no such page, the printer's current paper
// size is used.
QSizeF shownPageSize(const PagePrinter& p) {
  const int page = p.PreviewPage();
  if (page >= 1 && page <= p.PageCount()) return p.pages()[size_t(page - 1)].size;
  return QSizeF(p.PageWidth(), p.PageHeight());
}

// The preview page with its paper, at the scale the zoom mode gives.
class PageView : public QWidget {
 public:
  PageView(PagePrinter* printer, QScrollArea* area) : QWidget(area), printer_(printer), area_(area) {}
  void setPrinter(PagePrinter* printer) { printer_ = printer; }

  double scale() const {
    if (!printer_) return 0;
    const QSizeF page = shownPageSize(*printer_);
    if (page.width() <= 0 || page.height() <= 0) return 0;
    if (printer_->ZoomMode() == PagePrinter::kZoomWholePage) {
      const QSize view = area_->viewport()->size();
      // The smaller ratio wins so both sides fit. An 824 by 824 viewport leaves 800 pixels each
      // way; a 12000 by 16000 page gives 0.067 and 0.05, so it is painted 600 by 800.
      const double sx = (view.width() - 2.0 * kGap) / page.width();
      const double sy = (view.height() - 2.0 * kGap) / page.height();
      return std::max(0.0, std::min(sx, sy));
    }
    // Pixels per twip: at 100 percent and 15 twips per pixel, 12000 twips become 800 pixels.
    return printer_->Zoom() / 100.0 / TwipsPerPixelX();
  }

  // Sizes the view for the zoom mode: the viewport itself when the whole page
  // fits, the scaled paper and its gap otherwise.
  void relayout() {
    if (!printer_ || printer_->ZoomMode() == PagePrinter::kZoomWholePage) {
      area_->setWidgetResizable(true);
    } else {
      // Must be off before the resize, or the area would size the view back to its viewport.
      area_->setWidgetResizable(false);
      const QSizeF page = shownPageSize(*printer_) * scale();
      resize(int(page.width()) + 2 * kGap, int(page.height()) + 2 * kGap);
    }
    // The page's contents can change while its size does not, and an unchanged size causes no
    // repaint.
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const double s = scale();
    if (!printer_ || s <= 0) return;
    const QSizeF page = shownPageSize(*printer_) * s;
    const double left = std::max(double(kGap), (width() - page.width()) / 2);
    const double top = std::max(double(kGap), (height() - page.height()) / 2);
    const QRectF paper(left, top, page.width(), page.height());
    painter.fillRect(paper.translated(4, 4), Qt::black);
    painter.fillRect(paper, Qt::white);
    painter.translate(left, top);
    printer_->paintPage(painter, printer_->PreviewPage(), s);
  }

 private:
  PagePrinter* printer_;
  QScrollArea* area_;
};

class PreviewArea : public QScrollArea {
 public:
  PreviewArea(PagePrinter* printer, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignCenter);
    view_ = new PageView(printer, this);
    setWidget(view_);
    view_->relayout();
  }
  PageView* view() const { return view_; }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QScrollArea::resizeEvent(e);
    view_->relayout();
  }

 private:
  PageView* view_;
};

}  // namespace

PagePrinterControl::PagePrinterControl(Form* form, const QString& name) : Control(form, name) {
  makePrinter();
}

PagePrinterControl::PagePrinterControl(Control& container, const QString& name)
    : Control(container, name) {
  makePrinter();
}

// Runs before printer_ is destroyed, so a late paint finds a null printer and draws only the
// background.
PagePrinterControl::~PagePrinterControl() { forgetWidget(); }

// The widget may outlive this printer for a moment (it is deleted later).
void PagePrinterControl::forgetWidget() {
  if (auto* a = static_cast<PreviewArea*>(area_.data())) a->view()->setPrinter(nullptr);
  area_ = nullptr;
}

void PagePrinterControl::makePrinter() {
  // Replacing the printer destroys the old one and its connections, so each new printer is
  // connected again here.
  printer_ = std::make_unique<PagePrinter>();
  QObject::connect(printer_.get(), &PagePrinter::NewPageEvent, [this] { NewPage(); });
  QObject::connect(printer_.get(), &PagePrinter::EndDocEvent, [this] { EndDoc(); });
  QObject::connect(printer_.get(), &PagePrinter::previewChanged, [this] {
    if (auto* a = static_cast<PreviewArea*>(area_.data())) a->view()->relayout();
  });
}

PagePrinter* PagePrinterControl::operator->() {
  if (!IsLoaded()) Touch();
  return printer_.get();
}

QWidget* PagePrinterControl::CreateWidget(QWidget* parent) {
  auto* area = new PreviewArea(printer_.get(), parent);
  area_ = area;
  return area;
}

void PagePrinterControl::ResetState() {
  // Comes first, because makePrinter destroys the printer the view still points to.
  forgetWidget();
  makePrinter();
}

double PagePrinterControl::previewScale() const {
  auto* a = static_cast<PreviewArea*>(area_.data());
  return a ? a->view()->scale() : 0;
}
