// The catering purchase order on a new logo preview shown modally: its own
// guards, the paging into 30 numbered rows, the columns of either edition,
// the restaurant and supplier block with the dates, the footer, the logo from
// the DAT folder, the CSV it offers, a failing header, and the order as PDF,
// whole (asked for on a machine without a printer) or the pages chosen in the
// printer dialog.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "platform/db.h"
#include "preview/frmVSPBlankLogo.h"
#include "printing_testing.h"
#include "support/modal_driver.h"

namespace {

// Seven cells joined by "|", the form CellRows gives a laid-out row, so it compares directly with
// the title row of a page. A column added here must also be added in itemRows, blankRows and
// csvLines.
const QString kTitles = QStringLiteral("序號|品名|包裝規格|單位|訂貨量|到貨量|備註");
// The procedure name under which a failed page header is expected to be reported; the failing
// header test counts reports by it.
const QString kHeadProc = QStringLiteral("fmBVR640_PrintHeadC");

// What the modal preview held while it was up.
struct Printed {
  // Copied out while the preview is up, because print() closes the preview before the tests look
  // at anything.
  std::vector<PrintedPage> pages;
  QStringList csv;  // the shadow grid saved as CSV, read back in CP950
  bool saveShown = false;
  QString proposal;  // the name the save dialog proposed
  double endY = 0;   // the page printer's position after the last footer
  double marginRight = 0;
};

// Creates missing folders on the way and writes PNG data whatever the name's suffix. The checks
// are EXPECT, not ASSERT, because ASSERT may only be used in functions returning void. The path
// comes back so that a caller can create and name a picture in one expression.
QString writePicture(const QString& path) {
  EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  EXPECT_TRUE(image.save(path, "PNG"));
  return path;
}

// The static row builders return expected rows as CellRows gives them, cells joined by "|". A
// whole page is then a sum such as headRows() + kTitles + itemRows(1, 30) + signRows(), 5 + 1 + 30
// + 3 = 39 rows.
class Catering : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // These values reappear literally in headRows, so the two must change together. An UPDATE that
    // matches no row changes nothing, so the rows A01001 and S01 must exist once the base SetUp is
    // done.
    db->exec("UPDATE Corp SET Tel = '02-1111', CEO = '林店長', INADDR = '台北市中山北路1號' WHERE CompNo = 'A01001'");
    db->exec("UPDATE Supp SET Tel = '02-2222', Fax = '02-3333', Contact = '王小明' WHERE SuppNo = 'S01'");
  }

  // Presses the button (the document tab's, or runs the hidden one) and
  // records the modal preview, which it then closes.
  Printed print(fmBVR640& w, bool hiddenButton = false, const std::function<void(frmVSPBlankLogo&)>& also = {}) {
    // Filled by the handler below through a reference. If no preview opens it keeps its defaults,
    // and the callers' page count checks fail on the empty list.
    Printed out;
    ModalDriver driver;
    // Runs inside the button press, while the preview is modal. Everything has to be read here,
    // before cmdExit_Click ends the preview and lets the press return.
    driver.OnForm("frmVSPBlankLogo", [&](Form& f) {
      auto& frm = static_cast<frmVSPBlankLogo&>(f);
      // Comes first so that a test can print from the preview before its state is recorded and it
      // is closed.
      if (also) also(frm);
      out.pages = frm.vsp->pages();
      out.saveShown = frm.cmdSaveDoc.Visible;
      out.csv = SavedCsvLines(frm, dir.path(), QStringLiteral("order"));
      frm.cmdSaveDoc_Click();  // no name answered: nothing written
      // last() means the dialog opened by the save click just above, so nothing that opens a file
      // dialog may come between the two.
      out.proposal = prompts.fileDialogs().last().request.fileName;
      out.endY = frm.vsp->CurrentY();
      out.marginRight = frm.vsp->MarginRight();
      frm.cmdExit_Click();
    });
    if (hiddenButton) {
      // Calls the handler directly, so the tab and the visible button play no part in this path.
      w.cmdPrintI3I_Click();
    } else {
      w.tabPage.CurrTab = 0;
      Press(w.cmdPrintI3);
    }
    return out;
  }

  // The rows a page header hands on: the restaurant and supplier block and the dates.
  static QStringList headRows(const QString& sinNo = QStringLiteral("A01A240301-001"),
                              const QString& orderDate = QString(), const QString& arrival = QStringLiteral("3月1日")) {
    // The first three rows have three cells, the two date rows only two. The order matters to the
    // tests of failing headers: mid(0, 3) is the block without dates, mid(0, 4) the block with the
    // order date alone. An empty date leaves its label and an empty cell.
    return {"餐廳別:總店001|餐廳電話:02-1111|餐廳連絡人:林店長",
            "餐廳地址:台北市中山北路1號|廠商電話:02-2222|廠商連絡人:王小明",
            "廠商名稱:大華|廠商傳真:02-3333|採購單號: " + sinNo, "訂貨日期|" + orderDate,
            "到貨日期|" + arrival};
  }
  // Item rows numbered from..to of the long document's lines (高麗菜, 1 斤).
  static QStringList itemRows(int from, int to) {
    // For n = 1 the row reads "1|高麗菜||斤|1|1|", with package and remark empty. Numbers restart on
    // each page, so the 31st line of a document is expected as itemRows(1, 1) on page 2, not as
    // row 31.
    QStringList rows;
    for (int n = from; n <= to; ++n) rows << QStringLiteral("%1|高麗菜||斤|1|1|").arg(n);
    return rows;
  }
  static QStringList blankRows(int from) {
    // Fills a page up to row 30: blankRows(2) gives the 29 rows 2 to 30, and a start above 30
    // would give none. Blank rows keep their number in the first cell.
    QStringList rows;
    for (int n = from; n <= 30; ++n) rows << QStringLiteral("%1||||||").arg(n);
    return rows;
  }
  static QStringList csvLines(const QStringList& rows) {
    // Seven is the cell count of an item row; the shorter header rows go through the same call, so
    // both kinds are expected at the same width.
    QStringList lines;
    for (const QString& row : rows) lines << CsvLine(row.split('|'), 7);
    return lines;
  }
  // The user's id follows the first signature label in the same cell. Without a label the cell is
  // the id alone; with the label "採購:" and the user U1 it reads "採購:U1".
  static QStringList signRows(const QString& user = QStringLiteral("u1")) { return {"|" + user, "|", "|"}; }

  QTemporaryDir dir;
};
BVR_ENGINES(Catering);

