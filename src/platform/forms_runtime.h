#pragma once
// Inside the window runtime (not for windows): the one object that sees the
// events of every window of the program and turns focus changes, keys and
// mouse presses into the events of the controls.

#include <QHash>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <vector>

#include "platform/forms_base.h"

class Control;
class Form;
class CommandButton;

class FormRuntime : public QObject {
 public:
  static FormRuntime& instance();

  void mapWidget(QWidget* w, Control* c);
  void unmapWidget(QWidget* w);
  void mapWindow(QWidget* w, Form* f);
  void unmapWindow(QWidget* w);
  // The control a widget is, or the nearest one it lies in; nullptr when none.
  Control* controlOf(const QObject* o) const;
  // The control whose own widget this is (no search upwards).
  Control* exactControl(const QObject* o) const;
  // The window a widget lies in; nullptr for widgets of no window of ours.
  Form* formOf(const QObject* o) const;

  // SetFocus from code.
  bool moveFocus(Control& to);
  // A window unloads: drop what refers to it or to its controls.
  void forgetForm(Form* f);

  // Simulated keys.
  struct KeyStroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
  };
  void queueKeys(const std::vector<KeyStroke>& keys);

  // Handlers that are running; queued keys wait until none is.
  void enterHandler() { ++handlerDepth_; }
  void leaveHandler();
  // A modal show starts a level of its own: keys queued inside it reach it.
  int enterModal();
  void leaveModal(int saved);

  int designDepth = 0;
  bool ended = false;
  std::function<void()> endHook;
  std::function<void(Form&)> modalHook;
  std::vector<Form*> forms;
  Form* lastActiveForm = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FormRuntime();
  // Starts watching the program's events once the application object exists.
  void install();
  void onFocusChanged(QWidget* old, QWidget* now);
  bool keyPress(QWidget* target, Form& form, QKeyEvent* event);
  bool keyRelease(QWidget* target, Form& form, QKeyEvent* event);
  void deliverOnce(QWidget* target, QKeyEvent* event);
  bool runValidate(Form& form, Control& from);
  void switchActive(Form& form, Control* from, Control* to);
  void restoreFocus(Control& to);
  void postFlush();
  void flushKeys();

  QHash<const QObject*, Control*> controls_;
  QHash<const QObject*, Form*> windows_;
  const QObject* lastFocusIn_ = nullptr;
  Qt::FocusReason lastReason_ = Qt::OtherFocusReason;
  bool ourFocusMove_ = false;
  bool tabKey_ = false;  // a Tab key is being delivered: the focus it moves is the user's
  QPointer<QWidget> suppressMouse_;  // the clicked control whose click a Validate refused
  const QKeyEvent* bypass_ = nullptr;
  bool overridePending_ = false;  // a key delivered again: the shortcut test Qt repeats first
  std::deque<KeyStroke> keys_;
  int handlerDepth_ = 0;
  bool flushPosted_ = false;
  bool flushing_ = false;
  bool installed_ = false;
};

namespace forms {
// Raises a window's own event (Form_Load...) unless events are off.
template <class Fn>
void RaiseFormEvent(Fn&& fn) {
  if (!EventsEnabled()) return;
  HandlerScope scope;
  fn();
}
// The buttons that Enter and Esc click; nullptr when none can be clicked.
CommandButton* DefaultButton(const Form& form);
CommandButton* CancelButton(const Form& form);
}  // namespace forms
