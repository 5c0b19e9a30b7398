#pragma once
// The screen in twips, the program-wide mouse pointer, and the conversions
// between twips, pixels and colours that every window and control uses.

#include <QColor>

#include "platform/forms_base.h"

class Form;
class Control;

// 1440 twips make an inch; the screen's logical DPI gives the pixels
// (15 twips per pixel at 96 dpi).
double TwipsPerPixelX();
double TwipsPerPixelY();
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(int pixels);
double PixelsToTwipsY(int pixels);

// An OLE colour (0xBBGGRR, or a system colour with the high bit set) as Qt's.
QColor OleColor(long color);
// A Qt colour as an OLE colour (always the 0xBBGGRR form).
long ToOleColor(const QColor& color);

class ScreenObject {
 public:
  ScreenObject() = default;
  ScreenObject(const ScreenObject&) = delete;
  ScreenObject& operator=(const ScreenObject&) = delete;

  // The primary screen, in twips.
  ReadOnlyProp<ScreenObject, double> Width{this, &ScreenObject::getWidth};
  ReadOnlyProp<ScreenObject, double> Height{this, &ScreenObject::getHeight};
  ReadOnlyProp<ScreenObject, double> TwipsPerPixelX{this, &ScreenObject::getTppX};
  ReadOnlyProp<ScreenObject, double> TwipsPerPixelY{this, &ScreenObject::getTppY};
  // vbHourglass over every window of the program until set back to vbDefault.
  Prop<ScreenObject, int> MousePointer{this, &ScreenObject::getMousePointer,
                                       &ScreenObject::setMousePointer};
  // The window that is active, and its focused control; nullptr when none.
  Form* ActiveForm() const;
  Control* ActiveControl() const;

 private:
  double getWidth() const;
  double getHeight() const;
  double getTppX() const;
  double getTppY() const;
  int getMousePointer() const;
  void setMousePointer(const int& v);
  int pointer_ = 0;
};

extern ScreenObject Screen;
