// The stationery form-fill prints: the shown document on the shared blank
// preview, every listed document and the selected ones on a preview of their
// own shown modally; paging at 20 lines, the fixed positions, the totals, the
// header values of each print, batches in list order, and the PDF.
#include <QHeaderView>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "preview/frmVSPBlank.h"
#include "printing_testing.h"
#include "storage/fmQuery.h"

namespace {

// The date and the time follow each other with no space, and textAt compares whole strings, so the
// print must produce exactly this text.
const QString kNow = QStringLiteral("列印日期：2024/03/1510:30:00");
// The runs of spaces and the trailing ones belong to the text. Tests look it up by equality, so
// changing a single space makes the signature line count as missing.
const QString kSignatures =
    QStringLiteral("經  理             課  長               股  長              經  辦             營業簽收    ");

// Tests read two kinds of preview. The shared one stays open and is read through sharedPrinted()
// after the button press. A batch preview is modal, so its pages have to be taken while it is up,
// which batch() does.
class FormFill : public PrintTest {
 protected:
  frmVSPBlank& shared() { return DefaultInstance<frmVSPBlank>(); }
  // Returns a reference to the live printer, so a later print on the shared preview changes what
  // it shows. A test that compares across prints must copy the texts first.
  const PagePrinter& sharedPrinted() { return shared().vsp.printer(); }

  // The documents stored and listed by the document query, all of them.
  fmBVR640& listed(const QList<Doc>& docs) {
    // Documents stored by an earlier call in the same test stay in the database, so a second call
    // lists them too.
    for (const Doc& d : docs) store(d);
    fmBVR640& w = window();
    ModalDriver driver;
    // The handler has to be registered before ExecQuery, because the query form is modal and the
    // call returns only once the form is answered. Clearing the inputs before OK leaves the query
    // without criteria.
    driver.OnForm("fmQuery", [](Form& f) {
      auto& q = static_cast<fmQuery&>(f);
      ClearInputs(q);
      q.cmdOK.PerformClick();
    });
    EXPECT_TRUE(w.ExecQuery());
    return w;
  }
  static Doc numbered(int n, int lines = 1) {
    Doc d = longDocument(lines);
    // n is not padded, so only 1 to 9 keep the usual length: 7 gives A01A240301-007, while 10
    // would give A01A240301-0010.
    d.sinNo = QStringLiteral("A01A240301-00%1").arg(n);
    return d;
  }

  // A batch print: its pages as laid out on the preview it showed modally,
  // which must not be the shared one.
  std::vector<PrintedPage> batch(CommandButton& button) {
    // Filled by copy inside the handler, so the result does not depend on the preview after it
    // closes. It stays empty if no preview opens, which callers notice by checking the size or the
    // page texts.
    std::vector<PrintedPage> pages;
    ModalDriver driver;
    // Hiding the form at the end is what ends its modal state and lets the button press return.
    driver.OnForm("frmVSPBlank", [&](Form& f) {
      EXPECT_NE(&f, static_cast<Form*>(&shared()));
      EXPECT_TRUE(f.ShownModally());
      pages = static_cast<frmVSPBlank&>(f).vsp.printer().pages();
      f.Hide();
    });
    Press(button);
    return pages;
  }

