#pragma once
// A settings store of its own: while the object lives, BVR_SETTINGS_DIR points
// to a fresh temporary folder; afterwards it points where it did before.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempSettingsStore {
 public:
  TempSettingsStore();
  ~TempSettingsStore();
  TempSettingsStore(const TempSettingsStore&) = delete;
  TempSettingsStore& operator=(const TempSettingsStore&) = delete;

  QString folder() const;
  // The file the store keeps the application's entries in.
  QString fileOf(const QString& app) const;

 private:
  QTemporaryDir dir_;
  bool hadPrevious_ = false;
  QByteArray previous_;
};

// Called once by the test main, so that no test ever reaches the user's own store.
void IsolateSettingsStore();
