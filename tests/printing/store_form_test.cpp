// Store order form 8 on the shared blank preview: the guards, pages of eight
// line rows with their page texts and footers, the page as laid out, the
// business tax, the header block and its lookups, the CSV it offers, a
// two-page PDF and the failures that show nothing.
#include <QTemporaryDir>

#include "preview/frmVSPBlank.h"
#include "printing_testing.h"

namespace {

// A press of cmdPrintI8 turns the grid's undeleted lines into pages of sixteen table rows: four of
// header block, the titles, eight for lines, then totals, remark and signatures. The tests compare
// these rows, joined with |, with the constants below, or look for them in the saved CSV and PDF.
// SetUp and showDated put the store, supplier and date values into the database, where the print
// looks them up at the press. Some tests replace or drop SIN_H, so their cases depend on the order
// in which they are written.
const QString kProc = QStringLiteral("fmBVR640_cmdPrintI8_Click");
const QStringList kTitles = {"序", "物料編號", "品名", "規格", "數量", "單位", "單價", "小計"};
const QString kSign = QStringLiteral("主 管:|經 辦:|出 貨:|簽 收:");
// Eight empty cells, hence seven separators.
const QString kEmpty = QStringLiteral("|||||||");
// The address is cut after 12 characters: the 20 letters set in SetUp give ABCDEFGHIJKL in the
// first cell and MNOPQRST in the second.
const QStringList kBlock = {
    "門市名稱:測試公司 總店|門市編號:A01001|單據日期:2024/03/05",
    "門市電話:02-1111|聯絡人:林店長|單據編號:A01A240301-001",
    "門市傳真:02-1112||交貨日期:2024/03/01",
    "送貨地址:ABCDEFGHIJKL|MNOPQRST|總公司電話:02-2345",
};

class StoreForm : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    G.gsCustName = QStringLiteral("大同商行");
    // The supplier's telephone is printed as 總公司電話 and the store's as 門市電話; different values make
    // a mix-up visible.
    db->exec("UPDATE Supp SET Tel = '02-2345' WHERE SuppNo = 'S01'");
    db->exec("UPDATE Corp SET Tel = '02-1111', Fax = '02-1112', CEO = '林店長', INADDR = 'ABCDEFGHIJKLMNOPQRST' "
             "WHERE CompNo = 'A01001'");
  }
  // d shown, its header's FileDate 2024/03/05.
  fmBVR640& showDated(const Doc& d = document()) {
    fmBVR640& w = show(d);
    // Has to follow show, which stores the row updated here. The time of day is there to be
    // dropped: the block prints 2024/03/05.
    db->exec("UPDATE SIN_H SET FileDate = '2024/03/05 10:20:30' WHERE SINNO = '" + d.sinNo + "'");
    return w;
  }
  static Doc numbered(Doc d, const QString& sinNo) {
    d.sinNo = sinNo;
    return d;
  }
  // SIN_H replaced by a narrow table holding S1 with the given FileDate: the
  // suite's own table never holds a null or a text there, other databases may.
  void replaceSinH(const QString& type, const QString& fileDate) {
    // The rename frees the name, so later statements on SIN_H reach the narrow table and not the
    // one set aside.
    db->exec("ALTER TABLE SIN_H RENAME TO SIN_H_kept");
    db->exec("CREATE TABLE SIN_H (SINNO varchar(20), FileDate " + type + ")");
    db->exec("INSERT INTO SIN_H (SINNO, FileDate) VALUES ('S1', " + fileDate + ")");
  }
  // PostgreSQL has no DATETIME type.
  QString dateType() const { return isPostgres() ? "timestamp" : "DATETIME"; }
  static void press(fmBVR640& w) { pressOnDocumentPage(w, w.cmdPrintI8); }
  frmVSPBlank& preview() { return DefaultInstance<frmVSPBlank>(); }
  const PagePrinter& printed() { return preview().vsp.printer(); }

  QTemporaryDir dir;
};
BVR_ENGINES(StoreForm);

TEST_P(StoreForm, StopsAtTheSharedGuards) {
  fmBVR640& w = showDated();
  expectPrintGuards(w, preview(), [&] { press(w); });
}

