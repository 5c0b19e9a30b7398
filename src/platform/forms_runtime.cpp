// Focus, validation and keys: what happens between a user's key or click and
// the handlers of the program's windows.
#include "platform/forms_runtime.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

#include "platform/err.h"
#include "platform/forms_controls.h"
#include "platform/forms_form.h"
#include "platform/forms_keys.h"

namespace {

// The Windows fonts the windows are designed in, and what stands in for them here.
void substituteFonts() {
  const QStringList cjk = {"WenQuanYi Zen Hei", "Noto Sans CJK TC", "AR PL UMing TW"};
  for (const char* name : {"新細明體", "細明體", "標楷體", "微軟正黑體", "PMingLiU", "MingLiU", "DFKai-SB",
                           "Microsoft JhengHei"})
    QFont::insertSubstitutions(QString::fromUtf8(name), cjk);
}

}  // namespace

namespace forms {

HandlerScope::HandlerScope() { FormRuntime::instance().enterHandler(); }
HandlerScope::~HandlerScope() { FormRuntime::instance().leaveHandler(); }

bool EventsEnabled() {
  const auto& rt = FormRuntime::instance();
  return !rt.ended && rt.designDepth == 0;
}

CommandButton* DefaultButton(const Form& form) {
  for (Control* c : form.Controls())
    if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Default() && b->CanTakeFocusNow()) return b;
  return nullptr;
}

CommandButton* CancelButton(const Form& form) {
  for (Control* c : form.Controls())
    if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Cancel() && b->CanTakeFocusNow()) return b;
  return nullptr;
}

}  // namespace forms

FormRuntime& FormRuntime::instance() {
  static FormRuntime* runtime = new FormRuntime();
  if (!runtime->installed_ && qApp) runtime->install();
  return *runtime;
}

FormRuntime::FormRuntime() = default;

void FormRuntime::install() {
  installed_ = true;
  substituteFonts();
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget* old, QWidget* now) { onFocusChanged(old, now); });
}

void FormRuntime::mapWidget(QWidget* w, Control* c) { controls_.insert(w, c); }
void FormRuntime::unmapWidget(QWidget* w) { controls_.remove(w); }
void FormRuntime::mapWindow(QWidget* w, Form* f) { windows_.insert(w, f); }
void FormRuntime::unmapWindow(QWidget* w) { windows_.remove(w); }

Control* FormRuntime::exactControl(const QObject* o) const { return controls_.value(o, nullptr); }

Control* FormRuntime::controlOf(const QObject* o) const {
  for (auto* w = qobject_cast<const QWidget*>(o); w; w = w->parentWidget()) {
    if (Control* c = controls_.value(w, nullptr)) return c;
    if (w->isWindow()) break;
  }
  return nullptr;
}

Form* FormRuntime::formOf(const QObject* o) const {
  auto* w = qobject_cast<const QWidget*>(o);
  return w ? windows_.value(w->window(), nullptr) : nullptr;
}

void FormRuntime::forgetForm(Form* f) {
  if (lastActiveForm == f) lastActiveForm = nullptr;
  if (suppressMouse_ && windows_.value(suppressMouse_->window(), nullptr) == f) suppressMouse_ = nullptr;
}

// --- Focus and validation.

bool FormRuntime::runValidate(Form& form, Control& from) {
  bool cancel = false;
  form.validating_ = true;
  from.Validate(cancel);
  form.validating_ = false;
  return cancel;
}

void FormRuntime::switchActive(Form& form, Control* from, Control* to) {
  form.activeControl_ = to;
  if (from && from->IsLoaded()) from->LostFocus();
  if (to && to->IsLoaded() && form.activeControl_ == to) to->GotFocus();
}

void FormRuntime::restoreFocus(Control& to) {
  if (!to.widget()) return;
  ourFocusMove_ = true;
  to.widget()->setFocus(Qt::OtherFocusReason);
  ourFocusMove_ = false;
}

