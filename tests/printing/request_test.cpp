// The purchase request on the shared blank preview: the guards, the table
// font from Kelpa773, the page as laid out in either edition, the CSV it
// offers, and the item grid's columns after a print and after a failed one.
#include <QTemporaryDir>

#include "preview/frmVSPBlank.h"
#include "printing_testing.h"

namespace {

// Each test stores and shows a document, presses cmdPrintP and inspects what that left behind: the
// pages recorded by the preview's printer, the CSV saved from its table, the message boxes and the
// item grid's hidden columns. The print and the checks use one default preview instance, so the
// pages read are those of the latest press. Field texts, parameters and database rows therefore
// have to be changed before the press they are meant for.
const QString kProc = QStringLiteral("fmBVR640_cmdPrintP_Click");
// The padding is part of the expected text: 6 characters, 26 blanks, 5, 24 blanks, 4, 27 blanks
// and 5 add up to the 97 that the layout test checks.
const QString kApproval = QStringLiteral(" 核 准 :") + QString(26, u' ') + QStringLiteral("採 購 :") +
                          QString(24, u' ') + QStringLiteral("初 核:") + QString(27, u' ') +
                          QStringLiteral("申請人： ");
const QStringList kTitles = {"序號", "廠商號", "物料號", "物 料 名 稱", "規     格", "單    位", "數     量", "用途"};

class Request : public PrintTest {
 protected:
  frmVSPBlank& preview() { return DefaultInstance<frmVSPBlank>(); }
  const PagePrinter& printed() { return preview().vsp.printer(); }
  // Copies the hidden states into a list of its own, so a snapshot taken before a press can be
  // compared with one taken after it.
  static QList<bool> hiddenColumns(fmBVR640& w) {
    QList<bool> hidden;
    for (int c = 0; c < w.fgItem.Cols(); ++c) hidden << w.fgItem.ColHidden(c);
    return hidden;
  }
  QTemporaryDir dir;
};
BVR_ENGINES(Request);

TEST_P(Request, StopsAtTheSharedGuards) {
  fmBVR640& w = show();
  expectPrintGuards(w, preview(), [&] { Press(w.cmdPrintP); });
}

TEST_P(Request, TheTableFontComesFromKelpa773) {
  fmBVR640& w = show();
  struct Case {
    const char* value;  // nullptr: no such parameter
    double size;
  };
  // A leading positive number is used, so 9pt gives 9; a missing, empty, negative or non-numeric
  // value falls back to 12.
  const Case cases[] = {{"14", 14}, {nullptr, 12}, {"", 12},  {"10.5", 10.5},
                        {"9pt", 9}, {"-3", 12},    {"abc", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "missing");
    // Deleted first so that the missing case finds no row; with the preceding 14 still stored it
    // would not show the default.
    db->exec("DELETE FROM xxPARAM WHERE ParamID = 'Kelpa773'");
    if (c.value) setParam("Kelpa773", c.value);
    Press(w.cmdPrintP);
    ASSERT_EQ(printed().PageCount(), 1);
    const PrintedPage& page = printed().pages()[0];
    ASSERT_EQ(CellRows(page).size(), 4);
    for (const PrintedCell& cell : page.cells) EXPECT_EQ(cell.font.size, c.size) << cell.text.toStdString();
    // Two headings, seven header fields, the approval line and the address line. The parameter
    // changes the table's cells but leaves these at 14 and 12.
    ASSERT_EQ(page.texts.size(), 11u);
    for (size_t i = 0; i < page.texts.size(); ++i) EXPECT_EQ(page.texts[i].font.size, i < 2 ? 14 : 12) << i;
  }
}

TEST_P(Request, LaysOutHeaderTableAndClosingLinesInEitherEdition) {
  fmBVR640& w = show();
  w.txtSlipDate.Text = "2024/03/02";
  const QList<bool> before = hiddenColumns(w);
  for (const char* edition : {"ZUQ", ""}) {
    SCOPED_TRACE(edition);
    const bool zuq = QString(edition) == "ZUQ";
    G.gvCustApp = edition;
    Press(w.cmdPrintP);
    ASSERT_TRUE(shown(preview()));
    EXPECT_EQ(hiddenColumns(w), before);  // price, amount, flag and category back
    ASSERT_EQ(printed().PageCount(), 1);
    const PrintedPage& page = printed().pages()[0];
    QStringList expected = {"測試公司 總店",
                            "採購訂貨單",
                            "請購單位：A01001  總店001",
                            "請購編號：A01A240301-001",
                            "進貨日期：2024/03/01",
                            "送單日期：2024/03/02",
                            "參考廠商：S01 大華食品行",
                            "備註：急件",
                            "列印時間：2024/03/1510:30:00"};
    if (zuq) expected << QString(60, u' ') + "訂購總額：" + w.txtTAmt.Text();
    expected << kApproval << "         貨送 : ";
    EXPECT_EQ(TextLines(page, false), expected);
    // 600 + 1300; with the tax line's 450 it would be 2,350.
    EXPECT_EQ(w.txtTAmt.Text(), "1,900");  // goods only

    for (int i : {0, 1}) {
      EXPECT_TRUE(page.texts[i].font.bold);
      EXPECT_EQ(page.texts[i].align, 7);
    }
    // Tops are measured from the first header field, so the offsets hold wherever the two headings
    // end; left positions are absolute.
    const double y0 = page.texts[2].rect.top();
    const std::pair<double, double> at[] = {{600, 0}, {7600, 0}, {600, 300}, {7600, 300},
                                            {600, 600}, {600, 900}, {6800, 900}};
    for (int k = 0; k < 7; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(page.texts[2 + k].rect.left(), at[k].first);
      EXPECT_EQ(page.texts[2 + k].rect.top(), y0 + at[k].second);
      EXPECT_FALSE(page.texts[2 + k].font.bold);
      EXPECT_EQ(page.texts[2 + k].align, 6);
    }

    // Eight columns on a yellow title row; the lines without price, amount,
    // flag and category, the purpose in the last column.
    EXPECT_EQ(CellRows(page), (QStringList{kTitles.join('|'), "1|S01-001|M001|高麗菜||斤|10|",
                                           "2|S01-002|M002|雞蛋|每箱15台斤|箱|2|冷藏", "3||TAX||||1|"}));
    const auto titleRow = RowCells(page, 1, 0), line = RowCells(page, 1, 1);
    ASSERT_EQ(titleRow.size(), 8u);
    ASSERT_EQ(line.size(), 8u);
    EXPECT_EQ(titleRow[0].rect.top(), y0 + 1400);
    const QList<double> widths = {500, 1100, 1100, 2500, 2000, 700, 900, 1600};
    const QList<int> lineAligns = {1, 0, 0, 0, 0, 0, 1, 0};
    const QList<bool> titleNoWrap = {true, true, true, true, true, true, false, true};
    const QList<bool> lineNoWrap = {true, true, true, true, true, true, false, false};
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(titleRow[i].rect.width(), widths[i]);
      EXPECT_EQ(line[i].rect.width(), widths[i]);
      EXPECT_EQ(titleRow[i].align, 1);
      EXPECT_EQ(line[i].align, lineAligns[i]);
      EXPECT_EQ(titleRow[i].noWrap, titleNoWrap[i]);
      EXPECT_EQ(line[i].noWrap, lineNoWrap[i]);
    }
    ASSERT_EQ(page.boxes.size(), 1u);
    EXPECT_EQ(page.boxes[0].color, 65535);
    EXPECT_EQ(page.boxes[0].rect.top(), titleRow[0].rect.top());

    // Total 100 below the table (ZUQ), the approval 200 below what precedes
    // it, the address 200 below the approval.
    const double tableBottom = page.cells.back().rect.bottom();
    // The ZUQ total takes index 9 and moves the approval line to 10.
    const PrintedText& approval = page.texts[zuq ? 10 : 9];
    if (zuq) {
      EXPECT_EQ(page.texts[9].rect.top(), tableBottom + 100);
      EXPECT_EQ(approval.rect.top(), page.texts[9].rect.bottom() + 200);
    } else {
      EXPECT_EQ(approval.rect.top(), tableBottom + 200);
    }
    EXPECT_EQ(page.texts.back().rect.top(), approval.rect.bottom() + 200);
  }
  EXPECT_EQ(kApproval.size(), 97);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Request, OffersItsTableAsCsvUnderItsTitle) {
  db->exec("UPDATE Corp SET INADDR = '台北市中山北路1號' WHERE CompNo = 'A01001'");
  for (const char* edition : {"ZUQ", ""}) {
    SCOPED_TRACE(edition);
    Doc d = document();
    // Both passes store a document in the same database, so the numbers differ: 001 for ZUQ, 002
    // for the empty edition.
    d.sinNo = QStringLiteral("A01A240301-00%1").arg(QString(edition).isEmpty() ? 2 : 1);
    fmBVR640& w = show(d);
    // A deleted row stays in the grid, so row 3 is still the tax line after row 2 has gone, and
    // one line is left to print.
    deleteLine(w, 2);
    deleteLine(w, 3);
    // The remaining line is worth 600, so 500 in the file shows that the total is taken from this
    // field and not summed from the grid.
    w.txtTAmt.Text = "500";
    G.gvCustApp = edition;
    Press(w.cmdPrintP);
    ASSERT_TRUE(shown(preview()));
    EXPECT_TRUE(preview().cmdSaveDoc.Visible());
    EXPECT_EQ(preview().fvHeader, "採購訂貨單");
    // The company name that heads the page is not written to the file, so the list starts at the
    // title.
    QStringList expected;
    for (const QString& text : QStringList
         {"採購訂貨單", "請購單位：A01001  總店001", "請購編號：" + d.sinNo, "進貨日期：2024/03/01", "送單日期：",
          "參考廠商：S01 大華食品行", "備註：急件", "列印時間：2024/03/1510:30:00"})
      expected << CsvLine({text}, 10);
    // The file is wider than the printed table: after the eight titled columns an item carries two
    // more values, u1 and 0, hence ten cells a line.
    expected << CsvLine(kTitles, 10)
             << CsvLine({"1", "S01-001", "M001", "高麗菜", "", "斤", "10", "", "u1", "0"}, 10);
    if (QString(edition) == "ZUQ") expected << CsvLine({"訂購總額：500"}, 10);
    expected << CsvLine({kApproval}, 10) << CsvLine({"         貨送 : 台北市中山北路1號"}, 10);
    EXPECT_EQ(SavedCsvLines(preview(), dir.path()), expected);
    // Hidden so that the next pass's check for a shown preview depends on its own print.
    preview().Hide();
  }
}

TEST_P(Request, AFailedLayoutIsReportedAndGivesTheColumnsBack) {
  fmBVR640& w = show();
  const QList<bool> before = hiddenColumns(w);
  db->exec("ALTER TABLE Corp RENAME TO Corp_gone");  // the address lookup fails
  Press(w.cmdPrintP);
  EXPECT_EQ(reports(kProc), 1);
  EXPECT_FALSE(shown(preview()));
  EXPECT_EQ(hiddenColumns(w), before);
  // Checked outright as well, since equality with the snapshot would also hold if these columns
  // had been hidden before the press.
  for (int c : {8, 9, 10, 11}) EXPECT_FALSE(w.fgItem.ColHidden(c)) << c;
}

}  // namespace
