/*
 * Exercises the code lookup, the audit-log writer and the two row-deleting helpers against a live
 * database. The tests seed and inspect tables through db, while the functions under test work on
 * the shared state in G: its connection, dialect tag, user ID and affected-row count. A database
 * failure has to show up as a report, counted by reports(), and an ordinary outcome such as a
 * missing code or nothing to delete must leave prompts.boxes() empty. The three suites run once
 * per engine, so an expectation has to hold on each of them unless isPostgres() sets it apart.
 */
#include "foundation/codes.h"

#include <type_traits>

#include "support/data_fixture.h"
#include "platform/vb.h"

namespace {

// Names reach a statement only as the program's own literals.
static_assert(!std::is_constructible_v<SqlName, QString>);
// A pointer says nothing of where its text came from, so it is refused just as a QString is.
static_assert(!std::is_constructible_v<SqlName, const char*>);
// A three-letter literal is an array of four characters, the last being the terminating null.
static_assert(std::is_constructible_v<SqlName, const char (&)[4]>);

class CodeTable : public DataTest {};

TEST_P(CodeTable, FoundMissingAndNull) {
  // The doubled quote stores the code O'K, so the lookup of it passes only if the value's own
  // quote does not end the literal in the statement.
  db->exec(QStringLiteral("INSERT INTO xxCode (CodeType, Code, Dscp) VALUES ('PaidMode', '02', NULL), "
                          "('PaidMode', 'O''K', '現金')"));
  const struct {
    const char* type;
    const char* code;
    bool found;
    const char* dscp;
  } cases[] = {
      {"SlipType", "1", true, "進貨"},
      {"PaidMode", "02", true, ""},         // a null description is an empty one
      {"PaidMode", "O'K", true, "現金"},
      {"PaidMode", " 01 ", true, "月結"},   // trimmed, as its literal is
      {"PaidMode", "99", false, "before"},  // not found: the description stays
      {"NoSuchType", "1", false, "before"},
      // Upper-cased on both sides on PostgreSQL and SQLite.
      {"sliptype", "1", true, "進貨"},
      {"SUNIT", "斤", true, "台斤"},
  };
  for (const auto& c : cases) {
    // The marker tells a missing code from an empty description: code 99 returns false and leaves
    // "before", code 02 returns true and gives "".
    QString dscp = QStringLiteral("before");
    EXPECT_EQ(getCodeDscp(QString::fromUtf8(c.type), QString::fromUtf8(c.code), dscp), c.found) << c.type << c.code;
    EXPECT_EQ(dscp, QString::fromUtf8(c.dscp)) << c.type << c.code;
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(CodeTable, LetterCaseCountsWhereTheDialectDoesNotFold) {
  // Only the tag changes; the statement still runs on the test's real engine, which compares
  // letter by letter, so 'sliptype' no longer meets 'SlipType'.
  G.gsDBType = QStringLiteral("MS_SQL");  // the database's own comparison decides
  QString dscp;
  EXPECT_FALSE(getCodeDscp(QStringLiteral("sliptype"), QStringLiteral("1"), dscp));
  EXPECT_TRUE(getCodeDscp(QStringLiteral("SlipType"), QStringLiteral("1"), dscp));
}

TEST_P(CodeTable, AFailureIsReported) {
  // With the table gone the result is false, as for a missing code; only the report tells the two
  // apart.
  db->exec(QStringLiteral("DROP TABLE xxCode"));
  QString dscp = QStringLiteral("before");
  EXPECT_FALSE(getCodeDscp(QStringLiteral("SlipType"), QStringLiteral("1"), dscp));
  EXPECT_EQ(dscp, QStringLiteral("before"));
  EXPECT_EQ(reports(QStringLiteral("getCodeDscp")), 1);
}

BVR_ENGINES(CodeTable);

class AuditLog : public DataTest {
 protected:
  // UserID|LoginWS|ProgID|ActionID|LogMsg|Remark (NULL for a null) of every row.
  QStringList rows() {
    QStringList out;
    // Ordering by RNo keeps the rows in the order they were written, which the list comparisons
    // depend on.
    auto rs = G.gConn->Execute(
        QStringLiteral("SELECT UserID, LoginWS, ProgID, ActionID, LogMsg, Remark, FileDate FROM xxAPLOG ORDER BY RNo"));
    for (; rs && !rs->EOF(); rs->MoveNext()) {
      QStringList cells;
      for (int i = 0; i < 6; ++i) {
        const QVariant v = rs->Fields(i).Value();
        // Spelling out NULL keeps a null remark apart from an empty one, which leaves nothing
        // after the last bar.
        cells << (vb::IsNull(v) ? QStringLiteral("NULL") : vb::Text(v));
      }
      // The time differs from run to run, so it is only checked to be a date and stays out of the
      // joined text.
      EXPECT_TRUE(vb::IsDateValue(rs->Fields(6).Value()));
      out << cells.join(u'|');
    }
    return out;
  }
};

TEST_P(AuditLog, TheRemarkOnlyWhenGivenAndEveryValueAsALiteral) {
  G.gsUserID = QStringLiteral("O'Neil");
  // Without a fourth argument the remark is stored as NULL, while the empty QString passed in the
  // next call is stored as empty text. The spaces around the message are trimmed.
  WriteAPLog(QStringLiteral("BVR640"), QStringLiteral("刪除進貨單"), QStringLiteral(" A01-240315-001 "));
  WriteAPLog(QStringLiteral("BVR640"), QStringLiteral("x"), QString(), QString());
  WriteAPLog(QStringLiteral("FMVUR"), QStringLiteral("改號"), QStringLiteral("M001 -> M009"), QStringLiteral("it's"));
  EXPECT_EQ(rows(), (QStringList{
                        QStringLiteral("O'Neil|WS01|BVR640|刪除進貨單|A01-240315-001|NULL"),
                        QStringLiteral("O'Neil|WS01|BVR640|x||"),
                        QStringLiteral("O'Neil|WS01|FMVUR|改號|M001 -> M009|it's"),
                    }));
  // The database's time: the workstation clock on SQLite, the server's on PostgreSQL.
  if (!isPostgres()) {
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT max(FileDate) FROM xxAPLOG")).toString(),
              vb::Now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(AuditLog, PartOfTheCallersTransactionAndNeverSpoilsIt) {
  // The audit row goes through the connection the caller has opened the transaction on, so a
  // rollback takes it away with the rest.
  ASSERT_TRUE(G.gConn->BeginTrans());
  WriteAPLog(QStringLiteral("BVR640"), QStringLiteral("a"), QStringLiteral("m"));
  ASSERT_TRUE(G.gConn->RollbackTrans());
  EXPECT_TRUE(rows().isEmpty());

  // A lost audit row is reported; the caller's other statements still commit.
  db->exec(QStringLiteral("DROP TABLE xxAPLOG"));
  // PostgreSQL refuses further statements in a transaction once one has failed, so the DELETE and
  // the commit below succeed only if the writer contains its own failure.
  ASSERT_TRUE(G.gConn->BeginTrans());
  WriteAPLog(QStringLiteral("BVR640"), QStringLiteral("a"), QStringLiteral("m"));
  EXPECT_EQ(reports(QStringLiteral("WriteAPLog")), 1);
  long long affected = 0;
  ASSERT_TRUE(G.gConn->Execute(QStringLiteral("DELETE FROM UserRight"), affected));
  ASSERT_TRUE(G.gConn->CommitTrans());
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM UserRight")).toInt(), 0);

  // Having no connection at all is one more reported failure and must not crash; the count runs on
  // from 1 to 2.
  G.gConn.reset();
  WriteAPLog(QStringLiteral("BVR640"), QStringLiteral("a"), QStringLiteral("m"));
  EXPECT_EQ(reports(QStringLiteral("WriteAPLog")), 2);
}

BVR_ENGINES(AuditLog);

class Deletes : public DataTest {
 protected:
  // The condition is glued straight onto the table name, so it has to begin with a space.
  int count(const QString& where = QString()) {
    return db->scalar(QStringLiteral("SELECT count(*) FROM UserRight") + where).toInt();
  }
  // The inserts leave RNo to the database, so a test has to read it back before it can delete by
  // it.
  qlonglong rnoOf(const QString& user) {
    return db->scalar(QStringLiteral("SELECT RNo FROM UserRight WHERE UserID = '%1'").arg(user)).toLongLong();
  }
};

TEST_P(Deletes, ByKeyDeletesEveryMatchingRow) {
  db->exec(QStringLiteral("INSERT INTO UserRight (UserID, CompNo) VALUES ('u1', 'B02'), ('O''Neil', 'A01'), ('u2', 'A01')"));
  EXPECT_TRUE(DelByKey("UserRight", "UserID", QStringLiteral(" u1 ")));
  EXPECT_EQ(count(QStringLiteral(" WHERE UserID = 'u1'")), 0);
  EXPECT_TRUE(DelByKey("UserRight", "UserID", QStringLiteral("O'Neil")));
  EXPECT_TRUE(DelByKey("UserRight", "UserID", QStringLiteral("nobody")));  // nothing to delete is no failure
  // Only the u2 row is left, so the deletes touched no key but their own.
  EXPECT_EQ(count(), 1);
  EXPECT_TRUE(prompts.boxes().isEmpty());

  // False is kept for a statement that failed; deleting no rows, as for 'nobody', is still true.
  EXPECT_FALSE(DelByKey("NoSuchTable", "UserID", QStringLiteral("u2")));
  EXPECT_EQ(reports(QStringLiteral("DelByKey")), 1);
}

TEST_P(Deletes, ByRecordNumberTrueOnlyForExactlyOneRow) {
  db->exec(QStringLiteral("INSERT INTO UserRight (UserID, CompNo) VALUES ('u2', 'A01'), ('u3', 'A01')"));
  const qlonglong u2 = rnoOf(QStringLiteral("u2"));
  EXPECT_TRUE(DelByRNo("UserRight", u2));
  EXPECT_EQ(G.gvRecordsAffected, 1);
  EXPECT_FALSE(DelByRNo("UserRight", u2));  // gone already
  EXPECT_EQ(G.gvRecordsAffected, 0);
  // A record number read from a grid cell.
  EXPECT_TRUE(DelByRNo("UserRight", QStringLiteral(" %1 ").arg(rnoOf(QStringLiteral("u3")))));
  EXPECT_EQ(count(), 1);

  // More than one row of the number: all go, and the result says so.
  db->exec(QStringLiteral("CREATE TABLE TwoRows (RNo integer, Name varchar(10))"));
  db->exec(QStringLiteral("INSERT INTO TwoRows (RNo, Name) VALUES (5, 'a'), (5, 'b')"));
  EXPECT_FALSE(DelByRNo("TwoRows", 5));
  EXPECT_EQ(G.gvRecordsAffected, 2);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Deletes, ByRecordNumberRefusesWhatIsNoWholeNumber) {
  // Below 1 runs nothing.
  for (const QVariant& v : {QVariant(0), QVariant(-3), QVariant(), vb::Null(), QVariant(QString())}) {
    // No delete here could affect 99 rows, so finding 99 afterwards shows that no statement ran
    // and set the count.
    G.gvRecordsAffected = 99;
    EXPECT_FALSE(DelByRNo("UserRight", v));
    EXPECT_EQ(G.gvRecordsAffected, 99);
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
  // Anything else that is no whole number is refused with a report.
  const QList<QVariant> bad{QStringLiteral("1 OR 1 = 1"), QStringLiteral("abc"), QStringLiteral("2.5"), QVariant(2.5),
                            QStringLiteral("1;DELETE FROM UserRight")};
  for (const QVariant& v : bad) EXPECT_FALSE(DelByRNo("UserRight", v)) << vb::Text(v).toStdString();
  EXPECT_EQ(reports(QStringLiteral("DelByRNo")), bad.size());
  // The fixture's single row survives: had "1 OR 1 = 1" become part of the condition, it would be
  // gone.
  EXPECT_EQ(count(), 1);

  // The number 1 passes the check, so this failure comes from the database and adds a sixth report
  // to the five refusals.
  EXPECT_FALSE(DelByRNo("NoSuchTable", 1));
  EXPECT_EQ(reports(QStringLiteral("DelByRNo")), bad.size() + 1);
}

BVR_ENGINES(Deletes);

}  // namespace
