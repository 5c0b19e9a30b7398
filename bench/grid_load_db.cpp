// Loading query results into grids the way the windows do: LoadFG (with the
// date formatting) and FGLoad (plain texts) on 10,000 and 100,000 rows of a
// ten-column query, into the bare grid model and into a grid shown on a
// window, on SQLite and (when BVR_TEST_PG names a server) PostgreSQL.
// "Query" runs the statement and walks the record set without a grid, to show
// what the grid itself adds.
//
// Counters: per_row (time), peak_MB (the most memory the load took at once,
// record set and grid together: the growth of the resident set's high-water
// mark), heap_held_MB and bytes_per_row (what the filled grid keeps once the
// record set is closed). per_row and bytes_per_row should stay flat from
// 10,000 to 100,000 rows, and peak_MB grow tenfold.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "platform/db.h"
#include "platform/forms.h"
#include "platform/grid_widget.h"
#include "support/test_db.h"

namespace {

constexpr int kMaxRows = 100'000;

size_t heapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;  // small blocks and the large ones malloc maps apart
}

// The highest resident memory while it lives, above the resident memory when
// it began: the kernel's high-water mark, reset at the start. Freed heap is
// handed back first, so that the load has to take its memory anew.
class PeakMemory {
 public:
  PeakMemory() {
    malloc_trim(0);
    QFile refs("/proc/self/clear_refs");
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
    base_ = status("VmRSS:");
  }
  size_t bytes() const {
    const size_t peak = status("VmHWM:");
    return peak > base_ ? peak - base_ : 0;
  }

 private:
  static size_t status(const char* key) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
      if (!line.startsWith(key)) continue;
      const QByteArray kb = line.mid(int(strlen(key))).trimmed().split(' ').value(0);  // "1234 kB"
      return size_t(kb.toLongLong()) * 1024;
    }
    return 0;
  }
  size_t base_ = 0;
};

struct Source {
  QString engine;
  std::unique_ptr<testdb::TestDatabase> db;
  std::shared_ptr<db::Connection> conn;
};
std::vector<Source> sources;

// Ten columns as the receiving lists have them: numbers, texts (some of them
// NULL), decimals, a date and a time stamp.
void createRows(testdb::TestDatabase& d) {
  d.exec(
      "CREATE TABLE bench_rows (RNo INTEGER PRIMARY KEY, VURNo VARCHAR(20), VURName VARCHAR(60), "
      "Unit VARCHAR(10), InQty NUMERIC(12,4), InPrice NUMERIC(12,4), InAmt DOUBLE PRECISION, "
      "SInDate DATE, \"UpdDate\" TIMESTAMP, Remark VARCHAR(60))");
  const QString values =
      "n, 'V' || n, '物料名稱' || n, '公斤', (n % 97) + 0.5, (n % 1000) * 1.25, n * 0.75, "
      "%1, %2, CASE WHEN n % 3 = 0 THEN NULL ELSE '備註' || n END";
  if (d.engine == testdb::Engine::SQLite) {
    d.exec("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < " + QString::number(kMaxRows) +
           ") INSERT INTO bench_rows SELECT " +
           values.arg("date('2024-01-01', '+' || (n % 365) || ' days')",
                      "datetime('2024-01-01 08:00:00', '+' || (n % 86400) || ' seconds')") +
           " FROM s");
  } else {
    d.exec("INSERT INTO bench_rows SELECT " +
           values.arg("DATE '2024-01-01' + (n % 365)", "TIMESTAMP '2024-01-01 08:00:00' + (n % 86400) * INTERVAL '1 second'") +
           " FROM generate_series(1, " + QString::number(kMaxRows) + ") AS n");
  }
}

QString query(int rows) {
  return "SELECT RNo, VURNo, VURName, Unit, InQty, InPrice, InAmt, SInDate, \"UpdDate\", Remark "
         "FROM bench_rows WHERE RNo <= " +
         QString::number(rows) + " ORDER BY RNo";
}

