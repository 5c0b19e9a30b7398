// The material window's commands over its list: the list print with every
// column or with the columns picked by their captions, the supplier
// quotation request, and the receiving history of the current material.
#include <QTemporaryDir>

#include "dialogs/dialogs_testing.h"
#include "dialogs/fmSInLog.h"
#include "dialogs/frmSure.h"
#include "material/material_testing.h"
#include "platform/system.h"
#include "preview/frmPrint.h"
#include "preview/frmPrintSign.h"
#include "preview/preview_testing.h"
#include "support/modal_driver.h"

namespace {

// Each test presses a button of the material window, lets a ModalDriver step hide or answer the
// form that opens, and then reads the result from the preview's recorded pages, the grid or the
// prompt log. A step has to be registered, and a prompt answer queued, before the click, because
// the click returns only after the form is done.
class MaterialPrint : public MaterialWindowTest {
 protected:
  // Starts at row 1 to leave out the caption row. Taken for the material numbers, it gives the
  // order of the list, which shows whether a caption click sorted it.
  static QStringList column(fmBVR380& f, int c) {
    QStringList out;
    for (int r = 1; r < f.fgList.Rows(); ++r) out << f.fgList.TextMatrix(r, c);
    return out;
  }
  // The pages stay readable because the driver steps only hide the preview. The reference belongs
  // to the default instance, which TearDown destroys, so it must not be kept beyond the test.
  static const PagePrinter& listPrinted() { return DefaultInstance<frmPrint>().vsp.printer(); }
  static const PagePrinter& requestPrinted() { return DefaultInstance<frmPrintSign>().vsp.printer(); }
  // Checks both directions: a button in the list must be enabled, and one of those below that is
  // not in the list must be disabled.
  static void expectOnly(fmBVR380& f, const QList<CommandButton*>& on) {
    for (CommandButton* b : {&f.cmdAddnew, &f.cmdQuery, &f.cmdUpdate, &f.cmdDelete, &f.cmdPrint, &f.cmdBrowse,
                             &f.cmdFirst, &f.cmdPrevious, &f.cmdNext, &f.cmdLast, &f.cmdExec, &f.cmdCancel,
                             &f.cmdFixBuyPrice, &f.cmdQrySIn, &f.cmdSuppQuotForm})
      EXPECT_EQ(b->Enabled(), on.contains(b)) << b->Name().toStdString();
  }
  // The fixture's materials by buy price: 25, 80, 700, 1150.
  static const QStringList& byPrice() {
    // M003 comes before M002 here, so this order cannot be mistaken for the order by number.
    static const QStringList order{"M001", "M003", "M002", "M004"};
    return order;
  }
  // One receiving line of a material on a day.
  void received(const QString& vurNo, const QString& day) {
    // Every line gets the same slip number and amounts, and a day stored at midnight; the tests
    // tell the lines apart by material and day only.
    db->exec(QString("INSERT INTO SIN (SinNo, DeptNo, SuppNo, SInDate, VURNo, InQty, InPrice, InAmt) VALUES "
                     "('A01A240101-001', 'A01001', 'S01', '%1 00:00:00', '%2', 1, 10, 10)")
                 .arg(day, vurNo));
  }
};

TEST_P(MaterialPrint, EveryColumnAtOnceUnderTheProgramsTitle) {
  fmBVR380& f = browse();
  // Taken before printing, to show afterwards that the list was not reordered.
  const QStringList numbers = column(f, vlVURNo);
  {
    ModalDriver driver;
    driver.OnForm("frmPrint", [](Form& preview) { preview.Hide(); });
    // No means every column, without the step of picking captions.
    prompts.answerBox(vbNo);
    ClickOn(f.cmdPrint);
  }
  ASSERT_FALSE(prompts.boxes().isEmpty());
  EXPECT_EQ(prompts.boxes()[0].prompt, "是否要選擇列印欄位?");
  // The second button is the default, so Enter prints every column.
  EXPECT_EQ(prompts.boxes()[0].buttons, vbYesNo + vbQuestion + vbDefaultButton2);
  EXPECT_EQ(prompts.boxes()[0].title, sys::AppTitle());
  EXPECT_EQ(reports("bmVELT_PrintReport"), 0);

  const PagePrinter& p = listPrinted();
  ASSERT_GE(p.PageCount(), 1);
  const PrintedPage& page = p.pages()[0];
  const PrintedText* title = FindText(page, sys::AppTitle());
  ASSERT_TRUE(title);
  EXPECT_EQ(title->font.size, 14);
  QStringList headers = fmBVR380::ListHeader().split(u'|');
  headers.removeFirst();  // the hidden record number
  const QStringList rows = CellRows(page);
  // The caption row and the fixture's four materials.
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0], headers.join(u'|'));
  EXPECT_TRUE(rows[1].startsWith("M001|S01-001|01|高麗菜|")) << rows[1].toStdString();
  // The full list prints in size 11; the list of picked columns further down uses size 10.
  for (const PrintedCell& c : page.cells) EXPECT_EQ(c.font.size, 11);

  EXPECT_EQ(f.mvMode, "BROWSEMODE");
  EXPECT_FALSE(G.gbPrintFieldMode);
  EXPECT_EQ(f.elaMsg.Caption(), LocalMsg("PrintOK"));
  EXPECT_EQ(int(f.MousePointer), vbDefault);
  // A column key marks a column picked for printing, so none may be left behind on any column.
  for (int c = 0; c < f.fgList.Cols(); ++c) EXPECT_EQ(f.fgList.ColKey(c), "") << c;
  EXPECT_EQ(column(f, vlVURNo), numbers);
  // In the picking mode this click would mark the column; that it sorts by price shows the mode is
  // really off.
  ClickCaption(f.fgList, vlBuyPrice);
  EXPECT_EQ(column(f, vlVURNo), byPrice());

  // As printed on paper.
  QTemporaryDir dir;
  const QString pdf = dir.filePath("list.pdf");
  ASSERT_TRUE(p.SavePdf(pdf));
  // Reads the text back out of the PDF with an outside tool, which shows that the Chinese
  // characters survive as text and not just as shapes.
  const QString text = ToolOutput("pdftotext", {pdf, "-"});
  for (const QString& expected : {sys::AppTitle(), QString("大類別"), QString("高麗菜"), QString("白米")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

TEST_P(MaterialPrint, PickedColumnsPrintOnTheConfirm) {
  fmBVR380& f = browse();
  const QStringList numbers = column(f, vlVURNo);
  {
    // A driver without steps fails the test if a modal form opens, so the preview may not appear
    // while columns are still being picked.
    ModalDriver nothingShown;
    prompts.answerBox(vbYes);
    ClickOn(f.cmdPrint);
    EXPECT_EQ(f.mvMode, "PRINTCFGMODE");
    EXPECT_TRUE(G.gbPrintFieldMode);
    EXPECT_EQ(f.elaMsg.Caption(), "請點選標題區選擇要列印的欄位");
    EXPECT_EQ(int(f.MousePointer), vbDefault);
    // While picking, the list must not change under the user, so the editing, query and moving
    // buttons are off; confirm and cancel are the ways out of the mode.
    expectOnly(f, {&f.cmdExec, &f.cmdCancel, &f.cmdFixBuyPrice, &f.cmdQrySIn, &f.cmdSuppQuotForm});
    EXPECT_EQ(listPrinted().PageCount(), 0);
    ClickCaption(f.fgList, vlVURName);
    ClickCaption(f.fgList, vlBuyPrice);
    ClickCaption(f.fgList, vlUnit);
    ClickCaption(f.fgList, vlBuyPrice);  // picked again: off
  }
  EXPECT_EQ(column(f, vlVURNo), numbers);  // picking sorts nothing
  // A click toggles the mark "RPT". The name was clicked once and keeps it; the price was clicked
  // twice and has lost it, so only name and unit are printed.
  EXPECT_EQ(f.fgList.ColKey(vlVURName), "RPT");
  EXPECT_EQ(f.fgList.ColKey(vlBuyPrice), "");
  {
    ModalDriver driver;
    driver.OnForm("frmPrint", [](Form& preview) { preview.Hide(); });
    ClickOn(f.cmdExec);
  }
  const PrintedPage& page = listPrinted().pages()[0];
  EXPECT_EQ(CellRows(page), QStringList({"物料名稱|進貨單位", "高麗菜|斤", "雞蛋|箱", "舊醬料|瓶", "白米|包"}));
  for (const PrintedCell& c : page.cells) EXPECT_EQ(c.font.size, 10);
  EXPECT_EQ(f.mvMode, "BROWSEMODE");
  EXPECT_EQ(f.elaMsg.Caption(), LocalMsg("PrintOK"));
  EXPECT_FALSE(G.gbPrintFieldMode);
  EXPECT_EQ(f.fgList.ColKey(vlVURName), "");
  // One click checks two things: the list sorts by price again, and the column gets no mark.
  ClickCaption(f.fgList, vlBuyPrice);
  EXPECT_EQ(column(f, vlVURNo), byPrice());
  EXPECT_EQ(f.fgList.ColKey(vlBuyPrice), "");

  // Picked and then cancelled: nothing prints and captions sort again.
  {
    ModalDriver nothingShown;
    prompts.answerBox(vbYes);
    ClickOn(f.cmdPrint);
    ClickCaption(f.fgList, vlVURNo);
    ClickOn(f.cmdCancel);
  }
  EXPECT_EQ(f.mvMode, "BROWSEMODE");
  EXPECT_FALSE(G.gbPrintFieldMode);
  // The list was still in price order from the click before, so finding it by number again takes a
  // caption click that sorts.
  ClickCaption(f.fgList, vlVURNo);
  EXPECT_EQ(column(f, vlVURNo), numbers);
  EXPECT_EQ(f.fgList.ColKey(vlVURNo), "");
  EXPECT_EQ(reports("bmVELT_PrintReport"), 0);
}

// Replaces the fixture's materials with two of its own, one complete and one with null fields, so
// that the expected rows can be written out in full and nulls are seen to print as empty cells.
class QuotationRequest : public MaterialPrint {
 protected:
  void SetUp() override {
    MaterialPrint::SetUp();
    if (HasFatalFailure()) return;
    db->exec("DELETE FROM VUR");
    db->exec("INSERT INTO VUR (VURNo, VURNo_S, VURName, VURDscp, Unit, FileDate) VALUES "
             "('M01', 'S01', '牛肉', '1kg', 'KG', '2026/01/01 00:00:00'), "
             "('M02', NULL, '豬肉', NULL, NULL, '2026/01/01 00:00:00')");
  }
  // The seven captions joined the way CellRows joins a row. The last two, price and remark, stay
  // blank in every material row, which is why the expected rows end in "||".
  static constexpr const char* kTitle = "物料代號|客戶料號/類別|物料名稱|規格|單位|報  價|備  註";
};

TEST_P(QuotationRequest, ListsTheRowsNotSelectedUnderTheRemark) {
  struct Case {
    const char* name;
    QList<int> selected;
    std::optional<QString> remark;  // nullopt: the input cancelled
    QStringList rows;
  };
  // Selecting a row takes it out of the request: with row 2 selected only M01 is printed, and with
  // both selected only the captions remain. The last case also cancels the remark, which does not
  // stop the request but leaves the remark empty.
  const Case cases[] = {
      {"second selected", {2}, QString("三日內回覆"), {kTitle, "M01|S01|牛肉|1kg|KG||"}},
      {"none selected", {}, QString(""), {kTitle, "M01|S01|牛肉|1kg|KG||", "M02||豬肉||||"}},
      {"all selected", {1, 2}, std::nullopt, {kTitle}},
  };
  fmBVR380& f = browse();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The window is shared by the cases, so the prompt log is emptied for the count of one input,
    // and the loop below sets every row's selection anew, which also drops that of the case
    // before.
    prompts.clear();
    for (int r = 1; r < f.fgList.Rows(); ++r) f.fgList.IsSelected(r) = c.selected.contains(r);
    if (c.remark) prompts.answerInput(*c.remark);
    else prompts.cancelInput();
    {
      ModalDriver driver;
      driver.OnForm("frmPrintSign", [](Form& preview) { preview.Hide(); });
      ClickOn(f.cmdSuppQuotForm);
    }
    ASSERT_EQ(prompts.inputs().size(), 1);
    EXPECT_EQ(prompts.inputs()[0].prompt, "請輸入注意事項");
    EXPECT_EQ(prompts.inputs()[0].title, "");
    EXPECT_EQ(prompts.inputs()[0].proposed, "");

    frmPrintSign& frm = DefaultInstance<frmPrintSign>();
    EXPECT_EQ(frm.fvHeader, "客商詢價單");
    EXPECT_EQ(frm.fvProgID.toString(), "BVR380(A)");
    const PagePrinter& p = requestPrinted();
    // Exactly one page in every turn, so pages of an earlier request must not pile up in the
    // preview.
    ASSERT_EQ(p.PageCount(), 1);
    const PrintedPage& page = p.pages()[0];
    EXPECT_EQ(CellRows(page), c.rows);
    const QString note = QStringLiteral("[注意事項]: ") + c.remark.value_or(QString());
    EXPECT_EQ(TextLines(page, false),
              QStringList({"客 戶:" + QString(13, ' ') + "報價有效日期 ：" + QString(12, ' ') + "- ", note}));
    EXPECT_TRUE(TextLines(page, true).contains("客商詢價單"));

    // The preview's CSV grid holds the same lines.
    QStringList csv;
    for (int r = 0; r < frm.fgList.Rows(); ++r) {
      QStringList cells;
      for (int col = 0; col < 7; ++col) cells << frm.fgList.TextMatrix(r, col);
      csv << cells.join(u'|');
    }
    QStringList expected = c.rows;
    // The remark is a row of its own: one filled cell and six empty ones make up the seven columns
    // read above. The grid itself is wider, with 30 columns.
    expected << note + QString(6, '|');
    EXPECT_EQ(csv, expected);
    EXPECT_EQ(frm.fgList.Cols(), 30);
  }
}

TEST_P(QuotationRequest, TheTableIsLaidOutAsTheFormHasIt) {
  fmBVR380& f = browse();
  prompts.answerInput("x");
  {
    ModalDriver driver;
    driver.OnForm("frmPrintSign", [](Form& preview) { preview.Hide(); });
    ClickOn(f.cmdSuppQuotForm);
  }
  const PrintedPage& page = requestPrinted().pages()[0];
  // These three tables are indexed by the cell's column and hold for the caption row and the
  // material rows alike.
  const int widths[] = {1200, 1500, 2200, 1700, 600, 1500, 1200};
  const int aligns[] = {0, 0, 0, 0, 0, 2, 2};
  const bool noWrap[] = {false, true, true, true, false, false, false};
  // Three rows of seven cells. The count has to be right before going on, because cells 0 to 6 are
  // taken as the caption row and the last cell as the bottom of the table.
  ASSERT_EQ(page.cells.size(), 21u);  // the title row and both materials
  for (const PrintedCell& c : page.cells) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(c.rect.width(), widths[c.col]);
    EXPECT_EQ(c.align, aligns[c.col]);
    EXPECT_EQ(c.noWrap, noWrap[c.col]);
    EXPECT_EQ(c.font.size, 10);
    EXPECT_FALSE(c.font.bold);
  }
  // Only the title row is shaded yellow.
  const QRectF titleRow = page.cells[0].rect.united(page.cells[6].rect);
  int shaded = 0;
  for (const PrintedBox& b : page.boxes) {
    if (b.overlay) continue;
    EXPECT_EQ(b.color, 65535);
    EXPECT_EQ(b.rect.top(), titleRow.top());
    ++shaded;
  }
  // At least one, since the row may be shaded as a whole or cell by cell.
  EXPECT_GE(shaded, 1);

  const PrintedText* heading = FindText(page, "客 戶:");
  ASSERT_TRUE(heading);
  EXPECT_EQ(heading->rect.left(), 1000);
  EXPECT_EQ(heading->font.name, "標楷體");
  EXPECT_EQ(heading->font.size, 12);
  EXPECT_TRUE(heading->font.bold);
  const PrintedText* note = FindText(page, "[注意事項]: x");
  ASSERT_TRUE(note);
  EXPECT_EQ(note->rect.left(), 1000);
  EXPECT_EQ(note->font.size, 11);
  EXPECT_TRUE(note->font.bold);
  // The remark follows the table with a gap of at least 150, so its position depends on the number
  // of rows and is not fixed.
  EXPECT_GE(note->rect.top(), page.cells.back().rect.bottom() + 150);
}

