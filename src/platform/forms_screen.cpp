/*
 * Converts between twips and pixels and between OLE colour numbers and QColor, and answers for the
 * screen's size, the mouse pointer and the window in front. The unit conversions all rest on
 * tpp(), which asks the primary screen on each call. The active form comes from FormRuntime's
 * lastActiveForm, and the active control from that form.
 */
#include "platform/forms_screen.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <cmath>

#include "platform/forms_form.h"
#include "platform/forms_runtime.h"

ScreenObject Screen;

namespace {
// An inch has 1440 twips, so 96 dpi gives 15 per pixel and 120 dpi gives 12. No screen or a dpi of
// zero counts as 96.
double tpp(bool horizontal) {
  const QScreen* s = QGuiApplication::primaryScreen();
  const double dpi = s ? (horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY()) : 96.0;
  return 1440.0 / (dpi > 0 ? dpi : 96.0);
}
}  // namespace

double TwipsPerPixelX() { return tpp(true); }
double TwipsPerPixelY() { return tpp(false); }
// Rounds to the nearest pixel, so a round trip can change the value: at 96 dpi, 100 twips become 7
// pixels, which are 105 twips.
int TwipsToPixelsX(double twips) { return int(std::lround(twips / tpp(true))); }
int TwipsToPixelsY(double twips) { return int(std::lround(twips / tpp(false))); }
double PixelsToTwipsX(int pixels) { return pixels * tpp(true); }
double PixelsToTwipsY(int pixels) { return pixels * tpp(false); }

QColor OleColor(long color) {
  if (color & 0x80000000L) {
    // System colours: the palette role that stands for each.
    const QPalette p = QApplication::palette();
    switch (color & 0xFF) {
      case 1:
        return p.color(QPalette::Window);
      case 2:
      case 13:
        return p.color(QPalette::Highlight);
      case 5:
        return p.color(QPalette::Base);
      case 6:
      case 21:
        return p.color(QPalette::Shadow);
      case 7:
      case 18:
        return p.color(QPalette::ButtonText);
      case 8:
        return p.color(QPalette::Text);
      case 9:
      case 14:
        return p.color(QPalette::HighlightedText);
      case 12:
      case 16:
        return p.color(QPalette::Dark);
      case 17:
        return p.color(QPalette::Disabled, QPalette::Text);
      case 20:
        return p.color(QPalette::Light);
      case 22:
        return p.color(QPalette::Midlight);
      case 23:
        return p.color(QPalette::ToolTipText);
      case 24:
        return p.color(QPalette::ToolTipBase);
      default:
        return p.color(QPalette::Button);
    }
  }
  // Red is in the lowest byte: 0xFF8000 is red 0, green 128, blue 255.
  return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

long ToOleColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

double ScreenObject::getWidth() const {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? PixelsToTwipsX(s->geometry().width()) : 0;
}
double ScreenObject::getHeight() const {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? PixelsToTwipsY(s->geometry().height()) : 0;
}
double ScreenObject::getTppX() const { return ::TwipsPerPixelX(); }
double ScreenObject::getTppY() const { return ::TwipsPerPixelY(); }
int ScreenObject::getMousePointer() const { return pointer_; }
void ScreenObject::setMousePointer(const int& v) {
  pointer_ = v;
  if (v == vbHourglass) {
    // Override cursors form a stack; changing the top one keeps repeated hourglass calls from
    // piling up.
    if (QApplication::overrideCursor())
      QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
      QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
}

// A remembered form that is unloaded or hidden counts as none.
Form* ScreenObject::ActiveForm() const {
  Form* f = FormRuntime::instance().lastActiveForm;
  return f && f->IsLoaded() && f->window() && f->window()->isVisible() ? f : nullptr;
}

Control* ScreenObject::ActiveControl() const {
  Form* f = ActiveForm();
  return f ? f->ActiveControl() : nullptr;
}
