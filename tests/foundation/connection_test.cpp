// The main connection: the stored settings, the password part, the scrambler,
// the display form, the dialect, and every way the open can fail.
#include <gtest/gtest.h>

#include <QThread>

#include "foundation/connection.h"
#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation_testing.h"
#include "platform/err.h"
#include "platform/forms_form.h"
#include "platform/settings.h"

namespace {

// Goes into the parameter file as PwdKey and also scrambles the stored password, so both sides
// must use this one constant for InitGCNT to get the password back.
const QString kKey = QStringLiteral("Qx7!kZ");
const QString kAPID = QStringLiteral("BVR");

TEST(Encrypt, XorsEachCodeWithTheKeyCyclically) {
  const QString text = QStringLiteral("abcdefgh");
  const QString key = QStringLiteral("KEY123");
  QString expected;
  // The expected text is worked out here by hand: with eight letters and six key characters, i % 6
  // sends g and h back to K and E.
  for (int i = 0; i < text.size(); ++i) expected += QChar(text[i].unicode() ^ key[i % 6].unicode());
  EXPECT_EQ(Encrypt(text, key), expected);  // key characters 1..6, then 1 and 2 again
  // XOR with the same key twice cancels out, so one function both scrambles and restores.
  EXPECT_EQ(Encrypt(expected, key), text);
  EXPECT_EQ(Encrypt(QString(), key), QString());
  // One character comes out for each that goes in, punctuation included, and a one-letter key
  // simply repeats.
  EXPECT_EQ(Encrypt(QStringLiteral("right;pw}1"), QStringLiteral("k")).size(), 10);
}

// Gives each test a parameter file holding the key and a counter of how often the program was told
// to end. The settings store gets no connection until a test calls storeConnection, so a test can
// also cover the case where none is stored.
class ConnectionTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    ResetProgramEnded();
    // Counting in place of a real program end lets a test go on and check what a failed open left
    // behind.
    SetEndProgramHook([this] { ++ends; });
    program.writeParamFile({{"PwdKey", kKey}});
    G.gsParamFile = program.paramFile();
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture, so it must be taken out before the fixture is
    // destroyed.
    SetEndProgramHook(nullptr);
    ResetProgramEnded();
    FoundationTest::TearDown();
  }
  // What the main menu leaves in the settings store.
  void storeConnection(const QString& cs, const QString& password) {
    // The APID entry names the key under which the other two settings are filed, so the three have
    // to be written with the same kAPID. The password is stored scrambled, never as plain text.
    SaveSetting("SYS", "QM", "APID", kAPID);
    SaveSetting("QM_LOR", "ADOCntStr", kAPID, cs);
    SaveSetting("QM_LOR", "DBPWD", kAPID, Encrypt(password, kKey));
  }
  int ends = 0;
};

TEST_F(ConnectionTest, AnEmptyKeyIsReported) {
  // An empty key has no character to cycle through, so the result is empty text and a box naming
  // the procedure, not a division by zero.
  EXPECT_EQ(Encrypt(QStringLiteral("pw"), QString()), QString());
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_TRUE(prompts.boxes()[0].prompt.startsWith(u"處理程序: (Encrypt)"));
  // The key comes from the parameter file that SetUp wrote.
  EXPECT_EQ(PasswordKey(), kKey);
}

TEST_F(ConnectionTest, PasswordPartIsAppendedWhenTheStringHasNone) {
  struct Case {
    QString cs;
    QString pw;
    QString result;
  };
  // A part named Password, in any letter case, stops the appending; PWD does not count, so the DSN
  // string ends up with both. A Jet provider gets its own longer part name. In the quoted case
  // a;b"c becomes "a;b""c": the quotes protect the semicolon and the inner quote is doubled.
  const QList<Case> cases = {
      {"Provider=SQLOLEDB.1;Data Source=srv;User ID=sa", "pw", "Provider=SQLOLEDB.1;Data Source=srv;User ID=sa;Password=pw;"},
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb", "pw",
       "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb;Jet OLEDB:Database Password=pw;"},
      {"Provider=SQLOLEDB;Data Source=s", "", "Provider=SQLOLEDB;Data Source=s;Password=;"},
      {"Provider=SQLOLEDB;password=own", "pw", "Provider=SQLOLEDB;password=own"},
      {"Provider=MSDASQL;DSN=x;UID=u;PWD=own", "pw", "Provider=MSDASQL;DSN=x;UID=u;PWD=own;Password=pw;"},
      {".Jet.;Provider=SQLOLEDB", "pw", ".Jet.;Provider=SQLOLEDB;Password=pw;"},  // not after the first character
      // A password the string could not hold as it is goes in quotes.
      {"Provider=SQLOLEDB;Data Source=s", "a;b\"c", "Provider=SQLOLEDB;Data Source=s;Password=\"a;b\"\"c\";"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithPasswordPart(c.cs, c.pw), c.result) << c.cs.toStdString();
}

