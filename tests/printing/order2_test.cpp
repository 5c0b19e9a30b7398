// Purchase order form 2 and delivery notes 5 and 6 on the shared blank
// preview: the guards, each page as laid out (header, table with the columns
// hidden for it, closing lines), form 2's purpose cells, editions and invoice
// logo, note 5's unit totals and print time, note 6's material order, paging
// and receipt lines, its PDF, and the item grid's columns after a print and
// after a failed one.
#include <QObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "foundation/startup.h"
#include "preview/frmVSPBlank.h"
#include "printing_testing.h"

namespace {

// The captions take 7, 4 and 5 characters around runs of 36 and 41 blanks, 93 in all. The user
// code "u1" is not part of it; the tests append it to the expected line.
const QString kApproval = QStringLiteral("  覆 核 :") + QString(36, u' ') + QStringLiteral("初 核:") +
                          QString(41, u' ') + QStringLiteral("經辦人： ");
const QString kReceipt5 = QStringLiteral("  簽 收 :") + QString(36, u' ') + QStringLiteral("工 廠:") +
                          QString(41, u' ') + QStringLiteral("經辦人： ");
// Unlike the two lines above, this one is compared without a user code behind it, so its three
// closing blanks count in the comparison.
const QString kReceipt6 = QString(83, u' ') + QStringLiteral("簽 收 :") + QString(3, u' ');

// Each test shows a document, changes fields or grid cells on the window, presses a layout button
// and then reads the pages back through printed(). Positions are compared exactly, so a layout
// change of one unit shows up here.
class Order2 : public PrintTest {
 protected:
  // The base set-up has to run first: an UPDATE adds no row, so supplier S01 and company A01001
  // must exist before their contact details can be filled in.
  void SetUp() override {
    PrintTest::SetUp();
    db->exec("UPDATE Supp SET Tel = '02-2345', Fax = '02-9999' WHERE SuppNo = 'S01'");
    // CEO and CEOMOBILE feed two header lines of form 2 and, in the KWOB edition, its contact line
    // as well; INADDR appears as that edition's delivery address.
    db->exec("UPDATE Corp SET CEO = '王', CEOMOBILE = '0912', INADDR = '台北市X路1號' WHERE CompNo = 'A01001'");
  }
  frmVSPBlank& preview() { return DefaultInstance<frmVSPBlank>(); }
  // Returns a reference to the printer of the shared preview form, so fetch the pages again after
  // each press instead of keeping them from an earlier print.
  const PagePrinter& printed() { return preview().vsp.printer(); }
  // The customer edition as the start-up reads it from CUSTAPP.
  void edition(const QString& code) {
    setParam("CUSTAPP", code);
    // Must follow the write above, otherwise the start-up code would read the previous edition.
    InitVELT();
  }
  // The layout buttons stand on the document page.
  static void press(fmBVR640& w, CommandButton& b) {
    w.tabPage.CurrTab = 0;
    Press(b);
  }
  // The list index is the column number, so two snapshots compare with == to show whether a print
  // left any column's visibility changed.
  static QList<bool> hiddenColumns(fmBVR640& w) {
    QList<bool> hidden;
    for (int c = 0; c < w.fgItem.Cols(); ++c) hidden << w.fgItem.ColHidden(c);
    return hidden;
  }
  // Starts at row 1 to pass over the title row. It does not filter deleted lines, so it suits
  // documents that have none.
  static QStringList gridColumn(fmBVR640& w, int col) {
    QStringList cells;
    for (int r = 1; r < w.fgItem.Rows(); ++r) cells << w.fgItem.TextMatrix(r, col);
    return cells;
  }
  // The header texts from page.texts[2]: each at its X and its distance
  // below the first one's top, as running text in that size and weight.
  static void expectHeader(const PrintedPage& page, const std::vector<std::pair<double, double>>& at, double size,
                           bool bold) {
    // An ASSERT in a helper ends only the helper; the calling test runs on. It guards the indexing
    // below, which needs the two title texts plus one text for each expected position.
    ASSERT_GE(page.texts.size(), 2 + at.size());
    // Texts 0 and 1 are taken to be the two title lines. A page that lacks one of them would shift
    // the index and measure from the wrong header line.
    const double y0 = page.texts[2].rect.top();
    for (size_t k = 0; k < at.size(); ++k) {
      SCOPED_TRACE(k);
      const PrintedText& t = page.texts[2 + k];
      EXPECT_EQ(t.rect.left(), at[k].first);
      EXPECT_EQ(t.rect.top(), y0 + at[k].second);
      EXPECT_EQ(t.font.size, size);
      EXPECT_EQ(t.font.bold, bold);
      EXPECT_EQ(t.align, 6);
    }
  }
  // The body rows of a page, without its title rows.
  static QStringList lineRows(const PrintedPage& page) {
    QStringList rows = CellRows(page);
    // Matches the title row of note 6 exactly; the title rows of the other two layouts would stay
    // in the list.
    rows.removeAll(QStringLiteral("序|物料名稱|規格|單位|叫貨量|備註"));
    return rows;
  }
  // A document of n lines of the given material codes (M001 when none).
  static Doc lines(const QString& sinNo, const QList<std::pair<QString, QString>>& codeAndQty) {
    Doc d = document();
    d.sinNo = sinNo;
    d.lines.clear();
    int i = 0;
    // Lines are numbered from 1 in the order given. With a price of 1 the amount equals the
    // quantity, so the same text serves for both.
    for (const auto& [code, qty] : codeAndQty) d.lines << Line(++i, code, qty, "1", qty);
    return d;
  }

