// Store purchase order 7 on the shared blank preview: the guards, the page as
// laid out (title, store and supplier block, lines, the rounded total and the
// signature line), missing store or supplier rows, the CSV it offers after
// another print on the same preview, and a failed lookup.
#include <QTemporaryDir>

#include "preview/frmVSPBlank.h"
#include "printing_testing.h"

namespace {

// Procedure name under which the failed lookup test counts the error reports.
const QString kProc = QStringLiteral("fmBVR640_cmdPrintI7_Click");
// Eight titles, one for each column of the line table. The page test joins them with bars, and the
// CSV test expects them as one row, so a changed title breaks both.
const QStringList kTitles = {"序", "物料名稱", "廠商貨號", "單位", "數量", "單價", "小計", "備註"};
// The runs of 36 and 40 blanks are part of the expected text. With the labels the length is 9 + 36
// + 5 + 40 + 6 = 96, which the layout test checks.
const QString kSignature = QStringLiteral("  採購部簽章 :") + QString(36, u' ') + QStringLiteral("門市簽收:") +
                           QString(40, u' ') + QStringLiteral("訂購日期： ");

// Fixture for printing order 7 from the document page. Each test shows a document, presses the
// print button and then reads the preview's printer, the recorded boxes or the saved CSV. The
// store and supplier details it expects are set in SetUp.
class StoreOrder : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // These are updates, so the base SetUp must already have created supplier S01 and store
    // A01001. Without those rows nothing would change and the block values would stay empty.
    db->exec("UPDATE Supp SET Tel = '02-2345', Fax = '02-9999', Contact = '王小明', PayType = '月結' "
             "WHERE SuppNo = 'S01'");
    db->exec("UPDATE Corp SET INADDR = '台北市中山北路1號', CEO = '林店長', Tel = '02-1111', "
             "invtitle = '測試股份有限公司', invidno = '12345678' WHERE CompNo = 'A01001'");
  }
  // The default instance is shared, so whatever one print leaves on it is still there for the next
  // print in the same test.
  frmVSPBlank& preview() { return DefaultInstance<frmVSPBlank>(); }
  const PagePrinter& printed() { return preview().vsp.printer(); }

  // Amounts 12.5, 7.4 and 1,234 on the lines shown, a fourth line of 999 deleted.
  fmBVR640& showAmounts() {
    Doc d = document();
    // This line is deleted again below. Its 999 would be easy to spot in the total if deleted
    // lines were still counted.
    d.lines << Line(4, "M004", "1", "999", "999", "包", "N", "05");
    fmBVR640& w = show(d);
    // Typed into the grid after the document is shown, and deliberately not quantity times price
    // (10 x 60 is not 12.5), so the print must take the amounts as they stand. Rounded one by one,
    // they give 13 + 7 + 1234 = 1254. The comma in the third must be read as a thousands
    // separator.
    w.fgItem.TextMatrix(1, 9) = "12.5";
    w.fgItem.TextMatrix(2, 9) = "7.4";
    w.fgItem.TextMatrix(3, 9) = "1,234";
    deleteLine(w, 4);
    return w;
  }

  QTemporaryDir dir;
};
BVR_ENGINES(StoreOrder);

TEST_P(StoreOrder, StopsAtTheSharedGuards) {
  fmBVR640& w = show();
  // The press is handed over as a callback, so the helper decides when to print.
  expectPrintGuards(w, preview(), [&] { pressOnDocumentPage(w, w.cmdPrintI7); });
}

