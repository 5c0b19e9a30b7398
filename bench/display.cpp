// Showing receiving documents of 10, 200 and 1,000 lines by stepping to
// their row in the document list of the loaded, shown window in browse mode
// (DataDisp: the company name, the header record, the lines completed with
// their materials and quotation marks, the totals), with fixed quotation
// prices on, on SQLite and (when BVR_TEST_PG names a server) PostgreSQL. Each
// run steps to the next of three documents of the size.
//
// Beside it, in the same run, the floor: one statement reading the
// document's lines joined with the material table, run by the bare driver
// and read into a bare QAbstractTableModel. Neither is painted while timed:
// the window paints the shown document afterwards, in the event loop.
//
// Counters: floor (seconds per floor statement), ratio (the display's time
// over the floor's), statements (statements one display sends,
// db::StatementsRun); the last should not grow with the lines.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>
#include <vector>

#include "platform/db.h"
#include "receiving_bench.h"

namespace {

constexpr int kMaterials = 1000;
const int kLines[] = {10, 200, 1000};

struct Source {
  QString engine;
  std::unique_ptr<testdb::TestDatabase> db;
};
std::vector<Source> sources;

constexpr int kDocuments = 3;

QString number(int lines, int doc) {
  return QStringLiteral("A01-24031%1-%2").arg(doc).arg(lines, 4, 10, QLatin1Char('0'));
}

// kMaterials materials, each with a quotation of S01 for every company;
// kDocuments documents of each size, their lines taking the materials in turn.
void createDocuments(testdb::TestDatabase& d) {
  const bool sqlite = d.engine == testdb::Engine::SQLite;
  // The numbers 1 to n: a recursive series on SQLite, generate_series on PostgreSQL.
  const auto series = [sqlite](const QString& n) {
    return sqlite ? QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) ").arg(n)
                  : QString();
  };
  const auto from = [sqlite](const QString& n) {
    return sqlite ? QStringLiteral(" FROM s") : QStringLiteral(" FROM generate_series(1, %1) AS n").arg(n);
  };
  const QString code = sqlite ? "'B' || printf('%04d', n)" : "'B' || lpad(n::text, 4, '0')";
  const QString count = QString::number(kMaterials);
  d.exec(series(count) +
         "INSERT INTO VUR (VURNo, VURNo_S, VURName, VURDscp, Unit, VURFlag, MinBuy, InTax) SELECT " + code +
         ", 'S-' || n, '物料' || n, '規格' || n, '斤', 'Y', 0, '應稅'" + from(count));
  d.exec(series(count) +
         "INSERT INTO SUPP_PO (SuppNo, VURNo, DeptNo, PODateB, PODateE, POPrice, BestBuy) SELECT 'S01', " + code +
         ", '', '2024/01/01 00:00:00', '2024/12/31 00:00:00', 12.5, 'Y'" + from(count));
  for (int lines : kLines)
    for (int doc = 0; doc < kDocuments; ++doc) {
      const QString offset = QString::number(doc * 101);
      const QString material = sqlite ? "'B' || printf('%04d', (n * 37 + " + offset + ") % " + count + " + 1)"
                                      : "'B' || lpad(((n * 37 + " + offset + ") % " + count + " + 1)::text, 4, '0')";
      d.exec(series(QString::number(lines)) +
             "INSERT INTO SIN (SInDate, SinNo, DeptNo, SuppNo, SlipType, TaxRate, Paid, ItemNo, VURNo, InQty, "
             "InPrice, InAmt, Unit, VURFlag, LTYPE, UserID) SELECT '2024/03/15 00:00:00', '" +
             number(lines, doc) + "', 'A01001', 'S01', '1', 0.05, '01', n, " + material +
             ", 1 + n % 7, 12.5, (1 + n % 7) * 12.5, '斤', 'Y', '01', 'u1'" + from(QString::number(lines)));
      d.exec("INSERT INTO SIN_H (SINNO, SinDate, DeptNo, SuppNO, SlipType, TaxRate, UserID) VALUES ('" +
             number(lines, doc) + "', '2024/03/15 00:00:00', 'A01001', 'S01', '1', 0.05, 'u1')");
    }
  d.exec("UPDATE xxPARAM SET ParamValue = 'Y' WHERE ParamID = 'FixedPrice'");
  d.exec("ANALYZE");
}