  // The text whose line starts at that point, "" when none does.
  static QString textStartingAt(const PrintedPage& page, const QPointF& at) {
    // The comparison is exact, with no tolerance, and the first text at that point wins.
    for (const PrintedText& t : page.texts)
      if (t.rect.topLeft() == at) return t.text;
    return QString();
  }
  static const PrintedText* textAt(const PrintedPage& page, const QString& text) {
    for (const PrintedText& t : page.texts)
      if (t.text == text) return &t;
    return nullptr;
  }
  static QStringList pageTexts(const PrintedPage& page) { return TextLines(page, false); }
  // Per page: the document number and the page text ("A01A240301-001 頁次:1/1").
  static QStringList numbers(const std::vector<PrintedPage>& pages) {
    QStringList out;
    // mid(6) drops the six characters of the caption "進貨單號 :", so "進貨單號 :A01A240301-001" leaves
    // A01A240301-001. The page text at (7600, 1500) is then added after a space.
    for (const PrintedPage& p : pages)
      out << textStartingAt(p, {200, 500}).mid(6) + u' ' + textStartingAt(p, {7600, 1500});
    return out;
  }
  // The item rows of a page (the column-title row left out), as cell texts.
  static QStringList itemRows(const PrintedPage& page) { return CellRows(page).mid(1); }
};
BVR_ENGINES(FormFill);

TEST_P(FormFill, TheShownDocumentStopsAtTheSharedGuards) {
  fmBVR640& w = show();
  expectPrintGuards(w, shared(), [&] { Press(w.cmdPrintQ2); });
}

TEST_P(FormFill, TwentyLinesAPageWithTheWholeHeadOnEveryPage) {
  // The expected totals show that a line adds 25: 20 lines make 500, 21 make 525 and 40 make
  // 1,000. The counts sit around the page limit: 20 must not open a second page, 21 must, and 40
  // must fill two without leaving an empty third.
  struct Case {
    int lines;
    QList<int> rowsPerPage;
    const char* total;
  };
  for (const Case& c : {Case{20, {20}, "500"}, Case{21, {20, 1}, "525"}, Case{40, {20, 20}, "1,000"}}) {
    SCOPED_TRACE(c.lines);
    Doc d = longDocument(c.lines);
    // Pads the line count to three digits, so that the cases get different document numbers: 20
    // gives A01A240301-020.
    d.sinNo = QStringLiteral("A01A240301-%1").arg(c.lines, 3, 10, QChar('0'));
    fmBVR640& w = show(d);
    Press(w.cmdPrintQ2);
    ASSERT_TRUE(shown(shared()));
    const auto& pages = sharedPrinted().pages();
    const int n = static_cast<int>(c.rowsPerPage.size());
    ASSERT_EQ(static_cast<int>(pages.size()), n);
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(i + 1);
      const PrintedPage& page = pages[size_t(i)];
      const bool last = i + 1 == n;
      EXPECT_EQ(itemRows(page).size(), c.rowsPerPage[i]);
      // The page text carries the page count as well, so even the first page of a 21-line document
      // must already read 1/2.
      const PrintedText* page_ = textAt(page, QStringLiteral("頁次:%1/%2").arg(i + 1).arg(n));
      ASSERT_TRUE(page_);
      EXPECT_EQ(page_->rect.topLeft(), QPointF(7600, 1500));
      const PrintedText* more = textAt(page, "過次頁");
      // The carry-over mark and the closing block exclude each other: a page that is followed by
      // another has the mark, and the last page has the signatures and totals instead.
      EXPECT_EQ(more != nullptr, !last);
      if (more) {
        EXPECT_EQ(more->rect.topLeft(), QPointF(3500, 12400));
      }
      EXPECT_EQ(textAt(page, "商    管") != nullptr, last);
      EXPECT_EQ(textAt(page, kSignatures) != nullptr, last);
      EXPECT_EQ(textAt(page, c.total) != nullptr, last);  // goods and grand total
      // Each page repeats the whole head: the first nine texts but the page text.
      QStringList head = pageTexts(page).mid(0, 10);
      head.removeAt(9);
      EXPECT_EQ(head, pageTexts(pages[0]).mid(0, 9));
    }
    const QStringList lastRows = itemRows(pages.back());
    // Line numbers run on across pages. With 21 lines, the only row of page 2 starts with
    // "21|M001|", not with 1.
    EXPECT_TRUE(lastRows.back().startsWith(QString::number(c.lines) + "|M001|")) << lastRows.back().toStdString();
  }
}

