/*
 * Exercises the company rights: GetUserRight appends a company condition to a select,
 * CheckUserRight decides whether the current user may work for one company, and
 * CheckTableUserRight reports whether the rights table is there. The tests change G.gsUserID and
 * the table's rows, then compare the returned SQL text, the rows it yields and the reports left in
 * the prompter. User and connection come from the globals G, so they have to be set before a call.
 * The closing test runs no query: it compares the catalogue query text for several values of
 * G.gsDBType.
 */
#include "foundation/rights.h"

#include <QCoreApplication>
#include <QStringList>

#include "support/data_fixture.h"
#include "foundation/dialect.h"
#include "platform/vb.h"

namespace {

// The fixture gives user u1 the company A01; Corp holds A01, A01001, A01002.
class CompanyRights : public DataTest {
 protected:
  // The base SetUp has to run first because it provides db. No test grants C03, so C03001 turning
  // up in a picker would show that the condition was lost.
  void SetUp() override {
    DataTest::SetUp();
    db->exec(QStringLiteral("INSERT INTO Corp (CompNo, CompSName, DeptNo, Remark) VALUES "
                            "('B02', '乙', '', ''), ('B02001', '乙店', '001', ''), ('C03001', '丙店', '001', '')"));
  }

  // The companies a picker built on GetUserRight offers.
  QStringList offered() {
    // GetUserRight ends its text inside a where clause, so the sort can simply be appended.
    // Without the order the comparison with a fixed list would depend on the engine.
    const QString sql =
        GetUserRight(QStringLiteral(" Select Distinct Compno From Corp "), "COMPNO", G.gConn) + QStringLiteral(" order by 1");
    QStringList out;
    auto rs = G.gConn->Execute(sql);
    EXPECT_NE(rs, nullptr) << sql.toStdString();
    // A failed query gives a null rs; testing it in the loop turns that into a reported
    // expectation and an empty list instead of a crash.
    for (; rs && !rs->EOF(); rs->MoveNext()) out << vb::Text(rs->Fields(0).Value());
    return out;
  }