  // Made anew for each test and removed with its contents when the fixture is destroyed, so the
  // written PDF leaves nothing behind.
  QTemporaryDir dir;
};
BVR_ENGINES(Order2);

TEST_P(Order2, FormTwoStopsAtTheSharedGuards) {
  fmBVR640& w = show();
  // The press is handed over as a callable, so the shared check decides when it runs and can look
  // at the preview afterwards.
  expectPrintGuards(w, preview(), [&] { press(w, w.cmdPrintI2); });
}

TEST_P(Order2, DeliveryNoteFiveStopsAtTheSharedGuards) {
  fmBVR640& w = show();
  expectPrintGuards(w, preview(), [&] { press(w, w.cmdPrintI5); });
}

TEST_P(Order2, DeliveryNoteSixStopsAtTheSharedGuards) {
  fmBVR640& w = show();
  expectPrintGuards(w, preview(), [&] { press(w, w.cmdPrintI6); });
}

// ---- purchase order form 2 -----------------------------------------------------------

TEST_P(Order2, FormTwoLaysOutHeaderSevenColumnsClosingLinesAndLogo) {
  fmBVR640& w = show();
  w.txtSpoDate.Text = "2024/03/04";
  w.textRemark1.Text = "後門卸貨";
  w.fgItem.TextMatrix(1, 12) = "POS冷藏POS";
  w.fgItem.TextMatrix(2, 12) = "pos冷藏";
  QImage logo(40, 30, QImage::Format_RGB32);
  logo.fill(Qt::red);
  w.Image1.Picture = logo;
  press(w, w.cmdPrintI2);
  ASSERT_TRUE(shown(preview()));
  ASSERT_EQ(printed().PageCount(), 1);
  const PrintedPage& page = printed().pages()[0];
  EXPECT_EQ(page.orientation, 0);
  // The later checks use fixed indices into page.texts, so this must stop the test on a mismatch:
  // 0 and 1 are titles, 2 to 11 the header, 12 the total, 13 the approval line, 14 and 15 the
  // delivery lines. The total 2,350 is 600 + 1,300 + 450 from the three lines.
  ASSERT_EQ(TextLines(page, false),
            (QStringList{"測試公司 總店", "採購訂貨單", "進貨部門：總店001", "進貨單號：A01A240301-001",
                         "進貨日期：2024/03/01", "進貨廠商：大華食品行", "聯絡電話：02-2345", "傳真: 02-9999",
                         "聯絡人：王", "手機: 0912", "交貨日期：2024/03/04", "客戶：急件",
                         QString(60, u' ') + "訂購總額：2,350", kApproval + "u1", "交貨日期：2024/03/04",
                         "貨送 : 後門卸貨"}));
  EXPECT_EQ(kApproval.size(), 93);
  for (int i : {0, 1}) {
    EXPECT_EQ(page.texts[i].font.size, 14);
    EXPECT_TRUE(page.texts[i].font.bold);
    EXPECT_EQ(page.texts[i].align, 7);
  }
  // Six header lines at X 600 and 7000, 300 apart, the table 350 below the last.
  expectHeader(page,
               {{600, 0}, {7000, 0}, {600, 300}, {7000, 300}, {600, 600}, {7000, 600}, {600, 900}, {7000, 900},
                {600, 1200}, {600, 1500}},
               11, false);
  const double y0 = page.texts[2].rect.top();

  // Code, material code, description, stock-in flag and category left out;
  // "POS" taken out of the purpose, the lower-case letters kept.
  EXPECT_EQ(CellRows(page), (QStringList{"序|物料名稱|單位|數量|單價|小計|備註", "1|高麗菜|斤|10|60|600|冷藏",
                                         "2|雞蛋|箱|2|650|1300|pos冷藏", "3|||1|450|450|"}));
  // The purpose is cleaned for the page alone; the grid cell must keep its text, since it still
  // belongs to the document being edited.
  EXPECT_EQ(w.fgItem.TextMatrix(1, 12), "POS冷藏POS");
  const auto titleRow = RowCells(page, 1, 0), line = RowCells(page, 1, 1);
  ASSERT_EQ(line.size(), 7u);
  // The last header line stands 1500 below the first, and 350 more gives 1850.
  EXPECT_EQ(titleRow[0].rect.top(), y0 + 1850);
  // The widths add up to 10900, as they do in notes 5 and 6; when one column is widened, another
  // has to give way to keep that total.
  const QList<double> widths = {700, 3000, 1200, 1200, 1300, 1500, 2000};
  const QList<int> aligns = {1, 0, 1, 2, 2, 2, 1};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(line[i].rect.width(), widths[i]);
    EXPECT_EQ(line[i].align, aligns[i]);
    EXPECT_EQ(line[i].font.size, 11);
    EXPECT_EQ(line[i].lineSpacing, 120);
  }
  ASSERT_EQ(page.boxes.size(), 1u);
  EXPECT_EQ(page.boxes[0].color, 0xFFFFFF);
  EXPECT_EQ(page.boxes[0].rect.top(), titleRow[0].rect.top());

