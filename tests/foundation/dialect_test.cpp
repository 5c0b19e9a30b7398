// The statement pieces of each dialect: their texts, and what they do on the
// databases the program runs on.
#include <gtest/gtest.h>

#include "foundation/connection.h"
#include "foundation/dialect.h"
#include "foundation/literals.h"
#include "foundation_testing.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

class DialectTexts : public FoundationTest {};

TEST_F(DialectTexts, PiecesPerTag) {
  struct Case {
    const char* tag;
    QString concat, left, substr, upper;
    bool counter, fold;
  };
  // Joining with + on SQL Server gives null as soon as one part is null, hence the isnull around
  // each part; Oracle's || and Access's & treat a null as empty text, and concat() skips it. The
  // last two columns say whether numbers come from the counter table and whether lookups fold
  // case: Access has the first without the second.
  const QList<Case> cases = {
      {kMS_SQL, "(isnull(CompSName, '') + isnull(DeptNo, ''))", "left(CompNo,3)", "substring(x, 2, 3)", "upper(c)", false,
       false},
      {kSQL_DB, "(isnull(CompSName, '') + isnull(DeptNo, ''))", "left(CompNo,3)", "substring(x, 2, 3)", "upper(c)", false,
       false},
      {kORACLE, "(CompSName || DeptNo)", "substr(CompNo, 1, 3)", "substr(x, 2, 3)", "upper(c)", false, false},
      {kACCESS, "(CompSName & DeptNo)", "left(CompNo,3)", "Mid(x, 2, 3)", "UCase(c)", true, false},
      {kPG_SQL, "concat(CompSName, DeptNo)", "substr(CompNo, 1, 3)", "substr(x, 2, 3)", "upper(c)", true, true},
      {kSQLITE, "concat(CompSName, DeptNo)", "substr(CompNo, 1, 3)", "substr(x, 2, 3)", "upper(c)", true, true},
  };
  for (const Case& c : cases) {
    // The pieces read the tag at each call, so changing it is enough and no connection is needed.
    G.gsDBType = c.tag;
    EXPECT_EQ(SqlConcat({"CompSName", "DeptNo"}), c.concat) << c.tag;
    EXPECT_EQ(SqlLeft("CompNo", 3), c.left) << c.tag;
    EXPECT_EQ(SqlSubstr("x", 2, 3), c.substr) << c.tag;
    EXPECT_EQ(SqlUpper("c"), c.upper) << c.tag;
    EXPECT_EQ(NumbersByCounterTable(), c.counter) << c.tag;
    EXPECT_EQ(LookupsFoldCase(), c.fold) << c.tag;
  }
  // The numbering way follows the tag, and every tag reading "now()" numbers by the counter table.
  for (const char* key : {"SQLOLED", "MSDAORA", "MSDASQL", "MICROSO", "POSTGRE", "SQLITE", "SQLNCLI"}) {
    // Ties two tables together: MSDASQL leads to PG_SQL, whose row has now() and which must number
    // by the counter table, while SQLOLED has getDate() and must not. A new dialect row has to
    // keep this pairing.
    const DialectRow row = DialectRowOf(key);
    G.gsDBType = row.dbType;
    EXPECT_EQ(NumbersByCounterTable(), row.nowExpr == "now()") << key;
  }
}

TEST_F(DialectTexts, AddedColumns) {
  // The texts are compared to the letter, double space included. A text column carries the length
  // passed in, while money has a fixed type per dialect and is called without a length.
  const QList<std::tuple<const char*, QString, QString>> cases = {
      {kMS_SQL, "ALTER TABLE VUR ADD [InTAX] nvarChar(10)  null", "ALTER TABLE VUR ADD [MinBuy] Money null"},
      {kSQL_DB, "ALTER TABLE VUR ADD [InTAX] nvarChar(10)  null", "ALTER TABLE VUR ADD [MinBuy] Money null"},
      {kORACLE, "ALTER TABLE VUR ADD InTAX NVARCHAR2(10) NULL", "ALTER TABLE VUR ADD MinBuy NUMBER(18,4) NULL"},
      {kACCESS, "ALTER TABLE VUR ADD COLUMN [InTAX] TEXT(10)", "ALTER TABLE VUR ADD COLUMN [MinBuy] CURRENCY"},
      {kPG_SQL, "ALTER TABLE VUR ADD InTAX varchar(10) NULL", "ALTER TABLE VUR ADD MinBuy numeric(18,4) NULL"},
      {kSQLITE, "ALTER TABLE VUR ADD InTAX varchar(10) NULL", "ALTER TABLE VUR ADD MinBuy numeric(18,4) NULL"},
  };
  for (const auto& [tag, text, money] : cases) {
    G.gsDBType = tag;
    EXPECT_EQ(SqlAddColumn("VUR", "InTAX", ColumnKind::Text, 10), text) << tag;
    EXPECT_EQ(SqlAddColumn("VUR", "MinBuy", ColumnKind::Money), money) << tag;
  }
}

