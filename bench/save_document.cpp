// Saving a new receiving document from the window (ExecAddNew: number,
// lines, stock and buy-price postings, purchase history, header) with 10,
// 200 and 1,000 lines, on an SQLite file and, when BVR_TEST_PG names a
// server, on PostgreSQL, there also with the 200 lines through a loopback
// proxy that delays each direction by 2 ms. Typing the document is not timed.
//
// Beside each figure, in the same run, the floor: the same rows (the counter,
// the header, every line with its identity returned, one stock and buy-price
// update and one history insert-or-update per line) written by the bare
// driver in one transaction, on PostgreSQL by libpq in one pipeline.
//
// Counters: ms (a save), floor_ms (the floor's), x_floor (their ratio),
// statements and round_trips per save (transaction begin and end are round
// trips, not statements), floor_round_trips.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <map>
#include <cstdio>
#include <memory>
#include <vector>

#include "bare_drivers.h"
#include "delay_proxy.h"
#include "foundation/connection.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "platform/db.h"
#include "platform/forms.h"
#include "receiving/fmBVR640.h"
#include "support/fixed_clock.h"
#include "support/program_folder.h"
#include "support/scripted_prompter.h"
#include "support/settings_fixture.h"
#include "support/test_db.h"

namespace {

// Also the number of VUR rows addTarget inserts, B0000 to B0999. Line i of a document takes
// material (i * 37) % 1000, and as 37 and 1000 share no factor, up to 1,000 lines all name
// different materials, so no stock row is posted twice in one save.
constexpr int kMaterials = 1000;
// Applied in each direction, so a round trip through the proxy costs at least 4 ms.
constexpr auto kWanDelay = std::chrono::milliseconds(2);

// One database to save into, as one benchmark sees it. The database is shared because the target
// behind the proxy is a copy of the direct PostgreSQL one and points at the same database.
struct Target {
  QString name;
  testdb::Engine engine;
  QString connectionString;
  std::shared_ptr<testdb::TestDatabase> database;
  int port = 0;  // PostgreSQL through the proxy: its port
};
// Filled by main before the benchmarks are registered; BM_Save receives an index into it.
std::vector<Target> gTargets;
std::unique_ptr<DelayProxy> gProxy;

// Zero-padded to four digits: 7 gives B0007.
QString material(int i) { return QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0')); }
int qtyOf(int i) { return 1 + i % 9; }

// Fills the window with the same document that floorStatements writes: the same materials,
// quantities, price and amounts, so the two times stay comparable. A change to the values here
// belongs there too.
void typeDocument(fmBVR640& w, int lines) {
  w.txtSInNo.Text = QString();
  w.txtSInDate.Text = "2024/03/15";
  w.txtDeptNo.Text = "A01001";
  w.txtSuppNo.Text = "S01";
  w.txtSlipType.Text = "1";
  w.txtTaxRate.Text = "0.05";
  // Keeps the heading row alone, so the lines of the document saved before don't add to this
  // one's.
  w.fgItem.Rows = 1;
  for (int i = 0; i < lines; ++i) {
    FGAddItem(w.fgItem, 1);
    const int r = w.fgItem.Rows() - 1;
    w.fgItem.TextMatrix(r, 3) = material((i * 37) % kMaterials);
    w.fgItem.TextMatrix(r, 7) = QString::number(qtyOf(i));
    w.fgItem.TextMatrix(r, 8) = "12.5";
    w.fgItem.TextMatrix(r, 9) = QString::number(qtyOf(i) * 12.5);
    w.fgItem.TextMatrix(r, 10) = "Y";
  }
}

// $5 fills both InQty and QryQty.
const char* const kLineSql =
    "INSERT INTO SIN (SPODate, SInDate, SinNo, DeptNo, SuppNo, SlipType, TaxRate, Paid, ItemNo, VURNo, InQty, Unit, "
    "DUnit, DSpec, InPrice, InAmt, InvNo, UQty, UUnit, VURFlag, LTYPE, QryQty, RcvQty, Remark, UserID, UpdUserID, "
    "SlipDate, SendDate, FileDate) VALUES (NULL, $1, $2, 'A01001', 'S01', '1', 0.05, '', $3, $4, $5, '', '', '', "
    "12.5, $6, '', 0, '', 'Y', '', $5, 0, '', 'bench', '', NULL, NULL, $7) RETURNING RNo";
// The quantity is added to the stock, while price, date and supplier are overwritten with those of
// this purchase.
const char* const kStockSql =
    "UPDATE VUR SET VURQty = VURQty + $1, BuyPrice = 12.5, BuyDate = $2, BuySuppNo = 'S01', UpdDate = $3 "
    "WHERE VURNo = $4";
// One row is kept per supplier and material, so a later save updates the row an earlier one
// inserted. $5 is FileDate on the insert and UpdDate on the update.
const char* const kHistorySql =
    "INSERT INTO SUPP_S (SInNo, SuppNo, VURNo, INQty, BUYPRICE, BuyDate, Remark, FileDate) VALUES "
    "($1, 'S01', $2, $3, 12.5, $4, '', $5) ON CONFLICT (SuppNo, VURNo) DO UPDATE SET SInNo = excluded.SInNo, "
    "INQty = excluded.INQty, BUYPRICE = excluded.BUYPRICE, BuyDate = excluded.BuyDate, Remark = excluded.Remark, "
    "UpdDate = $5";
// Advances a row that must already exist; addTarget inserts it.
const char* const kCounterSql =
    "UPDATE xxNO SET NoNext = NoNext + 1, UpdDate = $1 WHERE NoCode = 'FLR' AND NoBy = '240315' RETURNING NoNext";
const char* const kHeaderSql =
    "INSERT INTO SIN_H (SPODate, SinDate, SlipDate, SendDate, PayDate, SINNO, DeptNo, SuppNO, SlipType, TaxRate, "
    "Paid, InvNO, SlipNo, UpdUserID, Remark, UserID, FileDate) VALUES ($1, $1, NULL, NULL, NULL, $2, 'A01001', "
    "'S01', '1', 0.05, '', '', '', '', '', 'bench', $3) RETURNING RNo";

// The statements of one floor save, in order: each a statement and its values.
std::vector<std::pair<const char*, std::vector<std::string>>> floorStatements(int lines, int serial) {
  const std::string day = "2024/03/15 00:00:00", now = "2024/03/15 10:00:00";
  // Taken from the serial and not from the counter's returned value, because all the values are
  // built before the first statement is sent.
  const std::string number = "FLR-" + std::to_string(serial);
  // The first member of each pair is the constant's own pointer, which floorSaves uses on SQLite
  // to find the prepared statement.
  std::vector<std::pair<const char*, std::vector<std::string>>> out;
  out.push_back({kCounterSql, {now}});
  out.push_back({kHeaderSql, {day, number, now}});
  for (int i = 0; i < lines; ++i) {
    const std::string code = material((i * 37) % kMaterials).toStdString(), qty = std::to_string(qtyOf(i));
    out.push_back({kLineSql, {day, number, std::to_string(i + 1), code, qty, std::to_string(qtyOf(i) * 12.5), now}});
  }
  for (int i = 0; i < lines; ++i)
    out.push_back({kStockSql, {std::to_string(qtyOf(i)), day, now, material((i * 37) % kMaterials).toStdString()}});
  for (int i = 0; i < lines; ++i)
    out.push_back({kHistorySql, {number, material((i * 37) % kMaterials).toStdString(), std::to_string(qtyOf(i)), day, now}});
  return out;
}

// The floor: n saves of lines lines, their mean time in ms; 0 after a failure.
double floorSaves(const Target& t, int lines, int n, std::string& error) {
  // Counts on through the whole process, so repeated runs, and the two PostgreSQL targets sharing
  // a database, never reuse a document number.
  static int serial = 0;
  QElapsedTimer timer;
  if (t.engine == testdb::Engine::PostgreSQL) {
    PgPipeline pg(PgConninfo(t.database->databaseName, t.port));
    if (!pg.ok()) {
      error = pg.error();
      return 0;
    }
    // Started after connecting, so the connection isn't part of the floor.
    timer.start();
    for (int k = 0; k < n; ++k) {
      if (!pg.begin()) return 0;
      // The transaction's begin and end travel in the pipeline with the rows.
      pg.send("BEGIN");
      for (const auto& [sql, values] : floorStatements(lines, ++serial)) pg.send(sql, values);
      pg.send("COMMIT");
      const bool ran = pg.run();
      pg.end();
      if (!ran) {
        error = pg.statementError();
        return 0;
      }
    }
    return timer.nsecsElapsed() / 1e6 / n;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(qPrintable(t.database->sqlitePath), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    error = "the SQLite file cannot be opened";
    return 0;
  }
  sqlite3_busy_timeout(db, 10000);
  double ms = 0;
  {
    // The same statements with "?n" for "$n", prepared once.
    std::vector<std::unique_ptr<SqliteStatement>> prepared;
    // "$1" becomes "?1", SQLite's numbered parameter, so a number used twice in a statement still
    // takes a single value. Every dollar sign is replaced, so the statements can't hold one in a
    // literal.
    const auto prepare = [&](const char* sql) {
      QString text = QString::fromLatin1(sql);
      text.replace(u'$', u'?');
      prepared.push_back(std::make_unique<SqliteStatement>(db, text.toLatin1().constData()));
      return prepared.back().get();
    };
    // Keyed by the address of the text, not its content: a lookup works only with the very
    // constants listed here.
    std::map<const char*, SqliteStatement*> statements;
    for (const char* sql : {kCounterSql, kHeaderSql, kLineSql, kStockSql, kHistorySql}) statements[sql] = prepare(sql);
    // IMMEDIATE takes the write lock at the start of the transaction instead of at its first
    // write.
    SqliteStatement begin(db, "BEGIN IMMEDIATE"), commit(db, "COMMIT");
    timer.start();
    bool good = true;
    for (int k = 0; k < n && good; ++k) {
      good = begin.run();
      // After a failure the rest of the statements are skipped.
      for (const auto& [sql, values] : floorStatements(lines, ++serial)) good = good && statements[sql]->run(values);
      // The commit stands first so that it runs even after a failure and the transaction doesn't
      // stay open.
      good = commit.run() && good;
    }
    ms = good ? timer.nsecsElapsed() / 1e6 / n : 0;
    if (!good) error = sqlite3_errmsg(db);
  }
  // Comes after the block holding the statements, since sqlite3_close refuses a connection that
  // still has unfinalized ones.
  sqlite3_close(db);
  return ms;
}

// The library may call this several times with growing iteration counts. Each call connects and
// builds the window anew, saves one document per iteration, then closes both and measures the
// floor on the same database.
void BM_Save(benchmark::State& state, size_t target) {
  const Target& t = gTargets[target];
  if (!ConnectADO(t.connectionString, G.gConn)) {
    state.SkipWithError("the database cannot be opened");
    return;
  }
  SetDBType();
  ScriptedPrompter prompts;
  fmBVR640& w = DefaultInstance<fmBVR640>();
  G.gMainForm = &w;
  w.cmdAddnew_Click();
  const int lines = static_cast<int>(state.range(0));
  unsigned long long statements = 0, roundTrips = 0;
  qint64 ns = 0;
  for (auto _ : state) {
    state.PauseTiming();
    typeDocument(w, lines);
    // Read after the typing, so that statements it causes aren't counted.
    const unsigned long long before = db::StatementsRun(), tripsBefore = db::RoundTrips();
    QElapsedTimer timer;
    state.ResumeTiming();
    timer.start();
    const bool saved = w.ExecAddNew();
    ns += timer.nsecsElapsed();
    if (!saved) {
      state.SkipWithError(qPrintable(prompts.boxPrompts().join(" / ")));
      break;
    }
    statements += db::StatementsRun() - before;
    roundTrips += db::RoundTrips() - tripsBefore;
  }
  // The window goes before the connection it works on, and both before the floor runs on its own
  // connection.
  DestroyDefaultInstances();
  G.gConn.reset();
  const double n = double(state.iterations());
  std::string error;
  // As many floor saves as window saves, but within 3 to 50: 1 iteration gives 3, 20 give 20, 400
  // give 50.
  const double floor = floorSaves(t, lines, std::max(3, std::min(int(n), 50)), error);
  if (floor <= 0) state.SkipWithError(("floor: " + error).c_str());
  const double ms = ns / 1e6 / n;
  state.counters["ms"] = ms;
  state.counters["floor_ms"] = floor;
  state.counters["x_floor"] = floor > 0 ? ms / floor : 0;
  state.counters["statements"] = statements / n;
  state.counters["round_trips"] = roundTrips / n;
  // On PostgreSQL the whole save is one pipeline; SQLite runs in the process and has no server to
  // reach.
  state.counters["floor_round_trips"] = t.engine == testdb::Engine::PostgreSQL ? 1 : 0;
}

// Makes the database and the rows both kinds of save need. Returns false, with no target added,
// when the database can't be created.
bool addTarget(testdb::Engine engine) {
  Target t;
  t.engine = engine;
  t.name = testdb::EngineName(engine);
  try {
    t.database = testdb::Create(engine);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(t.name), e.what());
    return false;
  }
  t.database->exec("UPDATE xxPARAM SET ParamValue = 'Y' WHERE ParamID = 'UseSOut'");
  t.database->exec("INSERT INTO xxNO (NoCode, NoBy, NoNext) VALUES ('FLR', '240315', 1)");
  QString values;
  // Builds one INSERT for all the materials; the comma goes before each row but the first.
  for (int i = 0; i < kMaterials; ++i)
    values += QStringLiteral("%1('%2', '測試', '個', 'Y')").arg(i ? QStringLiteral(", ") : QString(), material(i));
  t.database->exec("INSERT INTO VUR (VURNo, VURName, Unit, VURFlag) VALUES " + values);
  t.connectionString = t.database->password.isEmpty()
                           ? t.database->connectionString
                           : t.database->connectionString + QStringLiteral(";Password=") + t.database->password;
  // Copied, not moved, because the target behind the proxy is made from t below.
  gTargets.push_back(t);
  if (engine == testdb::Engine::PostgreSQL) {
    // The same database, two milliseconds away each way.
    const QString address = qEnvironmentVariable("BVR_TEST_PG");
    // The proxy forwards to the port after the last colon, 5433 in "host:5433".
    gProxy = std::make_unique<DelayProxy>(address.mid(address.lastIndexOf(u':') + 1).toInt(), kWanDelay);
    Target wan = t;
    wan.name = QStringLiteral("PostgreSQL-2msWAN");
    wan.port = gProxy->port();
    // Only the Data Source part changes, up to the next semicolon, so the login and database name
    // stay as they were. The floor doesn't use this string and reaches the proxy through port.
    wan.connectionString.replace(QRegularExpression(QStringLiteral("Data Source=[^;]*")),
                                 QStringLiteral("Data Source=127.0.0.1:%1").arg(wan.port));
    gTargets.push_back(wan);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  TempSettingsStore settings;
  TempProgramFolder program;
  FixedClock clock;
  // Has to come before the assignments below, which it could otherwise undo.
  ResetProgramSettings();
  G.gsErrFile = program.log() + QStringLiteral("/BVR640.ERR");
  G.gsParamFile = program.paramFile();
  G.gsCalendar = QStringLiteral("YYYY/MM/DD");
  G.gsDateSep = QStringLiteral("/");
  G.gsUserID = QStringLiteral("bench");
  G.gsGrpID = QStringLiteral("STAFF");
  bool ok = true;
  // addTarget stands left of && so that an engine is still tried after another has failed; the
  // failure shows in the exit code.
  for (testdb::Engine engine : testdb::AvailableEngines()) ok = addTarget(engine) && ok;
  for (size_t i = 0; i < gTargets.size(); ++i) {
    auto* b = benchmark::RegisterBenchmark(("SaveDocument/" + gTargets[i].name).toStdString().c_str(), BM_Save, i);
    // A port is set only on the target behind the proxy, which runs the 200 lines alone.
    if (gTargets[i].port) b->Arg(200);
    else b->Arg(10)->Arg(200)->Arg(1000);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Releases the databases while the application object and the proxy still exist, not at static
  // destruction.
  gTargets.clear();
  gProxy.reset();
  return ok ? 0 : 1;
}
