/*
 * Keeps each control's properties in base_, apart from the widget that shows them, and pushes them
 * to the widget when it is created or replaced and after each change. Public getters and setters
 * go through Touch(), which has the form load first, so reading a property can create the window.
 * The form registers the control for its whole life, while the widget exists only between create()
 * and detach(). FormRuntime maps widgets back to controls and moves the focus.
 */
#include "platform/forms_control.h"

#include <QPalette>
#include <cmath>

#include "platform/err.h"
#include "platform/forms_form.h"
#include "platform/forms_runtime.h"
#include "platform/forms_screen.h"

// Registration runs before the derived class is built, so a virtual call made from it would reach
// only Control's own version.
Control::Control(Form* form, const QString& name) : form_(form), name_(name) {
  form_->registerControl(this);
}

Control::Control(Control& container, const QString& name)
    : form_(container.form_), container_(&container), name_(name) {
  form_->registerControl(this);
}

// Uses form_, so the form must still be alive when its controls are destroyed.
Control::~Control() { form_->unregisterControl(this); }

// False when the form can't load or no widget exists yet; setters then drop the new value, while
// getters that ignore the result return what base_ holds.
bool Control::Touch() const { return form_->ensureLoaded() && widget_; }

bool Control::Designing() const { return form_->state_ == Form::State::Loading; }

void Control::create(QWidget* parent) {
  QWidget* w = CreateWidget(parent);
  // Set before applyBaseState(), which does nothing while widget_ is null.
  widget_ = w;
  FormRuntime::instance().mapWidget(w, this);
  applyBaseState();
}

// Drops the link to the widget without deleting it. Resetting base_ means that a later create()
// starts from default properties, not from the values of the previous load.
void Control::detach() {
  for (auto& c : connections_) QObject::disconnect(c);
  connections_.clear();
  if (widget_) FormRuntime::instance().unmapWidget(widget_);
  widget_ = nullptr;
  ResetState();
  base_ = BaseState{};
}

void Control::track(const QMetaObject::Connection& connection) { connections_.push_back(connection); }

// Swaps the widget while the properties stay, as applyBaseState() copies them to the replacement.
// Tracked connections aren't moved over.
void Control::ReplaceWidget(QWidget* replacement) {
  QWidget* old = widget_;
  if (old) {
    FormRuntime::instance().unmapWidget(old);
    old->hide();
    // Deferred deletion, because the old widget may still be handling the event that led here.
    old->deleteLater();
  }
  widget_ = replacement;
  FormRuntime::instance().mapWidget(replacement, this);
  applyBaseState();
}

void Control::AdoptChild(Control&) {}

void Control::applyBaseState() {
  QWidget* w = widget_;
  if (!w) return;
  w->setObjectName(name_);
  applyGeometry();
  w->setVisible(base_.visible && ShowsWidget());
  w->setEnabled(base_.enabled);
  w->setToolTip(base_.toolTip);
  ApplyFocusPolicy();
  ApplyColors();
  applyFont();
  setMousePointer(base_.mousePointer);
}