TEST_P(StoreOrder, LaysOutTitleStoreAndSupplierLinesTotalAndSignature) {
  fmBVR640& w = showAmounts();
  pressOnDocumentPage(w, w.cmdPrintI7);
  ASSERT_TRUE(shown(preview()));
  // Stops here on a wrong count, because the next line indexes the first page.
  ASSERT_EQ(printed().PageCount(), 1);
  const PrintedPage& page = printed().pages()[0];
  EXPECT_EQ(page.orientation, 0);

  // The signature paragraph is wider than the page and wraps at the right margin.
  const QStringList texts = TextLines(page, false);
  ASSERT_GE(texts.size(), 3);
  EXPECT_EQ(texts.mid(0, 2), (QStringList{"測試公司 總店", "採購訂貨單"}));
  // Joining the wrapped pieces with nothing between them shows that the wrap lost no blanks.
  EXPECT_EQ(texts.mid(2).join(QString()), kSignature);
  EXPECT_EQ(kSignature.size(), 96);
  ExpectTextStyle(page.texts[0], 14, true, 7, 130);
  ExpectTextStyle(page.texts[1], 12, true, 7, 130);
  const PrintedText& signature = page.texts[2];
  ExpectTextStyle(signature, 12, false, 7, 120);  // as the line table left them

  // Six block rows, the title row, the three printed lines (the deleted one
  // neither printed nor counted) and the total of the rounded amounts.
  EXPECT_EQ(CellRows(page), (QStringList{
                                "交貨日期|2024/03/01||進貨單號|A01A240301-001",
                                "門市地址|台北市中山北路1號||供應商|大華食品行",
                                "到貨窗口|林店長||聯絡窗口|王小明",
                                "聯絡電話|02-1111||聯絡電話|02-2345",
                                "發票抬頭|測試股份有限公司||傳真號碼|02-9999",
                                "統編|12345678||付款方式|月結",
                                kTitles.join('|'),
                                "1|高麗菜|S01-001|斤|10|60|12.5|",
                                "2|雞蛋|S01-002|箱|2|650|7.4|",
                                "3||||1|450|1,234|",
                                "|||訂購總額:|1254|",
                            }));

  const auto block = RowCells(page, 1, 0);
  ExpectRowFormat(block, {1500, 3000, 100, 1500, 3000}, {0, 0, 0, 0, 0});
  for (const PrintedCell& c : block) {
    EXPECT_EQ(c.font.size, 12);
    EXPECT_FALSE(c.font.bold);
    EXPECT_EQ(c.lineSpacing, 110);
  }
  const auto titleRow = RowCells(page, 2, 0);
  const auto line = RowCells(page, 2, 1);
  // Row 0 holds the titles and rows 1 to 3 the lines, so the total is row 4. A printed deleted
  // line would push it down.
  const auto total = RowCells(page, 2, 4);
  const QList<double> widths = {700, 2300, 1500, 800, 800, 1200, 1200, 1600};
  ExpectRowFormat(titleRow, widths, {1, 0, 0, 1, 2, 2, 2, 1});
  ExpectRowFormat(line, widths, {1, 0, 0, 1, 2, 2, 2, 1});
  for (const PrintedCell& c : line) {
    EXPECT_EQ(c.font.size, 12);
    EXPECT_EQ(c.lineSpacing, 120);
  }
  // The 2800 cell spans unit, quantity and price (800 + 800 + 1200), which keeps the total under
  // the amount column.
  ExpectRowFormat(total, {700, 2300, 1500, 2800, 1200, 1600}, {1, 0, 0, 2, 2, 1});
  ASSERT_FALSE(total.empty());
  EXPECT_EQ(titleRow[0].rect.top(), RowCells(page, 1, 5)[0].rect.bottom() + 300);
  // Only the title row is shaded, white; the block and the total row have no border.
  ASSERT_EQ(page.boxes.size(), 1u);
  EXPECT_EQ(page.boxes[0].color, 0xFFFFFF);
  EXPECT_EQ(page.boxes[0].rect.top(), titleRow[0].rect.top());
  // Every border line must lie between the top of the title row and the top of the total row. A
  // line's ends may come in either order, hence min and max.
  for (const PrintedLine& l : page.lines) {
    EXPECT_GE(std::min(l.line.y1(), l.line.y2()), titleRow[0].rect.top());
    EXPECT_LE(std::max(l.line.y1(), l.line.y2()), total[0].rect.top());
  }
  // The loop above would also pass with no lines at all.
  EXPECT_FALSE(page.lines.empty());
  EXPECT_EQ(signature.rect.top(), total[0].rect.bottom() + 300);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(StoreOrder, MissingStoreOrSupplierRowsPrintEmptyValues) {
  fmBVR640& w = show();
  struct Case {
    const char* name;
    const char* deptNo;
    const char* suppNo;
    QStringList block;
  };
  // The supplier name still prints for the unknown S9, so it does not come from the supplier row.
  // The quote in Z'99 checks that a key containing one does not break the lookup.
  const Case cases[] = {
      {"both found, keys trimmed", " A01001 ", " S01 ",
       {"交貨日期|2024/03/01||進貨單號|A01A240301-001", "門市地址|台北市中山北路1號||供應商|大華食品行",
        "到貨窗口|林店長||聯絡窗口|王小明", "聯絡電話|02-1111||聯絡電話|02-2345",
        "發票抬頭|測試股份有限公司||傳真號碼|02-9999", "統編|12345678||付款方式|月結"}},
      {"no supplier row", "A01001", "S9",
       {"交貨日期|2024/03/01||進貨單號|A01A240301-001", "門市地址|台北市中山北路1號||供應商|大華食品行",
        "到貨窗口|林店長||聯絡窗口|", "聯絡電話|02-1111||聯絡電話|", "發票抬頭|測試股份有限公司||傳真號碼|",
        "統編|12345678||付款方式|"}},
      {"no store row", "Z'99", "S01",
       {"交貨日期|2024/03/01||進貨單號|A01A240301-001", "門市地址|||供應商|大華食品行",
        "到貨窗口|||聯絡窗口|王小明", "聯絡電話|||聯絡電話|02-2345", "發票抬頭|||傳真號碼|02-9999",
        "統編|||付款方式|月結"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.txtDeptNo.Text = c.deptNo;
    w.txtSuppNo.Text = c.suppNo;
    pressOnDocumentPage(w, w.cmdPrintI7);
    // The preview is reused for each case, so one page also shows that a print replaces the
    // previous one.
    ASSERT_EQ(printed().PageCount(), 1);
    EXPECT_EQ(CellRows(printed().pages()[0]).mid(0, 6), c.block);
  }
  // A missing row is not an error: the values stay blank and no box appears.
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(StoreOrder, OffersOnlyItsOwnLinesAsCsvAfterAnotherPrint) {
  fmBVR640& w = showAmounts();
  pressOnDocumentPage(w, w.cmdPrintI1);  // form 1 left its eleven-column table on the preview
  // Makes sure the wider table really is there, otherwise the CSV check below would prove nothing
  // about leftovers.
  ASSERT_EQ(preview().fgList.Cols(), 11);
  pressOnDocumentPage(w, w.cmdPrintI7);
  ASSERT_TRUE(shown(preview()));
  EXPECT_TRUE(preview().cmdSaveDoc.Visible());
  EXPECT_EQ(preview().cmdSaveDoc.Caption(), "存檔");
  // Unlike on the page, the total row has no merged cell here, so its label and sum fall in the
  // fourth and fifth columns. The signature is one unwrapped row, and 1,234 is quoted because of
  // its comma.
  EXPECT_EQ(SavedCsvLines(preview(), dir.path(), QStringLiteral("store7")),
            (QStringList{
                CsvLine({"測試公司 總店"}, 8),
                CsvLine({"採購訂貨單"}, 8),
                CsvLine({"交貨日期", "2024/03/01", "", "進貨單號", "A01A240301-001"}, 8),
                CsvLine({"門市地址", "台北市中山北路1號", "", "供應商", "大華食品行"}, 8),
                CsvLine({"到貨窗口", "林店長", "", "聯絡窗口", "王小明"}, 8),
                CsvLine({"聯絡電話", "02-1111", "", "聯絡電話", "02-2345"}, 8),
                CsvLine({"發票抬頭", "測試股份有限公司", "", "傳真號碼", "02-9999"}, 8),
                CsvLine({"統編", "12345678", "", "付款方式", "月結"}, 8),
                CsvLine(kTitles, 8),
                CsvLine({"1", "高麗菜", "S01-001", "斤", "10", "60", "12.5"}, 8),
                CsvLine({"2", "雞蛋", "S01-002", "箱", "2", "650", "7.4"}, 8),
                CsvLine({"3", "", "", "", "1", "450", "\"1,234\""}, 8),
                CsvLine({"", "", "", "訂購總額:", "1254"}, 8),
                CsvLine({kSignature}, 8),
            }));
}

TEST_P(StoreOrder, AFailedLookupIsReportedAndShowsNoPreview) {
  fmBVR640& w = show();
  // Renamed only after the window is shown, so that the print's own lookup meets the missing
  // table. That makes the query fail, unlike a store that is merely not found.
  db->exec("ALTER TABLE Corp RENAME TO Corp_kept");
  pressOnDocumentPage(w, w.cmdPrintI7);
  EXPECT_EQ(reports(kProc), 1);
  EXPECT_FALSE(shown(preview()));
}

}  // namespace