TEST_P(FormFill, EveryTextStandsAtItsPositionOnTheForm) {
  fmBVR640& w = show();
  // What an earlier print left on the shared preview must not move the form.
  PagePrinter& vsp = *shared().vsp;
  // These values differ from what the form needs: the checks below expect alignment 6 for ordinary
  // text, no bold type and the usual row distances. A print that relied on the printer's current
  // state would fail them.
  vsp.setTextAlign(7);
  vsp.setFontBold(true);
  vsp.setLineSpacing(130);
  vsp.setMarginRight(500);
  Press(w.cmdPrintQ2);
  ASSERT_EQ(sharedPrinted().PageCount(), 1);
  const PrintedPage& page = sharedPrinted().pages()[0];

  // A negative x marks a text that must not be on the page; its other numbers are then ignored.
  struct At {
    QString text;
    double x, y, size;
  };
  const At fixed[] = {
      {"測試公司 總店", 4800, 500, 16},
      {"進貨單", 5200, 900, 16},
      {"進貨單號 :A01A240301-001", 200, 500, 12},
      {"進貨日期：2024/03/01", 200, 750, 12},
      {"廠商編號 :S01 大華食品行", 200, 1000, 12},
      {"部門：A01001" + w.txtDeptName.Text(), 7600, 1000, 12},
      {"輸入人員：u1", 200, 1250, 12},
      {kNow, 7600, 1250, 12},
      {"備  註急件", 200, 1500, 12},
      {"頁次:1/1", 7600, 1500, 12},
      {"過次頁", -1, -1, 0},  // not on a one-page form
      {"商    管", 9000, 13210, 11},
      {kSignatures, 850, 13450, 11},
      {"主  管       驗  收", 8500, 13450, 11},
  };
  for (const At& a : fixed) {
    SCOPED_TRACE(a.text.toStdString());
    const PrintedText* t = textAt(page, a.text);
    if (a.x < 0) {
      EXPECT_FALSE(t);
      continue;
    }
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rect.topLeft(), QPointF(a.x, a.y));
    // The last field is bold. It must be false although bold was switched on before the print.
    EXPECT_EQ(t->font, (PrintFont{w.mvFont, a.size, false}));
  }

  // The column titles 450 below the line under the page text, the first row
  // 250 below them, each further row 212 below the one before.
  QList<QRectF> rows;
  // One cell per row is enough for the vertical distances, so only column 0 is collected. The four
  // rows are the column titles, two goods lines and the tax line.
  for (const PrintedCell& c : page.cells)
    if (c.col == 0) rows << c.rect;
  ASSERT_EQ(rows.size(), 4);
  const PrintedText* pageText = textAt(page, "頁次:1/1");
  EXPECT_EQ(rows[0].top(), pageText->rect.bottom() + 450);
  EXPECT_EQ(rows[1].top(), rows[0].bottom() + 250);
  EXPECT_EQ(rows[2].top(), rows[1].bottom() + 212);
  EXPECT_EQ(rows[3].top(), rows[2].bottom() + 212);
  EXPECT_EQ(rows[0].left(), 100);
  // The tax line is printed as an ordinary row with its own line number. Amounts appear here
  // without a thousands separator (1300), unlike the totals below.
  EXPECT_EQ(CellRows(page), (QStringList{"序號|物料編號|物料名稱|規格|單位|數量|單價|金額",
                                         "1|M001|高麗菜||斤|10|60|600", "2|M002|雞蛋|每箱15台斤|箱|2|650|1300",
                                         "3|TAX||||1|450|450"}));
  // The widths add up to 10400, so the table runs from 100 to 10500. The last column is 1200 wide
  // here, but 1000 in the print of the whole list.
  QList<double> widths;
  for (const PrintedCell& c : page.cells)
    if (c.row == 0) widths << c.rect.width();
  EXPECT_EQ(widths, (QList<double>{500, 1500, 2600, 1600, 1000, 1000, 1000, 1200}));
  for (const PrintedCell& c : page.cells) EXPECT_EQ(c.font, (PrintFont{w.mvFont, 11, false}));

  // The totals end 8300 from the paper's edge; the right margin is back.
  const std::pair<const char*, double> totals[] = {{"1,900", 12320}, {"450", 12560}, {"2,350", 12800}};
  for (const auto& [text, y] : totals) {
    SCOPED_TRACE(text);
    const PrintedText* t = textAt(page, text);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rect.right(), 8300);
    EXPECT_EQ(t->rect.top(), y);
    EXPECT_EQ(t->align, 8);
  }
  // The print needs its own right margin for the totals but must put back the one it found, here
  // 500. The alignment is not restored: it was 7 before and is 6 afterwards.
  EXPECT_EQ(vsp.MarginRight(), 500);
  EXPECT_EQ(vsp.TextAlign(), 6);
}

