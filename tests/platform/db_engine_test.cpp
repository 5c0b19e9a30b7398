// The database layer on real databases: SQLite always; PostgreSQL natively and
// through the ODBC bridge (driver "PostgreSQL Unicode") when BVR_TEST_PG names
// a server.

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"
#include "support/test_db.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// ODBC means PostgreSQL reached through the bridge, so its SQL dialect and lower-case names are
// those of PostgreSQL. It differs where the driver passes on less, such as SQLSTATE values.
enum class Kind { SQLite, PostgreSQL, ODBC };

// The result becomes the suffix of the test names, which GoogleTest accepts only if it is unique
// and made of letters, digits and underscores.
QString kindName(Kind k) {
  switch (k) {
    case Kind::SQLite: return QStringLiteral("SQLite");
    case Kind::PostgreSQL: return QStringLiteral("PostgreSQL");
    default: return QStringLiteral("ODBC");
  }
}

// BVR_TEST_PG has the form host:port. If it is unset, this gives an empty text.
QString pgHost() { return qEnvironmentVariable("BVR_TEST_PG").section(u':', 0, 0); }
// Without a port part the conversion gives 0.
int pgPort() { return qEnvironmentVariable("BVR_TEST_PG").section(u':', 1, 1).toInt(); }
QString pgUser() {
  const QString u = qEnvironmentVariable("BVR_TEST_PGUSER");
  return u.isEmpty() ? QStringLiteral("postgres") : u;
}

// A PostgreSQL engine yields two kinds, since one server is tested both ways. SQLite has to come
// first: serverKinds() drops the first entry to get the server kinds.
std::vector<Kind> kinds() {
  std::vector<Kind> out;
  for (testdb::Engine e : testdb::AvailableEngines()) {
    if (e == testdb::Engine::SQLite) {
      out.push_back(Kind::SQLite);
    } else {
      out.push_back(Kind::PostgreSQL);
      out.push_back(Kind::ODBC);  // the same server through the ODBC bridge
    }
  }
  return out;
}

// A fresh, empty database for one test; ODBC reaches a PostgreSQL one.
class TempDatabase {
 public:
  // The bridge has no database engine of its own, so for ODBC a PostgreSQL database is created and
  // only the connection string differs.
  explicit TempDatabase(Kind kind) : kind_(kind) {
    testdb::Options options;
    // The program's tables and sample rows are left out. The tests create small tables of their
    // own, whose names must not collide with existing ones.
    options.schema = false;
    options.withFixture = false;
    db_ = testdb::Create(kind == Kind::SQLite ? testdb::Engine::SQLite : testdb::Engine::PostgreSQL, options);
    password = db_->password;
    // The ODBC string is put together from the environment, while the other kinds use the string
    // that came with the database. The password is kept apart from it and handed over at Open.
    connectionString =
        kind == Kind::ODBC
            ? QStringLiteral("Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;UID=%4")
                  .arg(pgHost()).arg(pgPort()).arg(db_->databaseName, pgUser())
            : db_->connectionString;
  }

  // Returns a new connection on each call, so a test can have several on the same database. The
  // timeout of 0 sets no limit on statements; tests of the timeout set their own afterwards.
  std::shared_ptr<db::Connection> open() {
    auto c = db::Connection::Create();
    c->ConnectionTimeout = 10;
    c->CommandTimeout = 0;
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one. A test goes on with the closed connection and then fails at its first
    // statement.
    EXPECT_TRUE(c->Open(connectionString, QString(), password)) << c->LastError().Description.toStdString();
    return c;
  }

  Kind kind() const { return kind_; }
  // Filled for SQLite, the one kind whose database is a file the tests look at.
  QString path() const { return db_->sqlitePath; }
  QString connectionString;
  QString password;

 private:
  Kind kind_;
  // Keeps the database for the life of this object. Tests declare connections after it, so they
  // are destroyed first and no longer use the database when it goes.
  std::unique_ptr<testdb::TestDatabase> db_;
};

using vb::IsNull;

// Executes and expects success.
void exec(db::Connection& c, const QString& sql, const db::Params& params = {}) {
  // The assertion leaves this helper, not the test that called it; the test is marked as failed
  // and runs on.
  ASSERT_NE(c.Execute(sql, params), nullptr) << sql.toStdString() << ": " << c.LastError().Description.toStdString();
}

// PostgreSQL has no DATETIME type. On SQLite the declared name matters, because it tells the layer
// to read the column as a date.
QString dateType(Kind k) { return k == Kind::SQLite ? QStringLiteral("DATETIME") : QStringLiteral("timestamp"); }

// The error object and the program clock are shared by the whole process, so each test starts with
// an empty error and the system clock.
class DbEngine : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    vb::Err().Clear();
    vb::UseSystemClock();
  }
  // Also runs after a failed assertion, so a clock fixed by one test cannot reach the next.
  void TearDown() override { vb::UseSystemClock(); }
};

// Runs each DbEngine test once for each kind found at start-up; the lambda gives the instances
// readable names instead of numbers.
INSTANTIATE_TEST_SUITE_P(Engines, DbEngine, ::testing::ValuesIn(kinds()),
                         [](const auto& info) { return kindName(info.param).toStdString(); });

TEST_P(DbEngine, OpensAndDescribesItself) {
  TempDatabase t(GetParam());
  auto c = db::Connection::Create();
  EXPECT_EQ(c->State(), db::adStateClosed);
  // A made-up password is added so that the checks below can look for it in what the connection
  // tells about itself.
  ASSERT_TRUE(c->Open(t.connectionString + QStringLiteral(";Password=sesame"))) << c->LastError().Description.toStdString();
  EXPECT_EQ(c->State(), db::adStateOpen);
  EXPECT_EQ(c->LastError().Number, 0);
  EXPECT_FALSE(c->ConnectionString().contains(u"sesame"));
  EXPECT_FALSE(c->Properties(QStringLiteral("Data Source")).toString().contains(u"sesame"));
  EXPECT_TRUE(c->Properties(QStringLiteral("Password")).toString().isEmpty());
  switch (GetParam()) {
    case Kind::SQLite:
      EXPECT_EQ(c->Provider(), QStringLiteral("SQLite"));
      EXPECT_EQ(c->Properties(QStringLiteral("Data Source")).toString(), t.path());
      break;
    case Kind::PostgreSQL:
      EXPECT_EQ(c->Provider(), QStringLiteral("PostgreSQL"));
      // The native driver reports host and port together, as they stand in the variable.
      EXPECT_EQ(c->Properties(QStringLiteral("Data Source")).toString(), qEnvironmentVariable("BVR_TEST_PG"));
      break;
    case Kind::ODBC:
      EXPECT_EQ(c->Provider(), QStringLiteral("MSDASQL.1"));
      // Through the bridge the port is a keyword of its own, so the data source is the host alone.
      EXPECT_EQ(c->Properties(QStringLiteral("Data Source")).toString(), pgHost());
      // The DBMS name is that of the database behind the bridge, not that of the bridge.
      EXPECT_EQ(c->Properties(QStringLiteral("DBMS Name")).toString(), QStringLiteral("PostgreSQL"));
      break;
  }
  // A second Open on an open connection is refused; Close ends it.
  EXPECT_FALSE(c->Open(t.connectionString));
  EXPECT_EQ(c->LastError().Number, db::adErrObjectOpen);
  c->Close();
  EXPECT_EQ(c->State(), db::adStateClosed);
  // A closed connection refuses statements with a number and a null result instead of throwing.
  EXPECT_EQ(c->Execute(QStringLiteral("SELECT 1")), nullptr);
  EXPECT_EQ(c->LastError().Number, db::adErrInvalidConnection);
}