TEST(ConnStrDisplayTest, PasswordValuesAreLeftOut) {
  // What goes is the value alone; the part name keeps its spelling, so PASSWORD = abc ; is shown
  // as PASSWORD =;. A quoted value goes whole, including a semicolon inside it, and one whose
  // closing quote is missing takes the rest of the string with it. Inside Extended Properties the
  // outer closing quote stays.
  const QList<std::pair<QString, QString>> cases = {
      {"Provider=SQLOLEDB.1;Data Source=srv;User ID=sa;Password=s3cr;", "Provider=SQLOLEDB.1;Data Source=srv;User ID=sa;Password=;"},
      {"Provider=SQLOLEDB.1;password=s3cr", "Provider=SQLOLEDB.1;password="},
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb;Jet OLEDB:Database Password=xyz;",
       "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb;Jet OLEDB:Database Password=;"},
      {"Provider=MSDASQL;DSN=x;UID=u;PWD=p1;Password=p2;", "Provider=MSDASQL;DSN=x;UID=u;PWD=;Password=;"},
      {"Provider=SQLOLEDB;PASSWORD = abc ;Data Source=s", "Provider=SQLOLEDB;PASSWORD =;Data Source=s"},
      {"Provider=SQLOLEDB;Password=\"a;b\";Data Source=s", "Provider=SQLOLEDB;Password=;Data Source=s"},
      {"Provider=MSDASQL;Extended Properties=\"DSN=x;PWD=zz9\"", "Provider=MSDASQL;Extended Properties=\"DSN=x;PWD=\""},
      {"Provider=SQLite;Data Source=/x/a.db", "Provider=SQLite;Data Source=/x/a.db"},
      {"", ""},
      // Strings the reader cannot take apart.
      {"Provider=SQLOLEDB;Data Source;Password=abc;", "Provider=SQLOLEDB;Data Source;Password=;"},
      {"Provider=SQLOLEDB;Password=\"a;bc", "Provider=SQLOLEDB;Password="},
      // A password inside another value, where a ";" is missing.
      {"Provider=SQLOLEDB;User ID=sa Password=s3cr;Data Source=s", "Provider=SQLOLEDB;User ID=sa Password=;Data Source=s"},
  };
  for (const auto& [cs, shown] : cases) EXPECT_EQ(ConnStrDisplay(cs), shown) << cs.toStdString();
}