TEST_P(FormFill, TotalsCountTheTaxLineByItsExactCode) {
  struct Case {
    const char* name;
    QList<std::pair<const char*, const char*>> lines;  // code, amount cell
    QStringList totals;                                 // goods, tax, grand; "" prints nothing
  };
  // In the first case "1,000" must be read as a thousand and the lower-case "tax" line counts as
  // goods, giving 1,000 + 50 = 1,050. In the second, 10 + 5 = 15 is all goods, so the tax total
  // stays blank. In the third, zero, blank and non-numeric amounts add up to nothing, and no total
  // is printed at all.
  const Case cases[] = {
      {"grouped amounts", {{"V1", "1,000"}, {"TAX", "50"}, {"tax", "0"}}, {"1,000", "50", "1,050"}},
      {"lower-case tax is goods", {{"V1", "10"}, {"tax", "5"}}, {"15", "", "15"}},
      {"nothing to count", {{"V1", "0"}, {"TAX", ""}, {"V2", "abc"}}, {"", "", ""}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Doc d = numbered(++n, static_cast<int>(c.lines.size()));
    fmBVR640& w = show(d);
    // Codes and amounts are written into the grid after the document is shown, so the expected
    // totals hold only if the print adds up what the window displays, not what was stored.
    for (int r = 1; r <= c.lines.size(); ++r) {
      w.fgItem.TextMatrix(r, 3) = c.lines[r - 1].first;
      w.fgItem.TextMatrix(r, 9) = c.lines[r - 1].second;
    }
    Press(w.cmdPrintQ2);
    ASSERT_EQ(sharedPrinted().PageCount(), 1);
    const PrintedPage& page = sharedPrinted().pages()[0];
    for (int i = 0; i < 3; ++i) {
      // The three totals are found by place: 12320 for goods, 12560 for tax and 12800 for the
      // grand total. Alignment 8 sets them apart from other text. A total that is not printed
      // leaves found null, which compares equal to the blank expectation.
      const double y = 12320 + 240 * i;
      const PrintedText* found = nullptr;
      for (const PrintedText& t : page.texts)
        if (t.rect.top() == y && t.align == 8) found = &t;
      EXPECT_EQ(found ? found->text : QString(), c.totals[i]) << i;
    }
  }
}

TEST_P(FormFill, AShownDocumentWithEveryLineDeletedStillGetsItsHead) {
  fmBVR640& w = show();
  // The index moves on after each deletion, so this relies on deleteLine leaving the row in the
  // grid. If rows were removed, the loop would skip some of them.
  for (int r = 1; r < w.fgItem.Rows(); ++r) deleteLine(w, r);
  Press(w.cmdPrintQ2);
  ASSERT_EQ(sharedPrinted().PageCount(), 1);
  const PrintedPage& page = sharedPrinted().pages()[0];
  EXPECT_TRUE(textAt(page, "進貨單號 :A01A240301-001"));
  EXPECT_TRUE(textAt(page, "頁次:1/1"));
  EXPECT_EQ(CellRows(page), QStringList{"序號|物料編號|物料名稱|規格|單位|數量|單價|金額"});
  EXPECT_TRUE(textAt(page, kSignatures));
  // Alignment 8 is used by the totals, so finding none of it shows that they were left out rather
  // than printed as zero.
  for (const PrintedText& t : page.texts) EXPECT_NE(t.align, 8) << t.text.toStdString();  // empty totals
}

TEST_P(FormFill, HeaderValuesOfTheThreePrints) {
  // The number, full name and short name all differ, so each print reveals which one it takes. The
  // list column shows the short name followed by DeptNo, hence ShortName01.
  db->exec("INSERT INTO Corp (CompNo, CompName, CompSName, DeptNo, StockNo, Remark) "
           "VALUES ('ABC', 'ABC公司', 'ShortName', '01', 3, '')");
  db->exec("INSERT INTO UserRight (UserID, CompNo) VALUES ('u1', 'ABC')");
  Doc d = document();
  d.deptNo = "ABC";
  // The quantity "2.50" checks that trailing zeros are dropped, and 1250 and 3125 are large enough
  // to show whether a print groups thousands.
  d.lines = {Line(1, "M001", "2.50", "1250", "3125"), Line(2, "M009", "1", "8", "8", "", "", "")};
  fmBVR640& w = listed({d});
  ASSERT_EQ(w.fgList.Rows(), 2);
  ASSERT_EQ(w.fgList.TextMatrix(1, 3), "ShortName01");
  w.fgList.Select(1, 0);

  const auto all = batch(w.cmdPrintQ2_ALL);
  ASSERT_EQ(all.size(), 1u);
  const QStringList allTexts = pageTexts(all[0]);
  EXPECT_EQ(allTexts.mid(0, 2), (QStringList{"ABC公司", "進貨單"}));
  // The print of the whole list cuts the department after ShortNa, ten characters counting the
  // number ABC. The print of the selected rows shows ShortName01 in full.
  EXPECT_TRUE(allTexts.contains("部門：ABCShortNa"));
  EXPECT_FALSE(FindText(all[0], "輸入人員："));
  EXPECT_EQ(textAt(all[0], kNow)->rect.topLeft(), QPointF(7600, 1250));
  // Numbers plain; a material the master lacks has no name.
  EXPECT_EQ(itemRows(all[0]), (QStringList{"1|M001|高麗菜||斤|2.5|1250|3125", "2|M009||||1|8|8"}));
  QList<double> widths;
  for (const PrintedCell& c : all[0].cells)
    if (c.row == 0) widths << c.rect.width();
  EXPECT_EQ(widths.last(), 1000);

  // Only the exact "1" gives the form's own title. With a leading space it gives a different text,
  // and "9" gives none, though the title's position is still checked.
  const std::pair<const char*, const char*> slipTypes[] = {{"1", "進貨單"}, {" 1", "進貨"}, {"9", ""}};
  for (const auto& [stored, text] : slipTypes) {
    SCOPED_TRACE(stored);
    // The list is not queried again after this update, so the changing title shows that the print
    // reads the slip type from the database.
    db->exec(QStringLiteral("UPDATE SIN SET SlipType = '%1'").arg(stored));
    const auto selected = batch(w.cmdPrintQ2B);
    ASSERT_EQ(selected.size(), 1u);
    const QStringList texts = pageTexts(selected[0]);
    EXPECT_EQ(textStartingAt(selected[0], {4800, 500}), "ShortName01");
    EXPECT_EQ(textStartingAt(selected[0], {5200, 900}), text);
    EXPECT_TRUE(texts.contains("部門：ABCShortName01"));
    EXPECT_TRUE(texts.contains("輸入人員：u1"));
    // The same document as above, but here price and amount are grouped: 1,250 and 3,125 instead
    // of 1250 and 3125.
    EXPECT_EQ(itemRows(selected[0]), (QStringList{"1|M001|高麗菜||斤|2.5|1,250|3,125", "2|M009||||1|8|8"}));
  }

  // The shown document's slip type text.
  const std::pair<const char*, const char*> shownTypes[] = {{"1", "進貨單"}, {"2", "退貨"}};
  for (const auto& [type, text] : shownTypes) {
    w.txtSlipType.Text = type;
    w.txtSlipTypeName.Text = "退貨";
    Press(w.cmdPrintQ2);
    EXPECT_EQ(pageTexts(sharedPrinted().pages()[0]).at(1), text);
  }
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join(" | "));
}