class DialectOnEngines : public FoundationTest, public ::testing::WithParamInterface<DbKind> {
 protected:
  // Has to come first in a test: it connects the way the program does and lets SetDBType set the
  // tag from the connection, so the pieces are built for the engine they then run on.
  void open(const testdb::Options& options = testdb::Options()) {
    t = std::make_unique<KindDatabase>(GetParam(), options);
    ASSERT_TRUE(ConnectADO(WithPasswordPart(t->connectionString, t->password), G.gConn)) << errBytes().toStdString();
    SetDBType();
    ASSERT_EQ(G.gsDBType, t->dialect());
  }
  // A failed statement marks the test as failed and shows the database's reason, while a result
  // without rows quietly gives an invalid QVariant.
  QVariant scalar(const QString& sql) {
    auto rs = G.gConn->Execute(sql);
    EXPECT_NE(rs, nullptr) << sql.toStdString() << ": " << vb::Err().Description.toStdString();
    if (!rs || rs->EOF()) return QVariant();
    return rs->Fields(0).Value();
  }
  // Kept in the fixture because G.gConn goes on using this database after open() has returned.
  std::unique_ptr<KindDatabase> t;
};
BVR_DB_KINDS(DialectOnEngines);

TEST_P(DialectOnEngines, TextPiecesRunAsTheyShould) {
  open();
  // A null part adds nothing, and texts of digits are joined, not added.
  EXPECT_EQ(scalar("SELECT " + SqlConcat({"'A'", "NULL", "'B'"}) + " AS X"), "AB");
  // A plain + on an engine that turns the texts into numbers would give 46 here.
  EXPECT_EQ(scalar("SELECT " + SqlConcat({"'12'", "'34'"}) + " AS X"), "1234");
  EXPECT_EQ(scalar("SELECT " + SqlLeft("'A01001'", 3) + " AS X"), "A01");
  EXPECT_EQ(scalar("SELECT " + SqlSubstr("'ABCDEF'", 2, 3) + " AS X"), "BCD");
  EXPECT_EQ(scalar("SELECT " + SqlUpper("'abc'") + " AS X"), "ABC");
  // The department picker's list: company short name and department joined.
  G.gConn->Execute("UPDATE Corp SET DeptNo = NULL WHERE CompNo = 'A01'");
  // The department was just set to null, so the joined name must come out as the short name alone;
  // a null here would leave the picker with a blank entry.
  auto rs = G.gConn->Execute(" Select Distinct Compno, ( " + SqlConcat({"CompSName", "deptno"}) +
                             " ) as DeptName From Corp  Where CompNo = 'A01'");
  ASSERT_NE(rs, nullptr) << vb::Err().Description.toStdString();
  ASSERT_FALSE(rs->EOF());
  EXPECT_FALSE(vb::IsNull(rs->Fields("DeptName").Value()));
  EXPECT_EQ(rs->Fields("DeptName").Value().toString(), scalar("SELECT CompSName FROM Corp WHERE CompNo = 'A01'"));
}

