// The receiving window's document list over a year of receiving: 100,000
// documents of five lines each (four materials and the tax line, 500,000
// lines) with their header rows, on SQLite and (when BVR_TEST_PG names a
// server) PostgreSQL. Each run confirms the query window and lets ExecQuery
// fill the list of the loaded, shown window: the distinct numbers, then per
// document its header, the three names and the two sums.
//
//   All       every document (the query window's question above 2000 lines
//             answered Yes)
//   OneMonth  a receiving-date range of one month, about 8,300 documents
//
// Counters: docs (rows listed) and per_doc (time per listed document).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <cstdio>
#include <memory>
#include <vector>

#include "foundation/connection.h"
#include "foundation/globals.h"
#include "foundation/messages.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/forms.h"
#include "platform/prompter.h"
#include "receiving/fmBVR640.h"
#include "storage/fmQuery.h"
#include "support/program_folder.h"
#include "support/scripted_prompter.h"
#include "support/settings_fixture.h"
#include "support/test_db.h"

namespace {

constexpr int kDocuments = 100'000;
constexpr int kLinesPerDocument = 5;

struct Source {
  QString engine;
  std::unique_ptr<testdb::TestDatabase> db;
};
std::vector<Source> sources;

bool shown(Form& f) { return f.IsLoaded() && f.window() && f.window()->isVisible(); }

// Document n (1 ... kDocuments): number A01B + six digits, received on day
// n % 365 of 2024, department A01001 or A01002, supplier S01 or S02; lines
// 1 to 4 materials M001, M002, M004, M001, line 5 the tax line.
void createDocuments(testdb::TestDatabase& d) {
  const bool sqlite = d.engine == testdb::Engine::SQLite;
  const QString no = sqlite ? "'A01B' || printf('%06d', n)" : "'A01B' || lpad(n::text, 6, '0')";
  const QString day = sqlite ? "strftime('%Y/%m/%d %H:%M:%S', '2024-01-01', '+' || (n % 365) || ' days')"
                             : "TIMESTAMP '2024-01-01' + (n % 365) * INTERVAL '1 day'";
  const QString dept = "CASE WHEN n % 2 = 0 THEN 'A01001' ELSE 'A01002' END";
  const QString supp = "CASE WHEN n % 3 = 0 THEN 'S02' ELSE 'S01' END";
  const QString docs = sqlite ? "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < " +
                                    QString::number(kDocuments) + ") "
                              : QString();
  const QString from = sqlite ? " FROM s" : " FROM generate_series(1, " + QString::number(kDocuments) + ") AS n";
  const char* const lines[kLinesPerDocument][4] = {{"1", "M001", "10", "250"},
                                                   {"2", "M002", "2", "1400"},
                                                   {"3", "M004", "1", "1150"},
                                                   {"4", "M001", "3", "75"},
                                                   {"5", "TAX", "1", "154"}};
  for (const auto& l : lines)
    d.exec(docs +
           "INSERT INTO SIN (SInDate, SinNo, DeptNo, SuppNo, SlipType, TaxRate, Paid, ItemNo, VURNo, InQty, "
           "InPrice, InAmt, LTYPE, UserID) SELECT " +
           day + ", " + no + ", " + dept + ", " + supp + ", '1', 0.05, '01', " + l[0] + ", '" + l[1] + "', " + l[2] +
           ", " + l[3] + " / " + l[2] + ", " + l[3] + ", '01', 'u1'" + from);
  d.exec(docs +
         "INSERT INTO SIN_H (SINNO, SinDate, DeptNo, SuppNO, SlipType, TaxRate, InvNO, SlipDate, SPODate, PayDate, "
         "UserID) SELECT " +
         no + ", " + day + ", " + dept + ", " + supp + ", '1', 0.05, 'AB' || n, " + day + ", " + day + ", " + day +
         ", 'u1'" + from);
  d.exec("ANALYZE");
}

void BM_List(benchmark::State& state, const Source* src, bool oneMonth) {
  TempSettingsStore settings;
  TempProgramFolder program;
  ScriptedPrompter prompts;
  ResetProgramSettings();
  G.gsCalendar = "YYYY/MM/DD";
  G.gsDateSep = "/";
  G.gsUserID = "u1";
  G.gsErrFile = program.log() + "/BVR640.ERR";
  G.gsLogFile = program.log() + "/BVR640.LOG";
  G.gsParamFile = program.paramFile();
  program.writeParamFile({{"AmtFmt", "#,##0.00"}});
  const QString cs = src->db->password.isEmpty() ? src->db->connectionString
                                                 : src->db->connectionString + ";Password=" + src->db->password;
  if (!ConnectADO(cs, G.gConn) || !testdb::CreateMessageDatabase(program.bin() + "/QMMSG.MDB") || !InitMsgDB()) {
    state.SkipWithError("no connection");
    return;
  }
  SetDBType();

  fmBVR640& w = DefaultInstance<fmBVR640>();
  G.gMainForm = &w;
  w.Show();
  QCoreApplication::processEvents();

  Form::SetModalHook([oneMonth](Form& f) {
    auto& q = static_cast<fmQuery&>(f);
    ClearInputs(q);
    if (oneMonth) {
      q.txtSInDateB.Text = "2024/03/01";
      q.txtSInDateE.Text = "2024/03/31";
    }
    q.cmdOK.PerformClick();
    if (shown(q)) q.Hide();  // never leave the loop waiting
  });
  int docs = 0;
  for (auto _ : state) {
    prompts.answerBox(vbYes);  // more than 2000 lines: browse them all
    const bool ok = w.ExecQuery();
    QCoreApplication::processEvents();  // the shown list takes its rows
    docs = w.fgList.Rows() - 1;
    if (!ok || docs < 1) {
      state.SkipWithError("the list stayed empty");
      break;
    }
    prompts.clear();
  }
  Form::SetModalHook(nullptr);
  state.counters["docs"] = docs;
  state.counters["per_doc"] =
      benchmark::Counter(double(docs), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  DestroyDefaultInstances();
  G.gConn->Close();
  if (G.gMsgConn) G.gMsgConn->Close();
  ResetProgramSettings();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  try {
    for (testdb::Engine e : testdb::AvailableEngines()) {
      Source s;
      s.engine = testdb::EngineName(e);
      s.db = testdb::Create(e);
      createDocuments(*s.db);
      sources.push_back(std::move(s));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "test database: %s\n", e.what());
    return 1;
  }
  for (const Source& s : sources)
    for (bool oneMonth : {false, true})
      benchmark::RegisterBenchmark((s.engine + (oneMonth ? "/OneMonth" : "/All")).toStdString().c_str(), BM_List, &s,
                                   oneMonth)
          ->Iterations(1)
          ->Unit(benchmark::kSecond)
          ->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sources.clear();
  return 0;
}
