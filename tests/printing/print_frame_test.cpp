// The print frame on the receiving window with a stored document shown: the
// printable lines and their cells, the company lookup, the columns hidden for
// a print and the error trap.
#include "platform/err.h"
#include "printing/print_frame.h"
#include "printing_testing.h"

namespace {

class PrintFrame : public PrintTest {};
BVR_ENGINES(PrintFrame);

TEST_P(PrintFrame, PrintableLinesAndTheirCells) {
  fmBVR640& w = show();
  deleteLine(w, 2);
  EXPECT_EQ(PrintableLines(w.fgItem), (QList<int>{1, 3}));
  EXPECT_FALSE(IsPrintableLine(w.fgItem, 0));

  w.fgItem.TextMatrix(1, 4) = "高麗菜|半;顆";  // passed on as it stands
  const int third = w.fgItem.Cols() - 3;
  struct Case {
    const char* name;
    LineCellRange range;
    QList<int> hide;  // hidden at that moment
    QString cells;
  };
  const Case cases[] = {
      {"the visible columns", {}, {}, "1|S01-001|M001|高麗菜|半;顆||斤|10|60|600|Y|01||u1|0|應稅;"},
      {"up to the third-last column", {third, {}}, {}, "1|S01-001|M001|高麗菜|半;顆||斤|10|60|600|Y|01||u1;"},
      {"without column 2", {-1, {2}}, {}, "1|M001|高麗菜|半;顆||斤|10|60|600|Y|01||u1|0|應稅;"},
      {"a column hidden for the print", {}, {10, 11}, "1|S01-001|M001|高麗菜|半;顆||斤|10|60|600||u1|0|應稅;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HiddenColumns hidden(w.fgItem, c.hide);
    const QString cells = LineCells(w.fgItem, 1, c.range);
    EXPECT_EQ(cells, c.cells);
  }
  // Every column hidden: nothing to collect.
  {
    QList<int> all;
    for (int c = 0; c < w.fgItem.Cols(); ++c) all << c;
    HiddenColumns hidden(w.fgItem, all);
    EXPECT_EQ(LineCells(w.fgItem, 1), "");
  }
  EXPECT_EQ(LineCells(w.fgItem, 1), cases[0].cells);
}

TEST_P(PrintFrame, CompanyRowOfTheShownDepartment) {
  db->exec("UPDATE Corp SET Tel = '02-1234' WHERE CompNo = 'A01002'");
  fmBVR640& w = show();
  struct Case {
    const char* deptNo;
    bool found;
    const char* compName;
    const char* tel;
  };
  for (const Case& c : {Case{" A01002 ", true, "測試公司 分店", "02-1234"}, Case{"A01001", true, "測試公司 總店", ""},
                        Case{"A'99", false, "", ""}}) {
    SCOPED_TRACE(c.deptNo);
    w.txtDeptNo.Text = c.deptNo;
    LookupRow corp;
    ASSERT_TRUE(LookupCORP(w, corp));
    EXPECT_EQ(corp.found(), c.found);
    EXPECT_EQ(corp("compname"), c.compName);
    EXPECT_EQ(corp("TEL"), c.tel);  // NULL reads as empty
    EXPECT_EQ(corp("NoSuchColumn"), "");
  }
  // A query that cannot run leaves its error for the trap and shows nothing.
  G.gConn->Close();
  LookupRow supp;
  EXPECT_FALSE(LookupSUPP(w, supp));
  EXPECT_NE(vb::Err().Number, 0);
  EXPECT_FALSE(supp.found());
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(PrintFrame, TheTrapReportsAFailedLayoutAndTheHiddenColumnsComeBack) {
  fmBVR640& w = show();
  ASSERT_TRUE(w.fgItem.ColHidden(13));  // hidden from set-up
  const QString proc = QStringLiteral("fmBVR640_cmdPrintI2_Click");
  int ran = 0;
  PrintTrap(proc, [&] {
    ++ran;
    HiddenColumns hidden(w.fgItem, {10, 11, 13});
    EXPECT_TRUE(w.fgItem.ColHidden(10));
    EXPECT_TRUE(w.fgItem.ColHidden(11));
    PagePrinter vsp;
    vsp.StartDoc();
    return PrintTable(vsp, "^600|<800", "", "a|b;");  // no ";": the printer refuses the format
  });
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(reports(proc), 1);
  EXPECT_TRUE(prompts.boxPrompts().value(0).contains("^600|<800"));
  EXPECT_FALSE(w.fgItem.ColHidden(10));
  EXPECT_FALSE(w.fgItem.ColHidden(11));
  EXPECT_TRUE(w.fgItem.ColHidden(13));
}

}  // namespace