TEST_P(FormFill, BatchesPrintEachDocumentWithLinesOnItsOwnPagesInListOrder) {
  // The third document has 21 lines, one more than fits on a page, so it takes two pages. The
  // second will have none by the time it is printed.
  fmBVR640& w = listed({numbered(1, 2), numbered(2), numbered(3, 21)});
  // The second document lost its lines after it was listed.
  db->exec("DELETE FROM SIN WHERE SinNo = 'A01A240301-002'");
  ASSERT_EQ(w.fgList.Rows(), 4);
  // The shared preview shows the current document meanwhile, and keeps it.
  Press(w.cmdPrintQ2);
  ASSERT_TRUE(shown(shared()));
  EXPECT_FALSE(shared().ShownModally());
  // A copy, because the page itself belongs to the live printer. It is compared at the end to show
  // that the batches left the shared preview alone.
  const QStringList sharedTexts = pageTexts(sharedPrinted().pages()[0]);

  // Page numbers start again with each document, so the last one reads 1/1 and not 3/3. Document
  // 002 is still in the list but adds no page.
  const QStringList newestFirst = {"A01A240301-003 頁次:1/2", "A01A240301-003 頁次:2/2", "A01A240301-001 頁次:1/1"};
  EXPECT_EQ(numbers(batch(w.cmdPrintQ2_ALL)), newestFirst);
  // Rows 1 to 3 selected by the user: Shift+click on the third.
  GridView* view = w.fgList.view();
  // ShowCell scrolls the row into view first, since a click needs a point inside the viewport.
  // Processing events afterwards lets the selection settle before the print reads it.
  const auto clickRow = [&](int r, Qt::KeyboardModifiers mods) {
    w.fgList.ShowCell(r, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, view->cellRect(r, 1).center());
    QCoreApplication::processEvents();
  };
  clickRow(1, {});
  clickRow(3, Qt::ShiftModifier);
  EXPECT_EQ(numbers(batch(w.cmdPrintQ2B)), newestFirst);
  // A plain click drops the earlier range and leaves row 3 alone, which is document 001 while the
  // newest stands first.
  clickRow(3, {});
  EXPECT_EQ(numbers(batch(w.cmdPrintQ2B)), QStringList{"A01A240301-001 頁次:1/1"});

  // A caption click sorts the list: the prints follow its new order.
  w.fgList.CaptionSort(0);
  ASSERT_EQ(w.fgList.TextMatrix(1, 0), "A01A240301-001");
  const QStringList oldestFirst = {"A01A240301-001 頁次:1/1", "A01A240301-003 頁次:1/2", "A01A240301-003 頁次:2/2"};
  EXPECT_EQ(numbers(batch(w.cmdPrintQ2_ALL)), oldestFirst);
  w.fgList.Select(1, 0, 3, 0);
  EXPECT_EQ(numbers(batch(w.cmdPrintQ2B)), oldestFirst);
  // A first selected document without lines leaves no blank page.
  w.fgList.Select(2, 0, 3, 0);
  EXPECT_EQ(numbers(batch(w.cmdPrintQ2B)), oldestFirst.mid(1));
  // No row selected: the empty document.
  w.fgList.Row = -1;
  const auto none = batch(w.cmdPrintQ2B);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_TRUE(none[0].texts.empty());

  EXPECT_TRUE(shown(shared()));
  EXPECT_EQ(pageTexts(sharedPrinted().pages()[0]), sharedTexts);
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join(" | "));
}

