#include <gtest/gtest.h>

#include "grid_test_recorder.h"
#include "platform/forms_screen.h"
#include "platform/grid.h"

namespace {

// A grid with one caption row and the given data rows (cells split at Tab).
void fill(FlexGrid& g, int cols, const QStringList& lines) {
  g.Rows = 1;
  g.FixedRows = 1;
  g.Cols = cols;
  for (int c = 0; c < cols; ++c) g.TextMatrix(0, c) = QString("H%1").arg(c);
  for (const QString& line : lines) g.AddItem(line);
}

// Every row as its cells joined by "|".
QStringList dump(const FlexGrid& g, int from = 0) {
  QStringList out;
  for (int r = from; r < g.Rows(); ++r) {
    QStringList cells;
    for (int c = 0; c < g.Cols(); ++c) cells << g.TextMatrix(r, c);
    out << cells.join("|");
  }
  return out;
}

}  // namespace

TEST(GridModel, RowsAndColsGrowAndShrink) {
  FlexGrid g;
  EXPECT_EQ(g.Rows(), 1);
  EXPECT_EQ(g.FixedRows(), 1);
  fill(g, 3, {"a\tb\tc", "d\te\tf"});
  g.Row = 2;
  g.Col = 2;

  g.Cols = 2;  // the dropped column's cells go for good
  g.Cols = 3;
  EXPECT_EQ(dump(g, 1), QStringList({"a|b|", "d|e|"}));
  EXPECT_EQ(g.Col(), -1);

  g.Rows = 2;  // the current row went with the rows at the end
  EXPECT_EQ(g.Row(), -1);
  EXPECT_EQ(dump(g, 1), QStringList({"a|b|"}));
  g.Rows = 4;
  EXPECT_EQ(dump(g, 1), QStringList({"a|b|", "||", "||"}));
  EXPECT_FALSE(g.RowData(3)().isValid());

  g.Rows = g.FixedRows();  // cut back to the caption row
  EXPECT_EQ(dump(g), QStringList({"H0|H1|"}));

  g.Rows = 0;  // allowed, and the fixed rows go with it
  EXPECT_EQ(g.Rows(), 0);
  EXPECT_EQ(g.FixedRows(), 0);
  g.FixedRows = 1;  // a fixed row needs a row
  EXPECT_EQ(g.Rows(), 1);

  g.Cols = 0;
  g.Rows = 2;
  EXPECT_EQ(g.Cols(), 0);
  EXPECT_EQ(g.TextMatrix(1, 0), "");
  g.TextMatrix(1, 0) = "ignored";
  g.TextMatrix(-1, 5) = "ignored";
  EXPECT_EQ(g.TextMatrix(1, 0), "");
}

TEST(GridModel, AddItemForms) {
  struct Case {
    const char* what;
    int cols;
    QString text;
    QString clip;
    QString expect;
  } cases[] = {
      {"loader line ending in a Tab", 3, "1\tA\tx\t", "", "1|A|x"},
      {"trailing Tabs add no columns", 2, "0\t\t", "", "0|"},
      {"missing cells stay empty", 4, "a\tb", "", "a|b||"},
      {"cells beyond Cols are dropped", 2, "a\tb\tc\td", "", "a|b"},
      {"empty text gives an empty row", 2, "", "", "|"},
      {"clip separators split at their column character", 3, "x|y;z|w", "|;", "x|y;z|w"},
      {"a Tab is a plain character under other separators", 2, "a\tb|c", "|;", "a\tb|c"},
  };
  for (const Case& k : cases) {
    FlexGrid g;
    g.Cols = k.cols;
    g.ClipSeparators = k.clip;
    g.AddItem(k.text);
    ASSERT_EQ(g.Rows(), 2) << k.what;
    EXPECT_EQ(dump(g, 1).join(""), k.expect) << k.what;
    EXPECT_EQ(g.Cols(), k.cols) << k.what;
  }

  // The list form keeps a value holding a Tab in its own cell.
  FlexGrid g;
  fill(g, 3, {"r1", "r3"});
  g.AddItem(QStringList{"a\tb", "c"}, 2);
  g.AddItem(QStringList{"x", "y", "z", "dropped"});
  EXPECT_EQ(dump(g, 1), QStringList({"r1||", "a\tb|c|", "r3||", "x|y|z"}));
  // Inserting above the current row keeps the same row current.
  g.Row = 3;
  g.AddItem("top", 1);
  EXPECT_EQ(g.Row(), 4);
  EXPECT_EQ(g.TextMatrix(g.Row(), 0), "r3");
}

