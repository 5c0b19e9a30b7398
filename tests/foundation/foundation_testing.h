#pragma once
// What the foundation tests share: the program's files in a temporary
// installation, and reading them back byte for byte.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <vector>

#include "foundation/globals.h"
#include "platform/db.h"
#include "support/qt_print.h"
#include "support/test_db.h"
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

// The databases a test body runs on: SQLite always; with the PostgreSQL test
// server, PostgreSQL natively and through the ODBC bridge.
enum class DbKind { SQLite, PostgreSQL, ODBC };

inline std::vector<DbKind> DbKinds() {
  std::vector<DbKind> out;
  for (testdb::Engine e : testdb::AvailableEngines()) {
    if (e == testdb::Engine::SQLite) {
      out.push_back(DbKind::SQLite);
    } else {
      out.push_back(DbKind::PostgreSQL);
      out.push_back(DbKind::ODBC);
    }
  }
  return out;
}

inline std::string DbKindName(DbKind k) {
  switch (k) {
    case DbKind::SQLite: return "SQLite";
    case DbKind::PostgreSQL: return "PostgreSQL";
    default: return "ODBC";
  }
}

// host:port of the PostgreSQL test server.
inline QString PgHost() { return qEnvironmentVariable("BVR_TEST_PG").section(u':', 0, 0); }
inline int PgPort() { return qEnvironmentVariable("BVR_TEST_PG").section(u':', 1, 1).toInt(); }
inline QString PgUser() {
  const QString u = qEnvironmentVariable("BVR_TEST_PGUSER");
  return u.isEmpty() ? QStringLiteral("postgres") : u;
}

// The ODBC bridge's string for a database of the PostgreSQL test server.
inline QString OdbcString(const QString& database, const QString& user = PgUser(), int port = PgPort()) {
  return QStringLiteral("Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;UID=%4")
      .arg(PgHost())
      .arg(port)
      .arg(database, user);
}

// A fresh test database of one kind and the ADO string that reaches it.
struct KindDatabase {
  DbKind kind = DbKind::SQLite;
  std::unique_ptr<testdb::TestDatabase> db;
  QString connectionString;  // without the password
  QString password;          // empty when the test server trusts its users

  explicit KindDatabase(DbKind k, const testdb::Options& options = testdb::Options()) : kind(k) {
    db = testdb::Create(k == DbKind::SQLite ? testdb::Engine::SQLite : testdb::Engine::PostgreSQL, options);
    connectionString = k == DbKind::ODBC ? OdbcString(db->databaseName) : db->connectionString;
    password = db->password;
  }
  // The dialect tag SetDBType gives it.
  QString dialect() const { return kind == DbKind::SQLite ? QStringLiteral("SQLITE") : QStringLiteral("PG_SQL"); }
};

#define BVR_DB_KINDS(Suite)                                                                \
  INSTANTIATE_TEST_SUITE_P(Kinds, Suite, ::testing::ValuesIn(DbKinds()),                   \
                           [](const auto& info) { return DbKindName(info.param); })
