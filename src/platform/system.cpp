/*
 * Tells which user, machine and executable the program runs as, and provides the file lock behind
 * the settings store and the one-instance rule. The names and the path come from the system unless
 * a test hook has set an override; the file path, its date and the fallback title are built from
 * them, so they follow the overrides too. FileLock rests on QLockFile on Windows and on flock
 * elsewhere. Instance locks stay in a table guarded by a mutex until they are released.
 */
#include "platform/system.h"

#include <ctime>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSysInfo>
#include <QThread>

#ifdef Q_OS_WIN
#include <QLockFile>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace sys {
namespace {

// An unset member means that the system is asked; one set to an empty string is still used as the
// answer.
struct Overrides {
  std::optional<QString> appPath, exeName, logonName, computerName;
};
Overrides& overrides() {
  static Overrides o;
  return o;
}

}  // namespace

QString LogonName() {
  if (overrides().logonName) return *overrides().logonName;
#ifdef Q_OS_WIN
  return qEnvironmentVariable("USERNAME");
#else
  struct passwd pw;
  struct passwd* found = nullptr;
  char buf[4096];
  // Asks for the effective user, and turns to the environment only when the user database gives no
  // name. The name found lies in buf, so it is converted before buf goes out of scope.
  if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name)
    return QString::fromLocal8Bit(found->pw_name);
  QString name = qEnvironmentVariable("USER");
  return name.isEmpty() ? qEnvironmentVariable("LOGNAME") : name;
#endif
}

QString ComputerName() {
  if (overrides().computerName) return *overrides().computerName;
#ifdef Q_OS_WIN
  QString name = qEnvironmentVariable("COMPUTERNAME");
  if (!name.isEmpty()) return name;
#endif
  // A workstation is known by its short name, as on the suite's other machines.
  const QString host = QSysInfo::machineHostName();
  // "pc7.office.local" gives "pc7"; a name without a dot is returned whole.
  return host.section(u'.', 0, 0);
}

void SleepMs(int milliseconds) {
  // The test also keeps a negative value from turning into a huge unsigned one.
  if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

// ---- FileLock -------------------------------------------------------------

#ifdef Q_OS_WIN

struct FileLock::Impl {
  QString path;
  std::unique_ptr<QLockFile> lock;
  bool locked = false;
  QString error;
};

FileLock::FileLock(const QString& path) : d(new Impl) {
  d->path = path;
  d->lock = std::make_unique<QLockFile>(path);
  d->lock->setStaleLockTime(0);  // stale only when its process is gone
}

FileLock::~FileLock() { unlock(); }

bool FileLock::tryLock(int timeoutMs) {
  if (d->locked) return true;
  // QLockFile would wait forever on a negative timeout; here it means a single try.
  d->locked = d->lock->tryLock(timeoutMs < 0 ? 0 : timeoutMs);
  // A lock held by someone else leaves the error empty, which is how callers tell "busy" from
  // "cannot lock".
  if (!d->locked && d->lock->error() != QLockFile::LockFailedError)
    d->error = QStringLiteral("無法建立鎖定檔: %1").arg(d->path);
  return d->locked;
}

void FileLock::unlock() {
  if (d->locked) d->lock->unlock();
  d->locked = false;
}

#else

struct FileLock::Impl {
  QString path;
  int fd = -1;
  bool locked = false;
  QString error;
};

FileLock::FileLock(const QString& path) : d(new Impl) { d->path = path; }

FileLock::~FileLock() { unlock(); }

// Tries at least once, then about every 2 ms until the timeout has passed; zero or less means one
// try. Calling it again while locked returns true at once.
bool FileLock::tryLock(int timeoutMs) {
  if (d->locked) return true;
  d->error.clear();
  if (d->fd < 0) {
    // Close-on-exec: a program we start must not inherit (and outlive us with) the lock.
    d->fd = ::open(QFile::encodeName(d->path).constData(),
                   O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (d->fd < 0) {
      d->error = QStringLiteral("無法建立鎖定檔: %1 (%2)")
                     .arg(d->path, QString::fromLocal8Bit(std::strerror(errno)));
      return false;
    }
  }
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    // flock has no timeout of its own, so it is asked not to block and the loop keeps the time.
    if (::flock(d->fd, LOCK_EX | LOCK_NB) == 0) {
      d->locked = true;
      return true;
    }
    // Being held elsewhere or interrupted by a signal is worth another try; other errors end the
    // wait.
    if (errno != EWOULDBLOCK && errno != EINTR) {
      d->error = QStringLiteral("無法鎖定: %1 (%2)")
                     .arg(d->path, QString::fromLocal8Bit(std::strerror(errno)));
      break;
    }
    if (waited.elapsed() >= timeoutMs) break;
    QThread::msleep(2);
  }
  ::close(d->fd);
  // Lets the next tryLock open the file afresh.
  d->fd = -1;
  return false;
}

// May be called when nothing is locked. The lock file stays on disk: if it were removed, one
// process could hold the old file while another locked a new one of the same name.
void FileLock::unlock() {
  if (d->fd >= 0) {
    // An explicit unlock takes effect even if a forked child still shares the descriptor; closing
    // alone would not release it then.
    if (d->locked) ::flock(d->fd, LOCK_UN);
    ::close(d->fd);
  }
  d->fd = -1;
  d->locked = false;
}

#endif

bool FileLock::isLocked() const { return d->locked; }

QString FileLock::errorString() const { return d->error; }

// ---- The one-instance rule --------------------------------------------------

namespace {

QMutex instanceMutex;
// Use only while holding instanceMutex. The pointer in the table keeps the lock alive: dropping it
// unlocks the file.
QHash<QString, std::shared_ptr<FileLock>>& instanceLocks() {
  static QHash<QString, std::shared_ptr<FileLock>> locks;
  return locks;
}

}  // namespace

QString InstanceLockPath(const QString& appName) {
#ifdef Q_OS_WIN
  // The temporary folder is the user's own there.
  return QDir::tempPath() + u'/' + appName + QStringLiteral(".lock");
#else
  // The user's runtime folder is local to this machine and private; the shared
  // temporary folder is the fallback, with the user's id in the name.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const QFileInfo info(runtime);
  const QString dir = (!runtime.isEmpty() && info.isDir() && info.isWritable()) ? runtime
                                                                               : QDir::tempPath();
  // For user id 1000 and the name "Main" the file is "Main.1000.lock".
  return dir + u'/' + appName + u'.' + QString::number(geteuid()) + QStringLiteral(".lock");
#endif
}

// Returns false only when the lock is held elsewhere.
bool AcquireInstanceLock(const QString& appName) {
  QMutexLocker guard(&instanceMutex);
  auto& locks = instanceLocks();
  // Needed for a repeated call: a second FileLock opens the file again, and its lock would
  // conflict with the one this process already holds.
  if (locks.contains(appName)) return true;
  auto lock = std::make_shared<FileLock>(InstanceLockPath(appName));
  if (lock->tryLock(0)) {
    locks.insert(appName, lock);
    return true;
  }
  // No lock file at all tells nothing about another instance.
  return !lock->errorString().isEmpty();
}

// Removing the entry destroys the FileLock, whose destructor unlocks; a name that is not held is
// ignored.
void ReleaseInstanceLock(const QString& appName) {
  QMutexLocker guard(&instanceMutex);
  instanceLocks().remove(appName);
}

// ---- The executable ----------------------------------------------------------

namespace {

QString realExecutablePath() {
  // Qt knows the file path only once the application object exists; before that, Linux gives it
  // through the process's own link.
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
#ifdef Q_OS_LINUX
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
#else
  return QString();
#endif
}

}  // namespace

QString AppPath() {
  if (overrides().appPath) return *overrides().appPath;
  return QFileInfo(realExecutablePath()).absolutePath();
}

QString ExeName() {
  if (overrides().exeName) return *overrides().exeName;
  QString name = QFileInfo(realExecutablePath()).fileName();
  // "Main.exe" becomes "Main". An overridden name is returned above exactly as it was set.
  if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) name.chop(4);
  return name;
}

