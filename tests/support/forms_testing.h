#pragma once
// What the tests of windows share: a fixture that starts every case from fresh
// windows and observes the end of the program instead of exiting.

#include <gtest/gtest.h>

#include <QTest>

#include "platform/forms.h"

#include <ostream>

// Readable QString values in test failures.
#include "support/qt_print.h"

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramEnded();
    SetEndProgramHook([this] { ++programEnds; });
  }
  void TearDown() override {
    Form::SetModalHook(nullptr);
    SetEndProgramHook(nullptr);
    ResetProgramEnded();
    DestroyDefaultInstances();
    Screen.MousePointer = vbDefault;
  }
  // Shows the window (not modally) and waits until it is the active window.
  static bool ShowActive(Form& form) {
    form.Show();
    return QTest::qWaitForWindowActive(form.window(), 2000);
  }
  int programEnds = 0;
};
