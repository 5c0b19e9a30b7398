/*
 * Redirects BVR_SETTINGS_DIR, a process-wide environment variable, to temporary folders, either
 * for the life of one object or for the whole run.
 */
#include "support/settings_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <memory>

namespace {
constexpr char kVar[] = "BVR_SETTINGS_DIR";
}

TempSettingsStore::TempSettingsStore() {
  EXPECT_TRUE(dir_.isValid()) << "no temporary folder for the settings";
  // Tells an unset variable from one set to empty, which previous_ alone cannot.
  hadPrevious_ = qEnvironmentVariableIsSet(kVar);
  previous_ = qgetenv(kVar);
  qputenv(kVar, QFile::encodeName(folder()));
}

TempSettingsStore::~TempSettingsStore() {
  if (hadPrevious_)
    qputenv(kVar, previous_);
  else
    qunsetenv(kVar);
}

QString TempSettingsStore::folder() const { return dir_.path() + QStringLiteral("/settings"); }

QString TempSettingsStore::fileOf(const QString& app) const {
  return folder() + u'/' + app + QStringLiteral(".ini");
}

void IsolateSettingsStore() {
  // Static, so the folder lasts until the process exits and repeated calls change nothing.
  static std::unique_ptr<QTemporaryDir> dir;
  if (dir) return;
  dir = std::make_unique<QTemporaryDir>();
  qputenv(kVar, QFile::encodeName(dir->path()));
}
