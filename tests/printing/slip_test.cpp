// The receiving slip on the request-header preview: the shared guards, the
// supplier's payment terms, the workstation's printer, the two column sets,
// the header, total, approval line and standing remark, a slip over several
// pages, its PDF, the shadow grid it leaves, and a failure inside it.
#include <QTemporaryDir>

#include "platform/settings.h"
#include "preview/frmPrintQ.h"
#include "preview/frmVSPBlank.h"
#include "printing_testing.h"

namespace {

// A press of cmdPrintQ draws the slip on frmPrintQ, and the tests read its pages back as nine
// header texts, the item table, then the total, the approval line and an optional remark. Window
// fields and the saved remark change between presses, so a repeated print has to read them afresh.
// The slip's own table for saving must end up empty while the separate blank preview keeps what it
// held. A failure must be reported and leave the preview hidden and the grid's columns as they
// were.
const QString kProc = QStringLiteral("fmBVR640_cmdPrintQ_Click");

class Slip : public PrintTest {
 protected:
  frmPrintQ& preview() { return DefaultInstance<frmPrintQ>(); }
  const PagePrinter& printed() { return preview().vsp.printer(); }
  // The texts of a page that the slip itself wrote, after the header block.
  static QStringList bodyTexts(const PrintedPage& page) { return TextLines(page, false).mid(9); }
};
BVR_ENGINES(Slip);

TEST_P(Slip, StopsAtTheSharedGuards) {
  fmBVR640& w = show();
  expectPrintGuards(w, preview(), [&] { Press(w.cmdPrintQ); });
}

TEST_P(Slip, PaymentTermsComeFromTheSuppliersRow) {
  // The quote is doubled for this statement alone; the window gets the number with a single one,
  // so the print's own lookup has to cope with it.
  db->exec("INSERT INTO Supp (SuppNo, SuppName, PayType) VALUES ('O''Neil', '歐尼爾商行', '月結30天')");
  fmBVR640& w = show();
  // The order matters: the cases expecting empty terms follow one that found some, so terms
  // carried over from the earlier press would show.
  const std::pair<const char*, const char*> cases[] = {
      {" O'Neil ", "付款條件：月結30天"},  // trimmed, the apostrophe kept
      {"S99", "付款條件："},              // no row
      {"S01", "付款條件："},              // a NULL
  };
  for (const auto& [suppNo, line] : cases) {
    SCOPED_TRACE(suppNo);
    w.txtSuppNo.Text = suppNo;
    Press(w.cmdPrintQ);
    ASSERT_EQ(printed().PageCount(), 1);
    const PrintedText* terms = FindText(printed().pages()[0], "付款條件：");
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->text, line);
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Slip, PrintsOnTheWorkstationsPrinterWhenItIsInstalled) {
  // A fixed device list makes nope an unknown printer on any machine; TearDown takes the list away
  // again.
  PagePrinter::SetTestDevices(QStringList{"KX1", "PDF"});
  fmBVR640& w = show();
  struct Case {
    const char* name;
    const char* device;  // nullptr: the device stays
    int logged;
  };
  // An empty name leaves the device alone and logs nothing. An unknown one leaves it too but adds
  // one log entry, and the slip is still shown without a message box.
  for (const Case& c : {Case{"", nullptr, 0}, Case{"nope", nullptr, 1}, Case{"PDF", "PDF", 0}}) {
    SCOPED_TRACE(c.name);
    w.textKXPrinter.Text = c.name;
    preview().Hide();
    const QString before = preview().vsp->Device();
    // Entries add up in the file from case to case, so the difference around this press is what
    // counts.
    const int entries = errorFileEntries(kProc);
    Press(w.cmdPrintQ);
    EXPECT_EQ(preview().vsp->Device(), c.device ? QString(c.device) : before);
    EXPECT_EQ(errorFileEntries(kProc) - entries, c.logged);
    EXPECT_TRUE(shown(preview()));
    EXPECT_EQ(printed().PageCount(), 1);
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Slip, TheSettingChoosesElevenOrNineColumns) {
  fmBVR640& w = show();
  const QStringList captions = {"序號",     "廠商號", "物料號", "物  料  名  稱", "規    格", "單  位",
                                "數  量",   "單   價", "金  額", "入庫",          "大  類  別"};
  const QStringList firstLine = {"1", "S01-001", "M001", "高麗菜", "", "斤", "10", "60", "600", "Y", "01"};
  struct Case {
    int box;
    int columns;
    QList<double> widths;
    QList<int> rowAligns;  // 0 left, 1 centre, 2 right
    double size, spacing;
  };
  // Checking the box drops the last two columns and gives wider cells for several of the rest,
  // with 12 point type at 150 line spacing instead of 9 point at 100.
  const Case cases[] = {
      {vbUnchecked, 11, {600, 800, 800, 1800, 1000, 1000, 800, 800, 1000, 600, 1300},
       {1, 0, 0, 0, 0, 1, 2, 2, 2, 1, 1}, 9, 100},
      {vbChecked, 9, {600, 800, 1200, 1800, 1800, 1000, 1000, 1000, 1000}, {1, 0, 0, 0, 0, 1, 2, 2, 2}, 12, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    w.checkNoPrintLType.Value = c.box;
    Press(w.cmdPrintQ);
    ASSERT_EQ(printed().PageCount(), 1);
    const PrintedPage& page = printed().pages()[0];
    const auto captionRow = RowCells(page, 1, 0);
    const auto itemRow = RowCells(page, 1, 1);
    // The nine-column set is the front part of the eleven-column one, so one caption list serves
    // both cases.
    EXPECT_EQ(CellTexts(captionRow), captions.mid(0, c.columns));
    EXPECT_EQ(CellTexts(itemRow), firstLine.mid(0, c.columns));
    ASSERT_EQ(captionRow.size(), size_t(c.columns));
    ASSERT_EQ(itemRow.size(), size_t(c.columns));
    for (int i = 0; i < c.columns; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(captionRow[i].rect.width(), c.widths[i]);
      EXPECT_EQ(itemRow[i].rect.width(), c.widths[i]);
      EXPECT_EQ(captionRow[i].align, 1);
      EXPECT_EQ(itemRow[i].align, c.rowAligns[i]);
      EXPECT_EQ(itemRow[i].font.size, c.size);
      EXPECT_EQ(itemRow[i].lineSpacing, c.spacing);
    }
    // Three lines, each one row after the caption row.
    EXPECT_EQ(CellRows(page).size(), 4);
  }
}

TEST_P(Slip, HeaderTotalApprovalAndStandingRemark) {
  Doc d = document();
  // The amounts make a wrong total visible: 600 and the tax line's 450 count, the deleted 999 does
  // not, and the blanked third amount adds 0, which gives 1,050.
  d.lines = {Line(1, "M001", "10", "60", "600"), Line(2, "M002", "1", "999", "999", "箱"),
             Line(3, "M004", "1", "0", "0", "包", "N", "05"), Line(4, "TAX", "1", "450", "450", "", "N", "")};
  fmBVR640& w = show(d);
  // The remaining rows keep their line numbers, so the slip goes from 1 to 3.
  deleteLine(w, 2);
  w.fgItem.TextMatrix(3, 9) = "";  // an amount that is no number
  // A type name of blanks gives the heading 採購單; with the field left alone the heading is 進貨, as
  // in the long slip below.
  w.txtSlipTypeName.Text = "  ";
  w.txtIsuDate.Text = "2024/03/05";
  Press(w.cmdPrintQ);
  ASSERT_EQ(printed().PageCount(), 1);
  const PrintedPage& page = printed().pages()[0];
  EXPECT_EQ(TextLines(page, false).mid(0, 9),
            (QStringList{"測試公司 總店", "採購單", "請購單位：A01001  總店001", "請購編號：A01A240301-001",
                         "進貨日期：2024/03/01", "需求日期：2024/03/05", "建議供應商：S01 大華食品行",
                         "付款條件：", "備註：急件"}));
  // The deleted line is neither printed nor counted; the empty amount prints and counts 0.
  EXPECT_EQ(CellRows(page).mid(1), (QStringList{"1|S01-001|M001|高麗菜||斤|10|60|600|Y|01",
                                                "3||M004|白米|每包30公斤|包|1|0||N|05",
                                                "4||TAX||||1|450|450|N|"}));
  const QString approval =
      " 核 准 :                          驗 收 :                        初 核:                           申請人： u1";
  EXPECT_EQ(bodyTexts(page), (QStringList{"                                                            採購總額：1,050",
                                          approval}));
  // Nine header texts come first, so index 9 is the total, 10 the approval line and, once it is
  // set, 11 the standing remark.
  const PrintedText& total = page.texts[9];
  EXPECT_EQ(total.font.size, 12);
  EXPECT_EQ(total.align, 6);
  EXPECT_GE(total.rect.top(), page.cells.back().rect.bottom() + 100);
  EXPECT_GE(page.texts[10].rect.top(), total.rect.bottom() + 200);

  // The standing remark is read at every print.
  SaveSetting("VUR", "BVR640", "Remark", "備品");
  // Window and document are unchanged since the first press, so the extra text can come only from
  // the setting just saved.
  Press(w.cmdPrintQ);
  const PrintedPage& again = printed().pages()[0];
  EXPECT_EQ(bodyTexts(again), (QStringList{"                                                            採購總額：1,050",
                                           approval, "備品"}));
  EXPECT_GE(again.texts[11].rect.top(), again.texts[10].rect.bottom() + 100);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Slip, ALongSlipCarriesTheHeaderBlockOntoEveryPage) {
  fmBVR640& w = show(longDocument(70));
  Press(w.cmdPrintQ);
  const auto& pages = printed().pages();
  ASSERT_GE(pages.size(), 2u);
  // Negative until the first page sets it; later pages must have the same left edge.
  double tableLeft = -1;
  int rows = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const PrintedPage& page = pages[i];
    const QStringList texts = TextLines(page, false);
    // The texts are indexed up to 8 below, so a page with fewer has to stop the test here.
    ASSERT_GE(texts.size(), 9);
    EXPECT_EQ(texts.mid(0, 3), (QStringList{"測試公司 總店", "進貨", "請購單位：A01001  總店001"}));
    const double y0 = page.texts[2].rect.top();
    const std::pair<double, double> at[] = {{600, 0},   {7600, 0},   {600, 300}, {7600, 300},
                                            {600, 600}, {7600, 600}, {600, 900}};
    for (int k = 0; k < 7; ++k) {
      EXPECT_EQ(page.texts[2 + k].rect.left(), at[k].first) << k;
      EXPECT_EQ(page.texts[2 + k].rect.top(), y0 + at[k].second) << k;
    }
    ASSERT_FALSE(page.cells.empty());
    for (const PrintedCell& c : page.cells) {
      // Later pages must also keep room for the header block, or their rows would be printed over
      // it.
      EXPECT_GE(c.rect.top(), y0 + 1400);
      EXPECT_EQ(c.font.size, 9);
    }
    // Centred as on the first page: the table's alignment came back after the break.
    if (tableLeft < 0) tableLeft = page.cells.front().rect.left();
    EXPECT_EQ(page.cells.front().rect.left(), tableLeft);
    // From page 2 on the table header comes first.
    if (i > 0) {
      EXPECT_TRUE(page.cells.front().header);
      EXPECT_EQ(page.cells.front().text, "序號");
    }
    // Counts an item row by its first cell. Repeated captions carry the header flag, and the text
    // comparison also leaves out a caption row without it. A line lost or doubled at a page break
    // changes the 70.
    for (const PrintedCell& c : page.cells) rows += !c.header && c.col == 0 && c.text != "序號";
  }
  EXPECT_EQ(rows, 70);
  // Total and approval follow the last row, on the last page.
  const PrintedPage& last = pages.back();
  const QStringList tail = bodyTexts(last);
  ASSERT_EQ(tail.size(), 2);
  // 70 lines at 25 each, summed across the page breaks.
  EXPECT_TRUE(tail[0].endsWith("採購總額：1,750"));
  EXPECT_GE(last.texts[9].rect.top(), last.cells.back().rect.bottom());
  // Pages before the last may hold nothing beyond their nine header texts, so a total printed too
  // early fails here.
  for (size_t i = 0; i + 1 < pages.size(); ++i) EXPECT_EQ(bodyTexts(pages[i]).size(), 0) << i + 1;
}

TEST_P(Slip, SavedAsPdfItHasThePagesLaidOut) {
  fmBVR640& w = show(longDocument(70));
  Press(w.cmdPrintQ);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("slip.pdf");
  ASSERT_TRUE(printed().SavePdf(pdf));
  // Compared with the recorded pages and not with a fixed number, so the test asks only that the
  // slip needs at least two.
  EXPECT_EQ(PdfPageCount(pdf), printed().PageCount());
  EXPECT_GE(printed().PageCount(), 2);
  const QString text = ToolOutput("pdftotext", {pdf, "-"});
  EXPECT_TRUE(text.contains(QStringLiteral("採購總額："))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("測試公司 總店"))) << text.toStdString();
}

TEST_P(Slip, LeavesNoEarlierTableBehindASave) {
  fmBVR640& w = show();
  // An earlier print that offered its table on the slip's own window...
  preview().ResetPage(11);
  // Gives fgList a row to lose; without it the row count of 0 checked later would prove nothing.
  preview().AddFGLine("舊表|1;");
  // ...and one on the shared blank window.
  auto& blank = DefaultInstance<frmVSPBlank>();
  blank.ResetPage(11);
  blank.vsp->StartDoc();
  for (const char* line : {"訂購單;", "序號|物料號|數量;", "1|M001|10;"}) blank.AddFGLine(line);
  blank.vsp->EndDoc();
  QTemporaryDir dir;
  // Saved before the slip is printed, as the reference for the comparison at the end.
  blank.SaveCSV(dir.path(), QStringLiteral("before"));

  Press(w.cmdPrintQ);
  EXPECT_TRUE(shown(preview()));
  EXPECT_FALSE(preview().cmdSaveDoc.Visible());
  EXPECT_EQ(preview().fgList.Rows(), 0);
  // The blank window would save what it saved before.
  EXPECT_TRUE(blank.cmdSaveDoc.Visible());
  blank.SaveCSV(dir.path(), QStringLiteral("after"));
  QFile before(dir.filePath("before.CSV")), after(dir.filePath("after.CSV"));
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  const QByteArray saved = before.readAll();
  // Keeps the comparison below from passing on two files without the table.
  EXPECT_TRUE(saved.contains("M001"));
  EXPECT_EQ(after.readAll(), saved);
}

TEST_P(Slip, AFailureInsideIsReportedAndShowsNoPreview) {
  fmBVR640& w = show();
  // The column states before the press, which a print that stops halfway has to leave as it found
  // them.
  QList<bool> hidden;
  for (int c = 0; c < w.fgItem.Cols(); ++c) hidden << w.fgItem.ColHidden(c);
  G.gConn->Close();
  Press(w.cmdPrintQ);
  EXPECT_EQ(reports(kProc), 1);
  EXPECT_EQ(prompts.boxes().size(), 1);
  EXPECT_FALSE(shown(preview()));
  for (int c = 0; c < w.fgItem.Cols(); ++c) EXPECT_EQ(w.fgItem.ColHidden(c), hidden[c]) << c;
}

}  // namespace