TEST_P(StoreForm, PagesOfEightLinesWithTheirPageTextsAndFooters) {
  struct Case {
    int lines;
    QList<int> deleted;  // rows
    int pages;
    QString totals;  // the closing row
  };
  // At 25 a line and 5 percent tax, 9 lines give 225, the tax of 11.25 becomes 11 and the sum is
  // 236. Ten lines with two deleted fill exactly one page, since deleted lines take no room.
  const Case cases[] = {
      {8, {}, 1, "合計金額:200|營業稅:10|總計金額:210"},
      {9, {}, 2, "合計金額:225|營業稅:11|總計金額:236"},
      {16, {}, 2, "合計金額:400|營業稅:20|總計金額:420"},
      {17, {}, 3, "合計金額:425|營業稅:21|總計金額:446"},
      {10, {3, 5}, 1, "合計金額:200|營業稅:10|總計金額:210"},
      // Every line deleted: the header and title row once, 8 empty rows, zero totals.
      {2, {1, 2}, 1, "合計金額:0|營業稅:0|總計金額:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 lines, %2 deleted").arg(c.lines).arg(c.deleted.size()).toStdString());
    // The number ends in the line count, which differs from case to case, so the documents stored
    // in this one database keep apart.
    fmBVR640& w = showDated(numbered(longDocument(c.lines), QStringLiteral("A01A240301-0%1").arg(c.lines)));
    for (int r : c.deleted) deleteLine(w, r);
    press(w);
    ASSERT_TRUE(shown(preview()));
    const auto& pages = printed().pages();
    ASSERT_EQ(int(pages.size()), c.pages);

    QStringList printedLines;
    for (int p = 0; p < c.pages; ++p) {
      SCOPED_TRACE(p + 1);
      const PrintedPage& page = pages[p];
      EXPECT_EQ(TextLines(page, false),
                (QStringList{"大同商行", "門市訂貨單", QStringLiteral("第%1頁,共%2頁").arg(p + 1).arg(c.pages)}));
      const QStringList rows = CellRows(page);
      ASSERT_GE(rows.size(), 4 + 1 + 8 + 3);
      QStringList block = kBlock;
      block[1].replace("A01A240301-001", w.txtSInNo.Text());
      EXPECT_EQ(rows.mid(0, 4), block);
      EXPECT_EQ(rows[4], kTitles.join('|'));
      // Eight rows under the titles on every page, lines first.
      const QStringList body = rows.mid(5, 8);
      // Counts this page's filled rows while collecting them across pages, and stops at the first
      // empty one.
      int lines = 0;
      while (lines < 8 && body[lines] != kEmpty) printedLines << body[lines++];
      const bool last = p + 1 == c.pages;
      // A page before the last must be full, and the last is full just when the lines divide
      // evenly: 16 lines equal 8 * 2, but 9 do not, so page 2 must stop early.
      EXPECT_EQ(lines == 8, !last || c.lines - c.deleted.size() == 8 * c.pages);
      for (int k = lines; k < 8; ++k) EXPECT_EQ(body[k], kEmpty) << k;
      // Comparing everything from row 13 on also fixes the page at sixteen rows. Pages before the
      // last show the total captions without figures, and 接次頁 in place of the remark.
      EXPECT_EQ(rows.mid(13), last ? QStringList({c.totals, "備註:急件\r\n", kSign})
                                   : QStringList({"合計金額:|營業稅:|總計金額:", "備註:接次頁\r\n", kSign}));
    }
    QStringList expected;
    // Numbers are not closed up after a deletion: with rows 3 and 5 deleted the form prints 1, 2,
    // 4, 6 and so on.
    for (int i = 1; i <= c.lines; ++i)
      if (!c.deleted.contains(i)) expected << QStringLiteral("%1|M001|高麗菜||1|斤|25|25").arg(i);
    EXPECT_EQ(printedLines, expected);
    preview().Hide();
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(StoreForm, LaysOutTheHeaderTableAndFooterOfAPage) {
  // Nine lines give one full page and one with seven empty rows, so the same format checks cover
  // both kinds of row.
  fmBVR640& w = showDated(longDocument(9));
  press(w);
  ASSERT_EQ(printed().PageCount(), 2);
  for (const PrintedPage& page : printed().pages()) {
    ASSERT_EQ(page.texts.size(), 3u);
    const PrintedText &firm = page.texts[0], &title = page.texts[1], &pageText = page.texts[2];
    EXPECT_EQ(firm.rect.top(), 200);  // the top margin
    // 12 point at 110 percent is 12 * 20 * 110 / 100 = 264 high; the 14 point title comes to 308.
    ExpectTextStyle(firm, 12, true, 7, 110);
    ExpectTextStyle(title, 14, true, 7, 110);
    ExpectTextStyle(pageText, 12, false, 8, 110);
    EXPECT_EQ(pageText.rect.top(), title.rect.bottom() + 100);
    EXPECT_EQ(pageText.rect.right(), printed().PageWidth() - printed().MarginRight());

    // Each row's cell widths and alignments (0 left, 1 centre, 2 right).
    struct Row {
      int index;  // in CellRows order
      QList<double> widths;
      QList<int> aligns;
    };
    // These widths add up to 10100, as do those of the block, totals, remark and signature rows,
    // so a change to one column needs a matching change elsewhere to keep the edges in line.
    const QList<double> lineWidths = {700, 1500, 2300, 1400, 1000, 800, 1200, 1200};
    const QList<int> lineAligns = {1, 0, 0, 0, 2, 0, 2, 2};
    const Row rows[] = {
        {0, {3900, 3100, 3100}, {0, 0, 0}}, {3, {3900, 3100, 3100}, {0, 0, 0}}, {4, lineWidths, lineAligns},
        {5, lineWidths, lineAligns},        {12, lineWidths, lineAligns},       {13, {3500, 3300, 3300}, {0, 0, 0}},
        {14, {10100}, {0}},                 {15, {2600, 2500, 2500, 2500}, {0, 0, 0, 0}},
    };
    std::vector<std::vector<PrintedCell>> cellRows;
    for (const PrintedCell& c : page.cells) {
      // A new group starts when the table or the row changes; a row number alone can repeat in the
      // next table.
      if (cellRows.empty() || cellRows.back().front().table != c.table || cellRows.back().front().row != c.row)
        cellRows.emplace_back();
      cellRows.back().push_back(c);
    }
    ASSERT_EQ(cellRows.size(), 16u);
    for (const Row& r : rows) {
      SCOPED_TRACE(r.index);
      ExpectRowFormat(cellRows[r.index], r.widths, r.aligns);
      for (const PrintedCell& c : cellRows[r.index]) {
        EXPECT_EQ(c.font.size, 12);
        EXPECT_FALSE(c.font.bold);
        EXPECT_FALSE(c.header);
      }
    }
    // The block starts below the page text; the remark row holds a second, empty line.
    EXPECT_GE(cellRows[0][0].rect.top(), pageText.rect.bottom());
    // The closing line break is chopped off, as it is what opens the empty second line.
    EXPECT_EQ(cellRows[14][0].lines, (QStringList{cellRows[14][0].text.chopped(2), ""}));
    // Only the title row is shaded, white.
    ASSERT_EQ(page.boxes.size(), 1u);
    EXPECT_EQ(page.boxes[0].color, 0xFFFFFF);
    EXPECT_EQ(page.boxes[0].rect.top(), cellRows[4][0].rect.top());
  }
}

TEST_P(StoreForm, TheBusinessTaxIsFivePercentOfTheRoundedAmounts) {
  fmBVR640& w = showDated(numbered(longDocument(2), "S1"));
  struct Case {
    const char* first;
    const char* second;
    const char* totals;
  };
  // Amounts are rounded before they are summed, and the tax on the sum then rounds its halves
  // upwards, unlike the amounts: 10 gives 0.5 and prints 1, -30 gives -1.5 and prints -1, while
  // -11 gives -0.55 and prints -1.
  const Case cases[] = {
      {"9", "", "合計金額:9|營業稅:0|總計金額:9"},
      {"10", "", "合計金額:10|營業稅:1|總計金額:11"},
      {"1,000", "234", "合計金額:1,234|營業稅:62|總計金額:1,296"},
      {"-30", "", "合計金額:-30|營業稅:-1|總計金額:-31"},
      {"10.4", "10.5", "合計金額:21|營業稅:1|總計金額:22"},        // 10 and 11
      {"-10.5", "abc", "合計金額:-11|營業稅:-1|總計金額:-12"},  // halves away from zero; no number is 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.totals);
    w.fgItem.TextMatrix(1, 9) = c.first;
    w.fgItem.TextMatrix(2, 9) = c.second;
    press(w);
    ASSERT_EQ(printed().PageCount(), 1);
    const QStringList rows = CellRows(printed().pages()[0]);
    ASSERT_EQ(rows.size(), 16);
    EXPECT_EQ(rows[13], c.totals);
    // Row 6 is the second line, after the block, the titles and the first line, and field 7 is its
    // last cell. So abc is printed although it counts as 0.
    EXPECT_EQ(rows[6].section('|', 7), c.second);  // the line shows the cell as it stands
  }
}

TEST_P(StoreForm, HeaderBlockReadsTheStoreTheSupplierAndTheDocumentDate) {
  fmBVR640& w = showDated(numbered(document(), "S1"));
  struct Case {
    const char* name;
    const char* sinNo;
    const char* address;
    std::function<void()> change;
    QStringList block;  // cells that differ from the first case's are the point
  };
  // Changes pile up from case to case: Z'99 and S9 stay on the window for the last case, which
  // therefore expects empty store fields again. The replaced SIN_H would stay as well, so that
  // case has to come last.
  const Case cases[] = {
      {"number trimmed, its row found", " S1 ", "ABCDEFGHIJKLMNOPQRST", [] {},
       {"門市名稱:測試公司 總店|門市編號:A01001|單據日期:2024/03/05", "門市電話:02-1111|聯絡人:林店長|單據編號:S1",
        "門市傳真:02-1112||交貨日期:2024/03/01", "送貨地址:ABCDEFGHIJKL|MNOPQRST|總公司電話:02-2345"}},
      {"no header row", "S2", "台北市中山北路一段12號", [] {},
       {"門市名稱:測試公司 總店|門市編號:A01001|單據日期:", "門市電話:02-1111|聯絡人:林店長|單據編號:S2",
        "門市傳真:02-1112||交貨日期:2024/03/01", "送貨地址:台北市中山北路一段12號||總公司電話:02-2345"}},
      {"13 characters", "S1", "台北市中山北路一段123號", [] {},
       {"門市名稱:測試公司 總店|門市編號:A01001|單據日期:2024/03/05", "門市電話:02-1111|聯絡人:林店長|單據編號:S1",
        "門市傳真:02-1112||交貨日期:2024/03/01", "送貨地址:台北市中山北路一段123|號|總公司電話:02-2345"}},
      {"a character beyond 16 bits counts once", "S1", "一二三四五六七八九十壹𠀋號", [] {},
       {"門市名稱:測試公司 總店|門市編號:A01001|單據日期:2024/03/05", "門市電話:02-1111|聯絡人:林店長|單據編號:S1",
        "門市傳真:02-1112||交貨日期:2024/03/01", "送貨地址:一二三四五六七八九十壹𠀋|號|總公司電話:02-2345"}},
      {"no store or supplier row", "S1", "", [&] {
         // The apostrophe must get through the lookup and print as typed; an unknown store or
         // supplier empties its cells but does not stop the form.
         w.txtDeptNo.Text = "Z'99";
         w.txtSuppNo.Text = "S9";
       },
       {"門市名稱:|門市編號:Z'99|單據日期:2024/03/05", "門市電話:|聯絡人:|單據編號:S1", "門市傳真:||交貨日期:2024/03/01",
        "送貨地址:||總公司電話:"}},
      {"a null FileDate", "S1", "", [&] { replaceSinH(dateType(), "NULL"); },
       {"門市名稱:|門市編號:Z'99|單據日期:", "門市電話:|聯絡人:|單據編號:S1", "門市傳真:||交貨日期:2024/03/01",
        "送貨地址:||總公司電話:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A 12-character address fills the first cell and leaves the second empty; a 13th character
    // moves over. The character 𠀋 takes two UTF-16 units, so a cut after 12 units would split it.
    db->exec(QStringLiteral("UPDATE Corp SET INADDR = '%1' WHERE CompNo = 'A01001'").arg(c.address));
    // Changes the window alone: no document is stored as S2, so its date cell stays empty.
    w.txtSInNo.Text = c.sinNo;
    c.change();
    press(w);
    ASSERT_TRUE(shown(preview()));
    ASSERT_EQ(printed().PageCount(), 1);
    EXPECT_EQ(CellRows(printed().pages()[0]).mid(0, 4), c.block);
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(StoreForm, OffersEveryPrintedRowAsCsv) {
  fmBVR640& w = showDated(longDocument(9));
  press(w);
  ASSERT_TRUE(shown(preview()));
  EXPECT_TRUE(preview().cmdSaveDoc.Visible());
  const auto cells = [](const QString& row) { return CsvLine(row.split('|'), 10); };
  QStringList expected;
  for (int p = 1; p <= 2; ++p) {
    // The page text contains a comma, so its cell is quoted in the file.
    expected << CsvLine({"大同商行"}, 10) << CsvLine({"門市訂貨單"}, 10)
             << CsvLine({QStringLiteral("\"第%1頁,共2頁\"").arg(p)}, 10);
    for (const QString& row : kBlock) expected << cells(row);
    expected << CsvLine(kTitles, 10);
    for (int i = 8 * p - 7; i <= std::min(8 * p, 9); ++i)
      expected << cells(QStringLiteral("%1|M001|高麗菜||1|斤|25|25").arg(i));
  }
  // Page 1's footer stands after its lines, page 2's after its empty rows.
  const QStringList continued = {cells("合計金額:|營業稅:|總計金額:"), CsvLine({"\"備註:接次頁\r\n\""}, 10),
                                 cells(kSign)};
  // The first 16 entries are page 1's three texts, four block rows, titles and eight lines; its
  // footer goes in behind them.
  expected = expected.mid(0, 16) + continued + expected.mid(16);
  // One line on page 2 leaves seven rows to fill up to eight.
  for (int k = 0; k < 7; ++k) expected << CsvLine({}, 10);
  expected << cells("合計金額:225|營業稅:11|總計金額:236") << CsvLine({"\"備註:急件\r\n\""}, 10) << cells(kSign);
  // The remark cells hold their line break, so the file's lines break inside them.
  EXPECT_EQ(SavedCsvLines(preview(), dir.path(), QStringLiteral("store8")),
            expected.join("\r\n").split("\r\n"));
}

TEST_P(StoreForm, ANineLineFormAsPdfHasTwoPages) {
  fmBVR640& w = showDated(longDocument(9));
  press(w);
  const QString pdf = dir.filePath("store8.pdf");
  ASSERT_TRUE(printed().SavePdf(pdf));
  EXPECT_EQ(PdfPageCount(pdf), 2);
  const QString text = ToolOutput("pdftotext", {pdf, "-"});
  // This text belongs to page 2 and 接次頁 to page 1, so finding both shows that each page's text
  // reached the file.
  EXPECT_TRUE(text.contains(QStringLiteral("第2頁,共2頁"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("備註:接次頁"))) << text.toStdString();
}

TEST_P(StoreForm, AFailureIsReportedAndShowsNoPreview) {
  fmBVR640& w = showDated(numbered(document(), "S1"));
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  // The second case drops the narrow table that the first one created. The other way round, the
  // rename would find no SIN_H.
  const Case cases[] = {
      {"a FileDate that is no date", [&] { replaceSinH("varchar(30)", "'not a date'"); }},
      {"no header table", [&] { db->exec("DROP TABLE SIN_H"); }},
  };
  // The reports add up over the test, so the expected count rises by one with each case.
  int reported = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    preview().Hide();
    c.change();
    press(w);
    EXPECT_EQ(reports(kProc), ++reported);
    EXPECT_FALSE(shown(preview()));
  }
}

}  // namespace
