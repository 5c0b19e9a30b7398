// The one main of every test program: a headless Qt application, then the tests.
#include "platform/system.h"
#include <gtest/gtest.h>

#include <QApplication>

#include "support/settings_fixture.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  sys::CacheLocalTimeZone();
  QApplication app(argc, argv);
  QApplication::setApplicationName("BVR640");
  IsolateSettingsStore();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
