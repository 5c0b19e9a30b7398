// Document numbers drawn per second from the counter table with 1, 4 and 16
// workstations at once (each a thread with a connection of its own), on an
// SQLite file and, when BVR_TEST_PG names a server, on PostgreSQL: every
// workstation drawing for the same pair (one company, one day), and each for
// a pair of its own. Beside each, the floor: the one statement that advances
// an existing counter and returns it, sent by the bare driver (libpq, sqlite3).
// Counters: statements and round_trips per number.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <vector>

#include "foundation/connection.h"
#include "foundation/dialect.h"
#include "foundation/globals.h"
#include "foundation/numbering.h"
#include "platform/db.h"
#include "platform/err.h"
#include "bare_drivers.h"
#include "support/test_db.h"

namespace {

// One database per engine, made before the benchmarks run.
struct Target {
  QString engine;
  QString connectionString;
  DialectRow dialect;  // the settings SetDBType gives its connection
  std::unique_ptr<testdb::TestDatabase> database;
};
std::vector<Target> gTargets;
std::atomic<int> gRun{0};

enum class Pairs { Shared, OwnPerWorkstation };

void BM_Draw(benchmark::State& state, size_t target, Pairs pairs) {
  const Target& t = gTargets[target];
  if (state.thread_index() == 0) {
    // The program's settings for this database; the other workstations read
    // them only once all have started.
    G.gsNowExpr = t.dialect.nowExpr;
    G.gsDateQuote = t.dialect.dateQuote;
    G.gsNewRNoSQL = t.dialect.newRNoSQL;
    G.gsDBType = t.dialect.dbType;
    // A new day for every run, so each starts with the first draw of its pair.
    ++gRun;
  }
  std::shared_ptr<db::Connection> conn;
  if (!ConnectADO(t.connectionString, conn)) {
    state.SkipWithError("the database cannot be opened");
    return;
  }
  const QString code = pairs == Pairs::Shared ? QStringLiteral("A01") : QStringLiteral("W%1").arg(state.thread_index());
  QString by;
  long n = 0;
  QString text;
  const unsigned long long statements = db::StatementsRun(), roundTrips = db::RoundTrips();
  for (auto _ : state) {
    if (by.isEmpty()) by = QStringLiteral("R%1").arg(gRun.load());
    if (!getXXNo(conn, code, by, n, text)) {
      state.SkipWithError(vb::Err().Description.toLocal8Bit().constData());
      break;
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations());
  // Every thread's connection counts; the threads' shares add up to the total.
  const double all = double(state.iterations()) * state.threads();
  state.counters["statements"] = (db::StatementsRun() - statements) / all / state.threads();
  state.counters["round_trips"] = (db::RoundTrips() - roundTrips) / all / state.threads();
}

void BM_DrawFloor(benchmark::State& state, size_t target, Pairs pairs) {
  const Target& t = gTargets[target];
  const std::string code = pairs == Pairs::Shared ? "FLR" : "F" + std::to_string(state.thread_index());
  const std::vector<std::string> values{"2024/03/15 10:00:00", code};
  const char* const create = "INSERT INTO xxNO (NoCode, NoBy, NoNext) VALUES ($1, '240315', 1) ON CONFLICT DO NOTHING";
  const char* const advance =
      "UPDATE xxNO SET NoNext = NoNext + 1, UpdDate = $1 WHERE NoCode = $2 AND NoBy = '240315' RETURNING NoNext";
  if (t.database->engine == testdb::Engine::PostgreSQL) {
    PgPipeline pg(PgConninfo(t.database->databaseName));
    PGresult* made = pg.ok() ? PQexecParams(pg.conn(), create, 1, nullptr, std::vector<const char*>{code.c_str()}.data(),
                                            nullptr, nullptr, 0)
                             : nullptr;
    PQclear(made);
    if (!pg.ok()) {
      state.SkipWithError(pg.error().c_str());
      return;
    }
    const char* params[] = {values[0].c_str(), values[1].c_str()};
    for (auto _ : state) {
      PGresult* r = PQexecParams(pg.conn(), advance, 2, nullptr, params, nullptr, nullptr, 0);
      const bool good = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
      PQclear(r);
      if (!good) {
        state.SkipWithError(pg.error().c_str());
        break;
      }
    }
  } else {
    sqlite3* db = nullptr;
    sqlite3_open_v2(qPrintable(t.database->sqlitePath), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 30000);
    {
      SqliteStatement made(db, "INSERT INTO xxNO (NoCode, NoBy, NoNext) VALUES (?1, '240315', 1) ON CONFLICT DO NOTHING");
      SqliteStatement draw(db, "UPDATE xxNO SET NoNext = NoNext + 1, UpdDate = ?1 WHERE NoCode = ?2 AND NoBy = '240315' "
                               "RETURNING NoNext");
      made.run({code});
      for (auto _ : state)
        if (!draw.run(values)) {
          state.SkipWithError(sqlite3_errmsg(db));
          break;
        }
    }
    sqlite3_close(db);
  }
  state.SetItemsProcessed(state.iterations());
}

bool addTarget(testdb::Engine engine) {
  Target t;
  t.engine = testdb::EngineName(engine);
  try {
    testdb::Options options;
    options.withFixture = false;
    t.database = testdb::Create(engine, options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(t.engine), e.what());
    return false;
  }
  t.connectionString = t.database->password.isEmpty()
                           ? t.database->connectionString
                           : t.database->connectionString + QStringLiteral(";Password=") + t.database->password;
  if (!ConnectADO(t.connectionString, G.gConn)) return false;
  SetDBType();
  t.dialect = DialectRow{QString(), G.gsNowExpr, G.gsDateQuote, G.gsNewRNoSQL, G.gsDBType};
  G.gConn.reset();
  gTargets.push_back(std::move(t));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  QTemporaryDir logs;
  G.gsErrFile = logs.filePath(QStringLiteral("BVR640.ERR"));
  G.gsUserID = QStringLiteral("bench");
  bool ok = true;
  for (testdb::Engine engine : testdb::AvailableEngines()) ok = addTarget(engine) && ok;
  for (size_t i = 0; i < gTargets.size(); ++i)
    for (Pairs p : {Pairs::Shared, Pairs::OwnPerWorkstation}) {
      const std::string name = (QStringLiteral("Draw/") + gTargets[i].engine +
                                (p == Pairs::Shared ? QStringLiteral("/SamePair") : QStringLiteral("/PairEach")))
                                   .toStdString();
      for (int threads : {1, 4, 16}) {
        benchmark::RegisterBenchmark(name.c_str(), BM_Draw, i, p)->Threads(threads)->UseRealTime()->MinTime(1.0);
        benchmark::RegisterBenchmark((name + "/floor").c_str(), BM_DrawFloor, i, p)
            ->Threads(threads)
            ->UseRealTime()
            ->MinTime(1.0);
      }
    }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gTargets.clear();
  return ok ? 0 : 1;
}
