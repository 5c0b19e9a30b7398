/*
 * Builds, shows and tears down the window behind a Form, which exists only between loading and
 * unloading. Property access goes through ensureLoaded, so merely reading a caption can create the
 * window, run Design and raise Form_Load. Settings live in ws_, which starts afresh with each
 * load, while the list of controls outlives the window. FormWindow passes Qt events back to its
 * Form; a modal Show runs a nested event loop that hiding or unloading ends. FormRuntime holds
 * what the forms share: the list of forms, the last active one, the hooks and the ended flag.
 */
#include "platform/forms_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/err.h"
#include "platform/forms_panels.h"
#include "platform/forms_runtime.h"
#include "platform/forms_screen.h"

// The top-level widget of a loaded window.
class FormWindow : public QWidget {
 public:
  explicit FormWindow(Form* form) : form_(form) {}
  // Set to null by unloadSilently, because the widget lives on until its deferred deletion; the
  // handlers therefore test it before use.
  Form* form_;

 protected:
  void closeEvent(QCloseEvent* e) override {
    // The window decides: Form_QueryUnload may refuse, and unloading drops this widget.
    e->ignore();
    if (form_) form_->requestUnload(vbFormControlMenu);
  }
  void hideEvent(QHideEvent* e) override {
    QWidget::hideEvent(e);
    // Minimizing can also deliver a hide event, but isVisible() then stays true. Without the test,
    // minimizing a modal window would end its loop.
    if (form_ && !isVisible()) form_->onWindowHidden();
  }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    // Qt sends ActivationChange for losing the activation too; isActiveWindow() keeps only the
    // gain.
    if (form_ && e->type() == QEvent::ActivationChange && isActiveWindow()) form_->onWindowActivated();
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    Panel::LayoutDocked(this);
    // Resizes made while loading, by applyGeometry or Design, raise no Form_Resize, since the
    // state is still Loading then.
    if (form_ && form_->state_ == Form::State::Loaded) forms::RaiseFormEvent([this] { form_->Form_Resize(); });
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QWidget::mouseReleaseEvent(e);
    // A press that is dragged out of the window before the release is no click.
    if (form_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
      forms::RaiseFormEvent([this] { form_->Form_Click(); });
  }
};

namespace {

struct DefaultInstanceEntry {
  Form* form;
  void (*destroy)(Form*);
};
// The function-local static is built at first use, so forms may register during static
// initialization in whatever order that runs.
std::vector<DefaultInstanceEntry>& defaultInstances() {
  static std::vector<DefaultInstanceEntry> list;
  return list;
}

}  // namespace

Form::Form(const QString& name) : name_(name) { FormRuntime::instance().forms.push_back(this); }

