#pragma once
// What the foundation tests share: the program's files in a temporary
// installation, and reading them back byte for byte.

#include <QByteArray>
#include <QFile>
#include <QString>

#include "foundation/globals.h"
#include "support/qt_print.h"
#include "support/workstation_fixture.h"

inline QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// A workstation whose log and error files lie in its LOG folder.
class FoundationTest : public WorkstationTest {
 protected:
  void SetUp() override {
    WorkstationTest::SetUp();
    G.gsLogFile = program.log() + QStringLiteral("/BVR640.LOG");
    G.gsErrFile = program.log() + QStringLiteral("/BVR640.ERR");
  }
  QByteArray errBytes() const { return ReadBytes(G.gsErrFile); }
  QByteArray logBytes() const { return ReadBytes(G.gsLogFile); }
};