void FormRuntime::onFocusChanged(QWidget*, QWidget* now) {
  if (ourFocusMove_ || ended) return;
  Control* to = controlOf(now);
  if (!to) return;
  Form& form = to->Parent();
  if (form.validating_ || form.state_ != Form::State::Loaded) return;
  Control* from = form.activeControl_;
  if (from == to) return;
  if (from && !from->IsLoaded()) from = nullptr;
  const Qt::FocusReason reason = lastFocusIn_ == now ? lastReason_ : Qt::OtherFocusReason;
  // Only the user moves the focus past a check: a click, or a Tab key (real
  // or simulated). Qt moving it on by itself (a control disabled or hidden)
  // checks nothing.
  const bool byTab = tabKey_ && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
  const bool userMove = reason == Qt::MouseFocusReason || byTab;
  tabKey_ = false;
  // Qt has moved the focus already: a refused Validate moves it back, and the
  // click that caused it is swallowed.
  if (from && userMove && to->base_.causesValidation && from->Validate) {
    QPointer<QWidget> target = to->widget();
    if (runValidate(form, *from)) {
      if (!from->IsLoaded()) return;
      if (reason == Qt::MouseFocusReason) suppressMouse_ = target;
      restoreFocus(*from);
      return;
    }
    if (!to->IsLoaded() || form.activeControl_ != from) return;
  }
  switchActive(form, from, to);
}

bool FormRuntime::moveFocus(Control& to) {
  if (ended || !to.Touch()) return false;
  Form& form = to.Parent();
  if (!to.CanTakeFocusNow()) {
    vb::Err().Raise(5, "Invalid procedure call or argument");
    return false;
  }
  Control* from = form.activeControl_;
  if (from && !from->IsLoaded()) from = nullptr;
  if (from && from != &to && !form.validating_ && to.base_.causesValidation && from->Validate) {
    if (runValidate(form, *from)) {
      if (from->IsLoaded()) restoreFocus(*from);
      return false;
    }
    if (!to.CanTakeFocusNow()) return false;
  }
  QWidget* w = to.widget();
  ourFocusMove_ = true;
  if (!w->window()->isActiveWindow()) w->window()->activateWindow();
  w->setFocus(Qt::OtherFocusReason);
  ourFocusMove_ = false;
  if (from != &to) switchActive(form, from, &to);
  return true;
}

// --- Events of every widget of the program's windows.

bool FormRuntime::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      if (watched->isWidgetType()) {
        lastFocusIn_ = watched;
        lastReason_ = static_cast<QFocusEvent*>(event)->reason();
      }
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      auto* w = qobject_cast<QWidget*>(watched);
      if (w) tabKey_ = false;
      if (!suppressMouse_ || !w) return false;
      const bool onTarget = w == suppressMouse_ || suppressMouse_->isAncestorOf(w);
      if (event->type() == QEvent::MouseButtonRelease) {
        if (onTarget) suppressMouse_ = nullptr;
        return onTarget;
      }
      if (!onTarget) suppressMouse_ = nullptr;
      return onTarget;
    }
    case QEvent::ShortcutOverride:
      // A key delivered again after its handlers ran is no shortcut the second time.
      if (!overridePending_) return false;
      overridePending_ = false;
      event->accept();
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* w = qobject_cast<QWidget*>(watched);
      auto* ke = static_cast<QKeyEvent*>(event);
      if (ke == bypass_) {
        overridePending_ = false;
        return false;
      }
      if (!w) return false;
      const bool tab = (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) &&
                       !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
      tabKey_ = event->type() == QEvent::KeyPress && tab;
      // A key the focused widget left unhandled travels on to its parents: handle it once.
      QWidget* focus = QApplication::focusWidget();
      if (focus && w != focus && w->isAncestorOf(focus)) return false;
      Form* form = formOf(w);
      if (!form) return false;
      if (ended) return true;
      if (form->state_ != Form::State::Loaded) return false;
      if (event->type() == QEvent::KeyPress ? keyPress(w, *form, ke) : keyRelease(w, *form, ke)) return true;
      deliverOnce(w, ke);
      return true;
    }
    default:
      return false;
  }
}

// The handlers have run for this key; the widget still gets it, and so do
// the parents Qt hands it on to when the widget leaves it, but none of them
// runs a handler again. The ancestor test above cannot tell once a handler
// has moved the focus or a message box has taken the activation.
void FormRuntime::deliverOnce(QWidget* target, QKeyEvent* event) {
  const QKeyEvent* saved = bypass_;
  bypass_ = event;
  // Qt tries the shortcuts again first for a key sent from code: they were
  // tried before this delivery already.
  overridePending_ = event->type() == QEvent::KeyPress && !event->spontaneous();
  qApp->notify(target, event);  // notify, not sendEvent: the key stays the user's (spontaneous)
  overridePending_ = false;
  bypass_ = saved;
  event->accept();
}