TEST_P(DbEngine, FieldNamesTypesAndValues) {
  TempDatabase t(GetParam());
  auto c = t.open();
  const Kind k = GetParam();
  // The two definitions describe the same ten columns in the types of each engine, so one list of
  // expected values serves them all.
  const QString ddl = k == Kind::SQLite
                          ? QStringLiteral("CREATE TABLE T (RNo INTEGER PRIMARY KEY AUTOINCREMENT, Big BIGINT, Name NVARCHAR(20), "
                                           "Memo TEXT, Qty NUMERIC(18,4), Rate DOUBLE, Day DATE, Stamp DATETIME, "
                                           "Stamp2 TIMESTAMP, Flag BOOLEAN)")
                          : QStringLiteral("CREATE TABLE T (RNo integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, Big bigint, "
                                           "Name varchar(20), Memo text, Qty numeric(18,4), Rate double precision, Day date, "
                                           "Stamp timestamp, Stamp2 timestamp, Flag boolean)");
  exec(*c, ddl);
  const QString day = k == Kind::SQLite ? QStringLiteral("'2024/02/29'") : QStringLiteral("'2024/02/29'");
  exec(*c, QStringLiteral("INSERT INTO T (Big, Name, Memo, Qty, Rate, Day, Stamp, Stamp2, Flag) VALUES "
                          "(9000000000, '甲乙丙', 'memo', 12.5000, 0.25, %1, '2024/03/01 13:14:15', "
                          "'2024/12/31 23:59:59', %2)")
                .arg(day, k == Kind::SQLite ? QStringLiteral("1") : QStringLiteral("true")));
  exec(*c, QStringLiteral("INSERT INTO T (Name, Memo) VALUES ('', NULL)"));

  auto rs = c->Execute(QStringLiteral("SELECT * FROM T ORDER BY RNo"));
  ASSERT_NE(rs, nullptr);
  ASSERT_EQ(rs->State(), db::adStateOpen);
  ASSERT_EQ(rs->Fields().Count(), 10);
  const bool pg = k != Kind::SQLite;
  // PostgreSQL folds unquoted names to lower case and SQLite keeps them as written. Code that
  // reads fields must therefore not depend on the spelling of Name().
  EXPECT_EQ(rs->Fields(0).Name(), pg ? QStringLiteral("rno") : QStringLiteral("RNo"));
  EXPECT_EQ(rs->Fields(7).Name(), pg ? QStringLiteral("stamp") : QStringLiteral("Stamp"));

  struct Expect {
    const char* name;
    // Several codes are allowed where the drivers differ, for example in whether a text counts as
    // wide or as long.
    std::vector<long> types;  // accepted codes
  };
  const std::vector<Expect> expected = {
      {"RNo", {db::adInteger}},
      {"Big", {db::adBigInt}},
      {"Name", {db::adVarWChar, db::adVarChar}},
      {"Memo", {db::adLongVarWChar, db::adLongVarChar, db::adVarWChar}},
      {"Qty", {db::adNumeric}},
      {"Rate", {db::adDouble}},
      {"Day", {db::adDBDate}},
      {"Stamp", {db::adDBTimeStamp}},
      {"Stamp2", {db::adDBTimeStamp}},
      {"Flag", {db::adBoolean, db::adVarChar}},  // psqlODBC hands booleans over as text
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.name);
    const long type = rs->Fields(QString::fromLatin1(e.name)).Type();
    EXPECT_NE(std::find(e.types.begin(), e.types.end(), type), e.types.end()) << "type " << type;
    // Of the ten columns just Day, Stamp and Stamp2 begin with these words, so the check fails
    // both for a date that is not recognised and for another type taken as one.
    EXPECT_TRUE(db::IsDateType(type) == (QByteArray(e.name).startsWith("Day") || QByteArray(e.name).startsWith("Stamp")));
  }

  ASSERT_FALSE(rs->EOF());
  EXPECT_EQ(rs->Fields(QStringLiteral("rno")).Value(), QVariant(1));
  // The value is larger than 32 bits can hold, so a reader that narrows it would show a different
  // number.
  EXPECT_EQ(rs->Fields(QStringLiteral("BIG")).Value().toLongLong(), 9000000000LL);
  EXPECT_EQ(rs->Fields(QStringLiteral("name")).Value().toString(), QStringLiteral("甲乙丙"));
  // A numeric arrives as decimal text without trailing zeros, 12.5000 as "12.5". As text it keeps
  // its exact digits, which a double could not promise.
  EXPECT_EQ(rs->Fields(QStringLiteral("Qty")).Value(), QVariant(QStringLiteral("12.5")));
  EXPECT_EQ(rs->Fields(QStringLiteral("Rate")).Value(), QVariant(0.25));
  // A plain date is delivered as a date with time at midnight, so callers handle one type for all
  // date columns.
  EXPECT_EQ(rs->Fields(QStringLiteral("Day")).Value(), QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0))));
  EXPECT_EQ(rs->Fields(QStringLiteral("Stamp")).Value(), QVariant(QDateTime(QDate(2024, 3, 1), QTime(13, 14, 15))));
  EXPECT_EQ(rs->Fields(QStringLiteral("Stamp2")).Value(), QVariant(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))));
  // The bridge may deliver the flag as text, so its value is compared for the other two kinds
  // only.
  if (k != Kind::ODBC) {
    EXPECT_EQ(rs->Fields(QStringLiteral("Flag")).Value(), QVariant(true));
  }

  // Second row: an empty text is no NULL, and NULL reads as Null.
  ASSERT_TRUE(rs->MoveNext());
  ASSERT_FALSE(rs->EOF());
  // The empty text has to stay a real string. If it became Null, a cleared box and a value never
  // entered would look the same.
  const QVariant empty = rs->Fields(QStringLiteral("Name")).Value();
  EXPECT_FALSE(IsNull(empty));
  EXPECT_EQ(empty.typeId(), QMetaType::QString);
  EXPECT_TRUE(empty.toString().isEmpty());
  for (const char* f : {"Memo", "Qty", "Day", "Stamp", "Flag", "Big"}) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(IsNull(rs->Fields(QString::fromLatin1(f)).Value()));
  }

  // The step from the last row onto the end still succeeds and sets EOF. Just the next one fails,
  // with no current record.
  ASSERT_TRUE(rs->MoveNext());
  EXPECT_TRUE(rs->EOF());
  // Past the end and unknown names are errors with their numbers, not crashes.
  EXPECT_FALSE(rs->MoveNext());
  EXPECT_EQ(rs->LastError().Number, db::adErrNoCurrentRecord);
  // Reading without a row gives an invalid value and also sets the shared Err object, where the
  // calling code looks.
  EXPECT_FALSE(rs->Fields(QStringLiteral("Name")).Value().isValid());
  EXPECT_EQ(vb::Err().Number, db::adErrNoCurrentRecord);
  EXPECT_FALSE(rs->Fields(QStringLiteral("NoSuchField")).Value().isValid());
  EXPECT_EQ(rs->LastError().Number, db::adErrItemNotFound);
  // An index out of range gives an empty name.
  EXPECT_EQ(rs->Fields(99).Name(), QString());
  rs->Close();
  EXPECT_EQ(rs->State(), db::adStateClosed);
  // A closed record set reports EOF and no fields, so a loop that runs until EOF ends at once.
  EXPECT_TRUE(rs->EOF());
  EXPECT_EQ(rs->Fields().Count(), 0);
}