TEST_P(QuotationRequest, EveryPageStartsWithTheShadedTitleRow) {
  QStringList values;
  // Numbers 03 to 80 join the two of SetUp, 80 materials in all, enough for a second page. The
  // zero padding keeps the text order equal to the number order.
  for (int i = 3; i <= 80; ++i)
    values << QString("('M%1', '牛肉', '2026/01/01 00:00:00')").arg(i, 2, 10, QChar('0'));
  db->exec("INSERT INTO VUR (VURNo, VURName, FileDate) VALUES " + values.join(", "));
  fmBVR380& f = browse();
  prompts.answerInput("");
  {
    ModalDriver driver;
    driver.OnForm("frmPrintSign", [](Form& preview) { preview.Hide(); });
    ClickOn(f.cmdSuppQuotForm);
  }
  const PagePrinter& p = requestPrinted();
  // With a single page the repeated caption row would not be tested at all.
  ASSERT_GE(p.PageCount(), 2);
  for (const PrintedPage& page : p.pages()) {
    ASSERT_FALSE(page.cells.empty());
    EXPECT_EQ(CellRows(page)[0], kTitle);
    bool shaded = false;
    for (const PrintedBox& b : page.boxes) shaded |= !b.overlay && b.color == 65535 && b.rect.top() == page.cells[0].rect.top();
    EXPECT_TRUE(shaded);
  }
}

