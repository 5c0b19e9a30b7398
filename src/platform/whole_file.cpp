#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <filesystem>
#include <system_error>
#endif

namespace sys {

namespace {

const QString kTag = QStringLiteral(".bvrtmp-");
constexpr int kRandomChars = 6;
constexpr int kAttempts = 100;

bool isAsciiAlnum(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

QString temporaryName(const QString& targetName) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QString name = targetName + kTag;
  for (int i = 0; i < kRandomChars; ++i)
    name += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)]);
  return name;
}

#ifdef Q_OS_UNIX

QString lastError() { return QString::fromLocal8Bit(std::strerror(errno)); }

bool sameFile(int fd, const QByteArray& path) {
  struct stat open {}, named {};
  return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

// A temporary that its writer still holds is left; one that nobody holds can
// only be what a killed writer left behind.
void removeStale(const QString& folder, const QString& targetName) {
  const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names) {
    if (!IsWholeFileTemporary(targetName, name)) continue;
    const QByteArray path = QFile::encodeName(folder + u'/' + name);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path)) ::unlink(path.constData());
    ::close(fd);
  }
}

// A new temporary, created and locked; -1 (the reason in why) when none can be made.
int createTemporary(const QString& folder, const QString& targetName, int mode, QByteArray& path, QString* why) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    path = QFile::encodeName(folder + u'/' + temporaryName(targetName));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
    if (fd < 0) {
      if (errno == EEXIST) continue;
      *why = lastError();
      return -1;
    }
    // Between the open and the lock another writer may have taken it for a
    // stale one and removed it: then it is not ours to fill.
    int locked;
    do locked = ::flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked == 0 && sameFile(fd, path)) return fd;
    if (locked != 0) *why = lastError();
    ::close(fd);
    if (locked != 0) return -1;
  }
  *why = QStringLiteral("no temporary name is free");
  return -1;
}

#endif

}  // namespace

bool IsWholeFileTemporary(const QString& targetName, const QString& name) {
  if (targetName.isEmpty() || name.size() != targetName.size() + kTag.size() + kRandomChars) return false;
  if (!name.startsWith(targetName) || QStringView(name).mid(targetName.size(), kTag.size()) != kTag) return false;
  for (qsizetype i = name.size() - kRandomChars; i < name.size(); ++i)
    if (!isAsciiAlnum(name[i])) return false;
  return true;
}

namespace {

#ifdef Q_OS_UNIX

bool replaceWhole(const QFileInfo& info, const QByteArray& bytes, QString* why, const WholeFileOptions& options) {
  const QString folder = info.absolutePath();
  const QString name = info.fileName();
  const QByteArray target = QFile::encodeName(info.absoluteFilePath());
  struct stat old {};
  const bool replacing = ::stat(target.constData(), &old) == 0;
  QByteArray temp;
  // Until it has the old file's permissions, a replacement is the user's alone.
  const int fd = createTemporary(folder, name, replacing ? 0600 : options.newFileMode, temp, why);
  if (fd < 0) return false;

  bool ok = !replacing || ::fchmod(fd, old.st_mode & 07777) == 0;
  for (qsizetype done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += n;
  }
  ok = ok && (!options.durable || ::fsync(fd) == 0);
  ok = ok && ::rename(temp.constData(), target.constData()) == 0;
  if (!ok) {
    *why = lastError();
    ::unlink(temp.constData());
  }
  // Closing gives up the lock, once the temporary's name is gone.
  if (::close(fd) != 0 && ok) {
    *why = lastError();
    ok = false;
  }
  if (ok && options.durable) {
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);  // the rename itself outlives a crash
      ::close(dir);
    }
  }
  return ok;
}

#else

// Elsewhere a file another program has open cannot be removed: a temporary
// that can be removed is held by nobody.
void removeStale(const QString& folder, const QString& targetName) {
  for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (IsWholeFileTemporary(targetName, entry)) QFile::remove(folder + u'/' + entry);
}

bool replaceWhole(const QFileInfo& info, const QByteArray& bytes, QString* why, const WholeFileOptions& options) {
  const QString folder = info.absolutePath();
  const QString name = info.fileName();
  QFile temp;
  for (int attempt = 0; attempt < kAttempts && !temp.isOpen(); ++attempt) {
    temp.setFileName(folder + u'/' + temporaryName(name));
    temp.open(QIODevice::WriteOnly | QIODevice::NewOnly);
  }
  if (!temp.isOpen()) {
    *why = temp.errorString();
    return false;
  }
  bool ok = temp.write(bytes) == bytes.size() && temp.flush();
  if (!ok) *why = temp.errorString();
  temp.close();
  if (ok && info.exists()) QFile::setPermissions(temp.fileName(), QFile::permissions(info.absoluteFilePath()));
  Q_UNUSED(options);
  std::error_code error;
  // Unlike QFile::rename, this replaces the target in one step.
  if (ok) std::filesystem::rename(std::filesystem::path(temp.fileName().toStdU16String()),
                                  std::filesystem::path(info.absoluteFilePath().toStdU16String()), error);
  if (ok && error) {
    *why = QString::fromStdString(error.message());
    ok = false;
  }
  if (!ok) QFile::remove(temp.fileName());
  return ok;
}

#endif

}  // namespace

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* why, const WholeFileOptions& options) {
  QString reason;
  if (!why) why = &reason;
  const QFileInfo info(path);
  if (info.fileName().isEmpty()) {
    *why = QStringLiteral("no file name");
    return false;
  }
  removeStale(info.absolutePath(), info.fileName());
  return replaceWhole(info, bytes, why, options);
}

}  // namespace sys