  // Total and approval 100 apart at 12 points; the delivery date again at X 500
  // and the delivery line 300 below it; the logo 200 below the line's top.
  const PrintedText &total = page.texts[12], &approval = page.texts[13], &date = page.texts[14],
                    &deliver = page.texts[15];
  EXPECT_EQ(total.rect.top(), page.cells.back().rect.bottom() + 100);
  EXPECT_EQ(approval.rect.top(), total.rect.bottom() + 100);
  EXPECT_EQ(date.rect.top(), approval.rect.bottom());
  EXPECT_EQ(date.rect.left(), 500);
  EXPECT_EQ(deliver.rect.top(), date.rect.top() + 300);
  EXPECT_EQ(deliver.rect.left(), 500);
  for (const PrintedText* t : {&total, &approval, &date, &deliver}) EXPECT_EQ(t->font.size, 12);
  ASSERT_EQ(page.pictures.size(), 1u);
  // The 40 by 30 image is drawn into a fixed frame of 1481 by 1279, so the size on the page does
  // not follow the picture's own size.
  EXPECT_EQ(page.pictures[0].rect, QRectF(6526, deliver.rect.top() + 200, 1481, 1279));
  EXPECT_EQ(page.pictures[0].picture, logo);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Order2, FormTwoDeliveryLinesFollowTheEdition) {
  fmBVR640& w = show();
  struct Case {
    const char* edition;
    const char* deptNo;
    const char* remark;  // the standing remark
    QStringList delivery;  // the texts after the second delivery date
  };
  const QString contact = QString(7, u' ') + "王   聯絡電話 :0912";
  // Without a company row the manager and the mobile number are empty, but the blanks around them
  // and the caption are still printed.
  const QString noContact = QString(7, u' ') + "   聯絡電話 :";
  // The edition code is matched without regard to case: "kwob" and "KWOB" both replace the
  // standing remark with the company address and add two texts. The empty edition and YLMA print
  // the remark, or the bare caption when it is empty.
  const Case cases[] = {
      {"", "A01001", "", {"貨送 : "}},
      {"kwob", "A01001", "後門卸貨", {"貨送 : 台北市X路1號", contact, "  發票請寄台北總公司 "}},
      {"KWOB", "Z99", "", {"貨送 : ", noContact, "  發票請寄台北總公司 "}},  // no company row
      {"YLMA", "A01001", "後門卸貨", {"貨送 : 後門卸貨"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    edition(c.edition);
    w.txtDeptNo.Text = c.deptNo;
    w.textRemark1.Text = c.remark;
    // A null image stands for a company without an invoice logo; the page must then hold no
    // picture at all.
    w.Image1.Picture = QImage();
    press(w, w.cmdPrintI2);
    ASSERT_EQ(printed().PageCount(), 1);
    const PrintedPage& page = printed().pages()[0];
    const QStringList texts = TextLines(page, false);
    // Two titles, ten header lines, the total, the approval line and the second delivery date make
    // 15 texts before the delivery part.
    ASSERT_EQ(texts.size(), 15 + c.delivery.size());
    EXPECT_EQ(texts.mid(15), c.delivery);
    EXPECT_TRUE(page.pictures.empty());  // no invoice logo
    if (c.delivery.size() == 3) {
      // Address, manager and mobile on one line, the invoice note below it.
      const PrintedText &address = page.texts[15], &manager = page.texts[16], &note = page.texts[17];
      EXPECT_EQ(manager.rect.top(), address.rect.top());
      // The address is left open, so the manager continues where it ends, even when the address is
      // empty and only the caption stands there.
      EXPECT_EQ(manager.rect.left(), address.rect.right());
      EXPECT_EQ(note.rect.top(), address.rect.bottom());
      EXPECT_EQ(note.rect.left(), printed().MarginLeft());
    }
  }
  // The logo follows the invoice note.
  edition("KWOB");
  w.txtDeptNo.Text = "A01001";
  QImage logo(10, 10, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  w.Image1.Picture = logo;
  press(w, w.cmdPrintI2);
  const PrintedPage& page = printed().pages()[0];
  ASSERT_EQ(page.pictures.size(), 1u);
  // Here the 200 is measured from the bottom of the invoice note, whereas the plain form measures
  // it from the top of the delivery line, which is still open at that point.
  EXPECT_EQ(page.pictures[0].rect.top(), page.texts.back().rect.bottom() + 200);
  EXPECT_EQ(page.pictures[0].rect.left(), 6526);
  EXPECT_EQ(page.pictures[0].rect.right(), 8007);
}

// ---- delivery note 5 --------------------------------------------------------------------

TEST_P(Order2, NoteFiveLaysOutHeaderTableTotalsAndReceipt) {
  // The material code picks the unit of the total: the numeric 0123 counts as 粒 and A001 as 盒,
  // although both lines show 斤 in their unit column.
  fmBVR640& w = show(lines("A01A240301-005", {{"0123", "1200"}, {"A001", "3"}}));
  // Note 5 prints the purpose as it stands, so "POS" must survive here, unlike in form 2.
  w.fgItem.TextMatrix(2, 12) = "POS冷藏";
  w.txtTAmt.Text = "12,345.6";
  press(w, w.cmdPrintI5);
  ASSERT_TRUE(shown(preview()));
  ASSERT_EQ(printed().PageCount(), 1);
  const PrintedPage& page = printed().pages()[0];
  const QString totals = QString(32, u' ') + "數量 :1,200粒  3盒" + QString(17, u' ') + "訂購總額：12,346";
  ASSERT_EQ(TextLines(page, false),
            (QStringList{"測試公司 總店", "出貨單", "進貨部門：總店001", "進貨單號：A01A240301-005",
                         "出貨日期：2024/03/01", "進貨廠商：大華食品行", "聯絡電話：02-2345", totals,
                         kReceipt5 + "u1", "列印時間:10:30:00"}));
  EXPECT_EQ(kReceipt5.size(), 93);
  expectHeader(page, {{500, 0}, {7000, 0}, {500, 400}, {7000, 400}, {600, 800}}, 14, false);
  // The table begins right under the open telephone line, without overprinting it.
  const auto titleRow = RowCells(page, 1, 0);
  ASSERT_EQ(titleRow.size(), 6u);
  // If the telephone line were closed first, the table would begin lower; if the table ignored the
  // open line, it would print over it.
  EXPECT_EQ(titleRow[0].rect.top(), page.texts[6].rect.bottom());
  EXPECT_EQ(CellRows(page),
            (QStringList{"序|物料名稱|單位|數量|單價|備註", "1||斤|1200|1|", "2||斤|3|1|POS冷藏"}));
  const QList<double> widths = {700, 4000, 1200, 1200, 1500, 2300};
  const auto line = RowCells(page, 1, 1);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(line[i].rect.width(), widths[i]) << i;
    EXPECT_EQ(line[i].font.size, 14) << i;
  }
  ASSERT_EQ(page.boxes.size(), 1u);
  EXPECT_EQ(page.boxes[0].color, 0xFFFFFF);

  const PrintedText &total = page.texts[7], &receipt = page.texts[8], &time = page.texts[9];
  EXPECT_EQ(total.rect.top(), page.cells.back().rect.bottom() + 100);
  EXPECT_EQ(total.font.size, 14);
  EXPECT_EQ(receipt.rect.top(), total.rect.bottom() + 100);
  EXPECT_EQ(receipt.font.size, 12);
  EXPECT_EQ(time.font.size, 10);
  EXPECT_EQ(time.align, 8);
}

TEST_P(Order2, NoteFiveTotalsEachUnitOnceRoundedAndFormatsTheGoodsAmount) {
  struct Case {
    const char* name;
    QList<std::pair<QString, QString>> lines;
    QList<int> deleted;
    QString amount;
    QString totals;  // between "數量 :" and the blanks before the amount
    QString shown;   // the amount as printed
  };
  // The cases tell apart ways of rounding that agree on most input. 1.4 + 1.4 is 2.8 and gives 3,
  // while rounding each line first would give 2; 2.5 gives 3 and -2.5 gives -3, where rounding to
  // even would give 2 and -2. An amount that is no number, such as "abc", or an empty one is
  // printed unchanged.
  const Case cases[] = {
      {"a half goes up", {{"0001", "2.5"}}, {}, "100", "3粒  0盒", "100"},
      {"rounded once", {{"0001", "1.4"}, {"0002", "1.4"}}, {}, "1234.5", "3粒  0盒", "1,235"},
      {"no pieces, the tax line in boxes", {{"A001", "7"}, {"TAX", "2"}}, {}, "abc", "0粒  9盒", "abc"},
      {"a deleted line neither prints nor counts", {{"0001", "5"}, {"0002", "4"}, {"B1", "1"}}, {2}, "",
       "5粒  1盒", ""},
      {"a negative half away from zero", {{"0001", "-2.5"}, {"B1", "1001"}, {"B2", "1000"}}, {}, "-12,345.5",
       "-3粒  2,001盒", "-12,346"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a document number of its own, from A01A240301-101 to A01A240301-105.
    fmBVR640& w = show(lines(QStringLiteral("A01A240301-10%1").arg(++n), c.lines));
    for (int r : c.deleted) deleteLine(w, r);
    w.txtTAmt.Text = c.amount;
    press(w, w.cmdPrintI5);
    ASSERT_EQ(printed().PageCount(), 1);
    const PrintedPage& page = printed().pages()[0];
    const PrintedText* totals = FindText(page, QString(32, u' ') + "數量 :");
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->text, QString(32, u' ') + "數量 :" + c.totals + QString(17, u' ') + "訂購總額：" + c.shown);
    // One title row plus the lines that were not deleted: in the case with a deleted line, 1 + 3 -
    // 1 = 3.
    EXPECT_EQ(CellRows(page).size(), 1 + c.lines.size() - c.deleted.size());
  }
}

TEST_P(Order2, NoteFiveCountsTheLeadingNumberOfAQuantity) {
  fmBVR640& w = show(lines("A01A240301-005", {{"0001", "1"}, {"0002", "1"}, {"A1", "1"}}));
  // The three cells count as 12, 1250.5 and 0: text after the number is dropped, a thousands comma
  // is accepted, and a cell that starts with other text adds nothing. The sum 1262.5 is rounded up
  // to 1,263.
  w.fgItem.TextMatrix(1, 7) = " 12箱";
  w.fgItem.TextMatrix(2, 7) = "1,250.5";
  w.fgItem.TextMatrix(3, 7) = "約3";
  press(w, w.cmdPrintI5);
  const PrintedText* totals = FindText(printed().pages()[0], QString(32, u' ') + "數量 :");
  ASSERT_TRUE(totals);
  EXPECT_TRUE(totals->text.startsWith(QString(32, u' ') + "數量 :1,263粒  0盒")) << totals->text.toStdString();
}

TEST_P(Order2, NoteFivePrintsTheTimeAtTheFootOfItsLastPage) {
  // An hour, minute and second below ten show that each part is printed with two digits.
  clock.set(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 3)));
  fmBVR640& w = show(longDocument(60));
  press(w, w.cmdPrintI5);
  const auto& pages = printed().pages();
  // At least two pages are needed, or the loop below would have no earlier page to check.
  ASSERT_GE(pages.size(), 2u);
  // Written as p + 1 < size because size() is unsigned, and size() - 1 would wrap round if there
  // were no pages.
  for (size_t p = 0; p + 1 < pages.size(); ++p) EXPECT_EQ(FindText(pages[p], "列印時間"), nullptr) << p;
  const PrintedText* time = FindText(pages.back(), "列印時間");
  ASSERT_TRUE(time);
  EXPECT_EQ(time->text, "列印時間:09:05:03");
  EXPECT_EQ(time->rect.top(), printed().PageHeight() - printed().MarginBottom() - 200);
  EXPECT_EQ(time->rect.right(), printed().PageWidth() - printed().MarginRight());
  EXPECT_EQ(time->align, 8);
  EXPECT_TRUE(FindText(pages.back(), kReceipt5));
}

