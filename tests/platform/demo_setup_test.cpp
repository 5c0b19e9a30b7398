// The demo set-up's settings beside what the main menu leaves: a new demo
// database comes with the receiving window's document print buttons on, and
// the user's own choices survive the next run.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "platform/settings.h"
#include "support/qt_print.h"
#include "support/settings_fixture.h"

namespace {

// The settings tab's keys, one per document print button.
const char* const kPrintKeys[] = {"ckPrintI1", "ckPrintI2", "ckPrintI3", "ckPrintI5", "ckPrintI6",
                                  "ckPrintI7", "ckPrintI8", "ckPrintD",  "ckPrintQ",  "ckPrintQ2"};

void setUp(const QString& folder, const QStringList& more = {}) {
  QProcess setup;
  setup.start(QStringLiteral(BVR_BINARY_DIR "/BVR640_setup_demo"), QStringList{folder} + more);
  ASSERT_TRUE(setup.waitForFinished(60000));
  ASSERT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().constData();
}

QStringList printKeys() {
  QStringList values;
  for (const char* key : kPrintKeys) values << GetSetting("EXE", "BVR640", key, "missing");
  return values;
}

TEST(DemoSetup, ANewDatabaseComesWithTheDocumentPrintButtonsOn) {
  TempSettingsStore store;
  QTemporaryDir install;
  const QStringList allOn(std::size(kPrintKeys), QStringLiteral("Y"));
  ASSERT_NO_FATAL_FAILURE(setUp(install.path()));
  EXPECT_EQ(printKeys(), allOn);

  // Cleared on the settings tab: the next run keeps the database and the choice.
  ASSERT_TRUE(SaveSetting("EXE", "BVR640", "ckPrintQ", ""));
  ASSERT_NO_FATAL_FAILURE(setUp(install.path()));
  QStringList oneOff = allOn;
  oneOff[8] = QString("");
  EXPECT_EQ(printKeys(), oneOff);

  ASSERT_NO_FATAL_FAILURE(setUp(install.path(), {"--reset"}));
  EXPECT_EQ(printKeys(), allOn);
}

}  // namespace
