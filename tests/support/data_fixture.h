#pragma once
// Tests of the data helpers: a workstation (program folder, settings store,
// scripted prompter, fixed clock) and, per engine, a fresh database with the
// suite's schema and fixture, opened as gConn with its dialect set.

#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "foundation/connection.h"
#include "foundation/globals.h"
#include "platform/db.h"
#include "support/test_db.h"
#include "support/workstation_fixture.h"

class DataTest : public WorkstationTest, public ::testing::WithParamInterface<testdb::Engine> {
 protected:
  void SetUp() override {
    WorkstationTest::SetUp();
    db = testdb::Create(GetParam(), options());
    G.gsErrFile = program.log() + QStringLiteral("/BVR640.ERR");
    G.gsUserID = QStringLiteral("u1");
    G.gsLoginWS = QStringLiteral("WS01");
    ASSERT_TRUE(ConnectADO(connectionString(), G.gConn)) << G.gConn->LastError().Description.toStdString();
    SetDBType();
  }

  virtual testdb::Options options() const { return testdb::Options(); }

  QString connectionString() const {
    return db->password.isEmpty() ? db->connectionString
                                  : db->connectionString + QStringLiteral(";Password=") + db->password;
  }

  // Another connection to the same database, as a second workstation has.
  std::shared_ptr<db::Connection> openAnother() const {
    std::shared_ptr<db::Connection> c;
    EXPECT_TRUE(ConnectADO(connectionString(), c));
    return c;
  }

  // How many error boxes named procName were shown.
  int reports(const QString& procName) const {
    int n = 0;
    for (const QString& p : prompts.boxPrompts())
      if (p.contains(QStringLiteral("處理程序: (") + procName + QStringLiteral(")"))) ++n;
    return n;
  }

  bool isPostgres() const { return GetParam() == testdb::Engine::PostgreSQL; }

  std::unique_ptr<testdb::TestDatabase> db;
};