TEST_P(Catering, OwnGuardsSayWhyInTheMessageBarAndLookNothingUp) {
  fmBVR640& w = show();
  struct Case {
    const char* name;
    std::function<void()> change;
    const char* message;
  };
  // The second case tells two guards apart: a number of two blanks gets past the first check,
  // which only refuses an empty text, while a date of two blanks counts as missing and gives the
  // message.
  const Case cases[] = {
      {"no document number", [&] { w.txtSInNo.Text = ""; }, "請先輸入訂貨單號..."},
      {"blanks pass as a number", [&] { w.txtSInNo.Text = "  ", w.txtSInDate.Text = "  "; }, "一定要有進貨日期"},
      {"blank department", [&] { w.txtDeptNo.Text = " "; }, "一定要指定進貨部門"},
      {"blank supplier", [&] { w.txtSuppNo.Text = "   "; }, "一定要指定進貨廠商"},
      {"only the title row", [&] { w.fgItem.Rows = 1; }, "沒有任何品項，無法印採購單"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one window and each spoils a field. Without a fresh start, an earlier case's
    // blank could trip its own guard first and hide the one under test.
    reshow(w);
    prompts.clear();
    w.elaMsg.Caption = "";
    c.change();
    // Taken after the window is set up again and before the button is pressed, so the comparison
    // below covers only statements run by the press itself.
    const unsigned long long statements = db::StatementsRun();
    ModalDriver driver;  // a preview shown would fail here
    w.tabPage.CurrTab = 0;
    Press(w.cmdPrintI3);
    EXPECT_EQ(w.elaMsg.Caption(), QString::fromUtf8(c.message));
    EXPECT_EQ(prompts.beeps(), 2);
    EXPECT_TRUE(prompts.boxes().isEmpty());
    EXPECT_EQ(db::StatementsRun(), statements);
    EXPECT_TRUE(driver.Opened().isEmpty());
  }
}

TEST_P(Catering, PagesOfThirtyNumberedRowsEachWithHeaderAndFooter) {
  struct Case {
    int lines;
    // An order without lines still prints one page of 30 blank rows, and exactly 60 lines give two
    // full pages with no empty third one. The 31st line opens page 2, which is filled up with 29
    // blank rows.
    std::vector<QStringList> items;  // per page: item rows, then blank rows
  };
  const Case cases[] = {
      {0, {blankRows(1)}},
      {1, {itemRows(1, 1) + blankRows(2)}},
      {30, {itemRows(1, 30)}},
      {31, {itemRows(1, 30), itemRows(1, 1) + blankRows(2)}},
      {60, {itemRows(1, 30), itemRows(1, 30)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Doc d = longDocument(c.lines + 2);
    // Padded to three digits, so 0 lines give A01A240301-000 and 31 give A01A240301-031: each case
    // has its own document number, which also shows in the header.
    d.sinNo = QStringLiteral("A01A240301-%1").arg(c.lines, 3, 10, QLatin1Char('0'));
    fmBVR640& w = show(d);
    deleteLine(w, 1);
    deleteLine(w, c.lines + 2);
    const Printed p = print(w);
    // An ASSERT, since the loop below indexes c.items by page and would run past its end if there
    // were more pages than expected.
    ASSERT_EQ(p.pages.size(), c.items.size());
    for (size_t i = 0; i < p.pages.size(); ++i) {
      SCOPED_TRACE(i);
      const PrintedPage& page = p.pages[i];
      EXPECT_EQ(page.orientation, 0);
      EXPECT_EQ(CellRows(page), headRows(d.sinNo) + QStringList{kTitles} + c.items[i] + signRows());
      EXPECT_EQ(TextLines(page, false), QStringList{"總店001進貨"});
    }
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Catering, PageLaidOutInItsFormatsAndSteps) {
  fmBVR640& w = show();
  const Printed p = print(w);
  ASSERT_EQ(p.pages.size(), 1u);
  const PrintedPage& page = p.pages[0];
  const PrintedText& title = page.texts[0];
  EXPECT_EQ(title.text, "總店001進貨");
  EXPECT_EQ(title.font.name, "新細明體");
  EXPECT_EQ(title.font.size, 14);
  EXPECT_FALSE(title.font.bold);
  EXPECT_EQ(title.align, 7);
  EXPECT_EQ(title.rect.top(), 300);

  struct Rows {
    const char* name;
    int first, count;
    QList<double> widths;
    QList<int> aligns;
    double fontSize;
    bool bold;
  };
  // Alignment codes are 0 for left, 1 for centre and 2 for right. The title row uses these columns
  // too, but with all seven cells centred.
  const QList<int> itemAligns = {1, 0, 0, 1, 2, 2, 2};
  // These widths add up to 10000 twips, as do the two date cells (6700 + 3300). The footer test
  // uses that sum to work out where the centred table starts.
  const QList<double> itemWidths = {800, 2600, 2700, 800, 1000, 1000, 1100};
  // The second and third values are the first row and the row count on the page: 3 + 2 + 1 + 3 +
  // 27 + 3 = 39. The order has three items, so rows 9 to 35 are the blank ones.
  const Rows rows[] = {
      {"block", 0, 3, {3800, 3300, 3200}, {0, 0, 0}, 12, false},
      {"dates", 3, 2, {6700, 3300}, {1, 1}, 12, false},
      {"titles", 5, 1, itemWidths, {1, 1, 1, 1, 1, 1, 1}, 12, false},
      {"items", 6, 3, itemWidths, itemAligns, 10, false},
      {"blank", 9, 27, itemWidths, itemAligns, 10, false},
      {"signatures", 36, 3, {2000, 6500}, {0, 0}, 12, true},
  };
  for (const Rows& r : rows) {
    SCOPED_TRACE(r.name);
    for (int k = r.first; k < r.first + r.count; ++k) {
      const auto cells = RowCells(page, 1, k);
      ASSERT_EQ(cells.size(), size_t(r.widths.size())) << k;
      for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].rect.width(), r.widths[i]);
        EXPECT_EQ(cells[i].align, r.aligns[i]);
        EXPECT_EQ(cells[i].font.size, r.fontSize);
        EXPECT_EQ(cells[i].font.bold, r.bold);
      }
    }
  }
  // 300 below the title, 30 between block and dates, 200 and 80 above the
  // signatures, the three (empty) remarks 100 below them.
  EXPECT_EQ(RowCells(page, 1, 0)[0].rect.top(), title.rect.bottom() + 300);
  EXPECT_EQ(RowCells(page, 1, 3)[0].rect.top(), RowCells(page, 1, 2)[0].rect.bottom() + 30);
  EXPECT_EQ(RowCells(page, 1, 36)[0].rect.top(), RowCells(page, 1, 35)[0].rect.bottom() + 280);
  const double signBottom = RowCells(page, 1, 38)[0].rect.bottom();
  EXPECT_EQ(RowCells(page, 1, 36)[0].rect.height(), 12 * 20 * 1.3);
  // Empty remarks still take their lines: three lines of 12 points at 20 twips a point and 1.2
  // spacing are 864 twips, so the position ends 964 below the signatures.
  EXPECT_EQ(p.endY, signBottom + 100 + 3 * 12 * 20 * 1.2);
  // Block and signatures without border, dates and the table with every line.
  const auto bordered = [&](int row) {
    // A row counts as bordered when a horizontal line lies exactly on its top edge and starts at
    // or left of its first cell. The gap of 280 above the signatures keeps the table's bottom line
    // from being taken for theirs.
    const QRectF cell = RowCells(page, 1, row)[0].rect;
    for (const PrintedLine& l : page.lines)
      if (l.line.y1() == cell.top() && l.line.y2() == cell.top() && l.line.x1() <= cell.left()) return true;
    return false;
  };
  for (int row : {0, 1, 2, 36, 37, 38}) EXPECT_FALSE(bordered(row)) << row;
  for (int row : {3, 4, 5, 6, 20}) EXPECT_TRUE(bordered(row)) << row;
  EXPECT_TRUE(page.boxes.empty());  // the yellow titles only head a table broken onto a new page
}

TEST_P(Catering, QuantityColumnsByEdition) {
  fmBVR640& w = show();
  const auto set = [&](int row, const QStringList& cells) {
    // Grid columns of the name, package, unit and the two quantities. Column 7 is printed as the
    // arrived quantity and column 23 as the ordered one, except in the YLMA edition.
    const int cols[] = {4, 5, 6, 7, 23};
    for (int i = 0; i < 5; ++i) w.fgItem.TextMatrix(row, cols[i]) = cells[i];
  };
  set(1, {"白米", "25kg", "包", "2.5", "12"});
  set(2, {"雞蛋", "每箱15台斤", "箱", "2.500", ""});
  set(3, {"", "", "", "1,200", "abc"});
  struct Case {
    const char* edition;
    QStringList rows, csv;
  };
  // YLMA prints column 7 under the ordered quantity and leaves the arrived one empty. The match is
  // case sensitive, so "ylma" prints like the other editions. Quantities are printed as plain
  // numbers: "2.500" becomes 2.5, "1,200" becomes 1200, and an empty text or "abc" becomes 0.
  const Case cases[] = {
      {"", {"1|白米|25kg|包|12|2.5|", "2|雞蛋|每箱15台斤|箱|0|2.5|", "3||||0|1200|"},
       {"1,白米,25kg,包,12,2.5,", "2,雞蛋,每箱15台斤,箱,0,2.5,", "3,,,,0,1200,"}},
      {"KWOB", {"1|白米|25kg|包|12|2.5|", "2|雞蛋|每箱15台斤|箱|0|2.5|", "3||||0|1200|"},
       {"1,白米,25kg,包,12,2.5,", "2,雞蛋,每箱15台斤,箱,0,2.5,", "3,,,,0,1200,"}},
      {"YLMA", {"1|白米|25kg|包|2.5||", "2|雞蛋|每箱15台斤|箱|2.5||", "3||||1200||"},
       {"1,白米,25kg,包,2.5,,", "2,雞蛋,每箱15台斤,箱,2.5,,", "3,,,,1200,,"}},
      {"ylma", {"1|白米|25kg|包|12|2.5|", "2|雞蛋|每箱15台斤|箱|0|2.5|", "3||||0|1200|"},
       {"1,白米,25kg,包,12,2.5,", "2,雞蛋,每箱15台斤,箱,0,2.5,", "3,,,,0,1200,"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    // Changed while the same window stays open, so the edition must be read at each print rather
    // than once when the window is shown.
    G.gvCustApp = c.edition;
    const Printed p = print(w);
    ASSERT_EQ(p.pages.size(), 1u);
    EXPECT_EQ(CellRows(p.pages[0]).mid(6, 3), c.rows);
    // The CSV has no column titles, so the items follow the five header lines directly. Comparing
    // everything up to the end also proves that no blank rows or signatures are saved.
    EXPECT_EQ(p.csv.mid(5), c.csv);
  }
}

TEST_P(Catering, HeaderBlockFindsTrimmedCodesAndDates) {
  // The doubled apostrophe stores the code B'1. The name stored here differs from the window's
  // department on purpose: the header must still print 總店001, while phone, contact and address
  // come from this row.
  db->exec("INSERT INTO Corp (CompNo, CompName, CompSName, DeptNo, StockNo, Remark, Tel, CEO, INADDR) "
           "VALUES ('B''1', '林家', '林家', '', 0, '', '03-1', '林老闆', '新竹市')");
  // The full and the short name differ, so the test shows that the short one, 歐凱, is printed.
  db->exec("INSERT INTO Supp (SuppNo, SuppName, SuppSName, Tel, Fax, Contact) "
           "VALUES ('O''K', '歐凱商行', '歐凱', '04-1', '04-2', '陳先生')");
  fmBVR640& w = show();
  struct Case {
    const char* name;
    const char *deptNo, *suppNo, *spoDate, *sinDate;
    QStringList head;
  };
  // Codes are looked up without their surrounding blanks, and a code with no row leaves the labels
  // with nothing after them instead of failing. Months and days lose their leading zero:
  // 2024/01/09 prints as 1月9日.
  const Case cases[] = {
      {"dates of the western calendar", "A01001", "S01", "2005/03/05", "2005/03/05",
       headRows("A01A240301-001", "3月5日", "3月5日")},
      {"blank order date", " A01001 ", " S01 ", "  ", "2024/12/25", headRows("A01A240301-001", "", "12月25日")},
      {"apostrophes in the codes", " B'1 ", " O'K ", "2024/01/09", "2024/01/10",
       {"餐廳別:總店001|餐廳電話:03-1|餐廳連絡人:林老闆", "餐廳地址:新竹市|廠商電話:04-1|廠商連絡人:陳先生",
        "廠商名稱:歐凱|廠商傳真:04-2|採購單號: A01A240301-001", "訂貨日期|1月9日", "到貨日期|1月10日"}},
      {"codes without a row", "Z9", "S9", "", "2024/03/01",
       {"餐廳別:總店001|餐廳電話:|餐廳連絡人:", "餐廳地址:|廠商電話:|廠商連絡人:",
        "廠商名稱:|廠商傳真:|採購單號: A01A240301-001", "訂貨日期|", "到貨日期|3月1日"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.txtDeptNo.Text = c.deptNo;
    w.txtSuppNo.Text = c.suppNo;
    w.txtSpoDate.Text = c.spoDate;
    w.txtSInDate.Text = c.sinDate;
    const Printed p = print(w);
    ASSERT_EQ(p.pages.size(), 1u);
    EXPECT_EQ(CellRows(p.pages[0]).mid(0, 5), c.head);
    EXPECT_EQ(p.csv.mid(0, 5), csvLines(c.head));
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Catering, AFailingHeaderEndsOnlyItselfAndIsReportedOnce) {
  struct Case {
    const char* name;
    const char *spoDate, *sinDate;
    bool suppGone;
    QStringList head;  // what each page's header printed
  };
  // What is printed shows how far the header got. A bad order date stops it after the three block
  // rows, a bad arrival date after the order date row, and a failed supplier lookup before even
  // the title. The column titles, items and signatures follow all the same.
  const Case cases[] = {
      {"order date no date", "2005/13/45", "2024/03/01", false, headRows().mid(0, 3)},
      {"arrival date no date", "2024/02/28", "2024/02/30", false, headRows("A01A240301-001", "2月28日").mid(0, 4)},
      {"supplier lookup fails", "", "2024/03/01", true, {}},
  };
  // 31 lines make two pages, so the header fails twice while only one report and one box are
  // expected.
  fmBVR640& w = show(longDocument(31));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.txtSpoDate.Text = c.spoDate;
    w.txtSInDate.Text = c.sinDate;
    if (c.suppGone) db->exec("ALTER TABLE Supp RENAME TO Supp_gone");
    prompts.clear();
    const Printed p = print(w);
    // Put back before the checks, because a failing ASSERT leaves the test at once and would skip
    // it.
    if (c.suppGone) db->exec("ALTER TABLE Supp_gone RENAME TO Supp");
    ASSERT_EQ(p.pages.size(), 2u);
    EXPECT_EQ(reports(kHeadProc), 1);
    EXPECT_EQ(prompts.boxes().size(), 1);
    EXPECT_EQ(CellRows(p.pages[0]), c.head + QStringList{kTitles} + itemRows(1, 30) + signRows());
    EXPECT_EQ(CellRows(p.pages[1]), c.head + QStringList{kTitles} + itemRows(1, 1) + blankRows(2) + signRows());
    EXPECT_EQ(TextLines(p.pages[1], false), c.suppGone ? QStringList{} : QStringList{"總店001進貨"});
  }
}

TEST_P(Catering, FooterSignaturesAndRemarksFromTheParameters) {
  G.gsUserID = "U1";
  setParam("SinSign1", "採購:");
  setParam("SinSign2", "");
  setParam("SinSign3", "主管:");
  fmBVR640& w = show(longDocument(31));
  struct Case {
    const char* name;
    QStringList remarks;  // empty: none stored
  };
  // The case without remarks has to run first: parameters stored by a case stay for the next one.
  const Case cases[] = {
      {"no remarks", {}},
      {"three remarks", {"請於上午十點前送達", "", "發票請寄總公司"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < c.remarks.size(); ++i) setParam(QStringLiteral("SinRemark%1").arg(i + 1), c.remarks[i]);
    const Printed p = print(w);
    ASSERT_EQ(p.pages.size(), 2u);
    QStringList texts = {"總店001進貨"};
    for (const QString& r : c.remarks)
      if (!r.isEmpty()) texts << r;
    for (const PrintedPage& page : p.pages) {
      EXPECT_EQ(CellRows(page).mid(CellRows(page).size() - 3), (QStringList{"|採購:U1", "|", "|主管:"}));
      EXPECT_EQ(TextLines(page, false), texts);
      // Starts at 1 because text 0 is the title; the rest are the remarks.
      for (size_t i = 1; i < page.texts.size(); ++i) {
        EXPECT_EQ(page.texts[i].align, 6);
        EXPECT_EQ(page.texts[i].font.size, 12);
        EXPECT_FALSE(page.texts[i].font.bold);
        EXPECT_EQ(page.texts[i].rect.left(), 1440);
      }
    }
    // The footer's right margin of 500 stays: page 2's centred table sits
    // within it, page 1's within the margin of 1440.
    EXPECT_EQ(p.marginRight, 500);
    // Half of 11906 - 10000, that is 953. The table is wider than the space between the margins,
    // so centring it puts its left edge outside the margin of 1440.
    EXPECT_EQ(RowCells(p.pages[0], 1, 5)[0].rect.left(), (1440 + 11906 - 1440 - 10000) / 2);
    // Rows number on through the document: page 1 holds 39 (5 header, the
    // titles, 30 items, 3 signatures).
    const auto page2Titles = RowCells(p.pages[1], 1, 39 + 5);
    EXPECT_EQ(CellTexts(page2Titles).join('|'), kTitles);
    // With the right margin at 500 the centre moves to the right: (12846 - 10000) / 2 = 1423,
    // against 953 on page 1.
    EXPECT_EQ(page2Titles[0].rect.left(), (1440 + 11906 - 500 - 10000) / 2);
    // 300 and 30 are the gaps measured in the layout test; the remaining 720 and 600 are taken up
    // by the three block rows and the two date rows.
    EXPECT_EQ(page2Titles[0].rect.top(), p.pages[1].texts[0].rect.bottom() + 300 + 720 + 30 + 600);
  }
}

TEST_P(Catering, LogoFromTheDatFolderOnEveryPage) {
  const QString dat = program.dat();
  writePicture(dat + "/logo.png");
  writePicture(dat + "/logos/x.png");
  writePicture(dat + "/Logo Big.PNG");
  writePicture(program.bin() + "/../x.png");
  const QString outside = writePicture(dir.filePath("outside.png"));
  // An ASSERT, since without the link the case "link.png" would pass merely because the file is
  // missing. The link's target is a real picture outside the DAT folder.
  ASSERT_TRUE(QFile::link(outside, dat + "/link.png"));
  fmBVR640& w = show(longDocument(31));
  struct Case {
    const char* logoFile;  // nullptr: no such parameter
    bool logo;
  };
  // Either slash may lead into a subfolder, and blanks and capitals in a name are accepted. A
  // missing file, a folder, a path climbing out of DAT or a link pointing out of it gives a print
  // without a logo and without a message.
  const Case cases[] = {
      {"logo.png", true},
      {"", false},  // a new window: the picture of the print before is gone
      {"logos\\x.png", true},
      {"logos/x.png", true},
      {"Logo Big.PNG", true},
      {nullptr, false},
      {"gone.png", false},
      {"../x.png", false},
      {"..\\x.png", false},
      {"logos", false},
      {"link.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logoFile ? c.logoFile : "missing");
    // Removed each time so that the nullptr case really runs without the parameter, which is not
    // the same as the empty value tested before it.
    db->exec("DELETE FROM xxPARAM WHERE ParamID = 'LogoFile'");
    if (c.logoFile) setParam("LogoFile", c.logoFile);
    const Printed p = print(w);
    ASSERT_EQ(p.pages.size(), 2u);
    for (const PrintedPage& page : p.pages) {
      ASSERT_EQ(page.pictures.size(), c.logo ? 1u : 0u);
      if (!c.logo) continue;
      EXPECT_TRUE(page.pictures[0].overlay);
      EXPECT_EQ(page.pictures[0].rect, QRectF(1200, 0, 1800, 1000));
    }
  }
  // An absolute path, even to a picture that exists, is no logo.
  setParam("LogoFile", outside);
  EXPECT_TRUE(print(w).pages[0].pictures.empty());
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Catering, OffersTheHeaderAndItemRowsOfEveryPageAsCsv) {
  fmBVR640& w = show(longDocument(31));
  w.txtDeptName.Text = "總店/001";
  const Printed p = print(w);
  ASSERT_EQ(p.pages.size(), 2u);
  EXPECT_TRUE(p.saveShown);
  // The title keeps the department's name; the proposed file name cannot
  // point into another folder.
  EXPECT_EQ(p.pages[0].texts[0].text, "總店/001進貨");
  EXPECT_EQ(p.proposal, "總店001進貨");
  QStringList head = headRows();
  head[0].replace("總店001", "總店/001");
  // The header is repeated for each page, but titles, blank rows and signatures are left out: 5 +
  // 30 + 5 + 1 = 41 lines.
  EXPECT_EQ(p.csv, csvLines(head + itemRows(1, 30) + head + itemRows(1, 1)));
}

TEST_P(Catering, HiddenButtonAndEntryModePrintTheSame) {
  writePicture(program.dat() + "/logo.png");
  setParam("LogoFile", "logo.png");
  fmBVR640& w = show();
  const Printed shown = print(w);
  w.fgItem.Editable = flexEDKbdMouse;
  // Changed in the window only, so the print must take the number from the field. It is the one
  // difference expected between the two prints, in the third header row.
  w.txtSInNo.Text = "NEW-1";
  const Printed entry = print(w, true);
  ASSERT_EQ(shown.pages.size(), 1u);
  ASSERT_EQ(entry.pages.size(), 1u);
  QStringList rows = CellRows(shown.pages[0]);
  rows[2].replace("A01A240301-001", "NEW-1");
  EXPECT_EQ(CellRows(entry.pages[0]), rows);
  EXPECT_EQ(TextLines(entry.pages[0], false), TextLines(shown.pages[0], false));
  EXPECT_EQ(entry.pages[0].pictures.size(), 1u);
  EXPECT_EQ(entry.csv.size(), shown.csv.size());
}

TEST_P(Catering, AFailedCommandShowsNoPreview) {
  fmBVR640& w = show();
  // A missing Supp table only cuts the page header short; without Corp the whole command fails, is
  // reported under the button's handler and opens nothing.
  db->exec("ALTER TABLE Corp RENAME TO Corp_gone");
  ModalDriver driver;
  w.tabPage.CurrTab = 0;
  Press(w.cmdPrintI3);
  db->exec("ALTER TABLE Corp_gone RENAME TO Corp");
  EXPECT_EQ(reports("fmBVR640_cmdPrintI3_Click"), 1);
  EXPECT_TRUE(driver.Opened().isEmpty());
}

TEST_P(Catering, WithoutAPrinterThePrintAsksAndTheOrderGoesToThePdfChosen) {
  PagePrinter::SetTestDevices(QStringList{});  // none installed, none default
  fmBVR640& w = show(longDocument(31));
  const QString pdf = dir.filePath("order.pdf");
  // Plays the user's part: the handler fills in the file, and returning true accepts the dialog.
  prompts.answerPrint([&](PrintDialogRequest& r) {
    r.outputFile = pdf;
    return true;
  });
  print(w, false, [&](frmVSPBlankLogo& frm) { frm.cmdPrint_Click(); });
  ASSERT_EQ(prompts.printDialogs().size(), 1);
  EXPECT_EQ(PdfPageCount(pdf), 2);
  // The text is read one page at a time, so a header missing from either page is noticed.
  for (const char* page : {"1", "2"}) {
    const QString text = ToolOutput("pdftotext", {"-f", page, "-l", page, pdf, "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("採購單號:"))) << page << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("總店001進貨"))) << page;
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Catering, PrinterDialogPrintsTheChosenPagesOfTheOrder) {
  // 91 lines fill three pages and put one line on a fourth, so pages 2 to 3 are a true middle part
  // of the order.
  fmBVR640& w = show(longDocument(91));
  const QString pdf = dir.filePath("range.pdf");
  prompts.answerPrint([](PrintDialogRequest& r) {
    r.fromPage = 2;
    r.toPage = 3;
    return true;
  });
  const Printed p = print(w, false, [&](frmVSPBlankLogo& frm) {
    frm.vsp->setOutputFileName(pdf);
    frm.cmdSetupPrinter_Click();
  });
  // The range limits only what is printed; the preview keeps its four pages. The PDF then has two,
  // each with one order number label.
  ASSERT_EQ(p.pages.size(), 4u);
  EXPECT_EQ(PdfPageCount(pdf), 2);
  EXPECT_EQ(ToolOutput("pdftotext", {pdf, "-"}).count(QStringLiteral("採購單號:")), 2);
}

}  // namespace