TEST(DialectTable, ProvidersGiveTheirRows) {
  struct Case {
    QString provider;
    QString cs;
    QString key;
    QString now, quote, newRNo, tag;
  };
  // The key is the first seven letters of the provider in upper case, so SQLOLEDB.1 gives SQLOLED
  // and both Jet and ACE give MICROSO. The word postgresql further inside the connection string
  // overrides that with POSTGRE, as the Initial Catalog case shows. A key without a row of its
  // own, such as SQLNCLI or the empty one, falls back to the SQL_DB row.
  const QList<Case> cases = {
      {"SQLOLEDB.1", "Provider=SQLOLEDB.1;Data Source=s", "SQLOLED", "getDate()", "'",
       " SELECT SCOPE_IDENTITY() AS 'NewRNo' ", "MS_SQL"},
      {"MSDAORA.1", "Provider=MSDAORA.1;Data Source=o", "MSDAORA", "SYSDATE", "TO_DATE",
       " SELECT @@IDENTITY AS 'NewRNo' ", "ORACLE"},
      {"MSDASQL.1", "Provider=MSDASQL;DSN=anything", "MSDASQL", "now()", "'", " SELECT lastval() AS NewRNo ", "PG_SQL"},
      {"Microsoft.Jet.OLEDB.4.0", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb", "MICROSO", "now()", "#",
       " SELECT @@IDENTITY AS 'NewRNo' ", "ACCESS"},
      {"Microsoft.ACE.OLEDB.12.0", "Provider=Microsoft.ACE.OLEDB.12.0", "MICROSO", "now()", "#",
       " SELECT @@IDENTITY AS 'NewRNo' ", "ACCESS"},
      {"PostgreSQL", "Provider=PostgreSQL;Data Source=h", "POSTGRE", "now()", "'", " SELECT lastval() AS NewRNo ", "PG_SQL"},
      {"SQLOLEDB.1", "Provider=SQLOLEDB;Initial Catalog=postgresql_copy", "POSTGRE", "now()", "'",
       " SELECT lastval() AS NewRNo ", "PG_SQL"},
      // A string that begins with the word does not count: the provider decides.
      {"SQLOLEDB.1", "PostgreSQL=1;Provider=SQLOLEDB", "SQLOLED", "getDate()", "'",
       " SELECT SCOPE_IDENTITY() AS 'NewRNo' ", "MS_SQL"},
      {"SQLNCLI11", "Provider=SQLNCLI11;Data Source=s", "SQLNCLI", "getDate()", "'",
       " SELECT SCOPE_IDENTITY() AS 'NewRNo' ", "SQL_DB"},
      {"SQLite", "Provider=SQLite;Data Source=/x.db", "SQLITE", "now()", "'", " SELECT last_insert_rowid() AS NewRNo ",
       "SQLITE"},
      {"sqloledb", "Provider=sqloledb", "SQLOLED", "getDate()", "'", " SELECT SCOPE_IDENTITY() AS 'NewRNo' ", "MS_SQL"},
      {"", "", "", "getDate()", "'", " SELECT SCOPE_IDENTITY() AS 'NewRNo' ", "SQL_DB"},
  };
  for (const Case& c : cases) {
    // The lookup has two steps, from provider and string to key and from key to row, and checking
    // the key first shows which step went wrong.
    const QString key = DialectKey(c.provider, c.cs);
    EXPECT_EQ(key, c.key) << c.provider.toStdString();
    const DialectRow row = DialectRowOf(key);
    EXPECT_EQ(row.nowExpr, c.now) << c.provider.toStdString();
    EXPECT_EQ(row.dateQuote, c.quote) << c.provider.toStdString();
    EXPECT_EQ(row.newRNoSQL, c.newRNo) << c.provider.toStdString();
    EXPECT_EQ(row.dbType, c.tag) << c.provider.toStdString();
  }
}

TEST_F(ConnectionTest, SetDBTypeWithoutAConnectionKeepsTheValues) {
  // These values are set by hand so that any overwriting shows; with no connection there is no
  // provider to derive new ones from.
  G.gsNowExpr = "now()";
  G.gsDBType = "SQLITE";
  G.gConn.reset();
  SetDBType();
  EXPECT_EQ(G.gsNowExpr, "now()");
  EXPECT_EQ(G.gsDBType, "SQLITE");
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_TRUE(prompts.boxes()[0].prompt.startsWith(u"處理程序: (basADODB_SetDBType)"));
}

TEST_F(ConnectionTest, WithoutAStoredStringTheProgramEndsAndNothingIsLogged) {
  // Nothing was put in the settings store, so this is a setup mistake told to the user in a box
  // and not a database error for the error file.
  EXPECT_FALSE(InitGCNT());
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_EQ(prompts.boxes()[0].prompt, QStringLiteral("未設定連線字串!\r\n請系統管理人員檢查主選單系統設定"));
  EXPECT_EQ(prompts.boxes()[0].buttons, vbCritical);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(errBytes().isEmpty());
}