TEST_P(DialectOnEngines, AddedColumnsWork) {
  testdb::Options options;
  // Leaves the three columns out of the new table, since adding a column that already exists would
  // fail.
  options.vurWithAddedColumns = false;
  open(options);
  for (const QString& sql : {SqlAddColumn("VUR", "InTAX", ColumnKind::Text, 10),
                             SqlAddColumn("VUR", "MinBuy", ColumnKind::Money),
                             SqlAddColumn("VUR", "StoreID", ColumnKind::Text, 20)}) {
    long long n = 0;
    EXPECT_TRUE(G.gConn->Execute(sql, n)) << sql.toStdString() << ": " << vb::Err().Description.toStdString();
  }
  long long n = 0;
  // The column was added as InTAX and is written here as InTax: the names go unquoted, or in
  // brackets, so letter case does not matter.
  ASSERT_TRUE(G.gConn->Execute("UPDATE VUR SET InTax = '應稅', MinBuy = 0.5, StoreID = 'S1' WHERE VURNo = 'M001'", n));
  auto rs = G.gConn->Execute("Select VURNo_S , VURName , InTax , MinBuy From VUR Where VURNo = 'M001'");
  ASSERT_NE(rs, nullptr) << vb::Err().Description.toStdString();
  EXPECT_EQ(rs->Fields("InTax").Value().toString(), "應稅");
  // The column keeps four decimals, yet the value has to read as 0.5 and not as 0.5000.
  EXPECT_EQ(vb::Text(rs->Fields("MinBuy").Value()), "0.5");
}

TEST_P(DialectOnEngines, IdentityOfTheRowJustInserted) {
  open();
  // RNo is left out of the column list, so the database has to assign it, and that assigned number
  // is what InsertReadRNo must hand back.
  auto insert = [](const QString& supp) {
    return "INSERT INTO SUPP_S (SInNo, SuppNo, VURNo, INQty, BUYPRICE) VALUES ('R1', " + QuotStr(supp) +
           ", 'M001', 1, 25)";
  };
  QVariant first, second;
  // The row is committed on its own here; the second insert repeats the call inside an open
  // transaction, where the number must be readable before the commit.
  ASSERT_TRUE(InsertReadRNo(*G.gConn, "SUPP_S", insert("S01"), first)) << vb::Err().Description.toStdString();
  // Inside the caller's transaction too.
  ASSERT_TRUE(G.gConn->BeginTrans());
  ASSERT_TRUE(InsertReadRNo(*G.gConn, "SUPP_S", insert("S02"), second)) << vb::Err().Description.toStdString();
  ASSERT_TRUE(G.gConn->CommitTrans());
  // These checks only read, so the connection's last identity still belongs to the S02 row when
  // gsNewRNoSQL asks for it below. That statement answers for its own session only, so it must run
  // on the connection that did the insert.
  EXPECT_EQ(vb::CLng(first), vb::CLng(scalar("SELECT RNo FROM SUPP_S WHERE SuppNo = 'S01'")));
  EXPECT_EQ(vb::CLng(second), vb::CLng(scalar("SELECT RNo FROM SUPP_S WHERE SuppNo = 'S02'")));
  EXPECT_GT(vb::CLng(second), vb::CLng(first));
  // The statement of its own reads the same value.
  EXPECT_EQ(vb::CLng(scalar(G.gsNewRNoSQL)), vb::CLng(second));
  // A failing insert is a failure, with its reason in the current error.
  QVariant none = 7;
  // The output starts as 7 and must still be 7 afterwards, so a failed insert never passes off a
  // number as a new row's.
  EXPECT_FALSE(InsertReadRNo(*G.gConn, "SUPP_S", "INSERT INTO NoSuchTable (x) VALUES (1)", none));
  EXPECT_NE(vb::Err().Number, 0);
  EXPECT_EQ(none, 7);
}

TEST_P(DialectOnEngines, UpperCasedLookupFindsAnyCase) {
  open();
  long long n = 0;
  // Both stored values are in a letter case that the lookup does not use, so a plain comparison
  // would miss this row.
  ASSERT_TRUE(G.gConn->Execute("INSERT INTO xxCode (CodeType, Code, Dscp) VALUES ('slipType', 'z1', 'zero')", n));
  // The column is upper-cased by the database and the value by the program; slipType and SlipType
  // both become SLIPTYPE and meet.
  auto rs = G.gConn->Execute(" Select Dscp From xxCode  Where " + SqlUpper("CodeType") + " = " +
                             QuotStr(vb::UCase("SlipType")) + " AND " + SqlUpper("Code") + " = " + QuotStr("Z1"));
  ASSERT_NE(rs, nullptr);
  ASSERT_FALSE(rs->EOF());
  // The field is selected as Dscp and read as dscp, so finding it by name must ignore case too.
  EXPECT_EQ(rs->Fields("dscp").Value().toString(), "zero");
}

}  // namespace
