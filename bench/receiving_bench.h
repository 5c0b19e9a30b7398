#pragma once
// What the receiving window's benchmarks share: a workstation as the
// program's start-up leaves it (settings store, program folder, parameter
// file, scripted prompter, the main connection and the message database),
// the main window loaded and shown on it, everything undone at the end; and
// the benchmark program's main.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <cstdio>
#include <exception>
#include <functional>

#include "foundation/connection.h"
#include "foundation/globals.h"
#include "foundation/messages.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "receiving/fmBVR640.h"
#include "support/program_folder.h"
#include "support/scripted_prompter.h"
#include "support/settings_fixture.h"
#include "support/test_db.h"

// Documents 1 ... count made in SQL, one row of n each: the WITH clause (on
// SQLite) that goes before an INSERT ... SELECT, the FROM that ends it, and
// the document number A01B + six digits as an expression of n.
struct DocumentSeries {
  QString with, from, number;
};
inline DocumentSeries SeriesOf(const testdb::TestDatabase& d, int count) {
  const QString n = QString::number(count);
  if (d.engine == testdb::Engine::SQLite)
    return {"WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < " + n + ") ", " FROM s",
            "'A01B' || printf('%06d', n)"};
  return {QString(), " FROM generate_series(1, " + n + ") AS n", "'A01B' || lpad(n::text, 6, '0')"};
}
// The five lines of every document of the series (materials M001, M002,
// M004, M001 and the tax line), received on day from dept's supplier supp
// (SQL expressions of n).
inline void InsertSeriesLines(testdb::TestDatabase& d, const DocumentSeries& s, const QString& day,
                              const QString& dept, const QString& supp) {
  const char* const lines[][4] = {{"1", "M001", "10", "250"},
                                  {"2", "M002", "2", "1400"},
                                  {"3", "M004", "1", "1150"},
                                  {"4", "M001", "3", "75"},
                                  {"5", "TAX", "1", "154"}};
  for (const auto& l : lines)
    d.exec(s.with +
           "INSERT INTO SIN (SInDate, SinNo, DeptNo, SuppNo, SlipType, TaxRate, Paid, ItemNo, VURNo, InQty, "
           "InPrice, InAmt, LTYPE, UserID) SELECT " +
           day + ", " + s.number + ", " + dept + ", " + supp + ", '1', 0.05, '01', " + l[0] + ", '" + l[1] + "', " +
           l[2] + ", " + l[3] + " / " + l[2] + ", " + l[3] + ", '01', 'u1'" + s.from);
}

class BenchWorkstation {
 public:
  BenchWorkstation(const testdb::TestDatabase& db, const QString& amountFormat) {
    ResetProgramSettings();
    G.gsCalendar = "YYYY/MM/DD";
    G.gsDateSep = "/";
    G.gsUserID = "u1";
    G.gsGrpID = "STAFF";
    G.gsErrFile = program.log() + "/BVR640.ERR";
    G.gsLogFile = program.log() + "/BVR640.LOG";
    G.gsParamFile = program.paramFile();
    program.writeParamFile({{"AmtFmt", amountFormat}});
    const QString cs = db.password.isEmpty() ? db.connectionString : db.connectionString + ";Password=" + db.password;
    opened_ = ConnectADO(cs, G.gConn) && testdb::CreateMessageDatabase(program.bin() + "/QMMSG.MDB") && InitMsgDB();
    if (opened_) SetDBType();
  }
  ~BenchWorkstation() {
    DestroyDefaultInstances();
    if (G.gConn) G.gConn->Close();
    if (G.gMsgConn) G.gMsgConn->Close();
    ResetProgramSettings();
  }

  // False when the database or the message database could not be opened.
  bool opened() const { return opened_; }

  // The main window, loaded and shown.
  fmBVR640& window() {
    fmBVR640& w = DefaultInstance<fmBVR640>();
    G.gMainForm = &w;
    w.Show();
    QCoreApplication::processEvents();
    return w;
  }

  TempSettingsStore settings;
  TempProgramFolder program;
  ScriptedPrompter prompts;

 private:
  bool opened_ = false;
};

// A benchmark program's main: Qt without a screen, the local time zone read
// once as the program's own main does, the test databases made and the
// benchmarks registered by prepare (an exception stops it with its
// message), then every benchmark run; release drops the databases.
inline int BenchMain(int argc, char** argv, const std::function<void()>& prepare,
                     const std::function<void()>& release) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  sys::CacheLocalTimeZone();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  try {
    prepare();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "test database: %s\n", e.what());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  release();
  return 0;
}