TEST(GridModel, RemoveItemAndTheCurrentRow) {
  FlexGrid g;
  fill(g, 1, {"a", "b", "c", "d"});
  GridRecorder rec(g);
  g.Select(2, 0);
  rec.log.clear();

  g.RemoveItem();  // the current row: the one that followed takes its place
  EXPECT_EQ(dump(g, 1), QStringList({"a", "c", "d"}));
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Text(), "c");

  g.RemoveItem(1);  // a row above the current one: the current row stays "c"
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.Text(), "c");

  g.Row = 2;
  rec.log.clear();
  g.RemoveItem(2);  // the last row, current: no current row afterwards
  EXPECT_EQ(g.Row(), -1);
  EXPECT_EQ(dump(g, 1), QStringList({"c"}));

  g.RemoveItem(0);  // fixed rows are not removed
  g.RemoveItem(-1);  // no current row: nothing
  g.RemoveItem(7);
  EXPECT_EQ(g.Rows(), 2);
  EXPECT_TRUE(rec.log.isEmpty()) << rec.log.join(" ").toStdString();
}

TEST(GridModel, SettingRowAndColRaisesTheChangeEventsOnce) {
  FlexGrid g;
  fill(g, 10, {"", "", ""});
  GridRecorder rec(g);

  g.Row = 1;
  EXPECT_EQ(rec.log, QStringList({"RowColChange()", "AfterRowColChange(-1,-1,1,-1)"}));
  rec.log.clear();
  g.Col = 2;
  g.Col = 2;  // the same value again raises nothing
  g.Row = 1;
  g.Row = 9;  // out of range: ignored
  EXPECT_EQ(rec.take(), QStringList({"AfterRowColChange(1,-1,1,2)"}));

  // A handler that moves on from some columns, as the item grid's skipping
  // does: the nested events come inside the outer setter, in order.
  rec.onAfterRowColChange = [&](int r0, int c0, int r1, int c1) {
    if (r0 != r1 || c0 >= c1) return;
    if (c0 == 3) g.Col = 7;
    else if (c0 == 4 && c1 == 7) g.Col = 8;
  };
  g.Col = 3;
  g.Col = 4;
  EXPECT_EQ(g.Col(), 8);
  EXPECT_EQ(rec.take(), QStringList({"AfterRowColChange(1,2,1,3)", "AfterRowColChange(1,3,1,4)",
                                     "AfterRowColChange(1,4,1,7)", "AfterRowColChange(1,7,1,8)"}));

  // Two handlers that keep moving each other end instead of overflowing.
  rec.onAfterRowColChange = [&](int, int, int, int c1) { g.Col = c1 == 0 ? 1 : 0; };
  g.Col = 5;
  EXPECT_GE(rec.log.size(), 2);
  EXPECT_LT(rec.log.size(), 200);
  rec.onAfterRowColChange = nullptr;

  // Select moves both at once: one event.
  rec.log.clear();
  g.Select(2, 1, 3, 1);
  EXPECT_EQ(rec.take().size(), 1);
  EXPECT_EQ(g.RowSel(), 3);
  EXPECT_TRUE(g.IsSelected(3));
  EXPECT_FALSE(g.IsSelected(1));
}

TEST(GridModel, FindRow) {
  FlexGrid g;
  fill(g, 2, {"A0\tx", "A10\ty", "a11\tz", "A11\tw"});
  struct Case {
    QString text;
    int start, col;
    bool caseSensitive, fullMatch;
    int expect;
  } cases[] = {
      {"A1", 1, 0, true, false, 2},    // prefix: the first code beginning with it
      {"A1", 3, 0, true, false, 4},    // from a later row
      {"a1", 1, 0, false, false, 2},   // case ignored
      {"a1", 1, 0, true, false, 3},
      {"A11", -1, 0, true, true, 4},   // whole cell; -1 starts under the fixed rows
      {"A1", 1, 0, true, true, -1},
      {"B", 1, 0, true, false, -1},
      {"z", 1, 1, true, true, 3},
      {"x", 1, 5, true, true, -1},     // no such column
      {"H0", 0, 0, true, true, 0},     // the caption row when asked to
  };
  for (const auto& k : cases)
    EXPECT_EQ(g.FindRow(k.text, k.start, k.col, k.caseSensitive, k.fullMatch), k.expect)
        << k.text.toStdString() << " from " << k.start;
  EXPECT_EQ(g.FindRow("A10"), 2);  // defaults: whole cell, case-sensitive, column 0
}