TEST_P(DbEngine, CountByAnyLetterCaseAndRecordsAffected) {
  TempDatabase t(GetParam());
  auto c = t.open();
  exec(*c, QStringLiteral("CREATE TABLE SIN (SinNo varchar(20), InQty numeric(18,4))"));
  // No statement can report this count, so a value left unwritten would be noticed.
  long long affected = -5;
  ASSERT_TRUE(c->Execute(QStringLiteral("INSERT INTO SIN VALUES ('A', 1), ('A', 2.5), ('B', 3)"), affected));
  EXPECT_EQ(affected, 3);

  // Table and column are spelled differently from the definition on purpose. The two A rows give a
  // count of 2 and a sum of 1 + 2.5 = 3.5.
  auto rs = c->Execute(QStringLiteral("SELECT count(*) AS CountRec, Sum(InQty) AS TQTY FROM sin WHERE SinNO = 'A'"));
  ASSERT_NE(rs, nullptr);
  ASSERT_FALSE(rs->EOF());
  EXPECT_EQ(rs->Fields(QStringLiteral("countrec")).Value().toInt(), 2);
  EXPECT_EQ(rs->Fields(QStringLiteral("CountRec")).Value().toInt(), 2);
  EXPECT_EQ(rs->Fields(QStringLiteral("tqty")).Value().toDouble(), 3.5);
  EXPECT_EQ(rs->Fields(0).Name(), GetParam() == Kind::SQLite ? QStringLiteral("CountRec") : QStringLiteral("countrec"));

  ASSERT_TRUE(c->Execute(QStringLiteral("UPDATE SIN SET InQty = InQty + 1 WHERE SinNo = 'A'"), affected));
  EXPECT_EQ(affected, 2);
  ASSERT_TRUE(c->Execute(QStringLiteral("DELETE FROM SIN WHERE SinNo = 'none'"), affected));
  // Deleting nothing is a success with the count 0, so a caller who needs a row to be there must
  // look at the count.
  EXPECT_EQ(affected, 0);

  // A statement without rows gives a closed record set, not a failure.
  auto none = c->Execute(QStringLiteral("DELETE FROM SIN WHERE SinNo = 'B'"));
  ASSERT_NE(none, nullptr);
  // The pointer is set but no rows can be read: null means failure, closed means done without a
  // result.
  EXPECT_EQ(none->State(), db::adStateClosed);

  // An empty result is EOF at once.
  auto empty = c->Execute(QStringLiteral("SELECT * FROM SIN WHERE 1 <> 1"));
  ASSERT_NE(empty, nullptr);
  // Unlike the closed set above, this one is open and knows its two columns, although it has no
  // row.
  EXPECT_EQ(empty->State(), db::adStateOpen);
  EXPECT_TRUE(empty->EOF());
  EXPECT_EQ(empty->Fields().Count(), 2);
}

TEST_P(DbEngine, FailuresCarryNumberAndDescription) {
  TempDatabase t(GetParam());
  auto c = t.open();
  vb::Err().Clear();
  // The probe the program uses for a missing table.
  EXPECT_EQ(c->Execute(QStringLiteral("Select * from SIN_H Where 1 <> 1")), nullptr);
  EXPECT_EQ(c->LastError().Number, db::errStatementFailed);
  // The message comes from the engine, and PostgreSQL names the table in lower case, hence the
  // comparison without regard to case.
  EXPECT_TRUE(c->LastError().Description.contains(u"sin_h", Qt::CaseInsensitive))
      << c->LastError().Description.toStdString();
  EXPECT_EQ(vb::Err().Number, db::errStatementFailed);
  // The layer reports each failure twice, on the connection and in the shared Err object, and both
  // must carry the same text.
  EXPECT_EQ(vb::Err().Description, c->LastError().Description);
  if (GetParam() == Kind::PostgreSQL) {
    // 42P01 is PostgreSQL's code for an undefined table. The native driver hands it on.
    EXPECT_EQ(c->LastError().SQLState, QStringLiteral("42P01"));
  }
  // The connection stays usable, and a success clears LastError.
  ASSERT_NE(c->Execute(QStringLiteral("SELECT 1")), nullptr);
  EXPECT_EQ(c->LastError().Number, 0);
  // A blank statement is refused as an invalid argument; it does not count as an empty success.
  EXPECT_EQ(c->Execute(QStringLiteral("  ")), nullptr);
  EXPECT_EQ(c->LastError().Number, db::adErrInvalidArgument);
}

TEST_P(DbEngine, BoundParametersCarryAnyText) {
  TempDatabase t(GetParam());
  auto c = t.open();
  exec(*c, QStringLiteral("CREATE TABLE P (Id integer, Txt varchar(60), Amt numeric(18,4), D %1)").arg(dateType(GetParam())));
  // Contains a quote, a closing bracket, a comment mark, a backslash and Chinese characters. Bound
  // as a value it has to come back unchanged, and the table has to be there for the next
  // statement.
  const QString tricky = QStringLiteral("O'Neil'); DROP TABLE P; -- \\ 蘋果");
  exec(*c, QStringLiteral("INSERT INTO P VALUES (?, ?, ?, ?)"),
       {1, tricky, 1.005, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))});
  exec(*c, QStringLiteral("INSERT INTO P VALUES (?, ?, ?, ?)"),
       {2, QVariant::fromValue(nullptr), QVariant(), QDate(2024, 5, 7)});

  auto rs = c->Execute(QStringLiteral("SELECT Id, Txt, Amt, D FROM P WHERE Txt = ?"), {tricky});
  ASSERT_NE(rs, nullptr);
  ASSERT_FALSE(rs->EOF());
  EXPECT_EQ(rs->Fields(QStringLiteral("Txt")).Value().toString(), tricky);
  // 1.005 has no exact binary form. The text shows that the amount was stored as the short decimal
  // and not as a long approximation of the double.
  EXPECT_EQ(rs->Fields(QStringLiteral("Amt")).Value().toString(), QStringLiteral("1.005"));
  EXPECT_EQ(rs->Fields(QStringLiteral("D")).Value().toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));

  // Dates are stored so that the program's literals compare with them.
  rs = c->Execute(QStringLiteral("SELECT Id FROM P WHERE D >= '2024/05/07 00:00:00'"));
  ASSERT_NE(rs, nullptr);
  ASSERT_FALSE(rs->EOF());
  // Row 2 was bound as a date without a time. SQLite compares such cells as text, where a bare
  // 2024/05/07 sorts before 2024/05/07 00:00:00, so the row is found only if the time was stored
  // too. Row 1, a day earlier, stays out.
  EXPECT_EQ(rs->Fields(0).Value().toInt(), 2);
  rs = c->Execute(QStringLiteral("SELECT Txt, Amt FROM P WHERE Id = ?"), {2});
  ASSERT_NE(rs, nullptr);
  ASSERT_FALSE(rs->EOF());
  EXPECT_TRUE(IsNull(rs->Fields(0).Value()));
  EXPECT_TRUE(IsNull(rs->Fields(1).Value()));
}

