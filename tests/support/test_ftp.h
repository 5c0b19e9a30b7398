#pragma once
// The loopback FTP server that scripts/test starts: its two listeners (the
// second offers no PASV and no EPSV), its users (one may store, one may only
// look), its root folder and the commands it took, by session.
//
//   BVR_REQUIRE_FTP();   // skips when the tests run without scripts/test
//   net::UseTestPort(testftp::Main().port);

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace testftp {

struct Listener {
  QString host;
  int port = 0;
};

inline Listener ListenerOf(const char* variable) {
  const QString v = qEnvironmentVariable(variable);
  return {v.section(u':', 0, 0), v.section(u':', 1, 1).toInt()};
}

inline bool Available() { return !qEnvironmentVariableIsEmpty("BVR_TEST_FTP"); }
inline Listener Main() { return ListenerOf("BVR_TEST_FTP"); }
inline Listener ActiveOnly() { return ListenerOf("BVR_TEST_FTPACTIVE"); }
inline QString User() { return qEnvironmentVariable("BVR_TEST_FTPUSER"); }
inline QString Password() { return qEnvironmentVariable("BVR_TEST_FTPPASS"); }
inline QString ReadOnlyUser() { return qEnvironmentVariable("BVR_TEST_FTPREADUSER"); }
inline QString ReadOnlyPassword() { return qEnvironmentVariable("BVR_TEST_FTPREADPASS"); }
inline QString Root() { return qEnvironmentVariable("BVR_TEST_FTPROOT"); }

// A folder of the server's root that no other test (process) uses, made
// empty; its name relative to the root.
inline QString FreshFolder(const QString& stem) {
  const QString name = stem + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(12);
  QDir(Root()).mkpath(name);
  return name;
}

// The commands of the latest session that stored a file of that name, in
// the order the server took them ("USER bvrtest", "TYPE I", "STOR x"...).
inline QStringList SessionThatStored(const QString& remoteName) {
  QFile f(qEnvironmentVariable("BVR_TEST_FTPCMDLOG"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QHash<QString, QStringList> open;  // by listener and client port
  QStringList found;
  for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
    const QString key = line.section(u' ', 0, 1);
    const QString command = line.section(u' ', 2);
    if (command.startsWith(QStringLiteral("USER "))) open[key].clear();
    open[key] << command;
    if (command == QStringLiteral("STOR ") + remoteName) found = open[key];
  }
  return found;
}

}  // namespace testftp

#define BVR_REQUIRE_FTP() \
  if (!testftp::Available()) GTEST_SKIP() << "no FTP test server (scripts/test starts one)"
