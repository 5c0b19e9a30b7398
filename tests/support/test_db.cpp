/*
 * Builds throwaway databases for tests, on SQLite or on a PostgreSQL server, from the SQL scripts
 * in SchemaDir. The scripts run into a template that is kept for reuse, and Create gives each test
 * a copy of it: a copied file for SQLite, a CREATE DATABASE from the template for PostgreSQL. The
 * object returned owns its copy and one named Qt connection, which its destructor closes before
 * the copy is removed. Setup errors leave Create as std::runtime_error, while errors in a test's
 * own statements are reported as test failures and let the test go on.
 */
#include "support/test_db.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <stdexcept>

#include "platform/sqlscript.h"

namespace testdb {

namespace {

[[noreturn]] void fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

// Process id, a counter and 24 random bits keep names apart between processes that share a server,
// for example 4711_1_000abc. The digits are lower case, so PostgreSQL leaves the name unchanged
// when it stands unquoted in a statement.
QString uniqueSuffix() {
  static int counter = 0;
  return QStringLiteral("%1_%2_%3")
      .arg(QCoreApplication::applicationPid())
      .arg(++counter)
      .arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// runScripts and the hash in pgTemplate both use these tokens, so a template's name fits the
// variant it holds.
QMap<QString, QString> variantTokens(const Options& options) {
  return options.vurWithAddedColumns ? QMap<QString, QString>() : VurWithoutAddedColumns();
}

// The scripts a database of these options is built from, in order.
QStringList scriptsFor(const Options& options) {
  QStringList files;
  // Without a schema there are no scripts, so withFixture has no effect.
  if (!options.schema) return files;
  files << SchemaDir() + QStringLiteral("/tables.sql");
  if (options.withFixture) files << SchemaDir() + QStringLiteral("/fixture.sql");
  return files;
}

void runScripts(QSqlDatabase& db, const Options& options, const QString& dialect) {
  for (const QString& file : scriptsFor(options)) {
    QString error;
    if (!RunSqlScript(db, file, dialect, &error, variantTokens(options))) fail(error);
  }
}

// A Qt connection that is closed and unregistered when it goes out of scope.
class ScopedConnection {
 public:
  ScopedConnection(const QString& driver, const QString& prefix) : name_(prefix + uniqueSuffix()) {
    db_ = QSqlDatabase::addDatabase(driver, name_);
  }
  ~ScopedConnection() {
    db_.close();
    // Qt wants no handle left on a connection when it is removed, so db_ is emptied first.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  QSqlDatabase& db() { return db_; }

 private:
  QString name_;
  QSqlDatabase db_;
};

void closeAndRemove(const QString& name) {
  {
    // false keeps Qt from opening the connection; the block ends the handle before the removal.
    QSqlDatabase db = QSqlDatabase::database(name, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

// ---------------------------------------------------------------- SQLite

// One built database file per set of options and process; each test copies it.
QString sqliteTemplate(const Options& options) {
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/bvr-sqlite-XXXXXX"));
  static QHash<QString, QString> built;
  // For example 10 for the fixture without the added columns; schema is not part of the key
  // because only a caller that wants one gets here.
  const QString key = QStringLiteral("%1%2").arg(options.withFixture).arg(options.vurWithAddedColumns);
  if (built.contains(key)) return built.value(key);
  if (!dir.isValid()) fail(QStringLiteral("cannot create a temporary folder"));
  const QString path = dir.filePath(QStringLiteral("template_%1.db").arg(key));
  // A build that failed is not in built and may have left a partial file, which a retry must not
  // reuse.
  QFile::remove(path);
  {
    // Closed at the end of this block, so the file is complete before a test copies it.
    ScopedConnection c(QStringLiteral("QSQLITE"), QStringLiteral("testdb_sqlite_build_"));
    c.db().setDatabaseName(path);
    if (!c.db().open()) fail(QStringLiteral("cannot create %1: %2").arg(path, c.db().lastError().text()));
    runScripts(c.db(), options, QStringLiteral("SQLITE"));
  }
  built.insert(key, path);
  return path;
}

class SqliteDatabase : public TestDatabase {
 public:
  explicit SqliteDatabase(const Options& options)
      : dir_(QDir::tempPath() + QStringLiteral("/bvr-db-XXXXXX")),
        name_(QStringLiteral("testdb_sqlite_") + uniqueSuffix()) {
    engine = Engine::SQLite;
    if (!dir_.isValid()) fail(QStringLiteral("cannot create a temporary folder"));
    sqlitePath = dir_.filePath(QStringLiteral("test.db"));
    // Without a schema no file is copied, and open() creates an empty database.
    if (options.schema) {
      if (!QFile::copy(sqliteTemplate(options), sqlitePath))
        fail(QStringLiteral("cannot copy the template database to %1").arg(sqlitePath));
    }
    connectionString = QStringLiteral("Provider=SQLite;Data Source=") + sqlitePath;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(sqlitePath);
    if (!db.open()) fail(QStringLiteral("cannot open %1: %2").arg(sqlitePath, db.lastError().text()));
  }
  // Runs before dir_ deletes the folder, so the file is closed by then.
  ~SqliteDatabase() override { closeAndRemove(name_); }
  // Handles returned here must be gone before the object ends, or Qt complains about a connection
  // still in use.
  QSqlDatabase qt() override { return QSqlDatabase::database(name_); }

 private:
  QTemporaryDir dir_;
  QString name_;
};

// ------------------------------------------------------------ PostgreSQL

struct PgServer {
  QString host;
  int port = 5432;
  QString user;
  QString password;
};

PgServer pgServer() {
  PgServer s;
  const QString address = qEnvironmentVariable("BVR_TEST_PG").trimmed();
  if (address.isEmpty()) fail(QStringLiteral("BVR_TEST_PG is not set"));
  // "dbhost:5433" gives host dbhost and port 5433; plain "dbhost" keeps port 5432.
  const int colon = address.lastIndexOf(QLatin1Char(':'));
  s.host = colon < 0 ? address : address.left(colon);
  if (colon >= 0) {
    bool ok = false;
    s.port = address.mid(colon + 1).toInt(&ok);
    if (!ok) fail(QStringLiteral("BVR_TEST_PG=\"%1\" is not host:port").arg(address));
  }
  s.user = qEnvironmentVariable("BVR_TEST_PGUSER", QStringLiteral("postgres"));
  s.password = qEnvironmentVariable("BVR_TEST_PGPASSWORD");
  return s;
}

void openPg(QSqlDatabase& db, const PgServer& s, const QString& database) {
  db.setHostName(s.host);
  db.setPort(s.port);
  db.setUserName(s.user);
  db.setPassword(s.password);
  db.setDatabaseName(database);
  if (!db.open()) {
    fail(QStringLiteral("PostgreSQL test server %1:%2 (database %3) cannot be reached: %4")
             .arg(s.host)
             .arg(s.port)
             .arg(database, db.lastError().text()));
  }
}

void execPg(QSqlDatabase& db, const QString& sql) {
  QSqlQuery q(db);
  if (!q.exec(sql)) fail(QStringLiteral("%1\n%2").arg(sql, q.lastError().text()));
}

// Databases are copied from a template made with C collation, so text sorts
// byte-wise as it does on SQLite.
const char* const kNewDatabase = " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'";

// Serialises template builds of all test processes on the server.
constexpr qint64 kTemplateLock = 0x4256523634304C;

// The template of these options, built once per server and schema: its name
// carries a hash of the statements it is built from, so a changed script gets
// a new template while test processes of an older build keep theirs.
QString pgTemplate(QSqlDatabase& admin, const PgServer& server, const Options& options) {
  static QHash<QString, QString> known;
  // Hashing the statements and not the options lets option sets with the same statements share one
  // template; the separator marks where a script ends.
  QCryptographicHash hash(QCryptographicHash::Sha1);
  for (const QString& file : scriptsFor(options)) {
    QStringList statements;
    QString error;
    if (!ReadSqlScript(file, QStringLiteral("PG_SQL"), &statements, &error, variantTokens(options))) fail(error);
    hash.addData(statements.join(QStringLiteral(";\n")).toUtf8());
    hash.addData(QByteArrayView("\n--next script--\n"));
  }
  // 27 characters, well under PostgreSQL's limit of 63 bytes, beyond which names are cut and the
  // lookup below would miss.
  const QString name = QStringLiteral("bvrtpl_") + QString::fromLatin1(hash.result().toHex().left(20));
  if (known.contains(name)) return name;

  // The lock belongs to the session of admin, so the unlock must run on the same connection.
  // Advisory locks count per database: they work between processes because each admin connects to
  // postgres.
  execPg(admin, QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kTemplateLock));
  QString building;
  try {
    QSqlQuery q(admin);
    q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    q.addBindValue(name);
    if (!q.exec()) fail(q.lastError().text());
    // Asked under the lock, since another process may have finished the template while this one
    // waited.
    if (!q.next()) {
      // Built under a name of its own and renamed when complete, so that a
      // test process killed half-way never leaves a broken template behind.
      building = QStringLiteral("bvrtmp_") + uniqueSuffix();
      execPg(admin, QStringLiteral("CREATE DATABASE %1%2").arg(building, QLatin1String(kNewDatabase)));
      {
        // PostgreSQL refuses to rename a database that has sessions, so this connection must close
        // first.
        ScopedConnection c(QStringLiteral("QPSQL"), QStringLiteral("testdb_pg_build_"));
        openPg(c.db(), server, building);
        runScripts(c.db(), options, QStringLiteral("PG_SQL"));
      }
      execPg(admin, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
      building.clear();
    }
  } catch (...) {
    // Plain exec() calls, whose failure is ignored, keep the original exception as the one that is
    // rethrown.
    QSqlQuery cleanup(admin);
    if (!building.isEmpty()) cleanup.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(building));
    cleanup.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kTemplateLock));
    throw;
  }
  execPg(admin, QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kTemplateLock));
  known.insert(name, name);
  return name;
}

class PgDatabase : public TestDatabase {
 public:
  explicit PgDatabase(const Options& options)
      : server_(pgServer()), name_(QStringLiteral("testdb_pg_") + uniqueSuffix()) {
    engine = Engine::PostgreSQL;
    databaseName = QStringLiteral("t_") + uniqueSuffix();
    password = server_.password;
    {
      ScopedConnection admin(QStringLiteral("QPSQL"), QStringLiteral("testdb_pg_admin_"));
      openPg(admin.db(), server_, QStringLiteral("postgres"));
      const QString from = options.schema
                               ? QStringLiteral(" TEMPLATE ") + pgTemplate(admin.db(), server_, options)
                               : QString::fromLatin1(kNewDatabase);
      execPg(admin.db(), QStringLiteral("CREATE DATABASE %1%2").arg(databaseName, from));
    }
    created_ = true;
    // The password stays out of the string and is handed over in the password member.
    connectionString = QStringLiteral("Provider=PostgreSQL;Data Source=%1:%2;Initial Catalog=%3;User ID=%4")
                           .arg(server_.host)
                           .arg(server_.port)
                           .arg(databaseName, server_.user);
    try {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
      openPg(db, server_, databaseName);
      // A transaction the code under test left open fails the checks made
      // here within seconds, as SQLite's lock wait does, instead of hanging.
      execPg(db, QStringLiteral("SET lock_timeout = '5s'"));
    } catch (...) {
      // No destructor runs when a constructor throws, so the new database is dropped here.
      drop();
      throw;
    }
  }

  ~PgDatabase() override { drop(); }

  QSqlDatabase qt() override { return QSqlDatabase::database(name_); }

 private:
  void drop() {
    // This object's own connection goes first; it would block the plain DROP below.
    closeAndRemove(name_);
    if (!created_) return;
    created_ = false;
    // The destructor calls this, so a lost server must not throw out of it.
    try {
      ScopedConnection admin(QStringLiteral("QPSQL"), QStringLiteral("testdb_pg_admin_"));
      openPg(admin.db(), server_, QStringLiteral("postgres"));
      // FORCE: a connection of the code under test may still be open.
      QSqlQuery q(admin.db());
      // A server that does not accept FORCE gets the plain statement.
      if (!q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(databaseName)))
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(databaseName));
    } catch (const std::exception&) {
      // The server is gone; it is a throwaway one.
    }
  }