TEST_P(DbEngine, TransactionsAreOneLevelAndRollBackEverything) {
  TempDatabase t(GetParam());
  auto c = t.open();
  exec(*c, QStringLiteral("CREATE TABLE A (X integer)"));
  exec(*c, QStringLiteral("CREATE TABLE B (Y integer)"));

  // Commit and rollback without a transaction are refused, so a stray call shows itself.
  EXPECT_FALSE(c->CommitTrans());
  EXPECT_EQ(c->LastError().Number, db::errNoTransaction);
  EXPECT_FALSE(c->RollbackTrans());

  ASSERT_TRUE(c->BeginTrans());
  EXPECT_TRUE(c->InTransaction());
  // The refused second BeginTrans leaves the first transaction running, and the two inserts below
  // belong to it.
  EXPECT_FALSE(c->BeginTrans());
  EXPECT_EQ(c->LastError().Number, db::errTransactionExists);
  exec(*c, QStringLiteral("INSERT INTO A VALUES (1)"));
  exec(*c, QStringLiteral("INSERT INTO B VALUES (2)"));
  ASSERT_TRUE(c->RollbackTrans());
  EXPECT_FALSE(c->InTransaction());
  // Adds the row counts of both tables, so 0 proves that neither insert survived the rollback.
  auto rs = c->Execute(QStringLiteral("SELECT (SELECT count(*) FROM A) + (SELECT count(*) FROM B) AS N"));
  ASSERT_NE(rs, nullptr);
  EXPECT_EQ(rs->Fields(QStringLiteral("n")).Value().toInt(), 0);

  ASSERT_TRUE(c->BeginTrans());
  exec(*c, QStringLiteral("INSERT INTO A VALUES (3)"));
  ASSERT_TRUE(c->CommitTrans());
  rs = c->Execute(QStringLiteral("SELECT count(*) FROM A"));
  ASSERT_NE(rs, nullptr);
  EXPECT_EQ(rs->Fields(0).Value().toInt(), 1);

  // Closing (or dropping) a connection inside a transaction rolls it back.
  ASSERT_TRUE(c->BeginTrans());
  exec(*c, QStringLiteral("INSERT INTO A VALUES (4)"));
  // Gives up the last reference without a commit, which destroys the connection in the middle of
  // its transaction.
  c.reset();
  auto again = t.open();
  rs = again->Execute(QStringLiteral("SELECT count(*) FROM A"));
  ASSERT_NE(rs, nullptr);
  // Just the committed 3 is there; the 4 went with the dropped connection. A second connection is
  // used because it sees what was really stored.
  EXPECT_EQ(rs->Fields(0).Value().toInt(), 1);
}

TEST_P(DbEngine, GuardedFailureKeepsTheTransactionUsable) {
  TempDatabase t(GetParam());
  auto c = t.open();
  exec(*c, QStringLiteral("CREATE TABLE A (X integer PRIMARY KEY)"));
  // After an error PostgreSQL refuses further statements until the transaction is rolled back. The
  // guard has to confine the failure to its own statement, so that the work before and after it
  // can still be committed.
  ASSERT_TRUE(c->BeginTrans());
  exec(*c, QStringLiteral("INSERT INTO A VALUES (1)"));
  long long affected = 0;
  EXPECT_FALSE(c->ExecuteGuarded(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)")));
  EXPECT_EQ(c->LastError().Number, db::errStatementFailed);
  // The second kind of failure: the statement is well formed and the data refuses it.
  EXPECT_FALSE(c->ExecuteGuarded(QStringLiteral("INSERT INTO A VALUES (1)")));  // duplicate key
  EXPECT_TRUE(c->ExecuteGuarded(QStringLiteral("INSERT INTO A VALUES (?)"), {2}, &affected));
  EXPECT_EQ(affected, 1);
  exec(*c, QStringLiteral("INSERT INTO A VALUES (3)"));
  ASSERT_TRUE(c->CommitTrans()) << c->LastError().Description.toStdString();
  auto rs = c->Execute(QStringLiteral("SELECT count(*) FROM A"));
  ASSERT_NE(rs, nullptr);
  // The rows are 1, 2 and 3. The first was inserted before both failures, so it shows that they
  // did not undo earlier work.
  EXPECT_EQ(rs->Fields(0).Value().toInt(), 3);
  // Outside a transaction it is a plain statement.
  EXPECT_TRUE(c->ExecuteGuarded(QStringLiteral("DELETE FROM A WHERE X = 3")));
}

// What numbering needs: a counter row created if missing without a race, then
// read and advanced in one statement.
TEST_P(DbEngine, InsertIfAbsentAndUpdateReturning) {
  TempDatabase t(GetParam());
  auto c = t.open();
  // The two-column key is needed: ON CONFLICT must name columns that have a unique constraint.
  exec(*c, QStringLiteral("CREATE TABLE xxNO (NoCode varchar(10), NoBy varchar(10), NoNext integer, "
                          "PRIMARY KEY (NoCode, NoBy))"));
  // The first round inserts the row with NoNext 1, raises it to 2 and takes 1. In the second the
  // insert does nothing, the update makes 3 of 2 and takes 2, and the third takes 3 in the same
  // way.
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(c->BeginTrans());
    long long affected = -1;
    ASSERT_TRUE(c->Execute(QStringLiteral("INSERT INTO xxNO (NoCode, NoBy, NoNext) VALUES (?, ?, 1) "
                                          "ON CONFLICT (NoCode, NoBy) DO NOTHING"),
                           affected, {QStringLiteral("A01"), QStringLiteral("240101")}))
        << c->LastError().Description.toStdString();
    // A conflict is no error here; it shows only in the count 0, and the transaction stays usable.
    EXPECT_EQ(affected, i == 1 ? 1 : 0);
    // RETURNING sees the raised value, so 1 is taken off to get the number that was drawn. Reading
    // and raising in one statement keeps two workstations from drawing the same number.
    auto rs = c->Execute(QStringLiteral("UPDATE xxNO SET NoNext = NoNext + 1 WHERE NoCode = ? AND NoBy = ? "
                                        "RETURNING NoNext - 1 AS Taken"),
                         {QStringLiteral("A01"), QStringLiteral("240101")});
    ASSERT_NE(rs, nullptr) << c->LastError().Description.toStdString();
    ASSERT_FALSE(rs->EOF());
    EXPECT_EQ(rs->Fields(QStringLiteral("Taken")).Value().toInt(), i);
    ASSERT_TRUE(c->CommitTrans()) << c->LastError().Description.toStdString();
  }
}

