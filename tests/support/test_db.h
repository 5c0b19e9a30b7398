#pragma once
// Test databases: a fresh database per test, holding the suite's schema and,
// by default, the small fixture. SQLite is always there; PostgreSQL when the
// environment names the server that scripts/test started (BVR_TEST_PG).

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <vector>

namespace testdb {

enum class Engine { SQLite, PostgreSQL };

// SQLite always; PostgreSQL when BVR_TEST_PG is set (then a server that cannot
// be reached fails the test instead of skipping it).
std::vector<Engine> AvailableEngines();
QString EngineName(Engine engine);  // "SQLite", "PostgreSQL"
QString Dialect(Engine engine);     // the dialect tag: "SQLITE", "PG_SQL"

struct Options {
  bool withFixture = true;          // the small fixture data (fixture.sql)
  bool vurWithAddedColumns = true;  // VUR with InTax, MinBuy and StoreID
  bool schema = true;               // false: an empty database
};

class TestDatabase {
 public:
  virtual ~TestDatabase() = default;
  Engine engine;
  // ADO-style string for the program's connection layer, e.g.
  // "Provider=SQLite;Data Source=/tmp/x/test.db" or
  // "Provider=PostgreSQL;Data Source=127.0.0.1:5432;Initial Catalog=t_1;User ID=postgres".
  QString connectionString;
  QString password;      // handed to the driver apart from the string
  QString sqlitePath;    // SQLite only
  QString databaseName;  // PostgreSQL only
  // A Qt connection of its own for checks made beside the program's layer.
  virtual QSqlDatabase qt() = 0;
  // Runs one statement on qt(); fails the current test on an error.
  void exec(const QString& sql);
  // The first column of the first row, or an invalid QVariant.
  QVariant scalar(const QString& sql);
};

// A fresh database; throws (failing the test) when it cannot be made, for
// example when the PostgreSQL test server cannot be reached.
std::unique_ptr<TestDatabase> Create(Engine engine, const Options& options = Options());

// The message database (an SQLite file holding schema/messages.sql) at path,
// replacing a file of that name.
bool CreateMessageDatabase(const QString& path, QString* error = nullptr);

// Base for tests that run the same body on every engine:
//   class MyTest : public testdb::EngineTest {};
//   TEST_P(MyTest, Case) { auto db = create(); ... }
//   BVR_ENGINES(MyTest);
class EngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  std::unique_ptr<TestDatabase> create(const Options& options = Options()) {
    return Create(GetParam(), options);
  }
};

}  // namespace testdb

#define BVR_ENGINES(Suite)                                                      \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                      \
                           ::testing::ValuesIn(::testdb::AvailableEngines()),   \
                           [](const auto& info) {                               \
                             return ::testdb::EngineName(info.param).toStdString(); \
                           })
