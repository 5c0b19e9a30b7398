// Purchase order form 1 and two to a sheet on the shared blank preview: the
// guards, the page as laid out (title, header lines and the supplier's
// contacts, item table, total, approval and address), the CSV it offers, a
// long order as PDF, and the second copy placed on the sheet.
#include <QFile>
#include <algorithm>
#include <QTemporaryDir>

#include "preview/frmVSPBlank.h"
#include "printing_testing.h"

namespace {

// The spacing is part of the line: 6 characters, 34 spaces, 4 characters, 27 spaces and 5
// characters make the 76 checked in the layout test.
const QString kApproval = QStringLiteral(" 核 准 :") + QString(34, u' ') + QStringLiteral("初 核:") +
                          QString(27, u' ') + QStringLiteral("訂購人： ");
// The 60 leading spaces push the caption to the right. The amount is appended directly, so tests
// can search for this caption without knowing the sum.
const QString kTotalCaption = QString(60, u' ') + QStringLiteral("訂購總額：");
const QStringList kTitles = {"序號", "廠商號", "物料號", "物料名稱", "規格", "單位",
                             "數量", "單價", "金額", "入庫", "大類別"};

// Both order forms print on the shared preview, which is not modal, so tests press the button and
// then read printed() directly. It refers to the live printer, and pages taken from it are good
// only until the next print.
class Order1 : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // Phone, mobile and extra information are stored with surrounding spaces on purpose. Form 1
    // prints them trimmed, as 02-2345 and 0912分機3, while two to a sheet prints them as stored.
    // These updates need the rows set up by the base class, so they come after its SetUp.
    db->exec("UPDATE Supp SET Tel = ' 02-2345 ', Fax = '02-9999', Contact = '王小明', Mobil = ' 0912 ', "
             "PayType = '月結', MiscInfo = ' 分機3 ' WHERE SuppNo = 'S01'");
    db->exec("UPDATE Corp SET INADDR = '台北市中山北路1號' WHERE CompNo = 'A01001'");
  }
  frmVSPBlank& preview() { return DefaultInstance<frmVSPBlank>(); }
  // The order buttons stand on the document page.
  static void pressOnDocumentPage(fmBVR640& w, CommandButton& b) {
    w.tabPage.CurrTab = 0;
    Press(b);
  }
  const PagePrinter& printed() { return preview().vsp.printer(); }

  // Holds the CSV and PDF files; the directory is removed together with the fixture.
  QTemporaryDir dir;
};
BVR_ENGINES(Order1);

TEST_P(Order1, FormOneStopsAtTheSharedGuards) {
  fmBVR640& w = show();
  expectPrintGuards(w, preview(), [&] { pressOnDocumentPage(w, w.cmdPrintI1); });
}

TEST_P(Order1, TwoToASheetStopsAtTheSharedGuards) {
  fmBVR640& w = show();
  expectPrintGuards(w, preview(), [&] { pressOnDocumentPage(w, w.cmdPrintID); });
}