TEST_P(FormFill, ListedDocumentsAreReadInAFixedNumberOfStatements) {
  fmBVR640& w = listed({numbered(1, 3), numbered(2, 2)});
  w.fgList.Select(1, 0, 2, 0);
  // Returns how many statements one print ran. The check that pages came out keeps a print that
  // did nothing from passing with a low count.
  const auto statements = [&](CommandButton& b) {
    const unsigned long long before = db::StatementsRun();
    EXPECT_FALSE(batch(b).empty());
    return db::StatementsRun() - before;
  };
  const unsigned long long all = statements(w.cmdPrintQ2_ALL), selected = statements(w.cmdPrintQ2B);
  // The second round differs in more than the number of documents: this one has a second
  // department and 30 lines, so a read per document, line or department would raise the count.
  Doc other = numbered(7, 30);
  other.deptNo = "A01002";
  fmBVR640& again = listed({numbered(4, 5), numbered(5), numbered(6, 2), other});
  // One caption row, the two documents of the first call and the four new ones.
  ASSERT_EQ(again.fgList.Rows(), 7);
  again.fgList.Select(1, 0, 6, 0);
  EXPECT_EQ(statements(again.cmdPrintQ2_ALL), all);
  EXPECT_EQ(statements(again.cmdPrintQ2B), selected);
}

