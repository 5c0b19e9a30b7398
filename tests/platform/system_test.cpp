#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/system.h"
#include "support/program_folder.h"

namespace {

TEST(SystemTest, WorkstationNamesComeFromThePlatformUnlessOverridden) {
  EXPECT_FALSE(sys::LogonName().isEmpty());
  const QString pc = sys::ComputerName();
  EXPECT_FALSE(pc.isEmpty());
  EXPECT_FALSE(pc.contains(u'.'));  // the short name, without a domain

  sys::SetLogonName(QStringLiteral("QMLOR"));
  sys::SetComputerName(QStringLiteral("WS01"));
  EXPECT_EQ(sys::LogonName(), "QMLOR");
  EXPECT_EQ(sys::ComputerName(), "WS01");
  sys::ResetOverrides();
  EXPECT_EQ(sys::ComputerName(), pc);
}

TEST(SystemTest, TheRealExecutableIsWhereAppPathAndExeNameSay) {
  const QString path = sys::AppPath();
  EXPECT_FALSE(path.endsWith(u'/'));
  EXPECT_FALSE(sys::ExeName().contains(u'.'));
  EXPECT_TRUE(QFileInfo(sys::ExeFilePath()).isExecutable()) << qPrintable(sys::ExeFilePath());
  EXPECT_EQ(QFileInfo(sys::ExeFilePath()).canonicalFilePath(),
            QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
  EXPECT_TRUE(sys::ExeFileDateTime().isValid());
  EXPECT_EQ(sys::AppTitle(), "BVR640");
}

TEST(SystemTest, ATemporaryInstallationMovesTheProgramFolder) {
  const QString realPath = sys::AppPath();
  {
    TempProgramFolder program;
    EXPECT_EQ(sys::AppPath(), program.bin());
    EXPECT_EQ(sys::ExeName(), "BVR640");
    EXPECT_FALSE(sys::ExeFileDateTime().isValid());  // no executable there yet

    const QDateTime stamp(QDate(2023, 7, 1), QTime(8, 9, 10, 456));
    program.createExecutable(stamp);
    EXPECT_EQ(sys::ExeFileDateTime(), QDateTime(QDate(2023, 7, 1), QTime(8, 9, 10)));

    sys::SetAppPath(program.root() + "/BIN//");
    EXPECT_EQ(sys::AppPath(), program.bin());
  }
  EXPECT_EQ(sys::AppPath(), realPath);
}

TEST(SystemTest, VersionIsTheProjectVersion) {
  QFile cmake(QStringLiteral(BVR_SOURCE_DIR "/CMakeLists.txt"));
  ASSERT_TRUE(cmake.open(QIODevice::ReadOnly));
  const auto m = QRegularExpression(R"(project\(BVR640\s+VERSION\s+(\d+)\.(\d+)\.(\d+))")
                     .match(QString::fromUtf8(cmake.readAll()));
  ASSERT_TRUE(m.hasMatch());
  EXPECT_EQ(sys::AppMajor(), m.captured(1).toInt());
  EXPECT_EQ(sys::AppMinor(), m.captured(2).toInt());
  EXPECT_EQ(sys::AppRevision(), m.captured(3).toInt());
}

TEST(SystemTest, FileLockExcludesOtherHoldersAndWaitsAsToldTo) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/x.lock";
  sys::FileLock a(path), b(path);
  ASSERT_TRUE(a.tryLock());
  EXPECT_TRUE(a.tryLock());  // already ours
  EXPECT_FALSE(b.tryLock());
  EXPECT_FALSE(b.tryLock(30));
  EXPECT_TRUE(b.errorString().isEmpty());  // held, not broken
  a.unlock();
  EXPECT_TRUE(b.tryLock());
  EXPECT_TRUE(b.isLocked());
  EXPECT_FALSE(a.isLocked());

  sys::FileLock nowhere(dir.path() + "/missing/folder/x.lock");
  EXPECT_FALSE(nowhere.tryLock());
  EXPECT_FALSE(nowhere.errorString().isEmpty());
}

#ifdef Q_OS_UNIX
// Another process holding a lock file through flock(1): the shell locks its
// descriptor and becomes sleep, so one process holds the lock and killing it
// is a crash of the holder.
class OtherProcess {
 public:
  explicit OtherProcess(const QString& lockPath) {
    proc.start("bash", {"-c", "exec 9>>\"$0\" && flock -n 9 && echo locked && exec sleep 60",
                        lockPath});
    started = proc.waitForStarted(5000) && proc.waitForReadyRead(5000) &&
              proc.readAll().startsWith("locked");
  }
  ~OtherProcess() { crash(); }
  void crash() {
    if (proc.state() != QProcess::NotRunning) {
      proc.kill();
      proc.waitForFinished(5000);
    }
  }
  QProcess proc;
  bool started = false;
};

// True when a separate process can take the lock at once.
bool otherProcessCanLock(const QString& lockPath) {
  return QProcess::execute("flock", {"-n", lockPath, "true"}) == 0;
}

TEST(SystemTest, OneInstancePerUserAndWorkstation) {
  if (QStandardPaths::findExecutable("flock").isEmpty()) GTEST_SKIP() << "flock(1) missing";
  const QString app = QStringLiteral("BVR640_test_%1").arg(QCoreApplication::applicationPid());
  const QString path = sys::InstanceLockPath(app);

  {  // A live instance holds it: we must not start.
    OtherProcess other(path);
    ASSERT_TRUE(other.started);
    EXPECT_FALSE(sys::AcquireInstanceLock(app));
    // It crashes; its lock file stays behind and must not block.
    other.crash();
    ASSERT_TRUE(QFileInfo::exists(path));
  }
  EXPECT_TRUE(sys::AcquireInstanceLock(app));
  EXPECT_TRUE(sys::AcquireInstanceLock(app));  // asking again in the same process
  EXPECT_FALSE(otherProcessCanLock(path));     // a second start sees us

  // A program started by us does not inherit the lock.
  QProcess child;
  child.start("sleep", {"30"});
  ASSERT_TRUE(child.waitForStarted());
  sys::ReleaseInstanceLock(app);
  EXPECT_TRUE(otherProcessCanLock(path));
  child.kill();
  child.waitForFinished();
  QFile::remove(path);
}
#endif

}  // namespace