TEST_P(DbEngine, DialectFunctions) {
  TempDatabase t(GetParam());
  auto c = t.open();
  // concat() skips a NULL and gives xy, where the || operator would turn the whole text into NULL.
  // Positions in substr() count from 1, so 2 with length 3 gives BCD.
  auto rs = c->Execute(QStringLiteral("SELECT concat('x', NULL, 'y') AS C, 'a' || 'b' AS J, substr('ABCDE', 2, 3) AS S, "
                                      "substr('ABCDE', 1, 3) AS L, upper('abc') AS U"));
  ASSERT_NE(rs, nullptr) << c->LastError().Description.toStdString();
  EXPECT_EQ(rs->Fields(QStringLiteral("C")).Value().toString(), QStringLiteral("xy"));
  EXPECT_EQ(rs->Fields(QStringLiteral("J")).Value().toString(), QStringLiteral("ab"));
  EXPECT_EQ(rs->Fields(QStringLiteral("S")).Value().toString(), QStringLiteral("BCD"));
  EXPECT_EQ(rs->Fields(QStringLiteral("L")).Value().toString(), QStringLiteral("ABC"));
  EXPECT_EQ(rs->Fields(QStringLiteral("U")).Value().toString(), QStringLiteral("ABC"));
  if (GetParam() != Kind::SQLite) {
    // Backslashes are plain characters in literals, whatever the server's default.
    rs = c->Execute(QStringLiteral("SELECT current_setting('standard_conforming_strings') AS S, length('a\\b') AS N"));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("on"));
    // The SQL literal is a\b, three characters. Were the backslash an escape sign, the length
    // would be smaller.
    EXPECT_EQ(rs->Fields(1).Value().toInt(), 3);
  }
}

// The suite's own tables read through the layer as the program reads them.
class DbSuiteSchema : public testdb::EngineTest {};
// Runs the suite on the engines of the shared test support, so the ODBC kind is not part of it.
BVR_ENGINES(DbSuiteSchema);

TEST_P(DbSuiteSchema, QuotationRowReadsWithTypes) {
  // Unlike TempDatabase, this one comes with the program's tables and sample rows.
  auto t = create();
  auto c = db::Connection::Create();
  ASSERT_TRUE(c->Open(t->connectionString, QString(), t->password)) << c->LastError().Description.toStdString();
  auto rs = c->Execute(QStringLiteral("Select * From SUPP_PO Where SuppNo = ? And VURNo = ?"),
                       {QStringLiteral("S01"), QStringLiteral("M002")});
  ASSERT_NE(rs, nullptr) << c->LastError().Description.toStdString();
  ASSERT_FALSE(rs->EOF());
  EXPECT_EQ(rs->Fields(QStringLiteral("PODateB")).Type(), db::adDBTimeStamp);
  EXPECT_EQ(rs->Fields(QStringLiteral("PODateE")).Value(), QVariant(QDateTime(QDate(2026, 12, 31), QTime(0, 0))));
  EXPECT_EQ(rs->Fields(QStringLiteral("POPrice")).Type(), db::adNumeric);
  // The whole amount appears without decimals, by the same rule that made "12.5" of 12.5000.
  EXPECT_EQ(rs->Fields(QStringLiteral("POPrice")).Value(), QVariant(QStringLiteral("680")));
  EXPECT_TRUE(db::IsDateType(rs->Fields(QStringLiteral("FileDate")).Type()));
  EXPECT_TRUE(rs->Fields(QStringLiteral("FileDate")).Value().toDateTime().isValid());
  // UserID was never filled and is Null, while Remark holds an empty text. The two must stay
  // distinct in rows that already exist as well.
  EXPECT_TRUE(IsNull(rs->Fields(QStringLiteral("UserID")).Value()));
  EXPECT_EQ(rs->Fields(QStringLiteral("Remark")).Value(), QVariant(QString()));
}

TEST(DbSqlite, NowFollowsTheProgramClockAndStoresLiteralForm) {
  TempDatabase t(Kind::SQLite);
  auto c = t.open();
  // The clock is fixed so that now() in SQL has a known result. It must follow the program's clock
  // and not the computer's.
  vb::SetFixedNow(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
  exec(*c, QStringLiteral("CREATE TABLE L (FileDate DATETIME)"));
  exec(*c, QStringLiteral("INSERT INTO L VALUES (now())"));
  // The comparison with the literal finds the row only if now() stored exactly the form the
  // program writes in its own statements.
  auto rs = c->Execute(QStringLiteral("SELECT now() AS N, FileDate, substr(FileDate, 1, 4) AS Y, "
                                      "concat(NULL) AS Z FROM L WHERE FileDate = '2025/01/02 03:04:05'"));
  // The clock goes back before the first assertion, as a failed one would leave the test at once.
  vb::UseSystemClock();
  ASSERT_NE(rs, nullptr) << c->LastError().Description.toStdString();
  ASSERT_FALSE(rs->EOF());
  // The computed column N has no declared type and is read as text, while FileDate, declared
  // DATETIME, is read as a date below.
  EXPECT_EQ(rs->Fields(QStringLiteral("N")).Value().toString(), QStringLiteral("2025/01/02 03:04:05"));
  EXPECT_EQ(rs->Fields(QStringLiteral("FileDate")).Type(), db::adDBTimeStamp);
  EXPECT_EQ(rs->Fields(QStringLiteral("FileDate")).Value(), QVariant(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5))));
  EXPECT_EQ(rs->Fields(QStringLiteral("Y")).Value().toString(), QStringLiteral("2025"));
  // Even with nothing but NULL as argument, concat() gives an empty text and not Null.
  EXPECT_EQ(rs->Fields(QStringLiteral("Z")).Value(), QVariant(QString()));
}

// Date cells stored as text read back as dates in every form the program or
// another program may have written; anything else stays text.
TEST(DbSqlite, DateTextFormsReadBackAsDates) {
  TempDatabase t(Kind::SQLite);
  auto c = t.open();
  exec(*c, QStringLiteral("CREATE TABLE D (N integer, V DATETIME)"));
  // A cell counts as a date if the year stands first, both separators are alike, day and time
  // exist and nothing follows. 2026/02/30 fails because there is no such day, 2026/12-21 because
  // of the mixed separators, and the form ending in x because of the extra letter. Such cells keep
  // their text, so nothing that was stored gets lost.
  const struct {
    const char* text;
    QDateTime expected;  // invalid: stays text
  } cases[] = {
      {"2026/12/21 09:08:07", QDateTime(QDate(2026, 12, 21), QTime(9, 8, 7))},
      {"2026/12/21", QDateTime(QDate(2026, 12, 21), QTime(0, 0))},
      {"2026/12/21 09:08", QDateTime(QDate(2026, 12, 21), QTime(9, 8))},
      {"2026/12/21 09:08:07.250", QDateTime(QDate(2026, 12, 21), QTime(9, 8, 7, 250))},
      {"2026-12-21 09:08:07", QDateTime(QDate(2026, 12, 21), QTime(9, 8, 7))},
      {"2026-12-21T09:08:07", QDateTime(QDate(2026, 12, 21), QTime(9, 8, 7))},
      {"2026-12-21", QDateTime(QDate(2026, 12, 21), QTime(0, 0))},
      {"2026/02/30", QDateTime()},
      {"2026/12/21 25:00:00", QDateTime()},
      {"2026/12-21", QDateTime()},
      {"2026/12/21 09:08:07x", QDateTime()},
      {"21/12/2026", QDateTime()},
  };
  // Numbers the rows in the order of the table above, which ORDER BY N restores for the
  // comparison.
  int n = 0;
  for (const auto& k : cases)
    exec(*c, QStringLiteral("INSERT INTO D VALUES (%1, '%2')").arg(n++).arg(QLatin1String(k.text)));
  auto rs = c->Execute(QStringLiteral("SELECT V FROM D ORDER BY N"));
  ASSERT_NE(rs, nullptr) << c->LastError().Description.toStdString();
  for (const auto& k : cases) {
    ASSERT_FALSE(rs->EOF());
    const QVariant v = rs->Fields(0).Value();
    if (k.expected.isValid())
      EXPECT_EQ(v, QVariant(k.expected)) << k.text;
    else
      EXPECT_EQ(v, QVariant(QString::fromLatin1(k.text))) << k.text;
    rs->MoveNext();
  }
}