  const QString head = QStringLiteral(" Select Distinct Compno From Corp ");
};

TEST_P(CompanyRights, WithoutTheTableEveryoneMayDoEverything) {
  db->exec(QStringLiteral("DROP TABLE UserRight"));
  EXPECT_FALSE(CheckTableUserRight(G.gConn));
  EXPECT_EQ(GetUserRight(head, "COMPNO", G.gConn), head + QStringLiteral(" where 1 = 1 "));
  for (const char* code : {"A01001", "Z99", "A"}) {
    QString c = QString::fromLatin1(code);
    EXPECT_TRUE(CheckUserRight(c, G.gConn)) << code;
    // With no table the code also stays uncut: A01001 is not shortened to A01 as it is when rights
    // are looked up.
    EXPECT_EQ(c, QString::fromLatin1(code));
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(CompanyRights, AUserSeesAndMayUseOnlyTheirCompanies) {
  // Starts as true so that the expectation below proves the call itself sets it to false.
  bool failed = true;
  EXPECT_TRUE(CheckTableUserRight(G.gConn, &failed));
  EXPECT_FALSE(failed);
  // The first three characters of the column are compared with the granted companies, so A01001
  // passes through its prefix A01.
  EXPECT_EQ(GetUserRight(head, "COMPNO", G.gConn),
            head + QStringLiteral(" where 1 = 1 ") + QStringLiteral(" and  ") + SqlLeft(QStringLiteral("COMPNO"), 3) +
                QStringLiteral(" in ( 'A01')"));
  EXPECT_EQ(offered(), (QStringList{"A01", "A01001", "A01002"}));
  db->exec(QStringLiteral("INSERT INTO UserRight (UserID, CompNo) VALUES ('u1', 'B02')"));
  // One new row adds both B02 and its store B02001, and it takes effect at the next call without
  // reconnecting.
  EXPECT_EQ(offered(), (QStringList{"A01", "A01001", "A01002", "B02", "B02001"}));

  // The department is cut to its company in the caller's variable.
  const struct {
    const char* code;
    bool may;
    const char* after;
  } cases[] = {{"A01001", true, "A01"}, {"A01", true, "A01"}, {"B02001", true, "B02"},
               {"C03001", false, "C03"}, {"A0", false, "A0"},  {"", false, ""}};
  // The cut happens whatever the answer: C03001 becomes C03 and is still refused. A0 is shorter
  // than three characters, stays as it is and matches no granted company.
  for (const auto& c : cases) {
    QString code = QString::fromLatin1(c.code);
    EXPECT_EQ(CheckUserRight(code, G.gConn), c.may) << c.code;
    EXPECT_EQ(code, QString::fromLatin1(c.after)) << c.code;
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(CompanyRights, AUserWithoutRowsGetsNothing) {
  G.gsUserID = QStringLiteral("u2");
  // A user without rows gets a condition that is false for each row, so the statement stays valid
  // SQL and returns nothing.
  EXPECT_EQ(GetUserRight(head, "COMPNO", G.gConn), head + QStringLiteral(" where 1 = 1 ") + QStringLiteral(" and 1 <> 1 "));
  EXPECT_TRUE(offered().isEmpty());
  QString code = QStringLiteral("A01001");
  EXPECT_FALSE(CheckUserRight(code, G.gConn));
}

TEST_P(CompanyRights, ExemptUsers) {
  const QString all = head + QStringLiteral(" where 1 = 1 ");
  // Exempt from both, exactly as written.
  for (const char* user : {"QMSA", "QMLOR"}) {
    G.gsUserID = QString::fromLatin1(user);
    EXPECT_EQ(GetUserRight(head, "COMPNO", G.gConn), all) << user;
    QString code = QStringLiteral("C03001");
    EXPECT_TRUE(CheckUserRight(code, G.gConn)) << user;
    EXPECT_EQ(code, QStringLiteral("C03001"));
  }
  G.gsUserID = QStringLiteral("qmsa");
  // The exemption compares the name with its case, so qmsa is treated as an ordinary user without
  // rows.
  EXPECT_NE(GetUserRight(head, "COMPNO", G.gConn), all);
  // ADMINISTRATOR, in any case, sees every company in the picker, but still
  // needs rows to work for one.
  for (const char* user : {"ADMINISTRATOR", "Administrator"}) {
    G.gsUserID = QString::fromLatin1(user);
    EXPECT_EQ(GetUserRight(head, "COMPNO", G.gConn), all) << user;
    QString code = QStringLiteral("A01001");
    EXPECT_FALSE(CheckUserRight(code, G.gConn)) << user;
  }
  // G.gsUserID still holds Administrator from the last turn of the loop, which is the spelling
  // this row needs to match.
  db->exec(QStringLiteral("INSERT INTO UserRight (UserID, CompNo) VALUES ('Administrator', 'A01')"));
  QString code = QStringLiteral("A01001");
  EXPECT_TRUE(CheckUserRight(code, G.gConn));
}

TEST_P(CompanyRights, AUserNameWithAnApostrophe) {
  db->exec(QStringLiteral("INSERT INTO UserRight (UserID, CompNo) VALUES ('O''Neil', 'B02')"));
  // The name is held here with a single apostrophe; both functions must double it when they build
  // their SQL, or the literal would end after the O.
  G.gsUserID = QStringLiteral("O'Neil");
  EXPECT_EQ(offered(), (QStringList{"B02", "B02001"}));
  QString code = QStringLiteral("B02001");
  EXPECT_TRUE(CheckUserRight(code, G.gConn));
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// Only a table the catalogue does not know means "no restriction"; any other
// failure is reported and refuses.
TEST_P(CompanyRights, FailuresRefuse) {
  // A UserRight table without the expected columns.
  db->exec(QStringLiteral("DROP TABLE UserRight"));
  // The table exists, so the lookup goes ahead and then fails on the columns. That must not be
  // mistaken for the missing table that lifts the restriction.
  db->exec(QStringLiteral("CREATE TABLE UserRight (Who varchar(20))"));
  EXPECT_TRUE(CheckTableUserRight(G.gConn));
  EXPECT_EQ(GetUserRight(head, "COMPNO", G.gConn), head + QStringLiteral(" where 1 = 1 ") + QStringLiteral(" and 1 <> 1 "));
  EXPECT_EQ(reports(QStringLiteral("fdUserRight_GetUserRight")), 1);
  QString code = QStringLiteral("A01001");
  EXPECT_FALSE(CheckUserRight(code, G.gConn));
  EXPECT_EQ(reports(QStringLiteral("fdUserRight_CheckUserRight")), 1);

  // A lost connection: even an exempt user is refused.
  prompts.clear();
  G.gConn->Close();
  bool failed = false;
  // The return value is false for a missing table and for a failed lookup alike; the failed flag
  // is what separates them.
  EXPECT_FALSE(CheckTableUserRight(G.gConn, &failed));
  EXPECT_TRUE(failed);
  for (const char* user : {"u1", "QMSA"}) {
    G.gsUserID = QString::fromLatin1(user);
    EXPECT_EQ(GetUserRight(head, "COMPNO", G.gConn), head + QStringLiteral(" where 1 = 1 ") + QStringLiteral(" and 1 <> 1 "));
    code = QStringLiteral("A01001");
    EXPECT_FALSE(CheckUserRight(code, G.gConn)) << user;
  }
  // One report for each of the two users, counted since prompts.clear().
  EXPECT_EQ(reports(QStringLiteral("fdUserRight_GetUserRight")), 2);
  EXPECT_EQ(reports(QStringLiteral("fdUserRight_CheckUserRight")), 2);
  code = QStringLiteral("A01001");
  EXPECT_FALSE(CheckUserRight(code, nullptr));
}

// A login without the right to read UserRight is refused, not let through as
// if the table were missing.
TEST_P(CompanyRights, NoRightToReadTheTableRefuses) {
  if (!isPostgres()) GTEST_SKIP() << "a login of its own needs the server";
  // Roles belong to the whole PostgreSQL server, so the process number keeps test runs side by
  // side from using the same name.
  const QString role = QStringLiteral("bvr_noright_%1").arg(QCoreApplication::applicationPid());
  db->exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
  {
    // The inner block gives up this connection before the role it logged in with is dropped.
    std::shared_ptr<db::Connection> conn;
    QString cs = connectionString();
    cs.replace(QStringLiteral("User ID=") + qEnvironmentVariable("BVR_TEST_PGUSER", QStringLiteral("postgres")),
               QStringLiteral("User ID=") + role);
    ASSERT_TRUE(ConnectADO(cs, conn));
    // The catalogue lists the table for this login although reading it is denied, so the refusal
    // has to come from the failing read.
    EXPECT_TRUE(CheckTableUserRight(conn));
    QString code = QStringLiteral("A01001");
    EXPECT_FALSE(CheckUserRight(code, conn));
    EXPECT_EQ(reports(QStringLiteral("fdUserRight_CheckUserRight")), 1);
    EXPECT_EQ(GetUserRight(head, "COMPNO", conn), head + QStringLiteral(" where 1 = 1 ") + QStringLiteral(" and 1 <> 1 "));
  }
  db->exec(QStringLiteral("DROP ROLE %1").arg(role));
}

BVR_ENGINES(CompanyRights);

TEST(CatalogueSql, TheQueryOfEachDialect) {
  const struct {
    const char* dbType;
    const char* sql;
  } cases[] = {
      {kMS_SQL, "SELECT count(*) FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = 'UserRight'"},
      {kSQL_DB, "SELECT count(*) FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = 'UserRight'"},
      {kORACLE, "SELECT count(*) FROM all_objects WHERE object_type IN ('TABLE', 'VIEW', 'SYNONYM') AND object_name = 'USERRIGHT'"},
      {kACCESS, "SELECT count(*) FROM MSysObjects WHERE Type IN (1, 4, 6) AND Name = 'UserRight'"},
  };
  for (const auto& c : cases) {
    G.gsDBType = QString::fromLatin1(c.dbType);
    EXPECT_EQ(SqlTableExists(QStringLiteral("UserRight")), QString::fromLatin1(c.sql)) << c.dbType;
  }
  // The loop leaves the last dialect in the global settings, which later tests would otherwise
  // inherit.
  ResetProgramSettings();
}

}  // namespace
