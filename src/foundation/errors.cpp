/*
 * Turns the current error into a text block that is appended to the error file and, for the
 * reporters with a box, also shown to the user. ErrReport and ErrReportAsk run through
 * reportInBox, which shares logBlock with ErrLog. All file output ends in appendOnce, which hands
 * a failure back as a FileError and leaves vb::Err() alone; AppendBytes turns that failure into
 * the current error, which WriteLog and WriteTEXT then report.
 */
#include "foundation/errors.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

#include "foundation/globals.h"
#include "platform/err.h"
#include "platform/forms_screen.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/clock.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");

struct FileError {
  long number = 0;
  QString description;
};

// The runtime's file errors, with the file named.
FileError fileError(const QString& file, int code) {
  FileError e;
  switch (code) {
#ifdef Q_OS_UNIX
    case ENOENT:
    case ENOTDIR:
      e = {76, QStringLiteral("Path not found")};
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      e = {70, QStringLiteral("Permission denied")};
      break;
    case ENOSPC:
      e = {61, QStringLiteral("Disk full")};
      break;
#endif
    // Callers without an errno pass -1, which ends here as error 75.
    default:
      e = {75, QStringLiteral("Path/File access error")};
      break;
  }
  e.description += QStringLiteral(": ") + file;
  return e;
}

// One write call on a file opened for appending: the system puts the whole
// text after the last byte, so writers never mix their lines.
bool appendOnce(const QString& file, const QByteArray& bytes, FileError& error) {
  if (file.isEmpty()) {
    error = {52, QStringLiteral("Bad file name or number")};
    return false;
  }
  if (QFileInfo(file).isDir()) {
    error = fileError(file, -1);
    return false;
  }
#ifdef Q_OS_UNIX
  const QByteArray name = QFile::encodeName(file);
  // O_CREAT makes a missing file but not its folder, so a missing folder comes back as ENOENT and
  // is reported as error 76.
  const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = fileError(file, errno);
    return false;
  }
  bool ok = true;
  if (!bytes.isEmpty()) {
    ssize_t n;
    // Only an interrupted call that wrote nothing is repeated. A short write is not continued,
    // since the rest could land behind another program's text; it counts as a failure and is
    // reported as a full disk (61).
    do {
      n = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
    } while (n < 0 && errno == EINTR);
    if (n != bytes.size()) {
      error = fileError(file, n < 0 ? errno : ENOSPC);
      ok = false;
    }
  }
  // The file is closed even after a failed write, but an error from closing is reported only when
  // the write went well, so the first cause is kept.
  if (::close(fd) != 0 && ok) {
    error = fileError(file, errno);
    ok = false;
  }
  return ok;
#else
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
    error = fileError(file, -1);
    return false;
  }
  const bool ok = f.write(bytes) == bytes.size();
  if (!ok) error = fileError(file, -1);
  f.close();
  return ok;
#endif
}

// Steps 2 to 4 of every reporter: the block goes to the error file, whatever
// happens to it; the current error stays as the caller's trap left it.
QString logBlock(const QString& procName, const vb::ErrObject& e) {
  const QString body = ErrBlockBody(procName, e.Number, e.Description);
  FileError ignored;
  // appendOnce and not AppendBytes: the latter would raise its own failure into vb::Err(), over
  // the error being reported.
  appendOnce(G.gsErrFile, ansi::encode(ErrBlockStamp(vb::Now()) + body), ignored);
  return body;
}

int reportInBox(const QString& procName, const QString& question, int buttons) {
  // A copy, because the steps below may change the current error; it is put back at the end so the
  // caller can still read it.
  const vb::ErrObject e = vb::Err();
  prompter().Beep();
  const QString body = logBlock(procName, e);
  const int answer = MsgBox(body + question, buttons | vbExclamation, sys::AppTitle());
  Screen.MousePointer = vbDefault;
  vb::Err() = e;
  return answer;
}

}  // namespace

QString ErrBlockStamp(const QDateTime& at) {
  return QStringLiteral("**記錄時間 - ") + at.toString(QStringLiteral("yy/MM/dd, HH:mm:ss")) +
         QStringLiteral(" ") + kCRLF;
}

QString ErrBlockBody(const QString& procName, long number, const QString& description) {
  return QStringLiteral("處理程序: (") + procName + QStringLiteral(")") + kCRLF +
         QStringLiteral("執行錯誤, 代碼: ") + QString::number(number) + kCRLF +
         QStringLiteral("訊息: ") + kCRLF +
         QStringLiteral("     ") + description + kCRLF + kCRLF;
}

bool AppendBytes(const QString& file, const QByteArray& bytes) {
  FileError e;
  if (appendOnce(file, bytes, e)) return true;
  vb::Err().Raise(e.number, e.description);
  return false;
}

void ErrReport(const QString& procName) { reportInBox(procName, QString(), vbOKOnly); }

int ErrReportAsk(const QString& procName) {
  return reportInBox(procName, QStringLiteral("  是否要繼續執行作業?"), vbYesNo);
}

void ErrLog(const QString& procName) {
  logBlock(procName, vb::ErrObject(vb::Err()));
}

void WriteLog(const QString& text, const QString& file) {
  const QString target = file.isEmpty() ? G.gsLogFile : file;
  const QString line = vb::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" => ") + text + kCRLF;
  // AppendBytes has just put its reason into vb::Err(), which is what ErrLog writes. This cannot
  // loop, as ErrLog does not come back through WriteLog.
  if (!AppendBytes(target, ansi::encode(line))) ErrLog(QStringLiteral("WriteLog"));
}

bool WriteTEXT(const QString& text, const QString& file) {
  if (AppendBytes(file, ansi::encode(text + kCRLF))) return true;
  ErrReport(QStringLiteral("WriteTEXT"));
  return false;
}