TEST(DbSqlite, SecondWriterWaitsForTheFirst) {
  TempDatabase t(Kind::SQLite);
  auto first = t.open();
  exec(*first, QStringLiteral("CREATE TABLE W (X integer)"));
  // Takes the write lock of the file, which SQLite grants to one connection at a time, and holds
  // it until the commit.
  ASSERT_TRUE(first->BeginTrans());
  exec(*first, QStringLiteral("INSERT INTO W VALUES (1)"));

  // Atomic because the main thread watches it while the writer sets it. The two results next to it
  // can be plain variables, as they are read after join().
  std::atomic<bool> started{false};
  bool secondOk = false;
  QString secondError;
  std::thread writer([&] {
    // Created inside the thread because a Qt SQL connection may be used only by the thread that
    // made it.
    auto second = db::Connection::Create();
    second->CommandTimeout = 30;
    if (!second->Open(t.connectionString)) {
      secondError = second->LastError().Description;
      // Also set when Open fails, or the main thread would wait for the start without end.
      started = true;
      return;
    }
    started = true;
    long long affected = 0;
    secondOk = second->Execute(QStringLiteral("INSERT INTO W VALUES (2)"), affected);
    if (!secondOk) secondError = second->LastError().Description;
  });
  while (!started) QThread::msleep(5);
  QThread::msleep(300);  // the second writer is now waiting for the lock
  ASSERT_TRUE(first->CommitTrans());
  // Waits for the second insert, which can go through once the commit has released the lock. Its
  // limit of 30 seconds is far longer than the pause above.
  writer.join();
  EXPECT_TRUE(secondOk) << secondError.toStdString();
  auto rs = first->Execute(QStringLiteral("SELECT count(*) FROM W"));
  ASSERT_NE(rs, nullptr);
  EXPECT_EQ(rs->Fields(0).Value().toInt(), 2);
}

TEST(DbSqlite, LockWaitThatRunsOutIsTransient) {
  TempDatabase t(Kind::SQLite);
  auto first = t.open();
  exec(*first, QStringLiteral("CREATE TABLE W (X integer)"));
  ASSERT_TRUE(first->BeginTrans());
  auto second = t.open();
  // Shortens the wait to one second, as this time the lock is not released.
  second->CommandTimeout = 1;
  // The failure comes at the start of the transaction and not at its first write, so no work is
  // lost when the lock cannot be had.
  EXPECT_FALSE(second->BeginTrans());
  // Transient tells the caller that the same call may succeed later. The last line shows this,
  // after the first connection has let go.
  EXPECT_TRUE(second->LastError().Transient()) << second->LastError().NativeError.toStdString();
  // The failed start must not count as a transaction, or the second attempt would be refused as
  // nested.
  EXPECT_FALSE(second->InTransaction());
  ASSERT_TRUE(first->RollbackTrans());
  EXPECT_TRUE(second->BeginTrans());
}

TEST(DbSqlite, MissingFileIsRefusedNotCreated) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("absent.db"));
  auto c = db::Connection::Create();
  // SQLite creates a missing file when it opens one. The refusal keeps a mistyped path from
  // turning into a new, empty database.
  EXPECT_FALSE(c->Open(QStringLiteral("Provider=SQLite;Data Source=") + path));
  EXPECT_EQ(c->LastError().Number, db::errProviderFailed);
  // The path is in the message so that the user can see which file was looked for.
  EXPECT_TRUE(c->LastError().Description.contains(path));
  EXPECT_EQ(c->State(), db::adStateClosed);
  EXPECT_FALSE(QFile::exists(path));
}