QString ExeFilePath() {
#ifdef Q_OS_WIN
  return AppPath() + u'/' + ExeName() + QStringLiteral(".exe");
#else
  return AppPath() + u'/' + ExeName();
#endif
}

QString AppTitle() {
  if (QCoreApplication::instance() && !QCoreApplication::applicationName().isEmpty())
    return QCoreApplication::applicationName();
  return ExeName();
}

namespace {

// The build passes the project version to this file; without it, the
// application's own version string is read.
int versionPart(int index) {
#if defined(BVR_VERSION_MAJOR) && defined(BVR_VERSION_MINOR) && defined(BVR_VERSION_PATCH)
  const int parts[3] = {BVR_VERSION_MAJOR, BVR_VERSION_MINOR, BVR_VERSION_PATCH};
  // index must be 0, 1 or 2.
  return parts[index];
#else
  // A part that is absent or not a number counts as 0: "2.5" gives 2, 5 and 0.
  return QCoreApplication::applicationVersion().section(u'.', index, index).toInt();
#endif
}

}  // namespace

int AppMajor() { return versionPart(0); }
int AppMinor() { return versionPart(1); }
int AppRevision() { return versionPart(2); }

QDateTime ExeFileDateTime() {
  const QFileInfo info(ExeFilePath());
  // A missing file gives an invalid date, as does a folder of that name.
  if (!info.exists() || info.isDir()) return QDateTime();
  QDateTime t = info.lastModified();
  // Drops the milliseconds, so that 12:30:45.678 becomes 12:30:45 and compares equal to times kept
  // in whole seconds.
  t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
  return t;
}

// ---- Test hooks ----------------------------------------------------------------

void SetAppPath(std::optional<QString> path) {
  if (path) {
    QString p = QDir::cleanPath(*path);
    // ExeFilePath adds its own slash, so a trailing one goes, except for the root folder "/".
    if (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    path = p;
  }
  // An empty optional arrives here unchanged and lifts the override.
  overrides().appPath = std::move(path);
}
void SetExeName(std::optional<QString> name) { overrides().exeName = std::move(name); }
void SetLogonName(std::optional<QString> name) { overrides().logonName = std::move(name); }
void SetComputerName(std::optional<QString> name) { overrides().computerName = std::move(name); }
void ResetOverrides() { overrides() = Overrides(); }

void CacheLocalTimeZone() {
#ifndef Q_OS_WIN
  // With TZ unset, the C library may check the zone file again at each conversion; naming the file
  // in TZ avoids that. A zone the user has set is kept. Call this before starting threads, since
  // it changes the environment.
  if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists("/etc/localtime")) {
    qputenv("TZ", ":/etc/localtime");
    tzset();
  }
#endif
}

}  // namespace sys
