#include "foundation/numbering.h"

#include <QDateTime>
#include <QSet>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "support/data_fixture.h"
#include "foundation/dialect.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

TEST(NoText, ThreeDigitsWithHyphenUpTo999ThenFourWithout) {
  const struct {
    long n;
    const char* text;
  } cases[] = {{1, "240315-001"},    {7, "240315-007"},   {999, "240315-999"},
               {1000, "2403151000"}, {9999, "2403159999"}, {12345, "24031512345"}};
  for (const auto& c : cases) EXPECT_EQ(NoText(QStringLiteral("240315"), c.n), QString::fromUtf8(c.text)) << c.n;
}

TEST(CounterRowSql, InsertIfAbsentWhereTheDatabaseHasIt) {
  const struct {
    const char* dbType;
    const char* clause;
  } cases[] = {{kPG_SQL, " ON CONFLICT (NoCode, NoBy) DO NOTHING"},
               {kSQLITE, " ON CONFLICT (NoCode, NoBy) DO NOTHING"},
               {kACCESS, ""}};
  for (const auto& c : cases) {
    G.gsDBType = QString::fromLatin1(c.dbType);
    EXPECT_EQ(SqlOnConflictDoNothing(QStringLiteral("NoCode, NoBy")), QString::fromLatin1(c.clause)) << c.dbType;
  }
  for (const char* tag : {kMS_SQL, kSQL_DB, kORACLE}) {
    G.gsDBType = QString::fromLatin1(tag);
    EXPECT_FALSE(NumbersByCounterTable()) << tag;  // these number by the server's procedure
  }
  ResetProgramSettings();
}

class Numbering : public DataTest {
 protected:
  struct Row {
    long next = 0;
    QVariant fileDate, updDate;
    int count = 0;
  };
  Row counter(const QString& code, const QString& by) {
    Row r;
    r.count = db->scalar(QStringLiteral("SELECT count(*) FROM xxNO WHERE NoCode = '%1' AND NoBy = '%2'").arg(code, by)).toInt();
    auto rs = G.gConn->Execute(QStringLiteral("SELECT NoNext, FileDate, UpdDate FROM xxNO WHERE NoCode = ? AND NoBy = ?"),
                               {code, by});
    if (rs && !rs->EOF()) {
      r.next = rs->Fields(0).Value().toLongLong();
      r.fileDate = rs->Fields(1).Value();
      r.updDate = rs->Fields(2).Value();
    }
    return r;
  }
  // Another workstation's connection holding counter A01/240315 (or, on
  // SQLite, the database) in an open transaction, after moving it from 5 to
  // 6; null when it could not.
  std::shared_ptr<db::Connection> holdCounterAtSix() {
    db->exec(QStringLiteral("INSERT INTO xxNO (NoCode, NoBy, NoNext) VALUES ('A01', '240315', 5)"));
    auto other = openAnother();
    long long affected = 0;
    if (!other->BeginTrans() ||
        !other->Execute(QStringLiteral("UPDATE xxNO SET NoNext = 6 WHERE NoCode = 'A01' AND NoBy = '240315'"), affected))
      return nullptr;
    return other;
  }
  // The audit rows the numbering wrote.
  QStringList auditActions() {
    QStringList out;
    auto rs = G.gConn->Execute(QStringLiteral("SELECT ProgID, ActionID, LogMsg, UserID, LoginWS FROM xxAPLOG ORDER BY RNo"));
    for (; rs && !rs->EOF(); rs->MoveNext())
      out << QStringList{vb::Text(rs->Fields(0).Value()), vb::Text(rs->Fields(1).Value()),
                         vb::Text(rs->Fields(2).Value()), vb::Text(rs->Fields(3).Value()),
                         vb::Text(rs->Fields(4).Value())}
                 .join(u'|');
    return out;
  }
};