// A failed open: the box shows the display form, the cause is in the error
// file, neither holds the password, and the program ends.
void expectFailedOpen(const ScriptedPrompter& prompts, const QByteArray& err, const QString& secret, int ends) {
  ASSERT_EQ(prompts.boxes().size(), 1);
  const QString box = prompts.boxes()[0].prompt;
  EXPECT_TRUE(box.startsWith(u"連線失敗!\r\n")) << box.toStdString();
  EXPECT_TRUE(box.endsWith(u"\r\n"));
  // The box is compared with the display form of the global string, which does hold the password;
  // the masking happens only on the way to the screen.
  EXPECT_EQ(box, QStringLiteral("連線失敗!\r\n") + ConnStrDisplay(G.gsADOCntStr) + QStringLiteral("\r\n"));
  EXPECT_EQ(prompts.boxes()[0].buttons, vbCritical);
  EXPECT_FALSE(box.contains(secret));
  EXPECT_TRUE(err.contains("(ConnectADO)"));
  EXPECT_FALSE(QString::fromUtf8(err).contains(secret));
  // The raw bytes are searched as well, so the check does not hang on how the file decodes.
  EXPECT_FALSE(err.contains(secret.toUtf8()));
  EXPECT_EQ(ends, 1);
  // After a failed open the global still holds a connection object, only a closed one, so its
  // State can be read without a null test.
  ASSERT_NE(G.gConn, nullptr);
  EXPECT_EQ(G.gConn->State(), db::adStateClosed);
}

TEST_F(ConnectionTest, BadStringsFailWithTheirBox) {
  const QString secret = QStringLiteral("zz9Secret");
  // The SQLite path names a file that does not exist: opening it has to fail and not create an
  // empty database.
  for (const QString& cs : {QStringLiteral("Provider=SQLOLEDB;Data Source"),            // malformed
                            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb"),  // Access
                            QStringLiteral("Provider=SQLite;Data Source=") + program.root() + "/none.db",
                            QStringLiteral("just some words")}) {
    // InitGCNT runs four times in this one test, while expectFailedOpen wants exactly one box, one
    // end and a log entry of its own, so what the last round left is cleared first.
    prompts.clear();
    ends = 0;
    QFile::remove(G.gsErrFile);
    ResetProgramEnded();
    storeConnection(cs, secret);
    EXPECT_FALSE(InitGCNT()) << cs.toStdString();
    expectFailedOpen(prompts, errBytes(), secret, ends);
  }
}

// Takes the fixture of the plain tests and adds the database kind as a parameter, so a test gets
// the settings helpers and GetParam() together.
class ConnectionOnEngines : public ConnectionTest, public ::testing::WithParamInterface<DbKind> {};
BVR_DB_KINDS(ConnectionOnEngines);

TEST_P(ConnectionOnEngines, OpensWithTheStoredPasswordAndSetsTheDialect) {
  KindDatabase t(GetParam());
  storeConnection(t.connectionString, t.password);
  G.gsDateQuote = "'";
  ASSERT_TRUE(InitGCNT()) << errBytes().toStdString();
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(prompts.boxes().isEmpty());
  // The global keeps the full string with the password part appended, the same string the
  // reconnect below uses.
  EXPECT_EQ(G.gsADOCntStr, t.connectionString + ";Password=" + t.password + ";");
  EXPECT_EQ(G.gsDBPwd, t.password);
  ASSERT_NE(G.gConn, nullptr);
  EXPECT_EQ(G.gConn->State(), db::adStateOpen);
  // Opening gives up after ten seconds, while a command timeout of 0 means in ADO that a statement
  // may run without limit.
  EXPECT_EQ(G.gConn->ConnectionTimeout, 10);
  EXPECT_EQ(G.gConn->CommandTimeout, 0);
  EXPECT_EQ(G.gsDBType, t.dialect());
  EXPECT_EQ(G.gsNowExpr, "now()");
  EXPECT_EQ(G.gsDateQuote, "'");
  EXPECT_TRUE(NumbersByCounterTable());
  // What the open connection tells about itself must not give the password away either.
  EXPECT_FALSE(G.gConn->Properties("Data Source").toString().contains("Password", Qt::CaseInsensitive));

  // The confirm command's reconnect: a new object replaces the old one.
  const auto old = G.gConn;
  ASSERT_TRUE(ConnectADO(G.gsADOCntStr, G.gConn));
  EXPECT_NE(G.gConn, old);
  SetDBType();
  EXPECT_EQ(G.gsDBType, t.dialect());
}