// ---- delivery note 6 -----------------------------------------------------------------------

TEST_P(Order2, NoteSixLaysOutStoreTitleHeaderTableAndReceipt) {
  setParam("StoreID", "台北一店");
  fmBVR640& w = show();
  press(w, w.cmdPrintI6);
  ASSERT_TRUE(shown(preview()));
  ASSERT_EQ(printed().PageCount(), 1);
  EXPECT_EQ(printed().MarginTop(), 300);
  EXPECT_EQ(printed().MarginBottom(), 300);
  EXPECT_EQ(printed().TableBorder(), 7);
  EXPECT_EQ(preview().vsp->TitleRow, 0);
  const PrintedPage& page = printed().pages()[0];
  ASSERT_EQ(TextLines(page, false),
            (QStringList{"台北一店", "大華食品行  出貨單", "店別：總店001", "送貨員：急件", "單號：A01A240301-001",
                         "倉   儲：u1", kReceipt6}));
  const PrintedText &store = page.texts[0], &supplier = page.texts[1];
  EXPECT_EQ(store.rect.top(), 300);
  EXPECT_EQ(store.font.size, 16);
  // A 16-point line is 320 twips high, at 20 to the point; with the line factor of 1.3 it takes
  // 416, so the second title starts at 716.
  EXPECT_EQ(supplier.rect.top(), 300 + 320 * 1.3);
  EXPECT_EQ(supplier.font.size, 14);
  for (const PrintedText* t : {&store, &supplier}) {
    EXPECT_TRUE(t->font.bold);
    EXPECT_EQ(t->align, 7);
  }
  expectHeader(page, {{500, 0}, {8000, 0}, {500, 400}, {8000, 400}}, 14, true);
  const double y0 = page.texts[2].rect.top();

  // Code, material code, price, amount, flag and category left out; the
  // description kept.
  EXPECT_EQ(CellRows(page), (QStringList{"序|物料名稱|規格|單位|叫貨量|備註", "1|高麗菜||斤|10|",
                                         "2|雞蛋|每箱15台斤|箱|2|冷藏", "3||||1|"}));
  const auto titleRow = RowCells(page, 1, 0), line = RowCells(page, 1, 1);
  // The second header row is 400 below the first and the table follows 400 further down.
  EXPECT_EQ(titleRow[0].rect.top(), y0 + 800);
  const QList<double> widths = {800, 4000, 2300, 1200, 1300, 1300};
  ASSERT_EQ(line.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(titleRow[i].rect.width(), widths[i]);
    EXPECT_EQ(line[i].align, i == 1 ? 0 : 1);
    EXPECT_EQ(line[i].font.size, 11);
    EXPECT_FALSE(line[i].font.bold);
  }
  ASSERT_EQ(page.boxes.size(), 1u);
  EXPECT_EQ(page.boxes[0].color, 0xFFFFFF);
  EXPECT_FALSE(page.lines.empty());  // border 7

  const PrintedText& receipt = page.texts.back();
  EXPECT_EQ(receipt.rect.top(), page.cells.back().rect.bottom() + 100);
  EXPECT_EQ(receipt.font.size, 12);
  EXPECT_FALSE(receipt.font.bold);
  EXPECT_EQ(receipt.align, 6);
}