TEST_P(Numbering, NewPairStartsAtOneAndEveryDrawAdvancesTheRow) {
  const QDateTime first = vb::Now();
  long n = 0;
  QString text;
  ASSERT_TRUE(getXXNo(QStringLiteral("A01"), QStringLiteral("240315"), n, text));
  EXPECT_EQ(n, 1);
  EXPECT_EQ(text, QStringLiteral("240315-001"));
  Row r = counter(QStringLiteral("A01"), QStringLiteral("240315"));
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.next, 2);
  EXPECT_EQ(r.fileDate.toDateTime(), first);
  EXPECT_EQ(r.updDate.toDateTime(), first);

  // Later draws keep the creation time, stamp the draw; keys are compared
  // trimmed, as their literals were; a draw without the text gives the number.
  clock.advance(90);
  ASSERT_TRUE(getXXNo(QStringLiteral(" A01 "), QStringLiteral("240315 "), n, text));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(text, QStringLiteral("240315 -002"));
  // A number of an existing pair is one statement where the database returns what it changed.
  long only = 0;
  const unsigned long long before = db::StatementsRun();
  ASSERT_TRUE(getNoMDB(QStringLiteral("A01"), QStringLiteral("240315"), only));
  EXPECT_EQ(db::StatementsRun() - before, 1u);
  EXPECT_EQ(only, 3);
  r = counter(QStringLiteral("A01"), QStringLiteral("240315"));
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.next, 4);
  EXPECT_EQ(r.fileDate.toDateTime(), first);
  EXPECT_EQ(r.updDate.toDateTime(), first.addSecs(90));

  // Pairs count on their own.
  ASSERT_TRUE(getXXNo(QStringLiteral("A01"), QStringLiteral("240316"), n, text));
  EXPECT_EQ(text, QStringLiteral("240316-001"));
  ASSERT_TRUE(getXXNo(QStringLiteral("B02"), QStringLiteral("240315"), n, text));
  EXPECT_EQ(text, QStringLiteral("240315-001"));
  EXPECT_TRUE(prompts.boxes().isEmpty());
  EXPECT_TRUE(auditActions().isEmpty());
}

TEST_P(Numbering, TheThousandthNumberLosesTheHyphen) {
  db->exec(QStringLiteral("INSERT INTO xxNO (NoCode, NoBy, NoNext) VALUES ('A01', '240315', 999)"));
  long n = 0;
  QString text;
  ASSERT_TRUE(getXXNo(QStringLiteral("A01"), QStringLiteral("240315"), n, text));
  EXPECT_EQ(text, QStringLiteral("240315-999"));
  ASSERT_TRUE(getXXNo(QStringLiteral("A01"), QStringLiteral("240315"), n, text));
  EXPECT_EQ(n, 1000);
  EXPECT_EQ(text, QStringLiteral("2403151000"));
  EXPECT_EQ(counter(QStringLiteral("A01"), QStringLiteral("240315")).next, 1001);
}