TEST(DbOpen, RefusedStringsGiveClearErrors) {
  struct Case {
    const char* text;
    long number;
    // A part of the message, enough to tell the causes apart without fixing the full wording.
    const char* says;
  };
  const Case cases[] = {
      {"", db::adErrInvalidArgument, "empty"},
      {"Provider=SQLite;Data Source", db::adErrInvalidArgument, "malformed"},
      {"Provider=Microsoft.Jet.OLEDB.4.0;data source=/x/QMMSG.MDB;Jet OLEDB:Database Password=zz9",
       db::adErrProviderNotFound, "Access"},
      {"Provider=Foo.2;Password=zz9", db::adErrProviderNotFound, "Provider cannot be found"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    auto c = db::Connection::Create();
    // Cleared in each round, so that the number found afterwards comes from this Open.
    vb::Err().Clear();
    EXPECT_FALSE(c->Open(QString::fromUtf8(k.text)));
    EXPECT_EQ(c->LastError().Number, k.number);
    EXPECT_EQ(vb::Err().Number, k.number);
    EXPECT_TRUE(c->LastError().Description.contains(QString::fromUtf8(k.says))) << c->LastError().Description.toStdString();
    EXPECT_FALSE(c->LastError().Description.contains(u"zz9"));
    EXPECT_FALSE(c->ConnectionString().contains(u"zz9"));
    EXPECT_EQ(c->State(), db::adStateClosed);
  }
  auto jet = db::Connection::Create();
  jet->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;data source=a.mdb;"));
  // The provider can be asked for even after a refused Open, so a caller can tell which kind of
  // database the string meant.
  EXPECT_EQ(jet->Provider(), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
}

// Server failures: only with a PostgreSQL server to talk to.
class DbServer : public ::testing::TestWithParam<Kind> {};

// The tests below need a server that can refuse or delay, so SQLite is taken out. Without a server
// the list is empty.
std::vector<Kind> serverKinds() {
  std::vector<Kind> all = kinds();
  all.erase(all.begin());
  return all;
}

INSTANTIATE_TEST_SUITE_P(Engines, DbServer, ::testing::ValuesIn(serverKinds()),
                         [](const auto& info) { return kindName(info.param).toStdString(); });
// With an empty list the suite has no instances, which GoogleTest would otherwise report as a
// failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DbServer);

// Builds the string from its parts, so that a test can put in a wrong port or another role. It
// carries no password; each caller adds one in the way it wants to check.
QString serverString(Kind k, const QString& host, int port, const QString& user, const QString& database) {
  if (k == Kind::PostgreSQL)
    return QStringLiteral("Provider=PostgreSQL;Data Source=%1:%2;Initial Catalog=%3;User ID=%4")
        .arg(host).arg(port).arg(database, user);
  return QStringLiteral("Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;UID=%4")
      .arg(host).arg(port).arg(database, user);
}

TEST_P(DbServer, UnreachableServerFailsCleanly) {
  // A port nobody listens on: take a free one and leave it closed.
  int port = 0;
  {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // All fields start at zero, and port 0 asks the system for any free port. listen() is not
    // called, so a connection to that port is refused.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    // The port comes in network byte order and is turned round for the connection string.
    port = ntohs(addr.sin_port);
    ::close(fd);
  }
  auto c = db::Connection::Create();
  // Keeps the test short if a driver waits instead of noticing the refusal.
  c->ConnectionTimeout = 5;
  EXPECT_FALSE(c->Open(serverString(GetParam(), QStringLiteral("127.0.0.1"), port, pgUser(),
                                    QStringLiteral("postgres")) + QStringLiteral(";Password=zz9secret")));
  EXPECT_EQ(c->LastError().Number, db::errProviderFailed);
  EXPECT_FALSE(c->LastError().Description.isEmpty());
  EXPECT_FALSE(c->LastError().Description.contains(u"zz9secret"));
  EXPECT_EQ(c->State(), db::adStateClosed);
}

// The role checked by password (scripts/test gives it a password rule in pg_hba).
const QString kPwRole = QStringLiteral("bvr_pwcheck");

TEST_P(DbServer, WrongPasswordIsRefusedAndNeverShown) {
  {
    TempDatabase t(Kind::PostgreSQL);
    // This connection belongs to the ordinary test user, who creates the role. It is closed at the
    // end of the block, before the logins are tried.
    auto admin = t.open();
    // Parallel test processes may race to create or alter the role.
    admin->Execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'right;pw}1'").arg(kPwRole));
    bool altered = false;
    for (int attempt = 0; attempt < 10 && !altered; ++attempt) {
      // The role belongs to the whole server and outlives the temporary database, so CREATE may
      // fail because it exists. ALTER then sets the password; it is tried up to ten times, 50 ms
      // apart, as two sessions changing the same role at once can make one of them fail.
      altered = admin->Execute(QStringLiteral("ALTER ROLE %1 LOGIN PASSWORD 'right;pw}1'").arg(kPwRole)) != nullptr;
      if (!altered) QThread::msleep(50);
    }
    ASSERT_TRUE(altered) << admin->LastError().Description.toStdString();
  }

  const QString cs = serverString(GetParam(), pgHost(), pgPort(), kPwRole, QStringLiteral("postgres"));
  auto wrong = db::Connection::Create();
  // Opening fails only if the server really checks the password for this role, hence the hint in
  // the message.
  EXPECT_FALSE(wrong->Open(cs, QString(), QStringLiteral("wrong;pw%%"))) << "the server does not check passwords for "
                                                                         << kPwRole.toStdString();
  EXPECT_EQ(wrong->LastError().Number, db::errProviderFailed);
  EXPECT_FALSE(wrong->LastError().Description.contains(u"wrong;pw"));
  EXPECT_EQ(wrong->State(), db::adStateClosed);

  // The right password, with ';' and '}' in it, in the string or apart from it.
  auto right = db::Connection::Create();
  // The semicolon and the brace have a meaning in connection strings. Unless the layer quotes them
  // for the driver, the password would end early.
  EXPECT_TRUE(right->Open(cs, QString(), QStringLiteral("right;pw}1"))) << right->LastError().Description.toStdString();
  auto inString = db::Connection::Create();
  // Within the string the value is quoted, so the semicolon does not begin the next keyword.
  EXPECT_TRUE(inString->Open(cs + QStringLiteral(";Password=\"right;pw}1\"")))
      << inString->LastError().Description.toStdString();
  EXPECT_FALSE(inString->ConnectionString().contains(u"right;pw"));
}

TEST_P(DbServer, CommandTimeoutStopsALongStatement) {
  TempDatabase t(GetParam());
  auto c = t.open();
  c->CommandTimeout = 1;
  // The statement would take ten seconds and is stopped after one, which is reported as a failed
  // statement and leaves the connection open.
  EXPECT_EQ(c->Execute(QStringLiteral("SELECT pg_sleep(10)")), nullptr);
  EXPECT_EQ(c->LastError().Number, db::errStatementFailed);
  // Only the native driver gives the code that marks the stop as transient, so the bridge is not
  // asked.
  if (GetParam() == Kind::PostgreSQL) {
    EXPECT_TRUE(c->LastError().Transient()) << c->LastError().SQLState.toStdString();
  }
  // No limit again: the connection goes on working.
  c->CommandTimeout = 0;
  // With the limit gone a short wait succeeds, which shows that the old limit no longer applies to
  // the session.
  EXPECT_NE(c->Execute(QStringLiteral("SELECT pg_sleep(0.1)")), nullptr) << c->LastError().Description.toStdString();
}

TEST(DbOdbc, DataSourceNameFromTheOdbcIni) {
  // The test builds its data source from the server's address, so it is skipped if none is given.
  if (qEnvironmentVariableIsEmpty("BVR_TEST_PG")) GTEST_SKIP() << "no PostgreSQL server";
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("odbc.ini"));
  QFile f(ini);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Describes the data source BVRTEST in a private file, so the test does not depend on the
  // sources set up on the computer.
  f.write(QStringLiteral("[BVRTEST]\nDriver=PostgreSQL Unicode\nServername=%1\nPort=%2\nDatabase=postgres\n")
              .arg(pgHost()).arg(pgPort()).toUtf8());
  f.close();
  // A null array means that the variable was not set, which differs from being set to nothing. The
  // restore below needs the difference.
  const QByteArray old = qgetenv("ODBCINI");
  qputenv("ODBCINI", ini.toLocal8Bit());
  auto c = db::Connection::Create();
  const bool ok = c->Open(QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;User ID=%1;Data Source=BVRTEST")
                              .arg(pgUser()));
  // The environment is put back before the result is checked, because a failed assertion ends the
  // test at once.
  if (old.isNull()) qunsetenv("ODBCINI"); else qputenv("ODBCINI", old);
  ASSERT_TRUE(ok) << c->LastError().Description.toStdString();
  // The source is reported by its name from the ini file, not by the server behind it.
  EXPECT_EQ(c->Properties(QStringLiteral("Data Source")).toString(), QStringLiteral("BVRTEST"));
  auto rs = c->Execute(QStringLiteral("SELECT current_database() AS D"));
  ASSERT_NE(rs, nullptr);
  EXPECT_EQ(rs->Fields(QStringLiteral("d")).Value().toString(), QStringLiteral("postgres"));
}

// A time stamp without zone reads back as stored, whatever the workstation's zone.
TEST(DbPostgreSQL, TimestampKeepsItsWallClockTime) {
  if (qEnvironmentVariableIsEmpty("BVR_TEST_PG")) GTEST_SKIP() << "no PostgreSQL server";
  const QByteArray oldTz = qgetenv("TZ");
  // Taipei is eight hours ahead of UTC. A conversion between the zones would move 13:14:15 by that
  // much, and the date alone could slip to another day.
  qputenv("TZ", "Asia/Taipei");
  // Changing the variable is not enough: tzset() makes the C library take up the new zone.
  tzset();
  {
    // The connection is opened after the zone has changed, so driver and session start under it.
    TempDatabase t(Kind::PostgreSQL);
    auto c = t.open();
    auto rs = c->Execute(QStringLiteral("SELECT timestamp '2024-03-01 13:14:15' AS T, date '2024-03-01' AS D"));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->Fields(0).Value().toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
              QStringLiteral("2024/03/01 13:14:15"));
    EXPECT_EQ(rs->Fields(1).Value().toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
              QStringLiteral("2024/03/01 00:00:00"));
  }
  if (oldTz.isNull()) qunsetenv("TZ"); else qputenv("TZ", oldTz);
  tzset();
}

// ---- Command ----