class BareModel : public QAbstractTableModel {
 public:
  int rowCount(const QModelIndex& = QModelIndex()) const override { return int(rows_.size()); }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return columns_; }
  QVariant data(const QModelIndex& index, int role) const override {
    return role == Qt::DisplayRole ? rows_[size_t(index.row())][index.column()] : QVariant();
  }
  void take(std::vector<QVariantList> rows, int columns) {
    beginResetModel();
    rows_ = std::move(rows);
    columns_ = columns;
    endResetModel();
  }

 private:
  std::vector<QVariantList> rows_;
  int columns_ = 0;
};

// The floor: the lines joined with their materials, on the bare driver, into
// a bare model.
double runFloor(testdb::TestDatabase& d, BareModel& model, int lines, int doc) {
  QElapsedTimer clock;
  clock.start();
  QSqlQuery q(d.qt());
  q.setForwardOnly(true);
  if (!q.exec("SELECT l.*, v.VURNo_S, v.VURName, v.VURDscp, v.MinBuy, v.InTax FROM SIN l LEFT JOIN VUR v ON "
              "v.VURNo = l.VURNo WHERE l.SinNo = '" +
              number(lines, doc) + "' AND l.DeptNo = 'A01001' ORDER BY l.ItemNo"))
    return 0;
  const int n = q.record().count();
  std::vector<QVariantList> rows;
  while (q.next()) {
    QVariantList row;
    row.reserve(n);
    for (int i = 0; i < n; ++i) row << q.value(i);
    rows.push_back(std::move(row));
  }
  model.take(std::move(rows), n);
  return model.rowCount() == lines ? clock.nsecsElapsed() / 1e9 : 0;
}

void BM_Display(benchmark::State& state, const Source* src) {
  const int lines = int(state.range(0));
  BenchWorkstation workstation(*src->db, "#,##0");
  if (!workstation.opened()) {
    state.SkipWithError("no connection");
    return;
  }
  fmBVR640& w = workstation.window();
  w.fgList.Rows = 1;
  for (int doc = 0; doc < kDocuments; ++doc)
    w.fgList.AddItem(QStringList{number(lines, doc), "2024/03/15", "A01001", "總店001", "S01", "大華食品行", "1",
                                 "進貨", "", "0.05", "01"});
  w.SetBrowseMode();

  BareModel model;
  double floor = 0, shown = 0;
  unsigned long long statements = 0;
  int iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int doc = iterations % kDocuments;
    floor += runFloor(*src->db, model, lines, doc);
    state.ResumeTiming();
    QElapsedTimer clock;
    clock.start();
    const unsigned long long before = db::StatementsRun();
    w.fgList.Row = doc + 1;  // the list's row change shows the document
    statements = db::StatementsRun() - before;
    shown += clock.nsecsElapsed() / 1e9;
    ++iterations;
    state.PauseTiming();
    QCoreApplication::processEvents();  // the window paints, untimed
    state.ResumeTiming();
    if (w.fgItem.Rows() != lines + 1 || w.fgItem.TextMatrix(1, 21) != u"Y") {
      state.SkipWithError("the document was not shown");
      break;
    }
  }
  state.counters["floor"] = iterations ? floor / iterations : 0;
  state.counters["ratio"] = floor > 0 ? shown / floor : 0;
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
        for (const Source& s : sources) {
          auto* b = benchmark::RegisterBenchmark(s.engine.toStdString().c_str(), BM_Display, &s);
          for (int lines : kLines) b->Arg(lines);
          b->Unit(benchmark::kMillisecond)->UseRealTime();
        }
      },
      [] { sources.clear(); });
}