bool FormRuntime::keyPress(QWidget* target, Form& form, QKeyEvent* event) {
  Control* c = controlOf(target);
  const int key = event->key();
  const auto mods = event->modifiers();
  // Tab and Shift+Tab move the focus; the focus change runs the validation.
  if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  forms::HandlerScope scope;  // keys queued by the handlers come after this one
  QPointer<QWidget> guard(target);
  auto alive = [&] { return guard && form.state_ == Form::State::Loaded && (!c || c->IsLoaded()); };
  const bool own = c && c->RaisesOwnKeyEvents();
  // Without a control to take them, the window gets its keys as with key preview.
  const bool preview = form.ws_.keyPreview || !c;
  int keyCode = VBKeyCode(*event);
  const int shift = VBShift(mods);
  if (keyCode != 0) {
    if (preview) forms::RaiseFormEvent([&] { form.Form_KeyDown(keyCode, shift); });
    if (!alive() || keyCode == 0) return true;
    if (!own && shift == 0) {
      if (keyCode == vbKeyReturn) {
        if (auto* b = dynamic_cast<CommandButton*>(c)) {
          b->Click();
          return true;
        }
        if (auto* d = forms::DefaultButton(form)) {
          d->Click();
          return true;
        }
      } else if (keyCode == vbKeyEscape) {
        if (auto* x = forms::CancelButton(form)) {
          x->Click();
          return true;
        }
      }
    }
    if (c && !own) {
      c->KeyDown(keyCode, shift);
      if (!alive() || keyCode == 0) return true;
    }
  }
  const int ascii = VBKeyAscii(*event);
  if (ascii == 0) return false;
  int keyAscii = ascii;
  if (preview) forms::RaiseFormEvent([&] { form.Form_KeyPress(keyAscii); });
  if (!alive() || keyAscii == 0) return true;
  if (c && !own) {
    c->KeyPress(keyAscii);
    if (!alive() || keyAscii == 0) return true;
  }
  if (keyAscii != ascii) {
    // The box receives the character the handler made of the key.
    QKeyEvent changed(QEvent::KeyPress, QtKeyForAscii(keyAscii), mods, QString(QChar(keyAscii)),
                      event->isAutoRepeat(), event->count());
    bypass_ = &changed;
    QCoreApplication::sendEvent(target, &changed);
    bypass_ = nullptr;
    return true;
  }
  return false;
}

bool FormRuntime::keyRelease(QWidget* target, Form& form, QKeyEvent* event) {
  Control* c = controlOf(target);
  const int key = event->key();
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
  int keyCode = VBKeyCode(*event);
  if (keyCode == 0) return false;
  forms::HandlerScope scope;
  QPointer<QWidget> guard(target);
  const int shift = VBShift(event->modifiers());
  if (form.ws_.keyPreview || !c) forms::RaiseFormEvent([&] { form.Form_KeyUp(keyCode, shift); });
  if (!guard || form.state_ != Form::State::Loaded || keyCode == 0) return true;
  if (c && c->IsLoaded() && !c->RaisesOwnKeyEvents()) {
    c->KeyUp(keyCode, shift);
    if (!guard || keyCode == 0) return true;
  }
  return false;
}

// --- Simulated keys: delivered once no handler runs any more.

void FormRuntime::queueKeys(const std::vector<KeyStroke>& keys) {
  keys_.insert(keys_.end(), keys.begin(), keys.end());
  postFlush();
}

void FormRuntime::leaveHandler() {
  if (handlerDepth_ > 0) --handlerDepth_;
  if (handlerDepth_ == 0 && !keys_.empty()) postFlush();
}

int FormRuntime::enterModal() {
  const int saved = handlerDepth_;
  handlerDepth_ = 0;
  return saved;
}

void FormRuntime::leaveModal(int saved) { handlerDepth_ = saved; }

void FormRuntime::postFlush() {
  if (flushPosted_) return;
  flushPosted_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        flushPosted_ = false;
        flushKeys();
      },
      Qt::QueuedConnection);
}

void FormRuntime::flushKeys() {
  if (handlerDepth_ > 0 || flushing_) return;  // leaveHandler posts again
  flushing_ = true;
  while (!keys_.empty() && !ended) {
    const KeyStroke k = keys_.front();
    keys_.pop_front();
    QPointer<QWidget> target = QApplication::focusWidget();
    if (!target && lastActiveForm && lastActiveForm->activeControl_)
      target = lastActiveForm->activeControl_->widget();
    if (!target) continue;
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
    QCoreApplication::sendEvent(target, &press);
    if (!target) continue;
    QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
    QCoreApplication::sendEvent(target, &release);
  }
  flushing_ = false;
}
