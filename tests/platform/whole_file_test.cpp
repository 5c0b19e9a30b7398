// Files replaced whole: what a killed writer left beside the target goes with
// the next write, while a temporary that a live writer holds and every other
// name in the folder stay; a replaced file keeps its permissions.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/whole_file.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(WholeFile, TheNextWriteRemovesOnlyTheStaleTemporariesOfItsTarget) {
  QTemporaryDir dir;
  const QString target = dir.filePath("VUR.txt");
  const QStringList stale{"VUR.txt.bvrtmp-a1B2c3", "VUR.txt.bvrtmp-ZZZZZZ"};
  const QStringList kept{"VUR.txt.bvrtmp-abc", "VUR.txt.backup", "VURMatList.txt.bvrtmp-a1B2c3",
                         "VUR.txt.bvrtmp-a1B2c3.old", "VUR.txt.bvrtmp-a1-2c3"};
  for (const QString& name : stale + kept) put(dir.filePath(name), "left");
#ifdef Q_OS_UNIX
  // One that a live writer is still filling.
  const QString held = "VUR.txt.bvrtmp-live01";
  put(dir.filePath(held), "being written");
  const int fd = ::open(QFile::encodeName(dir.filePath(held)).constData(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
#endif

  QString why;
  ASSERT_TRUE(sys::WriteWholeFile(target, "new\r\n", &why)) << qPrintable(why);
  EXPECT_EQ(bytesOf(target), "new\r\n");
  QStringList expected = kept;
  expected << "VUR.txt";
#ifdef Q_OS_UNIX
  expected << held;
  ::close(fd);
#endif
  expected.sort();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
  for (const QString& name : stale) EXPECT_TRUE(sys::IsWholeFileTemporary("VUR.txt", name)) << qPrintable(name);
  for (const QString& name : kept) EXPECT_FALSE(sys::IsWholeFileTemporary("VUR.txt", name)) << qPrintable(name);
}

TEST(WholeFile, AReplacedFileKeepsItsPermissionsAndAFailureKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString target = dir.filePath("list.txt");
  put(target, "old");
  const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
  ASSERT_TRUE(QFile::setPermissions(target, mode));
  ASSERT_TRUE(sys::WriteWholeFile(target, "new", nullptr));
  EXPECT_EQ(bytesOf(target), "new");
  EXPECT_EQ(QFileInfo(target).permissions() & 0x7077, mode);

  // A folder in the target's place cannot be replaced: nothing is left behind.
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.txt"));
  QString why;
  EXPECT_FALSE(sys::WriteWholeFile(dir.filePath("folder.txt"), "x", &why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
            (QStringList{"folder.txt", "list.txt"}));
}

}  // namespace