class frmBench : public Form {
 public:
  frmBench() : Form("frmBench") {}
  FlexGridControl fgList{this, "fgList"};

 protected:
  void Design() override {
    Move(0, 0, 12000, 8000);
    fgList.Move(0, 0, 11800, 7600);
  }
};

enum class Target { Query, ModelFGLoad, ModelLoadFG, WidgetLoadFG };

void report(benchmark::State& state, int rows, size_t peak, size_t held) {
  state.counters["per_row"] =
      benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                         benchmark::Counter::kIs1000);  // seconds
  state.counters["peak_MB"] = double(peak) / (1024.0 * 1024.0);
  state.counters["heap_held_MB"] = double(held) / (1024.0 * 1024.0);
  state.counters["bytes_per_row"] = double(held) / rows;
}

void BM_Load(benchmark::State& state, const Source* src, Target target) {
  const int rows = int(state.range(0));
  const QString sql = query(rows);
  G.gConn = src->conn;
  size_t peak = 0, held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<FlexGrid> model;
    std::unique_ptr<frmBench> form;
    FlexGrid* grid = nullptr;
    if (target == Target::WidgetLoadFG) {
      form = std::make_unique<frmBench>();
      form->Show();
      QCoreApplication::processEvents();
      grid = &form->fgList;
    } else if (target != Target::Query) {
      model = std::make_unique<FlexGrid>();
      grid = model.get();
    }
    PeakMemory sampler;
    const size_t before = heapInUse();
    state.ResumeTiming();

    bool ok = false;
    switch (target) {
      case Target::Query: {
        auto rs = G.gConn->Execute(sql);
        int n = 0;
        for (; rs && !rs->EOF(); rs->MoveNext())
          for (int i = 0; i < rs->Fields().Count(); ++i) n += rs->Fields(i).Value().isValid();
        ok = n > 0;
        break;
      }
      case Target::ModelFGLoad: ok = FGLoad(*grid, sql); break;
      case Target::ModelLoadFG: ok = LoadFG(*grid, sql); break;
      case Target::WidgetLoadFG:
        ok = LoadFG(*grid, sql);
        QCoreApplication::processEvents();  // the view takes the rows and paints
        break;
    }
    peak = sampler.bytes();
    const size_t after = heapInUse();
    held = after > before ? after - before : 0;
    if (!ok || (grid && grid->Rows() != rows + 1)) {
      state.SkipWithError("the load failed");
      break;
    }
    state.PauseTiming();
    form.reset();
    model.reset();
    state.ResumeTiming();
  }
  report(state, rows, peak, held);
}

void registerAll() {
  const std::pair<const char*, Target> targets[] = {
      {"Query", Target::Query},
      {"Model_FGLoad", Target::ModelFGLoad},
      {"Model_LoadFG", Target::ModelLoadFG},
      {"Widget_LoadFG", Target::WidgetLoadFG},
  };
  for (const Source& s : sources)
    for (const auto& [name, target] : targets)
      benchmark::RegisterBenchmark((s.engine + "/" + name).toStdString().c_str(), BM_Load, &s, target)
          ->Arg(10'000)
          ->Arg(kMaxRows)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  ResetProgramSettings();
  G.gsCalendar = "YYYY/MM/DD";
  G.gsDateSep = "/";
  try {
    for (testdb::Engine e : testdb::AvailableEngines()) {
      Source s;
      s.engine = testdb::EngineName(e);
      s.db = testdb::Create(e, {.withFixture = false, .vurWithAddedColumns = true, .schema = false});
      createRows(*s.db);
      s.conn = db::Connection::Create();
      if (!s.conn->Open(s.db->connectionString, QString(), s.db->password)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(s.engine), qPrintable(s.conn->LastError().Description));
        return 1;
      }
      sources.push_back(std::move(s));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "test database: %s\n", e.what());
    return 1;
  }
  registerAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  G.gConn.reset();
  for (Source& s : sources) s.conn->Close();
  sources.clear();
  return 0;
}
