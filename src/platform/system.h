#pragma once
// System services the program asks the platform for: who and where it runs,
// pauses, the one-instance rule, and facts about its own executable.

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace sys {

// The logged-on user and the workstation's name (the host name without its domain).
QString LogonName();
QString ComputerName();

// Blocks the calling thread; zero or less returns at once.
void SleepMs(int milliseconds);

// An exclusive lock on a file, shared by cooperating processes and by the
// threads of one process (each FileLock is its own holder). The operating
// system drops it when the holder ends, so a crashed holder never blocks
// anyone. The lock file itself is left in place.
class FileLock {
 public:
  explicit FileLock(const QString& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Waits up to timeoutMs (0: a single try); false when still held elsewhere
  // or when the lock file cannot be made (see errorString).
  bool tryLock(int timeoutMs = 0);
  void unlock();
  bool isLocked() const;
  QString errorString() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// One instance per user on one workstation: true when this process now holds
// the program's instance lock (or already held it), false when another live
// instance holds it. The lock lasts until the process ends. When the lock
// file cannot be made at all, the program is let through.
bool AcquireInstanceLock(const QString& appName);
void ReleaseInstanceLock(const QString& appName);  // tests
// Where the instance lock of appName lives.
QString InstanceLockPath(const QString& appName);

// The program's folder (the executable's, without a trailing separator), the
// executable's name without its extension, and the executable's full path.
QString AppPath();
QString ExeName();
QString ExeFilePath();
// The title of the program (the application name; the executable name when unset).
QString AppTitle();
// The program's version, from the build.
int AppMajor();
int AppMinor();
int AppRevision();
// Last change of the executable file, in whole seconds; invalid when it is missing.
QDateTime ExeFileDateTime();

// Test hooks: each replaces what the platform would say; nullopt goes back to it.
void SetAppPath(std::optional<QString> path);
void SetExeName(std::optional<QString> name);
void SetLogonName(std::optional<QString> name);
void SetComputerName(std::optional<QString> name);
void ResetOverrides();

// Called first thing in main: without TZ the C library reads the zone file on
// every local-time conversion, which dominates reading long lists of dates.
void CacheLocalTimeZone();

}  // namespace sys