class ConnectionOnServer : public ConnectionOnEngines {};
// SQLite is a plain file with no server to check a role's password or refuse a connection, so it
// is left out.
std::vector<DbKind> serverKinds() {
  std::vector<DbKind> out;
  for (DbKind k : DbKinds())
    if (k != DbKind::SQLite) out.push_back(k);
  return out;
}
INSTANTIATE_TEST_SUITE_P(Kinds, ConnectionOnServer, ::testing::ValuesIn(serverKinds()),
                         [](const auto& info) { return DbKindName(info.param); });
// With SQLite as the only kind the list is empty, and GoogleTest would otherwise report the suite
// as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ConnectionOnServer);

// The string carries no password; that goes into storeConnection separately, as the main menu
// would store it.
QString serverString(DbKind k, int port, const QString& user, const QString& database) {
  if (k == DbKind::ODBC) return OdbcString(database, user, port);
  return QStringLiteral("Provider=PostgreSQL;Data Source=%1:%2;Initial Catalog=%3;User ID=%4")
      .arg(PgHost())
      .arg(port)
      .arg(database, user);
}

// The role the test server checks by password (scripts/test), with the
// password the database layer's tests give it as well.
const QString kPwRole = QStringLiteral("bvr_pwcheck");
// Chosen for its punctuation: a semicolon ends a part of a connection string and a closing brace
// ends a braced ODBC value, so both need quoting to get through.
const QString kPwRight = QStringLiteral("right;pw}1");

TEST_P(ConnectionOnServer, WrongAndRightPassword) {
  {
    KindDatabase admin(DbKind::PostgreSQL, testdb::Options{false, false, false});
    auto c = db::Connection::Create();
    ASSERT_TRUE(c->Open(admin.connectionString, QString(), admin.password));
    // The result is not checked, because the role may be there from an earlier run; the ALTER
    // below sets the password in either case.
    c->Execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'right;pw}1'").arg(kPwRole));
    bool altered = false;
    // PostgreSQL can refuse an ALTER ROLE while another session changes the same role, so it is
    // tried up to ten times with 50 ms between, half a second at most.
    for (int attempt = 0; attempt < 10 && !altered; ++attempt) {
      altered = c->Execute(QStringLiteral("ALTER ROLE %1 LOGIN PASSWORD 'right;pw}1'").arg(kPwRole)) != nullptr;
      if (!altered) QThread::msleep(50);
    }
    ASSERT_TRUE(altered);
  }
  const QString cs = serverString(GetParam(), PgPort(), kPwRole, QStringLiteral("postgres"));
  const QString wrong = QStringLiteral("wrongPw77");
  storeConnection(cs, wrong);
  EXPECT_FALSE(InitGCNT());
  expectFailedOpen(prompts, errBytes(), wrong, ends);
  EXPECT_TRUE(prompts.boxes()[0].prompt.contains(u";Password=;")) << prompts.boxes()[0].prompt.toStdString();

  // The right one, with ';' and '}' in it, opens.
  prompts.clear();
  // The failed attempt has ended the program as far as the shared state knows, so that is undone
  // before the second try.
  ResetProgramEnded();
  storeConnection(cs, kPwRight);
  ASSERT_TRUE(InitGCNT()) << errBytes().toStdString();
  EXPECT_EQ(G.gsDBType, "PG_SQL");
}

TEST_P(ConnectionOnServer, UnreachableServer) {
  // Nothing listens on port 1 of the loopback: the connection is refused.
  const int port = 1;
  const QString secret = QStringLiteral("unreach9Pw");
  storeConnection(serverString(GetParam(), port, PgUser(), QStringLiteral("postgres")), secret);
  EXPECT_FALSE(InitGCNT());
  expectFailedOpen(prompts, errBytes(), secret, ends);
}

}  // namespace