TEST_P(DbEngine, CommandWithPositionalParameter) {
  TempDatabase t(GetParam());
  auto c = t.open();
  exec(*c, QStringLiteral("CREATE TABLE Msg (MsgID varchar(30), MsgText varchar(200))"));
  exec(*c, QStringLiteral("INSERT INTO Msg VALUES ('RecEOF', '已是最後一筆'), ('Two', '%%1 與 %%2')"));
  auto cmd = std::make_shared<db::Command>();
  cmd->ActiveConnection = c;
  cmd->CommandText = QStringLiteral("Select * From Msg Where MsgID = ?");
  cmd->CommandTimeout = 5;
  // The parameter is appended once and fills the single question mark. The rounds below change its
  // value and run the same command again.
  cmd->Parameters().Append(cmd->CreateParameter(QString(), db::adVarChar, db::adParamInput, 30));
  // The last text would match all rows if it were pasted into the statement. Bound as a value it
  // is just an unknown key, so the result is empty, as for "Missing".
  for (const char* id : {"RecEOF", "Two", "Missing", "x' OR '1'='1"}) {
    SCOPED_TRACE(id);
    // Parameters count from 0.
    cmd->Parameters(0).Value = QString::fromUtf8(id);
    auto rs = cmd->Execute();
    ASSERT_NE(rs, nullptr) << cmd->LastError().Description.toStdString();
    const QByteArray name(id);
    if (name == "RecEOF") {
      ASSERT_FALSE(rs->EOF());
      EXPECT_EQ(rs->Fields(QStringLiteral("MsgText")).Value().toString(), QStringLiteral("已是最後一筆"));
    } else if (name == "Two") {
      ASSERT_FALSE(rs->EOF());
      // The percent signs are part of the stored message and must pass through the layer
      // untouched.
      EXPECT_EQ(rs->Fields(QStringLiteral("msgtext")).Value().toString(), QStringLiteral("%%1 與 %%2"));
    } else {
      EXPECT_TRUE(rs->EOF());
    }
  }
  // Wrong positions are errors, not crashes.
  cmd->Parameters(5).Value = 1;
  // The command has a single parameter. The write to a position that does not exist is recorded as
  // an error and does not extend the list.
  EXPECT_EQ(cmd->LastError().Number, db::adErrItemNotFound);
  auto closed = std::make_shared<db::Command>();
  closed->CommandText = QStringLiteral("SELECT 1");
  EXPECT_EQ(closed->Execute(), nullptr);
  // A command without a connection fails like a closed connection, with the same number.
  EXPECT_EQ(closed->LastError().Number, db::adErrInvalidConnection);
}

TEST_P(DbEngine, StoredProcedureMissingFailsCleanly) {
  TempDatabase t(GetParam());
  auto c = t.open();
  db::Command cmd;
  cmd.ActiveConnection = c;
  cmd.CommandType = db::adCmdStoredProc;
  cmd.CommandText = QStringLiteral("getNoNext");
  vb::Err().Clear();
  // Refresh asks the database for the parameters of the procedure. None of the engines has one of
  // this name here, so the call must report a failure and not an empty list that looks like
  // success.
  EXPECT_FALSE(cmd.Parameters().Refresh());
  EXPECT_NE(cmd.LastError().Number, 0);
  EXPECT_FALSE(cmd.LastError().Description.isEmpty());
  EXPECT_NE(vb::Err().Number, 0);
  // Running the command after the failed Refresh fails too, again with a number of its own and
  // without a crash.
  EXPECT_EQ(cmd.Execute(), nullptr);
  EXPECT_NE(cmd.LastError().Number, 0);
  // The connection is still fine.
  EXPECT_NE(c->Execute(QStringLiteral("SELECT 1")), nullptr);
}

TEST(DbOdbc, StoredProcedureThroughTheBridge) {
  if (qEnvironmentVariableIsEmpty("BVR_TEST_PG")) GTEST_SKIP() << "no PostgreSQL server";
  TempDatabase t(Kind::ODBC);
  auto c = t.open();
  // Stands in for a numbering procedure with two inputs and two outputs. It returns fixed results,
  // the second input followed by -007, and 8, so the outcome can be foreseen.
  exec(*c, QStringLiteral(
               "CREATE FUNCTION getNoNext(pNoCode varchar, pNoBy varchar, OUT pNoStr varchar, OUT pNoNext integer) "
               "AS $$ SELECT pNoBy || '-007', 8 $$ LANGUAGE sql"));
  db::Command cmd;
  cmd.ActiveConnection = c;
  cmd.CommandType = db::adCmdStoredProc;
  cmd.CommandText = QStringLiteral("getNoNext");
  ASSERT_TRUE(cmd.Parameters().Refresh()) << cmd.LastError().Description.toStdString();
  // The two inputs and the two outputs in the order of the definition; no return value is counted.
  ASSERT_EQ(cmd.Parameters().Count(), 4);
  cmd.Parameters(0).Value = QStringLiteral("A01");
  cmd.Parameters(1).Value = QStringLiteral("240101");
  ASSERT_NE(cmd.Execute(), nullptr) << cmd.LastError().Description.toStdString();
  // Outputs can be read by name after the call. The name with a leading @ finds the parameter that
  // the function declares without it.
  EXPECT_EQ(cmd.Parameters(QStringLiteral("@pNoStr")).Value.toString(), QStringLiteral("240101-007"));
  EXPECT_EQ(cmd.Parameters(QStringLiteral("@pNoNext")).Value.toInt(), 8);
}

}  // namespace

namespace {

// A save that meets a number another workstation has stored draws a new one;
// every other refusal is a failure.
TEST_P(DbEngine, ADuplicateKeyIsToldApartFromOtherRefusals) {
  TempDatabase t(GetParam());
  auto c = t.open();
  // Each column carries a different rule, so that every statement below except the last breaks
  // exactly one of them.
  exec(*c, QStringLiteral("CREATE TABLE K (A integer NOT NULL UNIQUE, B integer CHECK (B < 5), C integer PRIMARY KEY)"));
  exec(*c, QStringLiteral("INSERT INTO K (A, B, C) VALUES (1, 1, 1)"));
  struct Case {
    const char* sql;
    bool duplicate;
  };
  // The ODBC bridge names no SQLSTATE: there a duplicate is an ordinary failure.
  const bool told = GetParam() != Kind::ODBC;
  // Unique and primary key are tried separately because SQLite reports them under different codes,
  // and both must count as duplicates. Each row avoids the other rules: the first uses A = 1 again
  // but a new C, the second a new A but C = 1 again.
  const Case cases[] = {
      {"INSERT INTO K (A, B, C) VALUES (1, 2, 2)", told},     // unique
      {"INSERT INTO K (A, B, C) VALUES (2, 2, 1)", told},     // primary key
      {"INSERT INTO K (A, B, C) VALUES (3, 7, 3)", false},    // check
      {"INSERT INTO K (A, B, C) VALUES (NULL, 1, 4)", false}, // not null
      {"INSERT INTO NoSuchTable (A) VALUES (1)", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sql);
    // All five statements must fail. They differ in what DuplicateKey() says about the failure,
    // which decides whether a new number is worth trying.
    EXPECT_EQ(c->Execute(QString::fromLatin1(k.sql)), nullptr);
    EXPECT_EQ(c->LastError().DuplicateKey(), k.duplicate) << c->LastError().Description.toStdString();
  }
  // An error object that holds no error is not a duplicate either.
  EXPECT_FALSE(db::Error().DuplicateKey());
}

}  // namespace