TEST_P(Numbering, AFailedDrawIsReportedAuditedAndLeavesTheOutputs) {
  const struct {
    const char* name;
    const char* setup;  // SQL that breaks the counter
    const char* report;
  } cases[] = {
      {"no counter table", "DROP TABLE xxNO", "getNoMDB"},
      {"counter holds no number", "INSERT INTO xxNO (NoCode, NoBy, NoNext) VALUES ('A01', '240315', 0)", "getNoMDB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    G.gConn.reset();
    db = testdb::Create(GetParam());
    ASSERT_TRUE(ConnectADO(connectionString(), G.gConn));
    prompts.clear();
    db->exec(QString::fromLatin1(c.setup));
    long n = 77;
    QString text = QStringLiteral("before");
    EXPECT_FALSE(getXXNo(QStringLiteral("A01"), QStringLiteral("240315"), n, text));
    EXPECT_EQ(n, 77);
    EXPECT_EQ(text, QStringLiteral("before"));
    EXPECT_EQ(reports(QString::fromLatin1(c.report)), 1);
    EXPECT_EQ(auditActions(),
              QStringList{QStringLiteral("BASADODB|編號程序錯誤-NoCode:A01/NoBy:240315||u1|WS01")});
    // The connection is still usable, and nothing was left locked.
    EXPECT_FALSE(G.gConn->InTransaction());
  }
}

TEST_P(Numbering, RefusedInsideTheCallersTransaction) {
  // A rollback of the caller would hand the same number out again.
  ASSERT_TRUE(G.gConn->BeginTrans());
  long n = 0;
  QString text;
  EXPECT_FALSE(getXXNo(QStringLiteral("A01"), QStringLiteral("240315"), n, text));
  EXPECT_EQ(reports(QStringLiteral("getNoMDB")), 1);
  ASSERT_TRUE(G.gConn->RollbackTrans());
  EXPECT_EQ(counter(QStringLiteral("A01"), QStringLiteral("240315")).count, 0);
  // Drawn after it, the first number is still 1.
  ASSERT_TRUE(getXXNo(QStringLiteral("A01"), QStringLiteral("240315"), n, text));
  EXPECT_EQ(n, 1);
}

TEST_P(Numbering, ADrawWaitsForAnotherWorkstationsLock) {
  // The other workstation holds the counter row (or, on SQLite, the database)
  // in an open transaction; the draw waits for it and then goes on from its value.
  auto other = holdCounterAtSix();
  ASSERT_TRUE(other);
  std::atomic<bool> drawn{false};
  long n = 0;
  QString text;
  bool ok = false;
  std::thread worker([&] {
    auto conn = openAnother();
    ok = getXXNo(conn, QStringLiteral("A01"), QStringLiteral("240315"), n, text);
    drawn = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(drawn.load());
  ASSERT_TRUE(other->CommitTrans());
  worker.join();
  EXPECT_TRUE(ok);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(counter(QStringLiteral("A01"), QStringLiteral("240315")).next, 7);
}

TEST_P(Numbering, ADrawWhoseLockWaitRunsOutTriesAgain) {
  // The other workstation holds the counter past the drawing connection's
  // time-out: the draw gives up waiting, tries again, and takes the number
  // after the one the other workstation wrote.
  auto other = holdCounterAtSix();
  ASSERT_TRUE(other);
  std::atomic<bool> drawn{false};
  long n = 0;
  QString text;
  bool ok = false;
  std::thread worker([&] {
    auto conn = openAnother();
    conn->CommandTimeout = 1;
    ok = getXXNo(conn, QStringLiteral("A01"), QStringLiteral("240315"), n, text);
    drawn = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(drawn.load());  // still trying after its one-second wait ran out
  ASSERT_TRUE(other->CommitTrans());
  worker.join();
  EXPECT_TRUE(ok) << prompts.boxPrompts().join(u'\n').toStdString();
  EXPECT_EQ(n, 6);
  EXPECT_EQ(counter(QStringLiteral("A01"), QStringLiteral("240315")).next, 7);
  EXPECT_TRUE(auditActions().isEmpty());
}

TEST_P(Numbering, TheServersProcedureWayNeverTouchesTheCounterTable) {
  // A dialect that numbers by the server's procedure; this server has none.
  G.gsDBType = QString::fromLatin1(kMS_SQL);
  G.gsNowExpr = QStringLiteral("now()");  // the audit row still needs a time this server knows
  long n = 77;
  QString text = QStringLiteral("before");
  EXPECT_FALSE(getXXNo(QStringLiteral("A01"), QStringLiteral("240315"), n, text));
  EXPECT_EQ(n, 77);
  EXPECT_EQ(text, QStringLiteral("before"));
  EXPECT_EQ(reports(QStringLiteral("getNoNext")), 1);
  EXPECT_EQ(reports(QStringLiteral("getNoMDB")), 0);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM xxNO")).toInt(), 0);
  EXPECT_EQ(auditActions(), QStringList{QStringLiteral("BASADODB|編號程序錯誤-NoCode:A01/NoBy:240315||u1|WS01")});
}

// 16 workstations draw 2,000 numbers at once: for one new pair and for three
// pairs that already hold numbers, every workstation asking for all of them.
TEST_P(Numbering, SixteenWorkstationsAtOnceNeverShareANumber) {
  constexpr int kThreads = 16;
  constexpr int kDraws = 2000;
  constexpr int kPerThread = kDraws / kThreads;
  const QStringList codes{QStringLiteral("NEW"), QStringLiteral("A01"), QStringLiteral("A02"), QStringLiteral("A03")};
  const QString by = QStringLiteral("240315");
  for (int p = 1; p < codes.size(); ++p)
    for (int i = 0; i < 5 * p; ++i) {
      long n = 0;
      QString text;
      ASSERT_TRUE(getXXNo(codes[p], by, n, text));
    }

  struct Drawn {
    int pair;
    long n;
    QString text;
  };
  std::vector<std::vector<Drawn>> drawn(kThreads);
  std::vector<QString> failures(kThreads);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      auto conn = openAnother();
      ++ready;
      while (ready.load() < kThreads) std::this_thread::yield();
      for (int i = 0; i < kPerThread && conn; ++i) {
        const int pair = (t + i) % codes.size();
        long n = 0;
        QString text;
        if (!getXXNo(conn, codes[pair], by, n, text)) {
          failures[t] = vb::Err().Description;
          return;
        }
        drawn[t].push_back({pair, n, text});
      }
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) ASSERT_TRUE(failures[t].isEmpty()) << t << ": " << failures[t].toStdString();

  std::map<int, std::vector<long>> numbers;
  for (int p = 1; p < codes.size(); ++p)
    for (long n = 1; n <= 5 * p; ++n) numbers[p].push_back(n);
  QSet<QString> texts;
  int total = 0;
  for (const auto& list : drawn)
    for (const Drawn& d : list) {
      numbers[d.pair].push_back(d.n);
      EXPECT_EQ(d.text, NoText(by, d.n));
      texts.insert(codes[d.pair] + d.text);
      ++total;
    }
  EXPECT_EQ(total, kDraws);
  EXPECT_EQ(texts.size(), kDraws);
  for (auto& [pair, list] : numbers) {
    std::sort(list.begin(), list.end());
    const long n = static_cast<long>(list.size());
    for (long i = 0; i < n; ++i) ASSERT_EQ(list[i], i + 1) << codes[pair].toStdString();
    EXPECT_EQ(counter(codes[pair], by).next, n + 1) << codes[pair].toStdString();
    EXPECT_EQ(counter(codes[pair], by).count, 1);
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

BVR_ENGINES(Numbering);

// The procedure way against a server that has the procedure: PostgreSQL
// through the ODBC bridge, with a function shaped as the call expects it
// (position 0 stands for SQL Server's return value and is left alone).
class ServerProcedure : public WorkstationTest {};

TEST_F(ServerProcedure, ParametersOneAndTwoGoInTheNamedOutputsComeBack) {
  if (qEnvironmentVariableIsEmpty("BVR_TEST_PG")) GTEST_SKIP() << "no PostgreSQL server";
  testdb::Options empty;
  empty.schema = false;
  auto pg = testdb::Create(testdb::Engine::PostgreSQL, empty);
  pg->exec(QStringLiteral(
      "CREATE FUNCTION getNoNext(pReturn varchar, pNoCode varchar, pNoBy varchar, OUT pNoStr varchar, "
      "OUT pNoNext integer) AS $$ SELECT pNoCode || pNoBy || '-042', 43 WHERE pReturn IS NULL $$ LANGUAGE sql"));
  const QString pgServer = qEnvironmentVariable("BVR_TEST_PG");
  const QString user = qEnvironmentVariable("BVR_TEST_PGUSER", QStringLiteral("postgres"));
  ASSERT_TRUE(ConnectADO(QStringLiteral("Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;UID=%4")
                             .arg(pgServer.section(u':', 0, 0), pgServer.section(u':', 1, 1), pg->databaseName, user),
                         G.gConn));
  G.gsDBType = QString::fromLatin1(kMS_SQL);
  long n = 0;
  QString text;
  ASSERT_TRUE(getXXNo(QStringLiteral("A01"), QStringLiteral("240315"), n, text)) << prompts.boxPrompts().join(u'\n').toStdString();
  EXPECT_EQ(text, QStringLiteral("A01240315-042"));
  EXPECT_EQ(n, 43);
  QString only;
  ASSERT_TRUE(getNoNext(QStringLiteral("B02"), QStringLiteral("240316"), only));
  EXPECT_EQ(only, QStringLiteral("B02240316-042"));
  G.gConn.reset();
}

}  // namespace