TEST(GridModel, SortMovesWholeRowsWithTheirData) {
  FlexGrid g;
  fill(g, 3, {"b\t2\t", "B\t1\t", "a\t3\t", "b\t0\t"});
  for (int r = 1; r <= 4; ++r) g.RowData(r) = r * 10;
  g.RowHeight(3) = 1;  // a deleted line keeps its height
  g.Cell(flexcpForeColor, 2, 0, 2, 2) = 255;

  g.Select(1, 0, g.Rows() - 1, 0);
  g.Sort = flexSortStringAscending;  // by text, case-sensitive: "B" before "a"
  EXPECT_EQ(dump(g), QStringList({"H0|H1|H2", "B|1|", "a|3|", "b|2|", "b|0|"}));
  EXPECT_EQ(g.RowData(1)().toInt(), 20);
  EXPECT_EQ(g.RowData(2)().toInt(), 30);
  EXPECT_EQ(g.RowData(3)().toInt(), 10);  // equal keys keep their order
  EXPECT_EQ(g.RowData(4)().toInt(), 40);
  EXPECT_EQ(g.RowHeight(2), 0);
  EXPECT_EQ(g.Cell(flexcpForeColor, 1, 1)().toLongLong(), 255);

  // A range sorts only its rows.
  g.Select(3, 1, 4, 1);
  g.Sort = flexSortStringAscending;
  EXPECT_EQ(dump(g, 1), QStringList({"B|1|", "a|3|", "b|0|", "b|2|"}));
}

TEST(GridModel, CaptionClickSortsWithBeforeSortAndAfterSort) {
  FlexGrid g;
  fill(g, 2, {"10\tb", "9\ta", "x\tc"});
  GridRecorder rec(g);

  g.CaptionSort(0);  // ExplorerBar off: a caption click sorts nothing
  EXPECT_TRUE(rec.log.isEmpty());

  g.ExplorerBar = flexExSort;
  g.CaptionSort(0);  // generic: numbers by value
  EXPECT_EQ(dump(g, 1), QStringList({"9|a", "10|b", "x|c"}));
  EXPECT_EQ(rec.take(), QStringList({"BeforeSort(0,1)", "AfterSort(0,1)"}));

  g.CaptionSort(0);  // the same caption again: descending
  EXPECT_EQ(dump(g, 1), QStringList({"x|c", "10|b", "9|a"}));
  EXPECT_EQ(rec.take(), QStringList({"BeforeSort(0,2)", "AfterSort(0,2)"}));

  rec.onBeforeSort = [](int, int& order) { order = flexSortNone; };
  g.CaptionSort(1);
  EXPECT_EQ(dump(g, 1), QStringList({"x|c", "10|b", "9|a"}));
  EXPECT_EQ(rec.take(), QStringList({"BeforeSort(1,1)"}));
}

TEST(GridModel, HeightsAndWidthsAreWholePixels) {
  FlexGrid g;
  fill(g, 2, {"a", "b"});
  const double tpp = TwipsPerPixelY();
  g.RowHeight(1) = 1;  // the mark of a deleted line
  EXPECT_EQ(g.RowHeight(1), 0);
  EXPECT_GT(g.RowHeight(2), 0);
  g.RowHeight(2) = 600;
  EXPECT_EQ(g.RowHeight(2), int(int(600 / tpp) * tpp + 0.5));
  g.RowHeight(1) = -1;
  EXPECT_EQ(g.RowHeight(1), g.defaultRowHeightTwips());

  g.ColWidth(0) = 2500;
  EXPECT_NEAR(g.ColWidth(0), 2500, tpp);
  g.ColWidth(1) = 0;
  EXPECT_EQ(g.ColWidth(1), 0);
  EXPECT_FALSE(g.ColHidden(1));
  EXPECT_EQ(g.RowHeight(9), 0);
}

TEST(GridModel, FormatStringSetsCaptionsAlignmentsAndCols) {
  FlexGrid g;
  g.Cols = 2;
  g.FormatString = "^週日|<名稱|>單價|RNO";
  EXPECT_EQ(g.Cols(), 4);
  EXPECT_EQ(dump(g), QStringList({"週日|名稱|單價|RNO"}));
  EXPECT_EQ(g.ColAlignment(0), flexAlignCenterCenter);
  EXPECT_EQ(g.ColAlignment(1), flexAlignLeftCenter);
  EXPECT_EQ(g.ColAlignment(2), flexAlignRightCenter);
  EXPECT_EQ(g.ColAlignment(3), flexAlignGeneral);
  EXPECT_EQ(g.FixedAlignment(2), flexAlignRightCenter);  // follows the column until set
  g.FixedAlignment(2) = flexAlignCenterCenter;
  EXPECT_EQ(g.FixedAlignment(2), flexAlignCenterCenter);
  EXPECT_EQ(g.ColAlignment(2), flexAlignRightCenter);

  // General alignment: numbers right, text left.
  g.AddItem("12.5\tabc\t\t7");
  EXPECT_EQ(g.cellAlignment(1, 0), flexAlignCenterCenter);
  EXPECT_EQ(g.cellAlignment(1, 3), flexAlignRightCenter);
  g.TextMatrix(1, 3) = "x7";
  EXPECT_EQ(g.cellAlignment(1, 3), flexAlignLeftCenter);
}

