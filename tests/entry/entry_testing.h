#pragma once
// What the line-entry tests share: fresh windows in every case, a database
// per engine with the fixture opened as gConn, and keys typed on whatever
// has the focus.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "dialogs/dialogs_testing.h"
#include "support/data_fixture.h"
#include "platform/forms.h"
#include "support/modal_driver.h"
#include "support/qt_print.h"
#include "support/workstation_fixture.h"

// Every case starts from fresh windows; an end of the program is only noted.
struct FreshWindows {
  FreshWindows() {
    ResetProgramEnded();
    SetEndProgramHook([] {});
  }
  ~FreshWindows() {
    Form::SetModalHook(nullptr);
    DestroyDefaultInstances();
    SetEndProgramHook(nullptr);
    ResetProgramEnded();
  }
  FreshWindows(const FreshWindows&) = delete;
  FreshWindows& operator=(const FreshWindows&) = delete;
};

namespace keys {

// The offscreen platform can leave a window shown again after a hide without
// activation, and then no widget has the focus: activate the modal window.
inline QWidget* Focus() {
  if (!QApplication::focusWidget())
    if (QWidget* modal = QApplication::activeModalWidget()) QApplication::setActiveWindow(modal);
  return QApplication::focusWidget();
}

// One key on the focused widget, then what it queued (simulated Tabs) runs.
inline void Key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
  QWidget* w = Focus();
  ASSERT_NE(w, nullptr) << "no widget has the focus";
  QTest::keyClick(w, k, mods);
  DoEvents();
}

// Each character as a key on the focused widget, Chinese too; "\n" is Enter.
inline void Type(const QString& text) {
  for (QChar ch : text) {
    if (ch == u'\n') {
      Key(Qt::Key_Return);
      continue;
    }
    QWidget* w = Focus();
    ASSERT_NE(w, nullptr) << "no widget has the focus";
    const QChar up = ch.toUpper();
    const int k = (ch >= u'0' && ch <= u'9') || (up >= u'A' && up <= u'Z') ? up.unicode()
                  : ch == u'.'                                              ? int(Qt::Key_Period)
                  : ch == u'-'                                              ? int(Qt::Key_Minus)
                  : ch == u' '                                              ? int(Qt::Key_Space)
                                                                            : int(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, k, {}, QString(ch));
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, {}, QString(ch));
    QCoreApplication::sendEvent(w, &release);
    DoEvents();
  }
}

// Keys on the window's focused control; a box that just closed may have left
// the window inactive.
inline void TypeOn(Form& window, const QString& text) {
  Activate(window);
  Type(text);
}
inline void KeyOn(Form& window, Qt::Key k, Qt::KeyboardModifiers mods = {}) {
  Activate(window);
  Key(k, mods);
}

}  // namespace keys