TEST_P(Order1, FormOneLaysOutTitleHeaderTableAndClosingLines) {
  fmBVR640& w = show();
  w.txtSpoDate.Text = "2024/03/04";
  pressOnDocumentPage(w, w.cmdPrintI1);
  ASSERT_TRUE(shown(preview()));
  ASSERT_EQ(printed().PageCount(), 1);
  const PrintedPage& page = printed().pages()[0];
  EXPECT_EQ(page.orientation, 0);
  // Two title lines, eleven header texts and three closing lines. The indexes used below (0 and 1,
  // 2 to 12, 13 to 15) depend on this count.
  ASSERT_EQ(page.texts.size(), 16u);
  EXPECT_EQ(TextLines(page, false),
            (QStringList{"測試公司 總店", "採購訂貨單",
                         "進貨部門：A01001  總店001", "進貨單號：A01A240301-001",
                         "進貨日期：2024/03/01", "進貨廠商：S01 大華食品行",
                         "聯絡電話：02-2345", "傳真: 02-9999",
                         "聯絡人：王小明", "手機: 0912分機3",
                         "交貨日期：2024/03/04", "付款條件: 月結",
                         "備註：急件",
                         kTotalCaption + w.txtAAmt.Text(), kApproval, "貨送 : 台北市中山北路1號"}));
  EXPECT_EQ(w.txtAAmt.Text(), "2,350");  // the tax line included
  for (int i : {0, 1}) {
    EXPECT_EQ(page.texts[i].font.size, 14);
    EXPECT_TRUE(page.texts[i].font.bold);
    EXPECT_EQ(page.texts[i].align, 7);
  }
  // Header lines at X 600 and 6600, 300 apart, the remark 400 above the table.
  const double y0 = page.texts[2].rect.top();
  EXPECT_GE(y0, page.texts[1].rect.bottom());
  // The header texts run in pairs: even k stands left, odd k right, and k / 2 is the line. For k =
  // 10, the remark, that gives y0 + 1500, 400 above the table at y0 + 1900.
  for (int k = 0; k < 11; ++k) {
    SCOPED_TRACE(k);
    const PrintedText& t = page.texts[2 + k];
    EXPECT_EQ(t.rect.left(), k % 2 == 0 ? 600 : 6600);
    EXPECT_EQ(t.rect.top(), y0 + 300 * (k / 2));
    EXPECT_EQ(t.font.size, 12);
    EXPECT_FALSE(t.font.bold);
    EXPECT_EQ(t.align, 6);
  }

  // The title row on white, then every line, the tax line as an ordinary one.
  EXPECT_EQ(CellRows(page), (QStringList{kTitles.join('|'), "1|S01-001|M001|高麗菜||斤|10|60|600|Y|01",
                                         "2|S01-002|M002|雞蛋|每箱15台斤|箱|2|650|1300|Y|05",
                                         "3||TAX||||1|450|450|N|"}));
  const auto titleRow = RowCells(page, 1, 0);
  ASSERT_EQ(titleRow.size(), 11u);
  EXPECT_EQ(titleRow[0].rect.top(), y0 + 1900);
  // Eleven columns, 11000 wide in total. Quantity, price and amount share alignment 2, while the
  // line number and 入庫 use 1.
  const QList<double> widths = {600, 1200, 1200, 1600, 1000, 1000, 800, 800, 1000, 600, 1200};
  const QList<int> aligns = {1, 0, 0, 0, 0, 0, 2, 2, 2, 1, 0};
  const auto line = RowCells(page, 1, 1);
  ASSERT_EQ(line.size(), 11u);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(titleRow[i].rect.width(), widths[i]);
    EXPECT_EQ(line[i].rect.width(), widths[i]);
    EXPECT_EQ(line[i].align, aligns[i]);
    EXPECT_EQ(line[i].font.size, 8);
    EXPECT_FALSE(line[i].header);
  }
  ASSERT_FALSE(page.boxes.empty());
  EXPECT_EQ(page.boxes[0].color, 0xFFFFFF);
  EXPECT_EQ(page.boxes[0].rect.top(), titleRow[0].rect.top());
  EXPECT_EQ(page.boxes.size(), 1u);  // the lines carry no shade

  // Total 100, approval 200, address 300 below what precedes them, at 12 points.
  const PrintedText &total = page.texts[13], &approval = page.texts[14], &address = page.texts[15];
  EXPECT_EQ(total.rect.top(), page.cells.back().rect.bottom() + 100);
  EXPECT_EQ(approval.rect.top(), total.rect.bottom() + 200);
  EXPECT_EQ(address.rect.top(), approval.rect.bottom() + 300);
  for (const PrintedText* t : {&total, &approval, &address}) {
    EXPECT_EQ(t->font.size, 12);
    EXPECT_EQ(t->align, 6);
  }
  EXPECT_EQ(kApproval.size(), 76);
}