TEST_P(Order2, NoteSixStoreTitleLineStandsEvenWhenEmpty) {
  fmBVR640& w = show();
  // The null pointer stands for a parameter row that does not exist, as distinct from one with an
  // empty value. The list type is spelled out because it cannot be deduced from literals mixed
  // with nullptr.
  for (const char* store : std::initializer_list<const char*>{"台北一店", "", nullptr}) {
    SCOPED_TRACE(store ? store : "missing");
    // Clears the row left by the previous round, so that the last round really runs without one.
    db->exec("DELETE FROM xxPARAM WHERE ParamID = 'StoreID'");
    if (store) setParam("StoreID", store);
    press(w, w.cmdPrintI6);
    ASSERT_EQ(printed().PageCount(), 1);
    const PrintedPage& page = printed().pages()[0];
    const bool named = store && *store;
    // An empty title leaves no text of its own, so the supplier title moves from index 1 to 0
    // while its position on the page stays the same.
    ASSERT_EQ(page.texts.size(), named ? 7u : 6u);
    const PrintedText& supplier = page.texts[named ? 1 : 0];
    EXPECT_EQ(supplier.text, "大華食品行  出貨單");
    EXPECT_EQ(supplier.rect.top(), 300 + 320 * 1.3);  // below an empty 16-point line
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Order2, NoteSixListsTheLinesByMaterialAndLeavesTheGridSo) {
  // The codes sort as text, so "A10" comes before "A9" because '1' precedes '9', and the numeric
  // code comes ahead of the letters.
  fmBVR640& w = show(lines("A01A240301-006", {{"A9", "1"}, {"A10", "2"}, {"TAX", "3"}, {"0001", "4"}}));
  press(w, w.cmdPrintI6);
  ASSERT_EQ(printed().PageCount(), 1);
  // Numbered by the running count; the quantities show the material order.
  EXPECT_EQ(lineRows(printed().pages()[0]), (QStringList{"1|||斤|4|", "2|||斤|2|", "3|||斤|1|", "4|||斤|3|"}));
  // The sort is done on the grid itself and not on a copy, so the window keeps the new order after
  // the print; each row moves whole, with its line number in column 1.
  EXPECT_EQ(gridColumn(w, 3), (QStringList{"0001", "A10", "A9", "TAX"}));
  EXPECT_EQ(gridColumn(w, 1), (QStringList{"4", "2", "1", "3"}));
  // Showing the document again brings back the entry order, so the sort did not reach the stored
  // lines.
  reshow(w);
  EXPECT_EQ(gridColumn(w, 3), (QStringList{"A9", "A10", "TAX", "0001"}));
  EXPECT_EQ(gridColumn(w, 1), (QStringList{"1", "2", "3", "4"}));
}

TEST_P(Order2, NoteSixPrintsFourteenLinesAPageEachUnderItsOwnHead) {
  struct Case {
    int lines;
    int pages;
  };
  // The sizes sit on the page limits: 14 lines fill one page, 15 carry one line over, and 28 fill
  // two pages without starting an empty third.
  for (const Case& c : {Case{14, 1}, Case{15, 2}, Case{28, 2}}) {
    SCOPED_TRACE(c.lines);
    Doc d = longDocument(c.lines);
    d.sinNo = QStringLiteral("A01A240301-%1").arg(c.lines, 3, 10, QLatin1Char('0'));
    fmBVR640& w = show(d);
    press(w, w.cmdPrintI6);
    const auto& pages = printed().pages();
    ASSERT_EQ(pages.size(), size_t(c.pages));
    for (int p = 0; p < c.pages; ++p) {
      SCOPED_TRACE(p);
      const PrintedPage& page = pages[p];
      EXPECT_EQ(TextLines(page, false),
                (QStringList{"大華食品行  出貨單", "店別：總店001", "送貨員：急件", "單號：" + d.sinNo, "倉   儲：u1",
                             kReceipt6}));
      EXPECT_EQ(CellRows(page).value(0), "序|物料名稱|規格|單位|叫貨量|備註");
      const QStringList rows = lineRows(page);
      // For 15 lines this gives 14 on the first page and min(14, 15 - 14) = 1 on the second.
      ASSERT_EQ(rows.size(), std::min(14, c.lines - 14 * p));
      // The running number goes on across pages, so the second page starts at 14 * 1 + 1 = 15.
      EXPECT_EQ(rows[0], QStringLiteral("%1|高麗菜||斤|1|").arg(14 * p + 1));
      EXPECT_EQ(page.texts.back().rect.top(), page.cells.back().rect.bottom() + 100);
    }
  }
}

TEST_P(Order2, NoteSixWithEveryLineDeletedPrintsItsHeadAndReceipt) {
  fmBVR640& w = show();
  // A deleted line keeps its row in the grid, so counting upwards reaches each line without
  // skipping.
  for (int r = 1; r < w.fgItem.Rows(); ++r) deleteLine(w, r);
  press(w, w.cmdPrintI6);
  ASSERT_EQ(printed().PageCount(), 1);
  const PrintedPage& page = printed().pages()[0];
  EXPECT_EQ(CellRows(page), QStringList{"序|物料名稱|規格|單位|叫貨量|備註"});
  // The supplier title, four header texts and the receipt line; no StoreID is set here, so there
  // is no store title.
  EXPECT_EQ(TextLines(page, false).size(), 6);
  EXPECT_EQ(page.texts.back().text, kReceipt6);
}

TEST_P(Order2, NoteSixAsPdfHasAReceiptLineOnEachPage) {
  fmBVR640& w = show(longDocument(15));
  press(w, w.cmdPrintI6);
  const QString pdf = dir.filePath("note6.pdf");
  ASSERT_TRUE(printed().SavePdf(pdf));
  EXPECT_EQ(PdfPageCount(pdf), 2);
  // pdftotext drops the narrow blanks between the glyphs: compare without blanks.
  QStringList pages = ToolOutput("pdftotext", {pdf, "-"}).split(u'\f');
  // pdftotext ends each page with a form feed, so the split can leave an empty piece after the
  // last page; hence at least two and not exactly two.
  ASSERT_GE(pages.size(), 2);
  for (QString& page : pages) page.remove(QRegularExpression(QStringLiteral("\\s")));
  for (int p : {0, 1}) EXPECT_TRUE(pages[p].contains(QStringLiteral("簽收:"))) << pages[p].toStdString();
  // With blanks and line breaks gone, the column title 序 is directly followed by the first number
  // below it, which is 15 on the second page.
  EXPECT_TRUE(pages[1].contains(QStringLiteral("序15"))) << pages[1].toStdString();
}

// ---- the columns hidden for a print -----------------------------------------------------

TEST_P(Order2, EveryLayoutGivesItsColumnsBackAfterAPrintAndAfterAFailure) {
  // Seventy lines make each of the three layouts run past its first page, which the forced failure
  // below depends on.
  fmBVR640& w = show(longDocument(70));
  // Some columns are hidden already by the window's set-up, so the check compares with this
  // snapshot and does not expect every column to be visible.
  const QList<bool> before = hiddenColumns(w);
  struct Case {
    const char* proc;
    CommandButton* button;
  };
  const Case cases[] = {{"fmBVR640_cmdPrintI2_Click", &w.cmdPrintI2},
                        {"fmBVR640_cmdPrintI5_Click", &w.cmdPrintI5},
                        {"fmBVR640_cmdPrintI6_Click", &w.cmdPrintI6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proc);
    press(w, *c.button);
    ASSERT_TRUE(shown(preview()));
    EXPECT_GE(printed().PageCount(), 2);
    EXPECT_EQ(hiddenColumns(w), before);
    // The preview has to be closed before the failing run, or the later check that it is not shown
    // would find the one left by the successful print.
    preview().Hide();

    // The page printer gives out when the second page begins: the lines'
    // columns are hidden at that moment.
    PagePrinter& vsp = *preview().vsp;
    int pages = 0;
    const QMetaObject::Connection failing =
        QObject::connect(&vsp, &PagePrinter::NewPageEvent, [&] {
          // Ending the document from inside the event leaves the running layout with a closed
          // printer, so its next output fails while the columns are still hidden.
          if (++pages == 2) vsp.EndDoc();
        });
    press(w, *c.button);
    // The handler refers to the local counter and the printer outlives this round, so a connection
    // left in place would later write to a variable that is gone.
    QObject::disconnect(failing);
    // Exactly two shows that the layout stopped at the failure and began no further page.
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(reports(c.proc), 1);
    // A print that failed part way must not open the preview with an incomplete document.
    EXPECT_FALSE(shown(preview()));
    EXPECT_EQ(hiddenColumns(w), before);
  }
}

}  // namespace