void Control::ApplyFocusPolicy() {
  if (!widget_) return;
  if (!CanHaveFocus())
    widget_->setFocusPolicy(Qt::NoFocus);
  else
    widget_->setFocusPolicy(base_.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

// Starts from the widget's present palette, so a colour left at -1 (not set) keeps what the widget
// already has.
void Control::ApplyColors() {
  if (!widget_) return;
  QPalette p = widget_->palette();
  if (base_.backColor != -1) {
    const QColor c = OleColor(base_.backColor);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    widget_->setAutoFillBackground(true);
  }
  if (base_.foreColor != -1) {
    const QColor c = OleColor(base_.foreColor);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Text, c);
  }
  widget_->setPalette(p);
}

void Control::applyFont() {
  // The resolve mask is zero until some font attribute is set. Setting only bold therefore leaves
  // family and size to be inherited.
  if (widget_ && base_.font.resolveMask() != 0) widget_->setFont(base_.font);
}

// Parts never set keep the widget's current pixels, so giving Left alone doesn't disturb the size.
void Control::applyGeometry() {
  if (!widget_) return;
  QRect r = widget_->geometry();
  const auto& g = base_.geometry;
  const auto& set = base_.geometrySet;
  int x = set[0] ? TwipsToPixelsX(g[0]) : r.x();
  int y = set[1] ? TwipsToPixelsY(g[1]) : r.y();
  int w = set[2] ? TwipsToPixelsX(g[2]) : r.width();
  int h = set[3] ? TwipsToPixelsY(g[3]) : r.height();
  widget_->setGeometry(x, y, std::max(0, w), std::max(0, h));
  GeometryChanged();
}

double Control::geometry(int which) const {
  const bool horizontal = which == 0 || which == 2;
  if (!Touch()) return base_.geometrySet[which] ? base_.geometry[which] : 0;
  const QRect r = widget_->geometry();
  const int px = which == 0 ? r.x() : which == 1 ? r.y() : which == 2 ? r.width() : r.height();
  // Returns the exact twips given while the widget still sits on the matching pixel. At 15 twips
  // to a pixel, 1000 twips falls between pixels 66 and 67 and would otherwise read back as 990 or
  // 1005. If the widget has been moved by other means, the pixels win.
  if (base_.geometrySet[which]) {
    const double stored = base_.geometry[which];
    const int expected = horizontal ? TwipsToPixelsX(stored) : TwipsToPixelsY(stored);
    // A size below zero is shown as zero but kept as given.
    if (expected == px || (which >= 2 && expected < 0 && px == 0)) return stored;
  }
  return horizontal ? PixelsToTwipsX(px) : PixelsToTwipsY(px);
}

void Control::setGeometryPart(int which, double twips) {
  if (!Touch()) return;
  if (which >= 2 && twips < 0) twips = 0;
  base_.geometry[which] = twips;
  base_.geometrySet[which] = true;
  applyGeometry();
}

// Takes over a position the widget got by other means. All four parts then count as set, in
// whole-pixel twips, and later calls to applyGeometry() keep them.
void Control::SyncGeometryFromWidget() {
  if (!widget_) return;
  const QRect r = widget_->geometry();
  base_.geometry[0] = PixelsToTwipsX(r.x());
  base_.geometry[1] = PixelsToTwipsY(r.y());
  base_.geometry[2] = PixelsToTwipsX(r.width());
  base_.geometry[3] = PixelsToTwipsY(r.height());
  for (bool& s : base_.geometrySet) s = true;
}

// Stores all four parts before applying them, so the widget is laid out once and not at a
// half-changed position.
void Control::Move(double left, double top, double width, double height) {
  if (!Touch()) return;
  const double values[4] = {left, top, std::max(0.0, width), std::max(0.0, height)};
  for (int i = 0; i < 4; ++i) {
    base_.geometry[i] = values[i];
    base_.geometrySet[i] = true;
  }
  applyGeometry();
}

void Control::Move(double left, double top) {
  if (!Touch()) return;
  base_.geometry[0] = left;
  base_.geometry[1] = top;
  base_.geometrySet[0] = base_.geometrySet[1] = true;
  applyGeometry();
}

bool Control::SetFocus() { return FormRuntime::instance().moveFocus(*this); }

bool Control::CanTakeFocusNow() const {
  if (!widget_ || !CanHaveFocus() || !base_.visible || !base_.enabled) return false;
  QWidget* top = widget_->window();
  // The base_ flags cover only this control; the widget's own tests also fail when a parent is
  // hidden or disabled.
  return widget_->isVisible() && widget_->isEnabled() && top && top->isVisible();
}

// Climbs from w through its parents and stops at the first window, so a widget in a separate
// window isn't owned even if that window's parent is this control. Null gives false.
bool Control::Owns(const QWidget* w) const {
  for (; w && widget_; w = w->parentWidget()) {
    if (w == widget_) return true;
    if (w->isWindow()) break;
  }
  return false;
}

void Control::Refresh() {
  if (Touch()) widget_->repaint();
}

void Control::ZOrder(int position) {
  if (!Touch()) return;
  if (position == 0)
    widget_->raise();
  else
    widget_->lower();
}

QString Control::getTag() const {
  Touch();
  return base_.tag;
}
void Control::setTag(const QString& v) {
  if (Touch()) base_.tag = v;
}

// Returns the value the program set, which can be true while ShowsWidget() or a hidden parent
// keeps the widget off the screen.
bool Control::getVisible() const {
  Touch();
  return base_.visible;
}
void Control::setVisible(const bool& v) {
  if (!Touch()) return;
  base_.visible = v;
  widget_->setVisible(v && ShowsWidget());
}

bool Control::getEnabled() const {
  Touch();
  return base_.enabled;
}
void Control::setEnabled(const bool& v) {
  if (!Touch()) return;
  base_.enabled = v;
  widget_->setEnabled(v);
}

bool Control::getTabStop() const {
  Touch();
  return base_.tabStop;
}
void Control::setTabStop(const bool& v) {
  if (!Touch()) return;
  base_.tabStop = v;
  ApplyFocusPolicy();
}

bool Control::getCausesValidation() const {
  Touch();
  return base_.causesValidation;
}
void Control::setCausesValidation(const bool& v) {
  if (Touch()) base_.causesValidation = v;
}

// The tab order is kept by the form, not in base_, since one control's index depends on the
// others.
int Control::getTabIndex() const {
  Touch();
  return form_->tabIndexOf(this);
}
void Control::setTabIndex(const int& v) {
  if (Touch()) form_->setTabIndexOf(this, v);
}

QString Control::getToolTipText() const {
  Touch();
  return base_.toolTip;
}
void Control::setToolTipText(const QString& v) {
  if (!Touch()) return;
  base_.toolTip = v;
  widget_->setToolTip(v);
}

long Control::getBackColor() const {
  Touch();
  return base_.backColor == -1 ? DefaultBackColor() : base_.backColor;
}
void Control::setBackColor(const long& v) {
  if (!Touch()) return;
  base_.backColor = v;
  ApplyColors();
}

long Control::getForeColor() const {
  Touch();
  return base_.foreColor == -1 ? DefaultForeColor() : base_.foreColor;
}
void Control::setForeColor(const long& v) {
  if (!Touch()) return;
  base_.foreColor = v;
  ApplyColors();
}

// Font getters ask the widget, not base_, so inherited attributes are reported too.
QString Control::getFontName() const { return Touch() ? widget_->font().family() : QString(); }
void Control::setFontName(const QString& v) {
  if (!Touch()) return;
  base_.font.setFamily(v);
  applyFont();
}
double Control::getFontSize() const { return Touch() ? widget_->font().pointSizeF() : 0; }
void Control::setFontSize(const double& v) {
  // Qt accepts only point sizes above zero, so others are ignored and the old size stays.
  if (!Touch() || v <= 0) return;
  base_.font.setPointSizeF(v);
  applyFont();
}
bool Control::getFontBold() const { return Touch() && widget_->font().bold(); }
void Control::setFontBold(const bool& v) {
  if (!Touch()) return;
  base_.font.setBold(v);
  applyFont();
}
bool Control::getFontItalic() const { return Touch() && widget_->font().italic(); }
void Control::setFontItalic(const bool& v) {
  if (!Touch()) return;
  base_.font.setItalic(v);
  applyFont();
}
bool Control::getFontUnderline() const { return Touch() && widget_->font().underline(); }
void Control::setFontUnderline(const bool& v) {
  if (!Touch()) return;
  base_.font.setUnderline(v);
  applyFont();
}

int Control::getMousePointer() const {
  Touch();
  return base_.mousePointer;
}
void Control::setMousePointer(const int& v) {
  if (!Touch()) return;
  base_.mousePointer = v;
  switch (v) {
    case vbHourglass:
      widget_->setCursor(Qt::WaitCursor);
      break;
    case vbArrow:
      widget_->setCursor(Qt::ArrowCursor);
      break;
    case vbIbeam:
      widget_->setCursor(Qt::IBeamCursor);
      break;
    // Other values are stored and read back as given, but the widget shows its parent's cursor.
    default:
      widget_->unsetCursor();
  }
}

namespace forms {
// Only records error 340 in the shared error object; nothing is thrown, so the caller carries on
// and must supply its own result.
void RaiseMissingElement(int index) {
  vb::Err().Raise(340, QString("Control array element '%1' doesn't exist").arg(index));
}
}  // namespace forms
