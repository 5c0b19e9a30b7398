// Saving a new receiving document from the window (ExecAddNew: number,
// lines, stock and buy-price postings, purchase history, header) with 10,
// 100 and 1,000 lines, on an SQLite file and, when BVR_TEST_PG names a
// server, on PostgreSQL. Typing the document is not timed.
//
// Counters: per_line (time of a save divided by its lines) and statements
// (statements sent to the database per save: the number search, the lines'
// inserts with their identity read-backs, one posting and one history
// statement or two per line, the header; transaction begin and end not
// counted). Both should stay flat per line from 10 to 1,000 lines.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <memory>
#include <vector>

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

constexpr int kMaterials = 1000;

struct Target {
  QString engine;
  QString connectionString;
  std::unique_ptr<testdb::TestDatabase> database;
};
std::vector<Target> gTargets;

QString material(int i) { return QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0')); }

void typeDocument(fmBVR640& w, int lines) {
  w.txtSInNo.Text = QString();
  w.txtSInDate.Text = "2024/03/15";
  w.txtDeptNo.Text = "A01001";
  w.txtSuppNo.Text = "S01";
  w.txtSlipType.Text = "1";
  w.txtTaxRate.Text = "0.05";
  w.fgItem.Rows = 1;
  for (int i = 0; i < lines; ++i) {
    FGAddItem(w.fgItem, 1);
    const int r = w.fgItem.Rows() - 1;
    w.fgItem.TextMatrix(r, 3) = material((i * 37) % kMaterials);
    w.fgItem.TextMatrix(r, 7) = QString::number(1 + i % 9);
    w.fgItem.TextMatrix(r, 8) = "12.5";
    w.fgItem.TextMatrix(r, 9) = QString::number((1 + i % 9) * 12.5);
    w.fgItem.TextMatrix(r, 10) = "Y";
  }
}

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
  unsigned long long statements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    typeDocument(w, lines);
    const unsigned long long before = db::StatementsRun();
    state.ResumeTiming();
    if (!w.ExecAddNew()) {
      state.SkipWithError(qPrintable(prompts.boxPrompts().join(" / ")));
      break;
    }
    statements += db::StatementsRun() - before;
  }
  state.counters["per_line"] =
      benchmark::Counter(double(state.iterations()) * lines, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
  DestroyDefaultInstances();
  G.gConn.reset();
}

bool addTarget(testdb::Engine engine) {
  Target t;
  t.engine = testdb::EngineName(engine);
  try {
    t.database = testdb::Create(engine);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(t.engine), e.what());
    return false;
  }
  t.database->exec("UPDATE xxPARAM SET ParamValue = 'Y' WHERE ParamID = 'UseSOut'");
  QString values;
  for (int i = 0; i < kMaterials; ++i)
    values += QStringLiteral("%1('%2', '測試', '個', 'Y')").arg(i ? QStringLiteral(", ") : QString(), material(i));
  t.database->exec("INSERT INTO VUR (VURNo, VURName, Unit, VURFlag) VALUES " + values);
  t.connectionString = t.database->password.isEmpty()
                           ? t.database->connectionString
                           : t.database->connectionString + QStringLiteral(";Password=") + t.database->password;
  gTargets.push_back(std::move(t));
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
  ResetProgramSettings();
  G.gsErrFile = program.log() + QStringLiteral("/BVR640.ERR");
  G.gsParamFile = program.paramFile();
  G.gsCalendar = QStringLiteral("YYYY/MM/DD");
  G.gsDateSep = QStringLiteral("/");
  G.gsUserID = QStringLiteral("bench");
  G.gsGrpID = QStringLiteral("STAFF");
  bool ok = true;
  for (testdb::Engine engine : testdb::AvailableEngines()) ok = addTarget(engine) && ok;
  for (size_t i = 0; i < gTargets.size(); ++i)
    benchmark::RegisterBenchmark(("SaveDocument/" + gTargets[i].engine).toStdString().c_str(), BM_Save, i)
        ->Arg(10)
        ->Arg(100)
        ->Arg(1000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gTargets.clear();
  return ok ? 0 : 1;
}
