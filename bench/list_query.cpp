// The receiving window's document list over 10,000 and 100,000 documents of
// five lines each (four materials and the tax line) with their header rows,
// on SQLite and (when BVR_TEST_PG names a server) PostgreSQL. Each run
// confirms the query window (every document) and lets ExecQuery fill the
// list of the loaded, shown window and show the first document.
//
// Beside it, in the same run, the floor: one set-based statement giving the
// same rows (first line, header row, the three names, the two sums), run by
// the bare driver and read into a bare QAbstractTableModel shown in a table
// view.
//
// Counters (seconds, from the query window's close; the best of three runs):
//   first        the first screenful of the list shown
//   complete     the list complete and the first document shown
//   floor_first  the floor's first row in its model
//   floor        the floor's rows all in its model
//   ratio        complete / floor
//   statements   statements ExecQuery sent (db::StatementsRun; the query
//                window's own count included)
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/prompter.h"
#include "receiving_bench.h"
#include "storage/fmQuery.h"

namespace {

struct Source {
  QString engine;
  int documents = 0;
  std::unique_ptr<testdb::TestDatabase> db;
};
std::vector<Source> sources;

bool shown(Form& f) { return f.IsLoaded() && f.window() && f.window()->isVisible(); }

// Document n (1 ... documents): number A01B + six digits, received on day
// n % 365 of 2024, department A01001 or A01002, supplier S01 or S02; lines
// 1 to 4 materials M001, M002, M004, M001, line 5 the tax line.
void createDocuments(testdb::TestDatabase& d, int documents) {
  const bool sqlite = d.engine == testdb::Engine::SQLite;
  const DocumentSeries docs = SeriesOf(d, documents);
  const QString day = sqlite ? "strftime('%Y/%m/%d %H:%M:%S', '2024-01-01', '+' || (n % 365) || ' days')"
                             : "TIMESTAMP '2024-01-01' + (n % 365) * INTERVAL '1 day'";
  const QString dept = "CASE WHEN n % 2 = 0 THEN 'A01001' ELSE 'A01002' END";
  const QString supp = "CASE WHEN n % 3 = 0 THEN 'S02' ELSE 'S01' END";
  InsertSeriesLines(d, docs, day, dept, supp);
  d.exec(docs.with +
         "INSERT INTO SIN_H (SINNO, SinDate, DeptNo, SuppNO, SlipType, TaxRate, InvNO, SlipDate, SPODate, PayDate, "
         "UserID) SELECT " +
         docs.number + ", " + day + ", " + dept + ", " + supp + ", '1', 0.05, 'AB' || n, " + day + ", " + day + ", " +
         day + ", 'u1'" + docs.from);
  d.exec("ANALYZE");
}

// The floor: the list's rows in one plain set-based statement.
QString floorStatement(testdb::Engine engine) {
  const QString deptName =
      engine == testdb::Engine::SQLite ? "cp.CompSName || cp.DeptNo" : "concat(cp.CompSName, cp.DeptNo)";
  return "SELECT f.SInNo, f.SInDate, f.DeptNo, " + deptName +
         ", f.SuppNo, p.SuppName, f.SlipType, c.Dscp, h.InvNo, f.TaxRate, f.Paid, g.TAmt, g.TQty, "
         "h.SPODate, h.Remark, h.UserID, h.FileDate, h.UpdUserID, h.UpdDate, h.SlipDate, h.SendDate, h.PayDate "
         "FROM (SELECT SInNo, Min(RNo) AS RNo FROM SIN GROUP BY SInNo) k JOIN SIN f ON f.RNo = k.RNo "
         "JOIN (SELECT SInNo, DeptNo, Sum(CASE WHEN VURNo <> 'TAX' THEN InQty END) AS TQty, Sum(InAmt) AS TAmt "
         "FROM SIN GROUP BY SInNo, DeptNo) g ON g.SInNo = f.SInNo AND g.DeptNo = f.DeptNo "
         "LEFT JOIN SIN_H h ON h.SinNo = f.SInNo LEFT JOIN Supp p ON p.SuppNo = f.SuppNo "
         "LEFT JOIN xxCode c ON c.CodeType = 'SlipType' AND c.Code = f.SlipType "
         "LEFT JOIN Corp cp ON cp.CompNo = f.DeptNo ORDER BY f.SInNo DESC";
}

// A bare table model: rows of values, appended as they come.
class BareModel : public QAbstractTableModel {
 public:
  int rowCount(const QModelIndex& = QModelIndex()) const override { return int(rows_.size()); }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return columns_; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return QVariant();
    return rows_[size_t(index.row())][index.column()];
  }
  void append(std::vector<QVariantList>& rows, int columns) {
    if (rows.empty()) return;
    columns_ = columns;
    beginInsertRows(QModelIndex(), rowCount(), rowCount() + int(rows.size()) - 1);
    for (QVariantList& r : rows) rows_.push_back(std::move(r));
    endInsertRows();
    rows.clear();
  }