Form::~Form() {
  // Set before unloading, so that a property touched during the teardown can't load the window
  // again.
  dying_ = true;
  unloadSilently();
  auto& forms = FormRuntime::instance().forms;
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

// controls_ keeps the order of registration, in which ensureLoaded creates the widgets; tabOrder_
// starts out equal and is rearranged by setTabIndexOf.
void Form::registerControl(Control* c) {
  controls_.push_back(c);
  tabOrder_.push_back(c);
}

void Form::unregisterControl(Control* c) {
  // The first control to go takes the widgets of the whole window with it.
  if (IsLoaded()) {
    // Controls that are members of a derived form are destroyed before ~Form runs, so dying_ has
    // to be set here already. From then on ensureLoaded refuses to build a window over a shrinking
    // list.
    dying_ = true;
    unloadSilently();
  }
  controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
  tabOrder_.erase(std::remove(tabOrder_.begin(), tabOrder_.end(), c), tabOrder_.end());
}

bool Form::ensureLoaded() {
  // Loading counts as loaded here, so properties set inside Design reach the new window instead of
  // starting a second load.
  if (state_ != State::Unloaded) return true;
  auto& rt = FormRuntime::instance();
  if (rt.ended || dying_) return false;
  state_ = State::Loading;
  // Nothing set during an earlier load survives: settings and tab order start over, and Design
  // fills them in again.
  ws_ = WindowState_{};
  tabOrder_.assign(controls_.begin(), controls_.end());
  window_ = new FormWindow(this);
  window_->setObjectName(name_);
  // Closing must not delete the widget; unloadSilently alone disposes of it.
  window_->setAttribute(Qt::WA_DeleteOnClose, false);
  rt.mapWindow(window_, this);
  applyGeometry();
  for (Control* c : controls_) {
    // A container has to be registered before its children: if its widget doesn't exist yet, the
    // child is created directly on the window.
    QWidget* parent = c->container_ && c->container_->widget_ ? c->container_->ChildArea() : window_.data();
    c->create(parent);
    if (c->container_) c->container_->AdoptChild(*c);
  }
  // A counter rather than a flag, so a second form loaded from within Design doesn't end the
  // design phase of the first.
  ++rt.designDepth;
  Design();
  --rt.designDepth;
  applyTabOrder();
  // Set before Form_Load, so that the handler works on a fully loaded form and may resize, show or
  // unload it.
  state_ = State::Loaded;
  forms::RaiseFormEvent([this] { Form_Load(); });
  return state_ == State::Loaded;  // Form_Load may have unloaded the window again
}

void Form::Load() { ensureLoaded(); }

// Drops the window without asking or raising unload events. It may be called from inside one of
// the window's own event handlers, and a second call does nothing.
void Form::unloadSilently() {
  if (state_ == State::Unloaded) return;
  auto& rt = FormRuntime::instance();
  QPointer<FormWindow> w = window_;
  quitModalLoop();
  rt.forgetForm(this);
  // The controls let go of their widgets while these still exist; the widgets themselves go later,
  // with the window.
  for (Control* c : controls_) c->detach();
  activeControl_ = nullptr;
  validating_ = false;
  state_ = State::Unloaded;
  ws_ = WindowState_{};
  window_ = nullptr;
  if (w) {
    rt.unmapWindow(w);
    // Cleared before hide(), so that the hide event doesn't call back into a form that is already
    // unloaded.
    w->form_ = nullptr;
    w->hide();
    // Deleting at once would destroy the widget under a running handler, such as closeEvent.
    w->deleteLater();
  }
}

// Returns true when the form ends up unloaded, whether or not this call did it. A nonzero cancel
// from either event keeps the window.
bool Form::requestUnload(int mode) {
  if (!IsLoaded()) return true;
  if (FormRuntime::instance().ended) {
    unloadSilently();
    return true;
  }
  // An Unload called from within Form_QueryUnload or Form_Unload is turned down; the outer call
  // finishes the job.
  if (unloading_) return false;
  unloading_ = true;
  int cancel = 0;
  forms::RaiseFormEvent([&] { Form_QueryUnload(cancel, mode); });
  // The first handler may itself have ended the program and so unloaded the form; Form_Unload is
  // then skipped.
  if (!cancel && IsLoaded()) forms::RaiseFormEvent([&] { Form_Unload(cancel); });
  unloading_ = false;
  if (cancel) return !IsLoaded();
  unloadSilently();
  return true;
}

bool Form::Unload() { return requestUnload(vbFormCode); }

// Modeless, it shows or activates the window and returns. Modal, it returns only once the window
// is hidden or unloaded, and a window already visible is refused with error 400.
void Form::Show(int style) {
  if (!ensureLoaded()) return;
  auto& rt = FormRuntime::instance();
  if (style != vbModal) {
    if (window_->isVisible()) {
      window_->activateWindow();
      onWindowActivated();
      return;
    }
    applyWindowFlags();
    showWindow();
    return;
  }
  if (modalLoop_ || window_->isVisible()) {
    vb::Err().Raise(400, "Form already displayed; can't show modally");
    return;
  }
  applyWindowFlags();
  window_->setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  // Points to a local of this call, so it must be cleared before returning; it also marks the form
  // as being shown modally.
  modalLoop_ = &loop;
  // The window that was active gets the activation back when the modal one
  // closes, as the system gives it back to the owner.
  // The activation given back by an earlier modal window may still be on its
  // way; that window is then the owner.
  static QPointer<QWidget> reactivated;
  QPointer<QWidget> owner = QApplication::activeWindow();
  // Example: a modal window closes and hands the activation to the main window, and a second one
  // opens before that has arrived. No window is active then, so the main window is taken from
  // reactivated.
  if (!owner || !owner->isVisible()) owner = reactivated;
  const int saved = rt.enterModal();
  showWindow();
  // Form_Activate, raised by showWindow, may already have hidden or unloaded the form. A quit()
  // before exec() has no effect, so entering the loop then would wait for an end that has already
  // passed.
  if (modalLoop_ && window_ && window_->isVisible()) {
    if (rt.modalHook) {
      // Runs once the loop is turning, so the hook can close the window. The loop as context
      // object drops the call if the loop is gone first.
      QTimer::singleShot(0, &loop, [this] {
        auto& r = FormRuntime::instance();
        if (modalLoop_ && r.modalHook) r.modalHook(*this);
      });
    }
    loop.exec(QEventLoop::DialogExec);
  }
  rt.leaveModal(saved);
  modalLoop_ = nullptr;
  // A form hidden but still loaded can be shown again modeless, so the modality must not stick.
  if (window_ && !window_->isVisible()) window_->setWindowModality(Qt::NonModal);
  if (owner && owner != window_ && owner->isVisible() && !QApplication::activeModalWidget() &&
      QApplication::activeWindow() != owner) {
    owner->activateWindow();
    reactivated = owner;
  }
}

void Form::showWindow() {
  auto& rt = FormRuntime::instance();
  if (ws_.windowState == vbMaximized)
    window_->showMaximized();
  else if (ws_.windowState == vbMinimized)
    window_->showMinimized();
  else
    window_->show();
  if (QGuiApplication::platformName() != "offscreen") window_->raise();
  window_->activateWindow();
  // Recorded before the event, so a later activation change for the same form doesn't raise
  // Form_Activate again.
  rt.lastActiveForm = this;
  forms::RaiseFormEvent([this] { Form_Activate(); });
}

void Form::Hide() {
  if (!ensureLoaded()) return;
  window_->hide();
  // Hiding a window that is already hidden sends no hide event, so the loop is also quit directly.
  quitModalLoop();
}

void Form::onWindowHidden() { quitModalLoop(); }

void Form::onWindowActivated() {
  auto& rt = FormRuntime::instance();
  if (state_ != State::Loaded || rt.lastActiveForm == this) return;
  rt.lastActiveForm = this;
  forms::RaiseFormEvent([this] { Form_Activate(); });
}

void Form::quitModalLoop() {
  // Only asks the loop to stop; Show clears the pointer after exec() has returned.
  if (modalLoop_) modalLoop_->quit();
}

void Form::applyWindowFlags() {
  // setWindowFlags hides a visible window, so a change made while it is shown waits for the next
  // Show.
  if (!window_ || window_->isVisible()) return;
  const bool sizable = ws_.borderStyle == vbSizable;
  const bool fixedDialog = ws_.borderStyle == vbFixedDialog || ws_.borderStyle == vbFixedToolWindow;
  // -1 means never set, and the border style decides. An untouched vbFixedDialog gets Qt::Dialog
  // without minimize and maximize buttons; an untouched vbSizable gets Qt::Window with both,
  // provided controlBox is on.
  const bool taskbar = ws_.showInTaskbar == -1 ? !fixedDialog : ws_.showInTaskbar != 0;
  const bool minB = ws_.minButton == -1 ? sizable : ws_.minButton != 0;
  const bool maxB = ws_.maxButton == -1 ? sizable : ws_.maxButton != 0;
  Qt::WindowFlags f = ws_.borderStyle == vbFixedToolWindow ? Qt::Tool : taskbar ? Qt::Window : Qt::Dialog;
  if (ws_.borderStyle == vbBSNone) {
    f |= Qt::FramelessWindowHint;
  } else if (!ws_.controlBox && !minB && !maxB && ws_.caption.isEmpty()) {
    f |= Qt::CustomizeWindowHint;  // nothing to show in a title bar: a border alone
  } else {
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (ws_.controlBox) {
      f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (minB) f |= Qt::WindowMinimizeButtonHint;
      if (maxB) f |= Qt::WindowMaximizeButtonHint;
    }
  }
  window_->setWindowFlags(f);
  // A maximized window is left out, because a fixed size would keep it from filling the screen.
  // The other branch lifts a size fixed earlier.
  if (!sizable && ws_.windowState != vbMaximized) {
    window_->setFixedSize(window_->size());
  } else {
    window_->setMinimumSize(0, 0);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

// Chains neighbours pairwise, passing over controls without focus or widget: for a text box, a
// label and a button, the one link runs from text box to button.
void Form::applyTabOrder() {
  QWidget* previous = nullptr;
  for (const Control* c : tabOrder_) {
    if (!c->CanHaveFocus() || !c->widget_) continue;
    if (previous) QWidget::setTabOrder(previous, c->widget_);
    previous = c->widget_;
  }
}

int Form::tabIndexOf(const Control* c) const {
  auto it = std::find(tabOrder_.begin(), tabOrder_.end(), c);
  return it == tabOrder_.end() ? -1 : int(it - tabOrder_.begin());
}

void Form::setTabIndexOf(const Control* c, int index) {
  tabOrder_.erase(std::remove(tabOrder_.begin(), tabOrder_.end(), c), tabOrder_.end());
  // Clamped after the removal, so the index counts the other controls. With A, B, C, moving A to 9
  // clamps to 2 and gives B, C, A.
  index = std::clamp(index, 0, int(tabOrder_.size()));
  tabOrder_.insert(tabOrder_.begin() + index, c);
  applyTabOrder();
}

QWidget* Form::window() const { return window_; }

Control* Form::ActiveControl() const { return IsLoaded() ? activeControl_ : nullptr; }

std::vector<Control*> Form::Controls() const { return controls_; }

// Names compare without regard to case, and the index must match as well; null if there is no such
// control.
Control* Form::FindControl(const QString& name, int index) const {
  for (Control* c : controls_)
    if (c->name_.compare(name, Qt::CaseInsensitive) == 0 && c->index_ == index) return c;
  return nullptr;
}

void Form::SetModalHook(std::function<void(Form&)> hook) { FormRuntime::instance().modalHook = std::move(hook); }

void Form::Refresh() {
  if (ensureLoaded()) window_->repaint();
}

// --- Geometry: the stored twips stay exact while the window is where they put it.

void Form::applyGeometry() {
  if (!window_) return;
  const auto& g = ws_.geometry;
  // Until a position has been set, placing the window is left to the window system.
  if (ws_.positionSet) window_->move(TwipsToPixelsX(g[0]), TwipsToPixelsY(g[1]));
  const QSize size(std::max(0, TwipsToPixelsX(g[2])), std::max(0, TwipsToPixelsY(g[3])));
  // Equal limits mean the size was fixed by applyWindowFlags; a plain resize() would be held to
  // the old size.
  if (window_->minimumSize() == window_->maximumSize() && window_->minimumSize() != size)
    window_->setFixedSize(size);
  else
    window_->resize(size);
  Panel::LayoutDocked(window_);
}

// Gives the stored twips as long as they still map to the window's actual pixels, otherwise
// converts the pixels. At 15 twips a pixel, a width of 1000 shown as 67 pixels reads back as 1000,
// not 1005; once the user drags the window to 80 pixels, it reads 1200.
double Form::geometry(int which) const {
  if (!const_cast<Form*>(this)->ensureLoaded()) return ws_.geometry[which];
  const bool horizontal = which == 0 || which == 2;
  const QPoint pos = window_->pos();
  const QSize size = window_->size();
  const int px = which == 0 ? pos.x() : which == 1 ? pos.y() : which == 2 ? size.width() : size.height();
  const double stored = ws_.geometry[which];
  if ((which >= 2 || ws_.positionSet) &&
      (horizontal ? TwipsToPixelsX(stored) : TwipsToPixelsY(stored)) == px)
    return stored;
  return horizontal ? PixelsToTwipsX(px) : PixelsToTwipsY(px);
}

void Form::setGeometryPart(int which, double twips) {
  if (!ensureLoaded()) return;
  // The first change of left or top takes both from the actual window, so the other one stays
  // where it is. The flag is set last because geometry() looks at it.
  if (which < 2 && !ws_.positionSet) {
    ws_.geometry[0] = geometry(0);
    ws_.geometry[1] = geometry(1);
    ws_.positionSet = true;
  }
  ws_.geometry[which] = which >= 2 ? std::max(0.0, twips) : twips;
  applyGeometry();
}

void Form::Move(double left, double top, double width, double height) {
  if (!ensureLoaded()) return;
  ws_.geometry[0] = left;
  ws_.geometry[1] = top;
  ws_.geometry[2] = std::max(0.0, width);
  ws_.geometry[3] = std::max(0.0, height);
  ws_.positionSet = true;
  applyGeometry();
}

void Form::Move(double left, double top) {
  if (!ensureLoaded()) return;
  // applyGeometry applies all four values, so the current size is fetched first; otherwise a size
  // the user had dragged would be lost.
  ws_.geometry[2] = geometry(2);
  ws_.geometry[3] = geometry(3);
  ws_.geometry[0] = left;
  ws_.geometry[1] = top;
  ws_.positionSet = true;
  applyGeometry();
}

// --- Properties.

QString Form::getCaption() const { return const_cast<Form*>(this)->ensureLoaded() ? ws_.caption : QString(); }
void Form::setCaption(const QString& v) {
  if (!ensureLoaded()) return;
  ws_.caption = v;
  window_->setWindowTitle(v);
}
QString Form::getTag() const { return const_cast<Form*>(this)->ensureLoaded() ? ws_.tag : QString(); }
void Form::setTag(const QString& v) {
  if (ensureLoaded()) ws_.tag = v;
}
bool Form::getVisible() const { return const_cast<Form*>(this)->ensureLoaded() && window_->isVisible(); }
// Showing is modeless here. Setting false on an unloaded form still loads it, since Hide does.
void Form::setVisible(const bool& v) {
  if (v)
    Show();
  else
    Hide();
}
bool Form::getEnabled() const { return const_cast<Form*>(this)->ensureLoaded() && ws_.enabled; }
void Form::setEnabled(const bool& v) {
  if (!ensureLoaded()) return;
  ws_.enabled = v;
  window_->setEnabled(v);
}
bool Form::getKeyPreview() const { return const_cast<Form*>(this)->ensureLoaded() && ws_.keyPreview; }
void Form::setKeyPreview(const bool& v) {
  if (ensureLoaded()) ws_.keyPreview = v;
}
int Form::getBorderStyle() const {
  const_cast<Form*>(this)->ensureLoaded();
  return ws_.borderStyle;
}
void Form::setBorderStyle(const int& v) {
  if (!ensureLoaded()) return;
  ws_.borderStyle = v;
  applyWindowFlags();
}
bool Form::getControlBox() const {
  const_cast<Form*>(this)->ensureLoaded();
  return ws_.controlBox;
}
void Form::setControlBox(const bool& v) {
  if (!ensureLoaded()) return;
  ws_.controlBox = v;
  applyWindowFlags();
}
bool Form::getMinButton() const {
  const_cast<Form*>(this)->ensureLoaded();
  // The same -1 rule as in applyWindowFlags; the two must agree.
  return ws_.minButton == -1 ? ws_.borderStyle == vbSizable : ws_.minButton != 0;
}
void Form::setMinButton(const bool& v) {
  if (!ensureLoaded()) return;
  // Stores 0 or 1, after which the button no longer follows the border style until the next load.
  ws_.minButton = v;
  applyWindowFlags();
}
bool Form::getMaxButton() const {
  const_cast<Form*>(this)->ensureLoaded();
  return ws_.maxButton == -1 ? ws_.borderStyle == vbSizable : ws_.maxButton != 0;
}
void Form::setMaxButton(const bool& v) {
  if (!ensureLoaded()) return;
  ws_.maxButton = v;
  applyWindowFlags();
}
bool Form::getShowInTaskbar() const {
  const_cast<Form*>(this)->ensureLoaded();
  const bool fixedDialog = ws_.borderStyle == vbFixedDialog || ws_.borderStyle == vbFixedToolWindow;
  return ws_.showInTaskbar == -1 ? !fixedDialog : ws_.showInTaskbar != 0;
}
void Form::setShowInTaskbar(const bool& v) {
  if (!ensureLoaded()) return;
  ws_.showInTaskbar = v;
  applyWindowFlags();
}
int Form::getWindowState() const {
  if (!const_cast<Form*>(this)->ensureLoaded()) return vbNormal;
  // The user may have minimized or maximized a visible window, so the widget is asked; a hidden
  // one reports the state it will be shown in.
  if (window_->isVisible())
    return window_->isMinimized() ? vbMinimized : window_->isMaximized() ? vbMaximized : vbNormal;
  return ws_.windowState;
}
void Form::setWindowState(const int& v) {
  if (!ensureLoaded()) return;
  // Kept even while hidden, since showWindow picks the way of showing from it.
  ws_.windowState = v;
  if (!window_->isVisible()) return;
  if (v == vbMaximized)
    window_->showMaximized();
  else if (v == vbMinimized)
    window_->showMinimized();
  else
    window_->showNormal();
}
int Form::getMousePointer() const {
  const_cast<Form*>(this)->ensureLoaded();
  return ws_.mousePointer;
}
void Form::setMousePointer(const int& v) {
  if (!ensureLoaded()) return;
  ws_.mousePointer = v;
  if (v == vbHourglass)
    window_->setCursor(Qt::WaitCursor);
  else
    window_->unsetCursor();
}
long Form::getBackColor() const {
  const_cast<Form*>(this)->ensureLoaded();
  return ws_.backColor;
}
void Form::setBackColor(const long& v) {
  if (!ensureLoaded()) return;
  ws_.backColor = v;
  QPalette p = window_->palette();
  p.setColor(QPalette::Window, OleColor(v));
  window_->setPalette(p);
  window_->setAutoFillBackground(true);
}
QString Form::getFontName() const {
  // Read from the widget, whose font Qt completes with inherited attributes, rather than from
  // ws_.font.
  return const_cast<Form*>(this)->ensureLoaded() ? window_->font().family() : QString();
}
void Form::setFontName(const QString& v) {
  if (!ensureLoaded()) return;
  ws_.font.setFamily(v);
  window_->setFont(ws_.font);
}
double Form::getFontSize() const {
  return const_cast<Form*>(this)->ensureLoaded() ? window_->font().pointSizeF() : 0;
}
void Form::setFontSize(const double& v) {
  // Qt accepts only point sizes above zero; others are ignored and the old size stays.
  if (!ensureLoaded() || v <= 0) return;
  ws_.font.setPointSizeF(v);
  window_->setFont(ws_.font);
}
bool Form::getFontBold() const { return const_cast<Form*>(this)->ensureLoaded() && window_->font().bold(); }
void Form::setFontBold(const bool& v) {
  if (!ensureLoaded()) return;
  ws_.font.setBold(v);
  window_->setFont(ws_.font);
}

// --- The program as a whole.

namespace forms {
void RememberDefaultInstance(Form* form, void (*destroy)(Form*)) {
  defaultInstances().push_back({form, destroy});
}
}  // namespace forms

void DestroyDefaultInstances() {
  // Moved out first, so the shared list is already empty while the destroy functions run. The last
  // form remembered goes first.
  auto list = std::move(defaultInstances());
  defaultInstances().clear();
  for (auto it = list.rbegin(); it != list.rend(); ++it) it->destroy(it->form);
  // The windows were only marked with deleteLater, and no event loop may run again to delete them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<Form*> AllForms() { return FormRuntime::instance().forms; }

void EndProgram() {
  auto& rt = FormRuntime::instance();
  if (rt.ended) return;
  // Set before unloading, so that no form can be loaded again from here on and a nested EndProgram
  // returns at once.
  rt.ended = true;
  // Walks a copy, so changes to the shared list can't upset the loop. No form gets a chance to
  // refuse.
  for (Form* f : std::vector<Form*>(rt.forms)) f->unloadSilently();
  if (rt.endHook) {
    // With a hook the process lives on and EndProgram returns to its caller; ended stays set until
    // ResetProgramEnded.
    rt.endHook();
    return;
  }
  std::fflush(nullptr);
  std::exit(0);
}

bool ProgramEnded() { return FormRuntime::instance().ended; }

void SetEndProgramHook(std::function<void()> hook) { FormRuntime::instance().endHook = std::move(hook); }

// Only lets forms load again; those unloaded by EndProgram come back when next used.
void ResetProgramEnded() { FormRuntime::instance().ended = false; }