  PgServer server_;
  QString name_;
  bool created_ = false;
};

}  // namespace

std::vector<Engine> AvailableEngines() {
  std::vector<Engine> engines{Engine::SQLite};
  // Checks only that a server is named; whether it answers shows in Create.
  if (!qEnvironmentVariable("BVR_TEST_PG").trimmed().isEmpty()) engines.push_back(Engine::PostgreSQL);
  return engines;
}

QString EngineName(Engine engine) {
  return engine == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

QString Dialect(Engine engine) {
  return engine == Engine::SQLite ? QStringLiteral("SQLITE") : QStringLiteral("PG_SQL");
}

std::unique_ptr<TestDatabase> Create(Engine engine, const Options& options) {
  if (engine == Engine::SQLite) return std::make_unique<SqliteDatabase>(options);
  return std::make_unique<PgDatabase>(options);
}

void TestDatabase::exec(const QString& sql) {
  QSqlQuery q(qt());
  if (!q.exec(sql)) {
    ADD_FAILURE() << EngineName(engine).toStdString() << ": " << sql.toStdString() << "\n"
                  << q.lastError().text().toStdString();
  }
}

// Reads the first column of the first row. An invalid QVariant stands for both a failed statement
// and an empty result; just the former also fails the test.
QVariant TestDatabase::scalar(const QString& sql) {
  QSqlQuery q(qt());
  if (!q.exec(sql)) {
    ADD_FAILURE() << EngineName(engine).toStdString() << ": " << sql.toStdString() << "\n"
                  << q.lastError().text().toStdString();
    return QVariant();
  }
  return q.next() ? q.value(0) : QVariant();
}

// Starts from nothing: an existing file at path is deleted. The connection closes on return, so
// the caller can open the file at once; after false a partial file can remain.
bool CreateMessageDatabase(const QString& path, QString* error) {
  QFile::remove(path);
  ScopedConnection c(QStringLiteral("QSQLITE"), QStringLiteral("testdb_msg_"));
  c.db().setDatabaseName(path);
  if (!c.db().open()) {
    if (error) *error = c.db().lastError().text();
    return false;
  }
  return RunSqlScript(c.db(), SchemaDir() + QStringLiteral("/messages.sql"), QStringLiteral("SQLITE"), error);
}

}  // namespace testdb