TEST(GridModel, CellColoursOverARange) {
  FlexGrid g;
  fill(g, 4, {"a", "b", "c"});
  EXPECT_EQ(g.Cell(flexcpForeColor, 1, 1)().toLongLong(), vbWindowText);
  EXPECT_EQ(g.Cell(flexcpBackColor, 1, 1)().toLongLong(), vbWindowBackground);

  g.Cell(flexcpForeColor, 2, g.FixedCols(), 2, g.Cols() - 1) = 255;
  g.Cell(flexcpBackColor, 1, 0, 3, 3) = 0xC0C0C0;
  g.Cell(flexcpForeColor, 0, 2, 0, 2) = 255;  // a caption marked red
  for (int c = 0; c < 4; ++c) EXPECT_EQ(g.Cell(flexcpForeColor, 2, c)().toLongLong(), 255);
  EXPECT_EQ(g.Cell(flexcpForeColor, 3, 0)().toLongLong(), vbWindowText);
  EXPECT_EQ(g.Cell(flexcpBackColor, 3, 3)().toLongLong(), 0xC0C0C0);
  EXPECT_EQ(g.Cell(flexcpForeColor, 0, 2)().toLongLong(), 255);

  // Back to the system colour, as the print-column mode restores captions.
  g.Cell(flexcpForeColor, 0, 2, 0, 2) = vbWindowText;
  EXPECT_EQ(g.Cell(flexcpForeColor, 0, 2)().toLongLong(), vbWindowText);
  // A negative long holding a system colour reads back the same.
  g.Cell(flexcpForeColor, 1, 1, 1, 1) = int(0x80000008u);
  EXPECT_EQ(g.Cell(flexcpForeColor, 1, 1)().toLongLong(), vbWindowText);

  g.Cell(flexcpText, 1, 1, 2, 2) = "t";
  EXPECT_EQ(dump(g, 1), QStringList({"a|t|t|", "b|t|t|", "c|||"}));

  g.Clear();  // texts and colours go; rows and row data stay
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(dump(g, 0).join(""), "||||||||||||");
  EXPECT_EQ(g.Cell(flexcpBackColor, 3, 3)().toLongLong(), vbWindowBackground);
}

TEST(GridModel, AutoSizeFitsTheWidestText) {
  FlexGrid g;
  fill(g, 3, {"x\t一個很長很長的名稱\t", "xx\tb\t"});
  g.AutoSize(0, 2);
  EXPECT_GT(g.ColWidth(1), g.ColWidth(0));
  EXPECT_LT(g.ColWidth(2), g.ColWidth(1));
  const int before = g.ColWidth(0);
  g.TextMatrix(0, 0) = "a much longer caption";  // captions count too
  g.AutoSize(0);
  EXPECT_GT(g.ColWidth(0), before);
}

// A column is as wide as its widest shown text however often texts repeat
// (a format applied to each), and as the font that shows them.
TEST(GridModel, AutoSizeMeasuresTheShownTextsInTheGridsFont) {
  FlexGrid many, one;
  fill(many, 2, {"a\t5", "a\t1250", "bb\t5", "a\t1250", "a\t5"});
  fill(one, 2, {"bb\t1250"});
  for (FlexGrid* g : {&many, &one}) {
    g->ColFormat(1) = "#,##0.00";
    g->AutoSize(0, 1);
  }
  EXPECT_EQ(many.ColWidth(0), one.ColWidth(0));
  EXPECT_EQ(many.ColWidth(1), one.ColWidth(1));
  QFont bigger = many.gridFont();
  bigger.setPointSize(bigger.pointSize() * 3);
  many.setGridFont(bigger);
  many.AutoSize(0, 1);
  EXPECT_GT(many.ColWidth(1), one.ColWidth(1));
}

namespace {

// Counts the display hooks, to see what Redraw holds back.
class CountingGrid : public FlexGrid {
 public:
  int resets = 0, inserts = 0, cells = 0;

 protected:
  void gridReset() override { ++resets; }
  void gridRowsInserted(int, int) override { ++inserts; }
  void gridCellsChanged(int, int, int, int) override { ++cells; }
};

}  // namespace

TEST(GridModel, RedrawOffHoldsTheDisplayUntilItComesBack) {
  CountingGrid g;
  g.Cols = 2;
  g.resets = 0;
  g.Redraw = flexRDNone;
  for (int i = 0; i < 100; ++i) g.AddItem("a\tb");
  g.TextMatrix(1, 1) = "c";
  EXPECT_EQ(g.inserts + g.cells + g.resets, 0);
  g.Redraw = flexRDDirect;
  EXPECT_EQ(g.resets, 1);
  g.AddItem("d");
  EXPECT_EQ(g.inserts, 1);
  EXPECT_EQ(g.Rows(), 102);
}