TEST_P(FormFill, AnEmptyListPrintsNothing) {
  fmBVR640& w = show();
  // Leaves just the caption row, so there is no document to print or select.
  w.fgList.Rows = 1;
  ModalDriver driver;  // any modal window fails the test
  const unsigned long long before = db::StatementsRun();
  Press(w.cmdPrintQ2_ALL);
  Press(w.cmdPrintQ2B);
  // The statement count must not move at all: the buttons have to stop before they touch the
  // database.
  EXPECT_EQ(db::StatementsRun(), before);
  EXPECT_TRUE(driver.Opened().isEmpty());
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(FormFill, AFailedReadIsReportedAndShowsNoPreview) {
  fmBVR640& w = listed({numbered(1)});
  w.fgList.Select(1, 0);
  // Closed only after listing, because filling the list needs the connection itself.
  G.gConn->Close();
  ModalDriver driver;  // any modal window fails the test
  const std::pair<CommandButton*, const char*> cases[] = {{&w.cmdPrintQ2_ALL, "fmBVR640_cmdPrintQ2_ALL_Click"},
                                                           {&w.cmdPrintQ2B, "fmBVR640_cmdPrintQ2B_Click"}};
  // Clearing the prompts first makes the counts belong to one button: one report under that
  // button's own procedure name and one message box.
  for (const auto& [button, proc] : cases) {
    prompts.clear();
    Press(*button);
    EXPECT_EQ(reports(proc), 1) << proc;
    EXPECT_EQ(prompts.boxes().size(), 1);
  }
  EXPECT_TRUE(driver.Opened().isEmpty());
}

TEST_P(FormFill, SavedAsPdfTheTextsStandWhereTheFormHasItsBoxes) {
  // With 21 lines the form has two pages. That is needed because the carry-over mark looked up
  // below is printed only on a page that has a successor.
  fmBVR640& w = show(longDocument(21));
  Press(w.cmdPrintQ2);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("formfill.pdf");
  ASSERT_TRUE(sharedPrinted().SavePdf(pdf));
  const QString info = ToolOutput("pdfinfo", {pdf});
  EXPECT_EQ(PdfPageCount(pdf), 2);
  EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
  // The bounding-box output gives one element per word with its corners in points, which allows
  // positions in the finished PDF to be compared with the layout.
  const QString html = ToolOutput("pdftotext", {"-bbox-layout", pdf, "-"});
  // The first word of that text on page 1, in twips (points × 20).
  const auto wordAt = [&](const QString& word) -> std::optional<QPointF> {
    // Everything before the first closing page tag is page 1. The pattern then takes the word's
    // left and top edges, and the closing word tag makes sure the word ends there.
    const QString page1 = html.section("</page>", 0, 0);
    const QRegularExpression re(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>") +
                                QRegularExpression::escape(word) + "</word>");
    const auto m = re.match(page1);
    if (!m.hasMatch()) return std::nullopt;
    return QPointF(m.captured(1).toDouble() * 20, m.captured(2).toDouble() * 20);
  };
  const std::pair<const char*, QPointF> words[] = {{"進貨單號", {200, 500}}, {"過次頁", {3500, 12400}}};
  for (const auto& [word, at] : words) {
    SCOPED_TRACE(word);
    const std::optional<QPointF> found = wordAt(word);
    ASSERT_TRUE(found) << html.toStdString();
    // 40 twips are 2 points, which leaves room for the gap between a line's corner and the box
    // reported for its glyphs. An x of 3500 corresponds to 175 points.
    EXPECT_NEAR(found->x(), at.x(), 40);
    EXPECT_NEAR(found->y(), at.y(), 40);
  }
}

}  // namespace