TEST_P(QuotationRequest, AnEmptyListPrintsNothing) {
  // Opened without browse(), so the list has no materials. The refusal has to come before the
  // remark is asked for and before a preview opens.
  fmBVR380& f = open();
  ModalDriver nothingShown;
  ClickOn(f.cmdSuppQuotForm);
  EXPECT_EQ(f.elaMsg.Caption(), "請先查詢要列印的物料資料");
  EXPECT_EQ(prompts.beeps(), 2);
  EXPECT_TRUE(prompts.inputs().isEmpty());
  EXPECT_EQ(requestPrinted().PageCount(), 0);
}

TEST_P(MaterialPrint, TheHistoryCoversThreeCalendarMonths) {
  struct Case {
    QDate today;
    const char* from;
  };
  // Three months back keeps the day where the month has it and otherwise takes the month's last
  // day: 31 May would give 31 February, so 29 February in 2024 and 28 February in 2023. 10 January
  // goes back into the year before, to 10 October.
  const Case cases[] = {{QDate(2024, 5, 31), "2024/02/29"},
                        {QDate(2024, 3, 15), "2023/12/15"},
                        {QDate(2023, 5, 31), "2023/02/28"},
                        {QDate(2024, 1, 10), "2023/10/10"}};
  fmBVR380& f = browse();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    // The afternoon time must not get into the statement; both limits are written with 00:00:00.
    clock.set(QDateTime(c.today, QTime(16, 45)));
    QString said;
    {
      ModalDriver driver;
      driver.OnForm("frmSure", [&](Form& w) {
        auto& sure = static_cast<frmSure&>(w);
        said = sure.elaMsg.Caption();
        EXPECT_FALSE(sure.cmdCancel.Visible());
        ClickOn(sure.cmdOK);
      });
      ClickOn(f.cmdQrySIn);
    }
    // M001, the current row, has no receiving lines in these periods, so a message takes the place
    // of the history window.
    EXPECT_EQ(said, "無進貨記錄");
    EXPECT_FALSE(Shown(DefaultInstance<fmSInLog>()));
    const QString to = c.today.toString("yyyy/MM/dd");
    // The text is compared exactly, including the three spaces before each And.
    EXPECT_EQ(G.gvSQL, QString("Select SInDate,SuppNo,DeptNo,InQty,InPrice,InAmt From SIN Where SIndate >= "
                               "'%1 00:00:00'   And SInDate <='%2 00:00:00'   And VURNo = 'M001'")
                           .arg(c.from, to));
  }
}

