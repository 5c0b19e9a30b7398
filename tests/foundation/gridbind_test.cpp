// Grid binding: the loaders on every engine (cell texts by field type and name,
// counts, empty and failing queries, replacing a row) and the row states of
// adding and deleting rows.
#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include "support/data_fixture.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/grid_widget.h"
#include "platform/prompter.h"
#include "platform/vb.h"
#include "support/qt_print.h"
#include "support/scripted_prompter.h"
#include "support/test_db.h"

namespace {

// Everything a grid shows of its rows: cells, states and heights.
QStringList rowsOf(const FlexGrid& g) {
  // Writes a row as its cells joined by bars, then " #" and its state, then " (h0)" when its
  // height is 0. A row in state 9 reads "R1|1| #9", one without a state ends in "#".
  QStringList out;
  for (int r = 0; r < g.Rows(); ++r) {
    QStringList cells;
    for (int c = 0; c < g.Cols(); ++c) cells << g.TextMatrix(r, c);
    out << cells.join('|') + QString(" #%1").arg(vb::Text(g.RowData(r))) +
               (g.RowHeight(r) == 0 ? " (h0)" : "");
  }
  return out;
}

// Row texts of data rows only, without state.
QStringList cellsOf(const FlexGrid& g, int from = 1) {
  QStringList out;
  for (int r = from; r < g.Rows(); ++r) {
    QStringList cells;
    for (int c = 0; c < g.Cols(); ++c) cells << g.TextMatrix(r, c);
    out << cells.join('|');
  }
  return out;
}

// A grid with a caption row and the given data rows ("cell|cell" + state).
void fill(FlexGrid& g, int cols, const QList<std::pair<QString, QVariant>>& rows) {
  // Going down to one row first drops the data rows the grid held, so a used grid can be filled
  // again.
  g.Rows = 1;
  g.FixedRows = 1;
  g.Cols = cols;
  for (const auto& [cells, state] : rows) {
    // A row with fewer cells than columns leaves the rest empty: "A|1" in three columns reads
    // "A|1|".
    g.AddItem(cells.split('|'));
    g.RowData(g.Rows() - 1) = state;
  }
}

// Runs each test on a table of three items whose fields cover the cases the loaders tell apart:
// whole, exact and floating numbers, dates, time stamps with and without a time of day, nulls,
// empty texts and a text with a Tab.
class GridBindDb : public DataTest {
 protected:
  testdb::Options options() const override {
    return {.withFixture = false, .vurWithAddedColumns = true, .schema = false};
  }
  void SetUp() override {
    DataTest::SetUp();
    // A failed ASSERT in the base SetUp leaves just that function, so without this check the lines
    // below would go on with a database that may not be there.
    if (HasFatalFailure()) return;
    // Under this setting LoadFG writes dates with the year less 1911, so 2024-03-05 becomes
    // 113/03/05, while FGLoad keeps 2024/03/05.
    G.gsCalendar = "CC/MM/DD";
    G.gsDateSep = "/";
    db->exec(
        "CREATE TABLE gb_item (ItemNo INTEGER, VURNo VARCHAR(20), VURName VARCHAR(40), "
        "InQty NUMERIC(12,4), Rate DOUBLE PRECISION, SInDate DATE, \"UpdDate\" TIMESTAMP, "
        "\"FileDate\" TIMESTAMP, Remark VARCHAR(40))");
    insert({1, "V001", "高麗菜", "12.5", 0.1, "2024-03-05", "2024-03-05 14:30:00", "2024-03-09 08:05:09",
            QVariant()});
    insert({2, "V002", "醬油\t一級", "3", 1.0 / 3, "2024-03-09", QVariant(), QVariant(), "備註"});
    insert({3, "V003", "", "0.0001", -2.5, QVariant(), "2024-12-31 00:00:00", "2011-01-01 23:59:59", ""});
  }
  void insert(const QVariantList& values) {
    QSqlDatabase q = db->qt();
    QSqlQuery query(q);
    ASSERT_TRUE(query.prepare("INSERT INTO gb_item VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant& v : values) query.addBindValue(v.isValid() ? v : QVariant(QMetaType(QMetaType::QString)));
    ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
  }
};

TEST_P(GridBindDb, FieldTextsByTypeAndName) {
  // Columns of one query: how LoadFG and FGLoad write each of them.
  struct Case {
    QString select;
    QStringList dated;  // LoadFG, rows 1-3
    QStringList plain;  // FGLoad
  };
  // Numbers lose their trailing zeros although InQty has four decimals, and Rate is cut to 15
  // significant digits: 1.0 / 3 reads 0.333333333333333. A time stamp at midnight shows its date
  // alone, as row 3 of UpdDate does.
  const QList<Case> cases = {
      {"ItemNo", {"1", "2", "3"}, {"1", "2", "3"}},
      {"VURName", {"高麗菜", "醬油\t一級", ""}, {"高麗菜", "醬油\t一級", ""}},
      {"InQty", {"12.5", "3", "0.0001"}, {"12.5", "3", "0.0001"}},
      {"Rate", {"0.1", "0.333333333333333", "-2.5"}, {"0.1", "0.333333333333333", "-2.5"}},
      {"Remark", {"", "備註", ""}, {"", "備註", ""}},
      {"SInDate", {"113/03/05", "113/03/09", ""}, {"2024/03/05", "2024/03/09", ""}},
      // Time stamps named exactly FileDate or UpdDate keep their time.
      {"\"UpdDate\"", {"2024/03/05 14:30:00", "", "2024/12/31"}, {"2024/03/05 14:30:00", "", "2024/12/31"}},
      {"\"FileDate\"", {"2024/03/09 08:05:09", "", "2011/01/01 23:59:59"},
       {"2024/03/09 08:05:09", "", "2011/01/01 23:59:59"}},
      // The name is compared as the record set reports it.
      {"\"UpdDate\" AS upddate", {"113/03/05", "", "113/12/31"}, {"2024/03/05 14:30:00", "", "2024/12/31"}},
      {"\"FileDate\" AS \"PostDate\"", {"113/03/09", "", "100/01/01"},
       {"2024/03/09 08:05:09", "", "2011/01/01 23:59:59"}},
      // A date (not a time stamp) is formatted whatever its name.
      {"SInDate AS \"FileDate\"", {"113/03/05", "113/03/09", ""}, {"2024/03/05", "2024/03/09", ""}},
  };
  for (const Case& c : cases) {
    const QString sql = "SELECT " + c.select + " FROM gb_item ORDER BY ItemNo";
    FlexGrid g;
    ASSERT_TRUE(LoadFG(g, sql)) << qPrintable(sql);
    EXPECT_EQ(cellsOf(g), c.dated) << qPrintable(sql);
    ASSERT_TRUE(FGLoad(g, sql)) << qPrintable(sql);
    EXPECT_EQ(cellsOf(g), c.plain) << qPrintable(sql);
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(GridBindDb, LoadersReplaceTheRowsAndMarkThemLoaded) {
  const QString sql = "SELECT ItemNo, VURNo, VURName, SInDate FROM gb_item ORDER BY ItemNo";
  struct Loader {
    const char* name;
    std::function<bool(FlexGrid&, int&)> run;
    // What n must hold afterwards. LoadFG is called without it, so the marker -7 stays; FGLoad
    // sets 4 for three records, whereas FGLoadRST counts just the records it loads.
    int count;
  };
  const QList<Loader> loaders = {
      {"LoadFG", [&](FlexGrid& g, int&) { return LoadFG(g, sql); }, -7},
      {"FGLoad", [&](FlexGrid& g, int& n) { return FGLoad(g, sql, n); }, 4},
  };
  for (const Loader& l : loaders) {
    FlexGrid g;
    fill(g, 2, {{"old|1", 9}, {"old|2", 2}, {"old|3", 1}, {"old|4", -1}});
    g.TextMatrix(0, 0) = "代碼";
    g.Row = 3;
    // Drawing is off beforehand, so the direct drawing checked below must come from the loader.
    g.Redraw = flexRDNone;
    int n = -7;
    int rowChanges = 0;
    // Hooked up after Row was set, so it counts just the changes the loader makes: one move to row
    // 1, not one for each row loaded.
    g.AfterRowColChange = [&](int, int, int, int) { ++rowChanges; };
    ASSERT_TRUE(l.run(g, n)) << l.name;
    EXPECT_EQ(g.Cols(), 4) << l.name;
    EXPECT_EQ(g.Rows(), 4) << l.name;
    EXPECT_EQ(g.TextMatrix(0, 0), "代碼") << l.name;  // the caption row stays
    for (int r = 1; r < 4; ++r) {
      EXPECT_EQ(RowState(g, r), fgRowLoaded) << l.name << r;
      EXPECT_EQ(g.RowData(r)().typeId(), QMetaType::Int) << l.name;
    }
    EXPECT_EQ(g.TextMatrix(2, 2), "醬油\t一級") << l.name;  // cell by cell: the Tab shifts nothing
    EXPECT_EQ(g.TextMatrix(2, 3), l.count == 4 ? "2024/03/09" : "113/03/09") << l.name;
    EXPECT_EQ(g.Row(), 1) << l.name;
    EXPECT_EQ(rowChanges, 1) << l.name;
    EXPECT_EQ(g.Redraw(), flexRDDirect) << l.name;
    EXPECT_EQ(n, l.count) << l.name;
  }
}

TEST_P(GridBindDb, EmptyResults) {
  const QString none = "SELECT ItemNo, VURNo, VURName FROM gb_item WHERE ItemNo > 99";
  const QStringList before = {"代碼|說明|x #", "A|1| #9", "B|2| #9"};
  auto grid = [](FlexGrid& g) {
    fill(g, 3, {{"A|1", 9}, {"B|2", 9}});
    g.TextMatrix(0, 0) = "代碼";
    g.TextMatrix(0, 1) = "說明";
    g.TextMatrix(0, 2) = "x";
  };
  {
    FlexGrid g;
    grid(g);
    // An empty result gives false, the same as a failure; the missing box is what tells the two
    // apart.
    EXPECT_FALSE(LoadFG(g, none));
    EXPECT_EQ(rowsOf(g), QStringList({"代碼|說明|x #"}));  // cleared, columns kept
  }
  {
    FlexGrid g;
    grid(g);
    EXPECT_FALSE(LoadFG(g, none, true));
    EXPECT_EQ(rowsOf(g), before);
  }
  {
    FlexGrid g;
    grid(g);
    // With two fixed rows the caption and row A stay, and just B goes.
    g.FixedRows = 2;
    int n = -7;
    EXPECT_FALSE(FGLoad(g, none, n));
    EXPECT_EQ(rowsOf(g), before.mid(0, 2));  // down to its own fixed rows
    EXPECT_EQ(n, -7);
  }
  {
    FlexGrid g;
    grid(g);
    g.Row = 2;
    int n = -7;
    EXPECT_FALSE(FGLoadRow(g, none, n));
    EXPECT_FALSE(LoadFGRow(g, none));
    EXPECT_EQ(rowsOf(g), before);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(n, -7);
  }
  {
    FlexGrid g;
    grid(g);
    g.Row = 2;
    g.Col = 1;
    auto rs = G.gConn->Execute(none);
    ASSERT_TRUE(rs);
    int n = -7;
    // Exhausted, closed and null record sets are refused quietly: no box, no error number, and the
    // grid keeps its cells and its current cell.
    EXPECT_FALSE(FGLoadRST(g, rs, n));  // exhausted
    rs->Close();
    EXPECT_FALSE(FGLoadRST(g, rs, n));  // closed
    EXPECT_FALSE(FGLoadRST(g, nullptr, n));
    EXPECT_EQ(rowsOf(g), before);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(n, -7);
    EXPECT_EQ(vb::Err().Number, 0);
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(GridBindDb, AppendKeepsTheRowsAndMakesRowOneCurrent) {
  FlexGrid g;
  fill(g, 2, {{"A|1", 2}});
  // The old row keeps its state 2 while the two new ones are marked 9, and the current row becomes
  // 1, not the first one added.
  ASSERT_TRUE(LoadFG(g, "SELECT VURNo, ItemNo FROM gb_item WHERE ItemNo < 3 ORDER BY ItemNo", true));
  EXPECT_EQ(rowsOf(g), QStringList({"| #", "A|1 #2", "V001|1 #9", "V002|2 #9"}));
  EXPECT_EQ(g.Row(), 1);
}

TEST_P(GridBindDb, RecordSetLoadWritesCaptionsTypesAndTheRemainingRows) {
  FlexGrid g;
  fill(g, 5, {{"A|1", 1}});
  g.FixedRows = 1;
  g.ColFormat(1) = "#,##0";
  auto rs = G.gConn->Execute("SELECT ItemNo, VURName, InQty, SInDate, \"UpdDate\" FROM gb_item ORDER BY ItemNo");
  ASSERT_TRUE(rs);
  rs->MoveNext();  // from the current position on
  int n = -7;
  ASSERT_TRUE(FGLoadRST(g, rs, n));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(g.Cols(), 5);
  QStringList captions;
  // PostgreSQL folds unquoted names to lower case and SQLite reports them as written, so case is
  // ignored here; the quoted UpdDate must keep its case on either engine.
  for (int c = 0; c < 5; ++c) captions << g.TextMatrix(0, c)().toLower();
  EXPECT_EQ(captions, QStringList({"itemno", "vurname", "inqty", "sindate", "upddate"}));
  EXPECT_EQ(g.TextMatrix(0, 4), "UpdDate");
  // The column types come from the record set as ADO type numbers and must be the same on every
  // engine the suite runs on.
  const int types[] = {db::adInteger, db::adVarWChar, db::adNumeric, db::adDBDate, db::adDBTimeStamp};
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(g.ColDataType(c), types[c]) << c;
    EXPECT_EQ(g.ColFormat(c), "") << c;
  }
  EXPECT_EQ(cellsOf(g), QStringList({"2|醬油\t一級|3|2024/03/09|", "3||0.0001||2024/12/31"}));
  EXPECT_EQ(RowState(g, 1), fgRowLoaded);
  EXPECT_EQ(RowState(g, 2), fgRowLoaded);
  EXPECT_EQ(rs->State(), db::adStateOpen);  // the caller closes it
  EXPECT_TRUE(rs->EOF());
  EXPECT_EQ(g.Redraw(), flexRDDirect);
}

TEST_P(GridBindDb, ARowIsReplacedByTheQueryRows) {
  struct Case {
    int current;
    QString where;
    QStringList rows;
    int count, row;
  };
  // The new current row is the old one plus the number of records less one: 2 + 2 - 1 = 3 in the
  // first case, 3 + 3 - 1 = 5 in the last. Rows outside the replaced one keep their states, as c
  // keeps 2.
  const QList<Case> cases = {
      // Middle row, two records: both stand where it stood, the second current.
      {2, "ItemNo IN (1, 3)", {"| #", "a|1 #9", "V001|113/03/05 #9", "V003| #9", "c|3 #2"}, 2, 3},
      {1, "ItemNo = 2", {"| #", "V002|113/03/09 #9", "b|2 #9", "c|3 #2"}, 1, 1},
      // The last row.
      {3, "ItemNo < 4", {"| #", "a|1 #9", "b|2 #9", "V001|113/03/05 #9", "V002|113/03/09 #9", "V003| #9"}, 3, 5},
  };
  for (const Case& c : cases) {
    FlexGrid g;
    fill(g, 2, {{"a|1", 9}, {"b|2", 9}, {"c|3", 2}});
    g.Row = c.current;
    int n = -7;
    // One field more than the grid has columns: it is not shown.
    ASSERT_TRUE(LoadFGRow(g, "SELECT VURNo, SInDate, ItemNo FROM gb_item WHERE " + c.where + " ORDER BY ItemNo", n));
    EXPECT_EQ(rowsOf(g), c.rows) << c.current;
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(n, c.count);
    EXPECT_EQ(g.Row(), c.row);
    EXPECT_EQ(g.Redraw(), flexRDDirect);
  }
  // The plain form writes dates unformatted.
  FlexGrid g;
  fill(g, 2, {{"a|1", 9}, {"b|2", 9}});
  g.Row = 2;
  ASSERT_TRUE(FGLoadRow(g, "SELECT VURNo, SInDate FROM gb_item WHERE ItemNo = 1"));
  EXPECT_EQ(cellsOf(g), QStringList({"a|1", "V001|2024/03/05"}));
  // Without a current row nothing runs, not even a bad query.
  g.Row = -1;
  EXPECT_FALSE(FGLoadRow(g, "SELECT nothing FROM nowhere"));
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(GridBindDb, FailuresAreReportedAndLeaveTheRows) {
  struct Case {
    const char* name;
    std::function<bool(FlexGrid&, const QString&)> run;
    // The name shown in the box: LoadFG and FGLoad append their SQL text to it, the row loaders do
    // not.
    QString reported;
    // The whole-grid loaders set the current row to 1 even when the query fails; the row loaders
    // leave it at 2, where the test put it.
    int row;  // current row afterwards
  };
  const QString bad = "SELECT nothing FROM nowhere";
  const QList<Case> cases = {
      {"LoadFG", [](FlexGrid& g, const QString& s) { return LoadFG(g, s); }, "LoadFG\r\npvSQL:" + bad, 1},
      {"FGLoad", [](FlexGrid& g, const QString& s) { return FGLoad(g, s); }, "FGLoad\r\npvSQL:" + bad, 1},
      {"FGLoadRow", [](FlexGrid& g, const QString& s) { return FGLoadRow(g, s); }, "basADOFG_FGLoadRow", 2},
      {"LoadFGRow", [](FlexGrid& g, const QString& s) { return LoadFGRow(g, s); }, "basADOFG_LoadFGRow", 2},
  };
  for (const Case& c : cases) {
    prompts.clear();
    FlexGrid g;
    fill(g, 2, {{"a|1", 9}, {"b|2", 1}});
    g.Row = 2;
    const QStringList before = rowsOf(g);
    EXPECT_FALSE(c.run(g, bad)) << c.name;
    EXPECT_EQ(rowsOf(g), before) << c.name;
    EXPECT_EQ(g.Row(), c.row) << c.name;
    EXPECT_EQ(g.Redraw(), flexRDDirect) << c.name;
    ASSERT_EQ(prompts.boxes().size(), 1) << c.name;
    EXPECT_TRUE(prompts.boxes()[0].prompt.startsWith("處理程序: (" + c.reported + ")\r\n")) << c.name;
    // The mask 0x70 picks out the icon bits of the button value, so the check holds whatever
    // buttons the box has.
    EXPECT_EQ(prompts.boxes()[0].buttons & 0x70, vbExclamation) << c.name;
  }
  // No connection at all is a failure too.
  prompts.clear();
  G.gConn.reset();
  FlexGrid g;
  EXPECT_FALSE(FGLoad(g, "SELECT 1"));
  EXPECT_EQ(prompts.boxes().size(), 1);
  // A statement that gives no record set.
  G.gConn = openAnother();
  prompts.clear();
  // No row has ItemNo 99, so the table stays as it is; the load fails because an UPDATE returns no
  // record set.
  EXPECT_FALSE(LoadFG(g, "UPDATE gb_item SET Remark = 'x' WHERE ItemNo = 99"));
  EXPECT_EQ(prompts.boxes().size(), 1);
}

TEST_P(GridBindDb, ACaptionRowIsNeverReplaced) {
  FlexGrid g;
  fill(g, 2, {{"a|1", -1}});
  g.TextMatrix(0, 0) = "代碼";
  g.Row = 0;  // as FGDelItem leaves a grid whose rows are all deleted
  const QStringList before = rowsOf(g);
  // Unlike a grid with no current row, which is passed over in silence, a caption row that is
  // current gets a report.
  EXPECT_FALSE(FGLoadRow(g, "SELECT VURNo FROM gb_item WHERE ItemNo = 1"));
  EXPECT_EQ(rowsOf(g), before);
  EXPECT_EQ(prompts.boxes().size(), 1);
}

// A window with one grid, for the test that reads the cells back through the view instead of the
// grid's own properties.
class frmList : public Form {
 public:
  frmList() : Form("frmList") {}
  FlexGridControl fgList{this, "fgList"};

 protected:
  void Design() override {
    Move(0, 0, 8000, 5000);
    fgList.Move(0, 0, 7800, 4800);
  }
};

TEST_P(GridBindDb, AGridOnAShownWindowShowsTheLoadedRows) {
  frmList f;
  f.Show();
  f.fgList.Rows = 1;
  f.fgList.Cols = 1;
  ASSERT_TRUE(LoadFG(f.fgList, "SELECT VURNo, VURName, SInDate FROM gb_item ORDER BY ItemNo"));
  // Lets pending events run, so that the view has caught up before its model is read.
  QCoreApplication::processEvents();
  ASSERT_TRUE(f.fgList.view());
  // The model leaves out the caption row, so model row r is grid row r + 1, and four grid rows
  // give a row count of 3.
  const QAbstractItemModel* m = f.fgList.view()->model();
  EXPECT_EQ(m->rowCount(), 3);
  EXPECT_EQ(m->columnCount(), 3);
  EXPECT_EQ(m->index(1, 1).data().toString(), "醬油\t一級");
  EXPECT_EQ(m->index(0, 2).data().toString(), "113/03/05");
  // LoadFG left row 1 current, so V001 is replaced by two records: 3 - 1 + 2 = 4 rows, and the
  // V002 loaded before moves down to model row 2.
  ASSERT_TRUE(FGLoadRow(f.fgList, "SELECT VURNo, VURName FROM gb_item WHERE ItemNo > 1 ORDER BY ItemNo"));
  QCoreApplication::processEvents();
  EXPECT_EQ(m->rowCount(), 4);
  EXPECT_EQ(m->index(0, 0).data().toString(), "V002");
  EXPECT_EQ(m->index(1, 0).data().toString(), "V003");
  EXPECT_EQ(m->index(2, 1).data().toString(), "醬油\t一級");
  f.Unload();
}

BVR_ENGINES(GridBindDb);

// ---------------------------------------------------------------- row states

class GridRowState : public ::testing::Test {
 protected:
  // These tests need no database: the rows are filled by hand and the boxes go to the scripted
  // prompter. The program settings are global, so they are reset both before and after a test.
  void SetUp() override {
    ResetProgramSettings();
    refill();
  }
  // Five lines: loaded, loaded, added, changed, loaded.
  void refill() { fill(g, 3, {{"R1|1", 9}, {"R2|2", 9}, {"R3|3", 1}, {"R4|4", 2}, {"R5|5", 9}}); }
  void TearDown() override { ResetProgramSettings(); }
  ScriptedPrompter prompts;
  FlexGrid g;
};

TEST_F(GridRowState, DeletingByState) {
  struct Case {
    int row, seqCol;
    QStringList rows;
    int current;
  };
  // The sequence number counts the rows not marked as deleted. When row 2 is deleted, R2 keeps its
  // old 2 but no longer counts, so R3 gets 2, R4 gets 3 and R5 gets 4. R5 thereby turns from
  // loaded to changed, while R3 and R4 keep their states 1 and 2.
  const QList<Case> cases = {
      // An added row goes; the rows below are numbered again, loaded ones turn changed.
      {3, 1, {"|| #", "R1|1| #9", "R2|2| #9", "R4|3| #2", "R5|4| #2"}, 3},
      // A loaded row stays, 1 twip high; the next row not deleted becomes current.
      {2, 1, {"|| #", "R1|1| #9", "R2|2| #-1 (h0)", "R3|2| #1", "R4|3| #2", "R5|4| #2"}, 3},
      {4, 1, {"|| #", "R1|1| #9", "R2|2| #9", "R3|3| #1", "R4|4| #-1 (h0)", "R5|4| #2"}, 5},
      // The last row: the previous one becomes current.
      {5, 1, {"|| #", "R1|1| #9", "R2|2| #9", "R3|3| #1", "R4|4| #2", "R5|5| #-1 (h0)"}, 4},
      // Numbers in column 0 this time.
      {1, 0, {"|| #", "R1|1| #-1 (h0)", "1|2| #2", "2|3| #1", "3|4| #2", "4|5| #2"}, 2},
      // Without a sequence column: marked or removed, nothing renumbered, the current row stays.
      {2, -1, {"|| #", "R1|1| #9", "R2|2| #-1 (h0)", "R3|3| #1", "R4|4| #2", "R5|5| #9"}, 2},
      {3, -1, {"|| #", "R1|1| #9", "R2|2| #9", "R4|4| #2", "R5|5| #9"}, 3},
      {5, -1, {"|| #", "R1|1| #9", "R2|2| #9", "R3|3| #1", "R4|4| #2", "R5|5| #-1 (h0)"}, 5},
  };
  for (const Case& c : cases) {
    refill();
    g.Row = c.row;
    FGDelItem(g, c.seqCol);
    EXPECT_EQ(rowsOf(g), c.rows) << c.row << "/" << c.seqCol;
    EXPECT_EQ(g.Row(), c.current) << c.row << "/" << c.seqCol;
    EXPECT_EQ(g.Redraw(), flexRDDirect);
    for (int r = 0; r < g.Rows(); ++r) EXPECT_FALSE(g.RowHidden(r));  // kept by height, not hidden
  }
  // Back over deleted rows down to row 1.
  refill();
  // Rows 2 and 4 are marked and the added row 3 is taken out, which leaves R1, R2, R4 and R5, with
  // R5 last. Deleting R5 finds no row below, so the search goes back past R4 and R2 to row 1.
  for (int r : {2, 4}) g.RowData(r) = int(fgRowDeleted);
  g.RemoveItem(3);
  g.Row = 4;
  FGDelItem(g, 1);
  EXPECT_EQ(g.Row(), 1);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_F(GridRowState, ADeletedRowIsRefusedWithAMessage) {
  g.Row = 2;
  FGDelItem(g, 1);
  const QStringList before = rowsOf(g);
  // The first deletion moved the current row on to 3, so it is set back to the marked row.
  g.Row = 2;
  g.Redraw = flexRDNone;
  FGDelItem(g, 1);
  EXPECT_EQ(rowsOf(g), before);
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Redraw(), flexRDDirect);
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_EQ(prompts.boxes()[0].prompt, "ErrorFGDelItem");
  EXPECT_EQ(prompts.boxes()[0].buttons, vbQuestion + vbOKOnly);
}

TEST_F(GridRowState, DeletingEveryRowLeavesTheCaptionCurrent) {
  g.Row = 1;
  // R3 was an added row, so it is taken out, and the caption and four marked rows remain. Each of
  // these stopped at number 1 because it was the first row left when its turn came. With no row
  // left to move to, the current row becomes 0.
  for (int i = 0; i < 5; ++i) FGDelItem(g, 1);  // from row 1 on, each time the next
  EXPECT_EQ(rowsOf(g), QStringList({"|| #", "R1|1| #-1 (h0)", "R2|1| #-1 (h0)", "R4|1| #-1 (h0)",
                                    "R5|1| #-1 (h0)"}));
  EXPECT_EQ(g.Row(), 0);
  // Only a caption row: nothing to delete.
  FlexGrid empty;
  empty.Rows = 1;
  empty.Redraw = flexRDNone;
  FGDelItem(empty, 1);
  EXPECT_EQ(empty.Rows(), 1);
  EXPECT_EQ(empty.Redraw(), flexRDDirect);
}

TEST_F(GridRowState, RowsWithoutAStateCountAsNotDeleted) {
  g.RowData(2) = QVariant();
  g.RowData(4) = QString("NoInput");
  g.Row = 2;
  FGDelItem(g, 1);  // not a row of ours: left as it is
  EXPECT_EQ(rowsOf(g), QStringList({"|| #", "R1|1| #9", "R2|2| #", "R3|3| #1", "R4|4| #NoInput", "R5|5| #9"}));
  EXPECT_EQ(g.Row(), 2);
  g.Row = 1;
  // R1 is marked, and the two rows without a proper state are numbered with the rest, 1 to 4. The
  // row added next therefore gets 5.
  FGDelItem(g, 1);
  EXPECT_EQ(cellsOf(g), QStringList({"R1|1|", "R2|1|", "R3|2|", "R4|3|", "R5|4|"}));
  FGAddItem(g, 1);
  EXPECT_EQ(g.TextMatrix(6, 1), "5");
}

TEST_F(GridRowState, AddingNumbersTheNewRowAfterTheRowsNotDeleted) {
  g.Row = 1;
  FGDelItem(g, 1);
  FGDelItem(g, 1);  // two of five deleted
  int changes = 0;
  g.AfterRowColChange = [&](int, int, int, int) { ++changes; };
  // Three of the five rows still count, so the new row gets 3 + 1 = 4 although it stands in grid
  // row 6. The handler was set after the deletions and sees just this one move.
  FGAddItem(g, 1);
  EXPECT_EQ(g.Rows(), 7);
  EXPECT_EQ(g.TextMatrix(6, 1), "4");
  EXPECT_EQ(RowState(g, 6), fgRowAdded);
  EXPECT_EQ(g.Row(), 6);
  EXPECT_EQ(changes, 1);

  struct Case {
    int seqCol;
    QString row;
  };
  const QList<Case> cases = {{0, "6||"}, {2, "||6"}, {-1, "-1||"}, {5, "||"}};  // beyond Cols: not shown
  for (const Case& c : cases) {
    refill();
    FGAddItem(g, c.seqCol);
    EXPECT_EQ(cellsOf(g, 6), QStringList({c.row})) << c.seqCol;
    EXPECT_EQ(RowState(g, 6), fgRowAdded);
    EXPECT_EQ(g.Row(), 6);
  }
  // An added row deleted again goes at once.
  FGDelItem(g, 1);
  EXPECT_EQ(g.Rows(), 6);
}

TEST_F(GridRowState, RowStateReadsNumbersOnly) {
  // Numbers, and texts that read as a number, give their value; a missing value, a null, an empty
  // text or a word gives 0, which stands for no state.
  const QList<std::pair<QVariant, int>> cases = {
      {9, 9}, {-1, -1}, {QVariant(qint16(2)), 2}, {QString("1"), 1}, {QVariant(), 0},
      {vb::Null(), 0}, {QString("NoInput"), 0}, {QString(""), 0},
  };
  for (const auto& [data, state] : cases) {
    g.RowData(1) = data;
    EXPECT_EQ(RowState(g, 1), state) << vb::Text(data).toStdString();
  }
  EXPECT_EQ(RowState(g, 99), 0);
}

}  // namespace
