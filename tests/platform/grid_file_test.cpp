/*
 * Saves a FlexGrid to disk in two forms, a full snapshot and comma text, and checks what comes
 * back. buildList fills one grid with many kinds of content and layout; its snapshot is loaded
 * into a different grid, compared setting by setting and saved again to compare the bytes. The
 * same snapshot is then spoiled in one place at a time, and each load must fail and leave the
 * target grid unchanged. Comma text is compared with the exact bytes expected. The files live in
 * temporary folders that go away with each test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "grid_test_recorder.h"
#include "platform/grid.h"
#include "platform/text.h"

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so callers check the
// result of the save first.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function that returns void, and it leaves only this helper, not the calling
// test. The file is flushed and closed when f goes out of scope, before the caller loads it.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// A list grid as the print-column mode snapshots it: captions, keys, a red
// caption, hidden columns, row states, a deleted line.
void buildList(FlexGrid& g) {
  // Each "|" starts a new column, so this sets four; "^" centres a column and ">" aligns it right.
  // The captions go to row 0, so the items added below become rows 1 to 3.
  g.FormatString = "進貨單代號|^進貨日期|>合  計|備註";
  g.FixedCols = 1;
  g.AddItem("S001\t2024/05/03\t1,250.00\t含,逗號");
  // The list form takes each string as one cell, so a quote and a line break can be part of the
  // text.
  g.AddItem(QStringList{"S002", "2024/05/04", "12.5", "引號\"與\r\n換行"});
  g.AddItem("S003\t\t\t");
  // Row data of different kinds, a positive and a negative number and a string, must each keep
  // their type. Row 0 gets none.
  g.RowData(1) = 9;
  g.RowData(2) = QString("NoInput");
  g.RowData(3) = -1;
  // Sizes are set in twips but kept in whole pixels, 15 twips each: a height of 1 reads back as 0,
  // and the width of 1500 below is stored as 100.
  g.RowHeight(3) = 1;
  g.RowHidden(2) = true;
  g.ColKey(2) = "RPT";
  g.Cell(flexcpForeColor, 0, 2, 0, 2) = 255;
  g.Cell(flexcpBackColor, 1, 0, 1, 3) = 0xC0C0C0;
  g.Cell(flexcpAlignment, 0, 0, 0, 3) = flexAlignCenterCenter;
  g.ColHidden(3) = true;
  g.ColWidth(0) = 1500;
  g.ColFormat(2) = "#,##0.00";
  g.ColDataType(1) = 135;
  g.ColComboList(3) = "甲|乙";
  g.FixedAlignment(1) = flexAlignLeftCenter;
}

}  // namespace

TEST(GridFile, SnapshotRestoresContentsAndLayout) {
  QTemporaryDir dir;
  const QString path = dir.filePath("FgBVR640.Ptmp");
  FlexGrid a;
  buildList(a);
  ASSERT_TRUE(a.SaveGrid(path, flexFileAll));

  FlexGrid b;
  // The target starts with other columns and a row of its own, so anything left over from before
  // the load would show.
  b.Cols = 7;
  b.AddItem("other");
  ASSERT_TRUE(b.LoadGrid(path, flexFileAll));
  // The loops below run to the size of a, so a difference here has to stop the test.
  ASSERT_EQ(b.Rows(), a.Rows());
  ASSERT_EQ(b.Cols(), a.Cols());
  EXPECT_EQ(b.FixedRows(), 1);
  EXPECT_EQ(b.FixedCols(), 1);
  for (int r = 0; r < a.Rows(); ++r) {
    for (int c = 0; c < a.Cols(); ++c) {
      EXPECT_EQ(b.TextMatrix(r, c), a.TextMatrix(r, c)) << r << "," << c;
      for (int s : {flexcpForeColor, flexcpBackColor, flexcpAlignment})
        EXPECT_EQ(b.Cell(s, r, c), a.Cell(s, r, c)) << r << "," << c << " setting " << s;
    }
    EXPECT_EQ(b.RowData(r), a.RowData(r)) << r;
    EXPECT_EQ(b.RowHeight(r), a.RowHeight(r)) << r;
    EXPECT_EQ(b.RowHidden(r), a.RowHidden(r)) << r;
  }
  // The type is checked apart from the value, since a number read back as another numeric type
  // could still compare equal.
  EXPECT_EQ(b.RowData(1)().typeId(), QMetaType::Int);
  // A row that was given no data must come back as an invalid variant, not as 0 or an empty
  // string.
  EXPECT_FALSE(b.RowData(0)().isValid());
  EXPECT_EQ(b.RowHeight(3), 0);
  for (int c = 0; c < a.Cols(); ++c) {
    EXPECT_EQ(b.ColWidth(c), a.ColWidth(c));
    EXPECT_EQ(b.ColHidden(c), a.ColHidden(c));
    EXPECT_EQ(b.ColAlignment(c), a.ColAlignment(c));
    EXPECT_EQ(b.FixedAlignment(c), a.FixedAlignment(c));
    EXPECT_EQ(b.ColFormat(c), a.ColFormat(c));
    EXPECT_EQ(b.ColDataType(c), a.ColDataType(c));
    EXPECT_EQ(b.ColKey(c), a.ColKey(c));
    EXPECT_EQ(b.ColComboList(c), a.ColComboList(c));
  }
  EXPECT_EQ(b.FormatString(), a.FormatString());
  // Saving the restored grid gives the same file.
  const QString again = dir.filePath("again");
  // The call without a format writes the full snapshot as well. Comparing bytes also needs the
  // same settings to be written in the same order each time.
  ASSERT_TRUE(b.SaveGrid(again));
  EXPECT_EQ(readAll(again), readAll(path));
}

TEST(GridFile, DamagedOrForeignSnapshotLeavesTheGridAsItWas) {
  QTemporaryDir dir;
  const QString good = dir.filePath("good");
  FlexGrid source;
  buildList(source);
  ASSERT_TRUE(source.SaveGrid(good));
  const QByteArray bytes = readAll(good);

  // Returns the good snapshot with one piece of text exchanged. If that text were not there, the
  // case would load an undamaged file, so its presence is checked first.
  auto replaced = [&](const char* from, const char* to) {
    QByteArray b = bytes;
    EXPECT_TRUE(b.contains(from)) << from;
    return b.replace(from, to);
  };
  // Each case has one fault. The good file has 4 rows, the captions and three items, so "rows":5
  // promises one more than it holds.
  struct Case {
    const char* what;
    QByteArray content;
  } cases[] = {
      {"empty file", QByteArray()},
      {"cut in half", bytes.left(bytes.size() / 2)},
      {"not our format", R"({"format":"something else","version":1})"},
      {"a comma text file", "a,b,c\r\nd,e,f\r\n"},
      {"binary noise", QByteArray("\x00\xff\xfe\x01grid", 8)},
      {"newer version", replaced(R"("version":1)", R"("version":2)")},
      {"row count larger than the rows", replaced(R"("rows":4)", R"("rows":5)")},
      {"negative column count", replaced(R"("cols":4)", R"("cols":-4)")},
      {"absurd row count", replaced(R"("rows":4)", R"("rows":99999999999)")},
      // Numbers beyond every integer type: refused before any conversion.
      {"row count 1e30", replaced(R"("rows":4)", R"("rows":1e30)")},
      {"row count -1e30", replaced(R"("rows":4)", R"("rows":-1e30)")},
      {"row count beyond 64 bits", replaced(R"("rows":4)", R"("rows":9.3e18)")},
      {"width 1e30", replaced(R"("width":100)", R"("width":1e30)")},
      {"data type beyond 64 bits", replaced(R"("width":100)", R"("width":100,"dataType":-9.3e18)")},
      {"colour 1e30", replaced(R"("fore":255)", R"("fore":1e30)")},
      {"only the header", R"({"format":"BVR640 grid","version":1,"rows":1e30})"},
      {"fixed rows beyond the rows", replaced(R"("fixedRows":1)", R"("fixedRows":9)")},
      {"cell that is not text", replaced(R"(["S003"])", R"([3])")},
      {"row data of unknown kind", replaced(R"({"t":"i","v":"9"})", R"({"t":"q","v":"9"})")},
      {"row data number not a number", replaced(R"({"t":"i","v":"9"})", R"({"t":"i","v":"nine"})")},
      {"colour out of range", replaced(R"("fore":255)", R"("fore":-255)")},
      {"style for a column that does not exist", replaced(R"("col":2,"fore":255)", R"("col":40,"fore":255)")},
      {"width of the wrong type", replaced(R"("width":100)", R"("width":"wide")")},
  };
  for (const Case& k : cases) {
    const QString path = dir.filePath("damaged");
    writeAll(path, k.content);
    FlexGrid g;
    g.Cols = 2;
    g.AddItem("keep\tme");
    g.RowData(1) = 9;
    g.Select(1, 1);
    const QString before = dir.filePath("before");
    // The grid is saved before and after the refused load, and equal bytes show that no part of
    // the damaged file was taken over. The current row is checked separately.
    ASSERT_TRUE(g.SaveGrid(before));
    EXPECT_FALSE(g.LoadGrid(path)) << k.what;
    const QString after = dir.filePath("after");
    ASSERT_TRUE(g.SaveGrid(after));
    EXPECT_EQ(readAll(after), readAll(before)) << k.what;
    EXPECT_EQ(g.Row(), 1) << k.what;
  }
  FlexGrid g;
  EXPECT_FALSE(g.LoadGrid(dir.filePath("missing")));
  // An intact snapshot is refused too when it is asked for as comma text.
  EXPECT_FALSE(g.LoadGrid(good, flexFileCommaText));
}

TEST(GridFile, CommaTextOneLinePerRowWithEveryColumn) {
  QTemporaryDir dir;
  const QString path = dir.filePath("out.CSV");
  FlexGrid g;
  g.Rows = 0;
  g.Cols = 4;
  // The first character takes the place of the tab when AddItem splits a line, so the "|" in the
  // items below separates cells and the commas stay in the text.
  g.ClipSeparators = "|;";
  g.AddItem("物料編號|名稱|單價");
  g.AddItem("A01|含,逗號|1,250.00");
  // A list is not split at separators, so these four strings fill the four columns as they are.
  g.AddItem(QStringList{"B\"02", "兩\r\n行", "", "x"});
  g.ColHidden(1) = true;  // hidden columns are written all the same
  ASSERT_TRUE(g.SaveGrid(path, flexFileCommaText));
  // A field is quoted only if it holds a comma, a quote or a line break, and a quote inside is
  // doubled: B"02 becomes "B""02". An empty cell leaves nothing between its commas, so the rows
  // with three cells end in a comma.
  const QString expected =
      "物料編號,名稱,單價,\r\n"
      "A01,\"含,逗號\",\"1,250.00\",\r\n"
      "\"B\"\"02\",\"兩\r\n行\",,x\r\n";
  // The file holds the text in the ANSI encoding, not in UTF-8, so the expected string is encoded
  // before the comparison.
  EXPECT_EQ(readAll(path), ansi::encode(expected));

  // A failed save leaves the file that was there.
  g.Rows = 0;
  // The grid has no rows by now, so if either failing save wrote to the earlier file, its content
  // would no longer match.
  EXPECT_FALSE(g.SaveGrid(dir.filePath("no/such/folder/x.csv"), flexFileCommaText));
  EXPECT_FALSE(g.SaveGrid("", flexFileCommaText));
  EXPECT_EQ(readAll(path), ansi::encode(expected));
  // An empty grid gives an empty file.
  ASSERT_TRUE(g.SaveGrid(path, flexFileCommaText));
  EXPECT_TRUE(readAll(path).isEmpty());
}