TEST_P(MaterialPrint, TheHistoryListsTheCurrentMaterialsLinesOfThePeriod) {
  clock.set(QDateTime(QDate(2024, 5, 31), QTime(9, 0)));
  // The lines stand on both sides of each limit: 29 February and 31 May are the first and last
  // days included, 28 February and 1 June fall just outside. The M001 line is inside the period
  // but belongs to another material.
  received("M002", "2024/05/31");
  received("M002", "2024/02/29");
  received("M002", "2024/02/28");
  received("M002", "2024/06/01");
  received("M001", "2024/04/01");
  fmBVR380& f = browse();
  // Makes M002 current; browse() leaves the first row, M001, as the current one.
  ClickCell(f.fgList, 2, vlVURNo);
  QStringList dates;
  {
    ModalDriver driver;
    driver.OnForm("fmSInLog", [&](Form& w) {
      auto& log = static_cast<fmSInLog&>(w);
      EXPECT_EQ(log.Label1.Caption(), "雞蛋");
      EXPECT_FALSE(log.chkViewAllSupp.Visible());
      // Read inside the step, while the window is open; the click on cmdExec then ends it so that
      // the outer click can return.
      for (int r = 1; r < log.fgCode.Rows(); ++r) dates << log.fgCode.TextMatrix(r, 0);
      log.cmdExec.PerformClick();
    });
    ClickOn(f.cmdQrySIn);
  }
  dates.sort();  // the statement asks for no order
  EXPECT_EQ(dates, QStringList({"2024/02/29", "2024/05/31"}));
  EXPECT_TRUE(prompts.boxes().isEmpty());

  // Without a material in the list there is nothing to look up.
  f.SetInitMode();
  ModalDriver nothingShown;
  ClickOn(f.cmdQrySIn);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// Parameterized tests run only once their suite is instantiated, and for each suite separately:
// QuotationRequest inherits the helpers of MaterialPrint but not its tests.
BVR_ENGINES(MaterialPrint);
BVR_ENGINES(QuotationRequest);

}  // namespace
