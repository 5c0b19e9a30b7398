// The stationery form filled with every listed document ("批次列印套表") and
// with the selected ones ("單據套表-批次"): 1,000 listed documents of five
// lines each (four materials and the tax line), listed by the document query
// of the loaded, shown window, on SQLite and (when BVR_TEST_PG names a
// server) PostgreSQL. The preview is closed as soon as it shows.
//
//   Read   the floor: the lines of the same documents read with their
//          materials by the bare driver, in one statement per 500 documents,
//          every field taken
//   All    every listed document laid out on its own pages
//   Sel    the same documents selected in the list
//
// Counters: docs, per_doc (time per printed document) and statements (per
// print; it should not grow with the documents).
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "foundation/literals.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "receiving_bench.h"
#include "storage/fmQuery.h"

namespace {

constexpr int kDocuments = 1'000;

struct Source {
  QString engine;
  std::unique_ptr<testdb::TestDatabase> db;
};
std::vector<Source> sources;

// Document n: A01B and six digits, received in March 2024 at A01001 from S01.
void createDocuments(testdb::TestDatabase& d) {
  InsertSeriesLines(d, SeriesOf(d, kDocuments), "'2024/03/01 00:00:00'", "'A01001'", "'S01'");
  d.exec("ANALYZE");
}

enum class Target { Read, All, Selected };

QStringList listedNumbers(const fmBVR640& w) {
  QStringList out;
  for (int r = 1; r < w.fgList.Rows(); ++r) out << QuotStr(w.fgList.TextMatrix(r, 0));
  return out;
}

void BM_FormFill(benchmark::State& state, const Source* src, Target target) {
  BenchWorkstation ws(*src->db, "#,##0");
  if (!ws.opened()) {
    state.SkipWithError("no connection");
    return;
  }
  ScriptedPrompter& prompts = ws.prompts;
  fmBVR640& w = ws.window();
  Form::SetModalHook([](Form& f) {
    if (auto* q = dynamic_cast<fmQuery*>(&f)) {
      ClearInputs(*q);
      q->cmdOK.PerformClick();
    }
    f.Hide();  // the query window, or the print's preview once it shows
  });
  prompts.answerBox(vbYes);  // more than 2000 lines: browse them all
  const int docs = w.ExecQuery() ? w.fgList.Rows() - 1 : 0;
  prompts.clear();
  if (docs != kDocuments) {
    state.SkipWithError("the list did not fill");
    Form::SetModalHook(nullptr);
    return;
  }
  w.fgList.Select(1, 0, docs, 0);
  const QStringList numbers = listedNumbers(w);

  unsigned long long statements = 0;
  for (auto _ : state) {
    const unsigned long long before = db::StatementsRun();
    switch (target) {
      case Target::Read: {
        long long fields = 0;
        for (qsizetype from = 0; from < numbers.size(); from += 500) {
          auto rs = G.gConn->Execute(
              "Select i.SInNo, i.ItemNo, i.VURNo, i.InQty, i.InPrice, i.InAmt, i.VURFlag, i.LTYPE, i.SlipType, "
              "v.VURName, v.VURDscp, v.Unit From SIN i Left Join VUR v On i.VURNo = v.VURNo Where i.SInNo In (" +
              numbers.mid(from, 500).join(',') + ") Order By i.SInNo, i.ItemNo, i.RNo");
          for (; rs && !rs->EOF(); rs->MoveNext())
            for (int i = 0; i < rs->Fields().Count(); ++i) fields += rs->Fields(i).Value().isValid();
        }
        benchmark::DoNotOptimize(fields);
        break;
      }
      case Target::All: w.cmdPrintQ2_ALL_Click(); break;
      case Target::Selected: w.cmdPrintQ2B_Click(); break;
    }
    statements = db::StatementsRun() - before;
    if (!prompts.boxes().isEmpty()) {
      state.SkipWithError("the print reported an error");
      break;
    }
  }
  Form::SetModalHook(nullptr);
  state.counters["docs"] = docs;
  state.counters["per_doc"] =
      benchmark::Counter(double(docs), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["statements"] = double(statements);
}

}  // namespace

int main(int argc, char** argv) {
  return BenchMain(
      argc, argv,
      [] {
        for (testdb::Engine e : testdb::AvailableEngines()) {
          Source s;
          s.engine = testdb::EngineName(e);
          s.db = testdb::Create(e);
          createDocuments(*s.db);
          sources.push_back(std::move(s));
        }
        const std::pair<const char*, Target> targets[] = {
            {"Read", Target::Read}, {"All", Target::All}, {"Sel", Target::Selected}};
        for (const Source& s : sources)
          for (const auto& [name, target] : targets)
            benchmark::RegisterBenchmark((s.engine + "/" + name).toStdString().c_str(), BM_FormFill, &s, target)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
      },
      [] { sources.clear(); });
}