 private:
  std::vector<QVariantList> rows_;
  int columns_ = 0;
};

struct FloorTimes {
  double first = 0, all = 0;
  int rows = 0;
};

// The floor statement on the bare driver into a shown bare model, in chunks
// of a screenful and then of a thousand rows.
FloorTimes runFloor(testdb::TestDatabase& d) {
  BareModel model;
  QTableView view;
  view.setModel(&model);
  view.resize(1200, 800);
  view.show();
  QCoreApplication::processEvents();
  FloorTimes t;
  QElapsedTimer clock;
  clock.start();
  QSqlQuery q(d.qt());
  q.setForwardOnly(true);
  if (!q.exec(floorStatement(d.engine))) return t;
  const int n = q.record().count();
  std::vector<QVariantList> chunk;
  size_t limit = 100;
  while (q.next()) {
    QVariantList row;
    row.reserve(n);
    for (int i = 0; i < n; ++i) row << q.value(i);
    chunk.push_back(std::move(row));
    ++t.rows;
    if (chunk.size() < limit) continue;
    model.append(chunk, n);
    QCoreApplication::processEvents();
    if (t.first == 0) t.first = clock.elapsed() / 1000.0;
    limit = 1000;
  }
  model.append(chunk, n);
  QCoreApplication::processEvents();
  if (t.first == 0) t.first = clock.elapsed() / 1000.0;
  t.all = clock.elapsed() / 1000.0;
  return t;
}

void BM_List(benchmark::State& state, const Source* src) {
  BenchWorkstation workstation(*src->db, "#,##0.00");
  if (!workstation.opened()) {
    state.SkipWithError("no connection");
    return;
  }
  ScriptedPrompter& prompts = workstation.prompts;
  fmBVR640& w = workstation.window();

  QElapsedTimer clock;
  Form::SetModalHook([&clock](Form& f) {
    auto& q = static_cast<fmQuery&>(f);
    ClearInputs(q);
    q.cmdOK.PerformClick();
    if (shown(q)) q.Hide();  // never leave the loop waiting
    clock.start();
  });
  // The first screenful: the first time the window's events are seen with
  // rows in the list.
  double first = 0;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (first == 0 && clock.isValid() && w.fgList.Rows() > 1) first = clock.elapsed() / 1000.0;
  });

  // The best of the runs, each figure apart: the machine's other work only
  // ever adds to a time.
  FloorTimes best{1e9, 1e9, 0};
  double bestFirst = 1e9, bestComplete = 1e9;
  unsigned long long statements = 0;
  int docs = 0;
  for (auto _ : state) {
    const FloorTimes floor = runFloor(*src->db);
    best.first = std::min(best.first, floor.first);
    best.all = std::min(best.all, floor.all);
    w.SetInitMode();
    w.fgList.Rows = 1;
    first = 0;
    clock.invalidate();
    prompts.answerBox(vbYes);  // more than 2000 lines: browse them all
    watch.start();
    const unsigned long long before = db::StatementsRun();
    const bool ok = w.ExecQuery();
    const double complete = clock.elapsed() / 1000.0;
    statements = db::StatementsRun() - before;
    watch.stop();
    QCoreApplication::processEvents();
    docs = w.fgList.Rows() - 1;
    if (!ok || docs != src->documents || floor.rows != src->documents) {
      state.SkipWithError("the list is not complete");
      break;
    }
    if (first == 0) first = complete;
    bestFirst = std::min(bestFirst, first);
    bestComplete = std::min(bestComplete, complete);
    prompts.clear();
  }
  Form::SetModalHook(nullptr);
  state.counters["first"] = bestFirst;
  state.counters["complete"] = bestComplete;
  state.counters["floor_first"] = best.first;
  state.counters["floor"] = best.all;
  state.counters["ratio"] = bestComplete / best.all;
  state.counters["statements"] = double(statements);
}

}  // namespace

int main(int argc, char** argv) {
  return BenchMain(
      argc, argv,
      [] {
        for (testdb::Engine e : testdb::AvailableEngines())
          for (int documents : {10'000, 100'000}) {
            Source s;
            s.engine = testdb::EngineName(e);
            s.documents = documents;
            s.db = testdb::Create(e);
            createDocuments(*s.db, documents);
            sources.push_back(std::move(s));
          }
        for (const Source& s : sources)
          benchmark::RegisterBenchmark((s.engine + "/" + QString::number(s.documents)).toStdString().c_str(),
                                       BM_List, &s)
              ->Iterations(3)
              ->Unit(benchmark::kSecond)
              ->UseRealTime();
      },
      [] { sources.clear(); });
}
