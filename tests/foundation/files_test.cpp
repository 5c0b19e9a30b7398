/*
 * Checks two kinds of path helpers: GetFileName and AddSep work on the text of a path and need no
 * file, while DirExists and FileExists are asked about real entries in a temporary folder. Each
 * test walks a table of inputs and expected results and prints the path on a failure, so a new
 * edge case is one more row. The temporary folder goes when its test ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/files.h"

namespace {

TEST(FilesTest, GetFileNameTakesThePartAfterTheLastSeparator) {
  const QList<std::pair<QString, QString>> cases = {
      {"C:\\DATA\\A.TXT", "A.TXT"},
      {"A.TXT", "A.TXT"},
      {"C:\\DATA\\", ""},
      {"", ""},
      {"/home/u/DAT/QMPARAM.INI", "QMPARAM.INI"},
      {"../LOG/BVR640.LOG", "BVR640.LOG"},
      {"C:\\DATA/sub\\x.txt", "x.txt"},  // either separator
      {"D:/out/", ""},
      {"\\A.TXT", "\\A.TXT"},  // only the first character is a separator
      {"/A.TXT", "/A.TXT"},
      {"/", "/"},
      {"a\\", ""},
      {QStringLiteral("C:\\資料\\進貨單.txt"), QStringLiteral("進貨單.txt")},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(GetFileName(path), name) << qPrintable(path);
}

TEST(FilesTest, AddSepAppendsOnlyWhenMissing) {
  struct Case {
    QString path, sep, expected;
  };
  // An empty path stays empty, so that it does not turn into the root folder.
  const QList<Case> cases = {
      {"C:\\DATA", "\\", "C:\\DATA\\"},
      {"C:\\DATA\\", "\\", "C:\\DATA\\"},
      {"", "\\", ""},
      {"/tmp/out", PATHSEP, QString("/tmp/out") + PATHSEP},
      {"/tmp/out/", "/", "/tmp/out/"},
      {"C:\\DATA/", "\\", "C:\\DATA/\\"},  // only the last character is compared with sep
  };
  for (const Case& c : cases) EXPECT_EQ(AddSep(c.path, c.sep), c.expected) << qPrintable(c.path);
}

TEST(FilesTest, DirExistsAndFileExistsTellFoldersFromFiles) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString dir = tmp.path() + "/DAT";
  const QString file = tmp.path() + "/A.TXT";
  ASSERT_TRUE(QDir().mkpath(dir));
  {
    // Opening for writing is enough to create the file; the end of the block closes it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Links are judged by their target: one that leads nowhere counts as neither, one to a folder as
  // a folder.
  ASSERT_TRUE(QFile::link(tmp.path() + "/nowhere", tmp.path() + "/broken"));
  ASSERT_TRUE(QFile::link(dir, tmp.path() + "/dirlink"));

  struct Case {
    QString path;
    bool dir, file;
  };
  const QList<Case> cases = {
      {dir, true, false},
      {dir + "/", true, false},
      {file, false, true},
      {tmp.path() + "/missing", false, false},
      {tmp.path() + "/missing/A.TXT", false, false},
      {file + "/x", false, false},  // below a file
      {tmp.path() + "/broken", false, false},
      {tmp.path() + "/dirlink", true, false},
      {"", false, false},
      {QString("A") + QChar(u'\0') + "B", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DirExists(c.path), c.dir) << qPrintable(c.path);
    EXPECT_EQ(FileExists(c.path), c.file) << qPrintable(c.path);
  }
}

}  // namespace
