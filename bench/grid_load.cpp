// Filling a grid the way the loaders do: 10,000 and 100,000 rows of 20
// columns, through AddItem (a Tab-separated line or the list of cells) and
// through TextMatrix, into the bare model and into a grid shown on a window
// (with Redraw off as the loaders have it, and once with Redraw on).
// Reports the time and the heap the filled grid holds (bytes per row); both
// should grow linearly with the rows.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QString>
#include <QStringList>

#include "platform/forms.h"
#include "platform/grid_widget.h"

namespace {

constexpr int kCols = 20;

// The text of one field, as a loader makes it from a record.
QString field(int r, int c) {
  switch (c % 4) {
    case 0: return QString::number(r * kCols + c);
    case 1: return QStringLiteral("物料名稱%1").arg(r);
    case 2: return QString::number((r % 997) * 1.25, 'f', 2);
    default: return QStringLiteral("2024/05/%1").arg(1 + r % 28, 2, 10, QLatin1Char('0'));
  }
}

size_t heapInUse() { return mallinfo2().uordblks; }

enum class Path { Line, Cells, TextMatrix };

// A window holding the grid, shown as the program shows it.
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

void fill(FlexGrid& g, int rows, Path path, bool redrawOff = true) {
  if (redrawOff) g.Redraw = flexRDNone;
  g.Rows = 1;
  g.Cols = kCols;
  if (path == Path::TextMatrix) {
    g.Rows = rows + 1;
    for (int r = 1; r <= rows; ++r)
      for (int c = 0; c < kCols; ++c) g.TextMatrix(r, c) = field(r, c);
  } else {
    for (int r = 1; r <= rows; ++r) {
      QStringList cells;
      cells.reserve(kCols);
      for (int c = 0; c < kCols; ++c) cells << field(r, c);
      if (path == Path::Line) g.AddItem(cells.join(QLatin1Char('\t')) + QLatin1Char('\t'));
      else g.AddItem(std::move(cells));
      g.RowData(r) = 9;
    }
  }
  g.Redraw = flexRDDirect;
}

void report(benchmark::State& state, size_t heapBytes, int rows) {
  state.counters["heap_MB"] = double(heapBytes) / (1024.0 * 1024.0);
  state.counters["bytes_per_row"] = double(heapBytes) / rows;
  state.counters["rows_per_s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Model(benchmark::State& state, Path path) {
  const int rows = int(state.range(0));
  size_t held = 0;
  for (auto _ : state) {
    const size_t before = heapInUse();
    auto g = std::make_unique<FlexGrid>();
    fill(*g, rows, path);
    held = heapInUse() - before;
    benchmark::DoNotOptimize(g->Rows());
    state.PauseTiming();
    g.reset();
    state.ResumeTiming();
  }
  report(state, held, rows);
}

void BM_Widget(benchmark::State& state, Path path, bool redrawOff) {
  const int rows = int(state.range(0));
  size_t held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<frmBench>();
    form->Show();
    QCoreApplication::processEvents();
    const size_t before = heapInUse();
    state.ResumeTiming();
    fill(form->fgList, rows, path, redrawOff);
    QCoreApplication::processEvents();  // the view lays the rows out and paints
    held = heapInUse() - before;
    benchmark::DoNotOptimize(form->fgList.Rows());
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
  report(state, held, rows);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Model, AddItemLine, Path::Line)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Model, AddItemCells, Path::Cells)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Model, TextMatrix, Path::TextMatrix)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Widget, AddItemLine, Path::Line, true)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Widget, TextMatrix, Path::TextMatrix, true)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
// Each row shown as it comes, Redraw left on.
BENCHMARK_CAPTURE(BM_Widget, AddItemLineRedrawOn, Path::Line, false)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
