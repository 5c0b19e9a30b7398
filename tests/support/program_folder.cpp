/*
 * Points the program's path and executable name, which sys holds for the whole process, at a
 * temporary folder tree and fills that tree with the files a test needs. The constructor creates
 * the folders before it redirects sys, and the destructor lifts the redirection before dir_
 * deletes the tree. Since the end of one object resets both settings outright, two must not
 * overlap.
 */
#include "support/program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/inifile.h"
#include "platform/system.h"

TempProgramFolder::TempProgramFolder(const QString& exeName) {
  EXPECT_TRUE(dir_.isValid()) << "no temporary folder for the program";
  for (const QString& sub : {bin(), dat(), log()}) EXPECT_TRUE(QDir().mkpath(sub)) << qPrintable(sub);
  sys::SetAppPath(bin());
  sys::SetExeName(exeName);
}

TempProgramFolder::~TempProgramFolder() {
  sys::SetAppPath(std::nullopt);
  sys::SetExeName(std::nullopt);
}

QString TempProgramFolder::root() const { return dir_.path(); }
QString TempProgramFolder::bin() const { return root() + QStringLiteral("/BIN"); }
QString TempProgramFolder::dat() const { return root() + QStringLiteral("/DAT"); }
QString TempProgramFolder::log() const { return root() + QStringLiteral("/LOG"); }
QString TempProgramFolder::paramFile() const { return dat() + QStringLiteral("/QMPARAM.INI"); }

void TempProgramFolder::writeParamFile(const QList<std::pair<QString, QString>>& keys,
                                       const QString& section) {
  QString error;
  EXPECT_TRUE(sys::WriteProfileFile(paramFile(), {sys::ProfileSection{section, keys}}, &error))
      << qPrintable(error);
}

void TempProgramFolder::writeParamFileBytes(const QByteArray& bytes) {
  QFile f(paramFile());
  // ASSERT leaves only this helper; the calling test runs on after a failure.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(paramFile());
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QString TempProgramFolder::createExecutable(const QDateTime& modified) {
  const QString path = sys::ExeFilePath();
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
  f.write("#!/bin/sh\n");
  f.flush();  // before the time is set, or the write would change it again
  f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
  // Set while the file is open, as setFileTime requires; an invalid date keeps the time of the
  // write.
  if (modified.isValid()) {
    EXPECT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
  }
  f.close();
  return path;
}