TEST_P(Order1, FormOneHeaderTrimsTheSupplierAndShowsMissingRowsAsCaptions) {
  Doc d = document();
  // With no company name the first text drops out, which leaves 15 texts instead of 16 and moves
  // each index down by one: the title is now text 0 and the supplier text 4.
  d.deptNo = "Z99";  // a department without a company row
  fmBVR640& w = show(d);
  ASSERT_EQ(w.txtCompName.Text(), "");
  struct Case {
    const char* suppNo;
    QStringList lines;  // header texts 3 to 10
  };
  // The supplier number is trimmed before the contacts are looked up, so " S01 " still finds them.
  // S9 has no row, so its captions stand without values. The name stays 大華食品行 in both cases
  // because it comes from the window, where only the number was changed.
  const Case cases[] = {
      {" S01 ",
       {"進貨廠商：S01 大華食品行", "聯絡電話：02-2345", "傳真: 02-9999", "聯絡人：王小明", "手機: 0912分機3",
        "交貨日期：", "付款條件: 月結"}},
      {" S9 ", {"進貨廠商：S9 大華食品行", "聯絡電話：", "傳真: ", "聯絡人：", "手機: ", "交貨日期：", "付款條件: "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suppNo);
    w.txtSuppNo.Text = c.suppNo;
    pressOnDocumentPage(w, w.cmdPrintI1);
    ASSERT_EQ(printed().PageCount(), 1);
    const PrintedPage& page = printed().pages()[0];
    const QStringList texts = TextLines(page, false);
    ASSERT_EQ(texts.size(), 15);
    EXPECT_EQ(texts.mid(4, 7), c.lines);
    EXPECT_EQ(texts.last(), "貨送 : ");
    // The empty company paragraph still takes its 14-point line above the title.
    const PrintedText& title = page.texts[0];
    EXPECT_EQ(title.text, "採購訂貨單");
    // The title stands one line height below the top margin, the room taken by the empty
    // paragraph.
    EXPECT_EQ(title.rect.top(), printed().MarginTop() + title.rect.height());
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Order1, FormOneOffersItsTableAsCsv) {
  db->exec("INSERT INTO Corp (CompNo, CompName, CompSName, DeptNo, StockNo, Remark, INADDR) "
           "VALUES ('D01', '總務處', '總務', 'D01', 0, '', '台中市公益路2號')");
  fmBVR640& w = show();
  // The second line must be missing from the CSV, while the third keeps its number 3.
  deleteLine(w, 2);
  // These fields are changed after the document is shown, and the CSV must carry the changed
  // values. The address follows the typed department, so it becomes that of D01. The total is the
  // typed 500, not the 600 + 450 of the remaining lines.
  w.txtDeptNo.Text = "D01";
  w.txtDeptName.Text = "總務";
  w.txtSInNo.Text = "S1";
  w.txtAAmt.Text = "500";
  pressOnDocumentPage(w, w.cmdPrintI1);
  ASSERT_TRUE(shown(preview()));
  EXPECT_TRUE(preview().cmdSaveDoc.Visible());
  // The lines are compared as padded to the 11 columns of the table, so header and closing lines
  // have the same number of fields as the items. The company name is not part of the CSV.
  EXPECT_EQ(SavedCsvLines(preview(), dir.path(), QStringLiteral("order")), (QStringList{
                            CsvLine({"採購訂貨單"}, 11),
                            CsvLine({"進貨部門：D01  總務", "進貨單號：S1"}, 11),
                            CsvLine({"進貨日期：2024/03/01", "進貨廠商：S01 大華食品行"}, 11),
                            CsvLine({"聯絡電話：02-2345", "傳真: 02-9999"}, 11),
                            CsvLine({"聯絡人：王小明", "手機: 0912分機3"}, 11),
                            CsvLine({"交貨日期：", "付款條件: 月結"}, 11),
                            CsvLine({"備註：急件"}, 11),
                            CsvLine(kTitles, 11),
                            CsvLine({"1", "S01-001", "M001", "高麗菜", "", "斤", "10", "60", "600", "Y", "01"}, 11),
                            CsvLine({"3", "", "TAX", "", "", "", "1", "450", "450", "N", ""}, 11),
                            CsvLine({kTotalCaption + "500"}, 11),
                            CsvLine({kApproval}, 11),
                            CsvLine({"貨送 : 台中市公益路2號"}, 11),
                        }));
}

TEST_P(Order1, ALongFormOneAsPdfEndsWithItsTotalOnTheLastPage) {
  fmBVR640& w = show(longDocument(70));
  w.txtAAmt.Text = "500";
  pressOnDocumentPage(w, w.cmdPrintI1);
  const auto& pages = printed().pages();
  ASSERT_GE(pages.size(), 2u);
  // Stops before the last page, since the total may stand only there.
  for (size_t i = 0; i + 1 < pages.size(); ++i) EXPECT_EQ(FindText(pages[i], kTotalCaption), nullptr) << i;
  const PrintedText* total = FindText(pages.back(), kTotalCaption);
  ASSERT_TRUE(total);
  EXPECT_GE(total->rect.top(), pages.back().cells.back().rect.bottom() + 100);
  EXPECT_TRUE(FindText(pages.back(), "貨送 : "));

  const QString pdf = dir.filePath("order.pdf");
  ASSERT_TRUE(printed().SavePdf(pdf));
  EXPECT_EQ(PdfPageCount(pdf), printed().PageCount());
  // The search below leaves out the caption's leading spaces, because plain pdftotext output does
  // not reproduce the spacing of the layout.
  const QString text = ToolOutput("pdftotext", {pdf, "-"});
  EXPECT_TRUE(text.contains(QStringLiteral("採購訂貨單"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("訂購總額：500"))) << text.toStdString();
}

// The second copy starts at half the sheet if the first one ends above it, otherwise at the top
// margin of a new page. Three lines fit into the upper half and 25 do not.
TEST_P(Order1, TwoToASheetPlacesTheSecondCopyByWhereTheFirstEnds) {
  struct Case {
    const char* name;
    int lines;
    bool samePage;
  };
  for (const Case& c : {Case{"short", 3, true}, Case{"long", 25, false}}) {
    SCOPED_TRACE(c.name);
    Doc d = longDocument(c.lines);
    d.sinNo = QStringLiteral("A01A240301-%1").arg(c.lines, 3, 10, QLatin1Char('0'));
    fmBVR640& w = show(d);
    w.txtSuppNo.Text = " S01 ";
    // Two different amounts show which field is printed: 75 must appear as the total and 999 must
    // not.
    w.txtTAmt.Text = "75";
    w.txtAAmt.Text = "999";
    // A form 1 before it left its table on the window.
    pressOnDocumentPage(w, w.cmdPrintI1);
    ASSERT_TRUE(preview().cmdSaveDoc.Visible());
    pressOnDocumentPage(w, w.cmdPrintID);
    ASSERT_TRUE(shown(preview()));
    EXPECT_FALSE(preview().cmdSaveDoc.Visible());
    EXPECT_EQ(preview().fgList.Rows(), 0);

    const auto& pages = printed().pages();
    ASSERT_EQ(pages.size(), c.samePage ? 1u : 2u);
    // The sheet is 16838 twips high, the length of A4, so the middle lies at 8419.
    const double half = pages[0].size.height() / 2;
    ASSERT_EQ(half, 8419);
    // Where each copy begins: its company paragraph.
    std::vector<std::pair<size_t, const PrintedText*>> companies;
    for (size_t p = 0; p < pages.size(); ++p)
      for (const PrintedText& t : pages[p].texts)
        if (t.text == "測試公司 總店") companies.push_back({p, &t});
    ASSERT_EQ(companies.size(), 2u);
    EXPECT_EQ(companies[0].first, 0u);
    EXPECT_EQ(companies[0].second->rect.top(), 1000);
    const PrintedText* approval1 = FindText(pages[0], QStringLiteral(" 核 准 :"));
    ASSERT_TRUE(approval1);
    EXPECT_EQ(approval1->rect.bottom() > half, !c.samePage) << approval1->rect.bottom();
    EXPECT_EQ(companies[1].first, c.samePage ? 0u : 1u);
    EXPECT_EQ(companies[1].second->rect.top(), c.samePage ? half : printed().MarginTop());

    // Each copy: the company alone, the header as entered at X 600 and 7600,
    // no MiscInfo, the goods amount, the approval line 150 below, no address.
    for (const auto& [p, company] : companies) {
      const PrintedPage& page = pages[p];
      // Searches by address, not by wording, because on a shared page both copies carry the same
      // company text.
      const auto at = std::find_if(page.texts.begin(), page.texts.end(),
                                   [&](const PrintedText& t) { return &t == company; });
      // Makes sure that 14 texts follow from here before they are read: the company, eleven header
      // texts, the total and the approval line.
      ASSERT_LE(at + 14, page.texts.end());
      QStringList texts;
      for (auto t = at; t != at + 14; ++t) texts << t->text;
      EXPECT_EQ(texts, (QStringList{"測試公司 總店", "進貨部門：A01001  總店001", "進貨單號：" + d.sinNo,
                                    "進貨日期：2024/03/01", "進貨廠商： S01  大華食品行", "聯絡電話： 02-2345 ",
                                    "傳真: 02-9999", "聯絡人：王小明", "手機:  0912 ", "交貨日期：",
                                    "付款條件: 月結", "備註：急件", kTotalCaption + "75", kApproval}));
      EXPECT_EQ(at->font.size, 14);
      // The right column begins at 7600 here, not at 6600 as on form 1.
      for (int k = 1; k <= 11; ++k) EXPECT_EQ((at + k)->rect.left(), k % 2 == 1 ? 600 : 7600) << k;
      EXPECT_EQ((at + 13)->rect.top(), (at + 12)->rect.bottom() + 150);
    }
    for (const PrintedPage& page : pages) {
      EXPECT_EQ(FindText(page, "採購訂貨單"), nullptr);
      EXPECT_EQ(FindText(page, "貨送"), nullptr);
    }
    // Counts item rows by their first cell and skips repeated headers and title rows. Both copies
    // must be complete, so 3 lines give 6 rows and 25 give 50, however they are spread over the
    // pages.
    int rows = 0;
    for (const PrintedPage& page : pages)
      for (const PrintedCell& cell : page.cells) rows += !cell.header && cell.col == 0 && cell.text != "序號";
    EXPECT_EQ(rows, 2 * c.lines);
    // Hidden so that the next case has to show the preview again by itself.
    preview().Hide();
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

}  // namespace
