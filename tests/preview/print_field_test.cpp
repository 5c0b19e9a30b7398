// Printing the marked columns of a grid: the marks, the laid-out table, the
// paper orientation, the shadow grid and the failures.
#include <QTemporaryDir>

#include "platform/grid.h"
#include "platform/system.h"
#include "preview/frmPrint.h"
#include "preview/preview_testing.h"
#include "preview/print_field.h"
#include "support/modal_driver.h"

namespace {

class PrintField : public PreviewTest {
 protected:
  // Captions and two rows; column 2 is hidden, column 3 is money.
  void fill() {
    fg.Cols = 5;
    fg.Rows = 3;
    const QStringList captions = {"單號", "品名", "隱藏", "金額", "備註"};
    for (int c = 0; c < 5; ++c) fg.TextMatrix(0, c) = captions[c];
    const QStringList row1 = {"A01", "高麗菜", "x", "1,200", "急"};
    const QStringList row2 = {"A02", "青江菜", "y", "80", ""};
    for (int c = 0; c < 5; ++c) {
      fg.TextMatrix(1, c) = row1[c];
      fg.TextMatrix(2, c) = row2[c];
    }
    // Widths are kept in whole pixels (15 twips).
    const int widths[] = {1005, 1995, 510, 1200, 1500};
    for (int c = 0; c < 5; ++c) fg.ColWidth(c) = widths[c];
    fg.ColHidden(2) = true;
    fg.ColAlignment(0) = flexAlignCenterCenter;
    fg.ColAlignment(3) = flexAlignRightCenter;
    fg.ColAlignment(4) = flexAlignGeneral;
    fg.RowHidden(2) = true;
  }
  // Runs the print, leaving the modal preview at once.
  bool print(const std::optional<QString>& title = std::nullopt,
             const std::optional<QString>& subtitle = std::nullopt,
             std::optional<double> size = 10) {
    ModalDriver driver;
    driver.OnForm("frmPrint", [](Form& f) { f.Hide(); });
    return PrintReport(fg, title, subtitle, size);
  }
  const PagePrinter& vsp() { return DefaultInstance<frmPrint>().vsp.printer(); }
  FlexGrid fg;
};

TEST_F(PrintField, MarksToggleAndClear) {
  fill();
  SetPrintField(fg, 1, false);
  EXPECT_EQ(fg.ColKey(1), "RPT");
  EXPECT_EQ(fg.Cell(flexcpForeColor, 0, 1), QVariant(qlonglong(vbRed)));
  SetPrintField(fg, 1, false);
  EXPECT_EQ(fg.ColKey(1), "");
  EXPECT_EQ(fg.Cell(flexcpForeColor, 0, 1), QVariant(qlonglong(vbWindowText)));

  SetPrintField(fg, 3, false);
  SetPrintField(fg, 0, true);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(fg.ColKey(c), "RPT");
  EXPECT_FALSE(fg.hasCellColour(flexcpForeColor, 0, 0));  // marking all colours nothing
  EXPECT_EQ(fg.Cell(flexcpForeColor, 0, 3), QVariant(qlonglong(vbRed)));

  ReturnPrintField(fg);
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(fg.ColKey(c), "");
    EXPECT_EQ(fg.Cell(flexcpForeColor, 0, c), QVariant(qlonglong(vbWindowText)));
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_F(PrintField, AlignmentSymbols) {
  const std::pair<int, QChar> cases[] = {{0, u'<'}, {1, u'<'}, {2, u'<'}, {3, u'^'}, {4, u'^'},
                                         {5, u'^'}, {6, u'>'}, {7, u'>'}, {8, u'>'}, {9, u'<'}};
  for (const auto& [code, symbol] : cases) EXPECT_EQ(PrintAlignSymbol(code), symbol) << code;
}

TEST_F(PrintField, MarkedVisibleColumnsPrintAsATable) {
  fill();
  SetPrintField(fg, 0, true);
  fg.ColKey(4) = "";
  ASSERT_TRUE(print(QStringLiteral("收貨 - 進貨明細單"), QStringLiteral("2024/03"), 11));
  const PrintedPage& page = vsp().pages()[0];
  EXPECT_EQ(page.orientation, 0);

  const auto body = Texts(page, false);
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(body[0].text, "收貨 - 進貨明細單");
  EXPECT_EQ(body[0].font.size, 14);
  EXPECT_TRUE(body[0].font.bold);
  EXPECT_EQ(body[0].align, 7);
  EXPECT_EQ(body[1].text, "2024/03");
  EXPECT_EQ(body[1].font.size, 14);
  EXPECT_EQ(body[1].align, 6);

  // Hidden column 2 and unmarked column 4 are left out; the hidden row prints.
  EXPECT_EQ(CellRows(page), (QStringList{"單號|品名|金額", "A01|高麗菜|1,200", "A02|青江菜|80"}));
  std::vector<int> aligns, widths;
  for (const PrintedCell& c : page.cells) {
    EXPECT_EQ(c.font.size, 11);
    EXPECT_FALSE(c.font.bold);
    EXPECT_EQ(c.table, page.cells[0].table);  // one table, the rows appended
    if (c.row == 0) {
      aligns.push_back(c.align);
      widths.push_back(int(c.rect.width()));
    }
  }
  EXPECT_EQ(aligns, (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(widths, (std::vector<int>{1005, 1995, 1200}));
  // The caption row is shaded yellow, centred between the margins.
  ASSERT_FALSE(page.boxes.empty());
  EXPECT_EQ(page.boxes[0].color, 65535);
  EXPECT_EQ(page.boxes[0].rect.top(), page.cells[0].rect.top());
  const double left = page.cells[0].rect.left();
  EXPECT_NEAR(left + 4200 / 2.0, 11906 / 2.0, 1);  // 4200 wide in all

  // The preview's decoration came when the document ended.
  EXPECT_NE(FindText(page, "頁次:1/1"), nullptr);

  // The shadow grid holds the same lines for the CSV save, with 40 columns.
  auto& frm = DefaultInstance<frmPrint>();
  EXPECT_TRUE(frm.cmdSaveDoc.Visible);
  EXPECT_EQ(frm.fgList.Cols, 40);
  ASSERT_EQ(frm.fgList.Rows, 5);
  const QStringList firstCells = {"收貨 - 進貨明細單", "2024/03", "單號", "A01", "A02"};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(frm.fgList.TextMatrix(r, 0), firstCells[r]);
  EXPECT_EQ(frm.fgList.TextMatrix(3, 2), "1,200");
}

TEST_F(PrintField, DefaultTitleAndNoSubtitle) {
  fill();
  SetPrintField(fg, 1, false);
  fg.Rows = 1;  // the caption row alone
  ASSERT_TRUE(print());
  const PrintedPage& page = vsp().pages()[0];
  EXPECT_EQ(TextLines(page, false), QStringList{sys::AppTitle()});
  EXPECT_EQ(CellRows(page), QStringList{"品名"});
  EXPECT_EQ(DefaultInstance<frmPrint>().fgList.Rows, 2);
}

TEST_F(PrintField, TooWideForPortraitPrintsLandscape) {
  fg.Cols = 2;
  fg.Rows = 2;
  SetPrintField(fg, 0, true);
  // Margins that make the portrait width a whole number of pixels: 9000
  // twips between them; 13932 in landscape.
  PagePrinter& p = *DefaultInstance<frmPrint>().vsp;
  p.setMarginLeft(1453);
  p.setMarginRight(1453);
  struct Case {
    int total;
    int orientation;
    bool warned;
  };
  const Case cases[] = {{9000, 0, false}, {9015, 1, false}, {13920, 1, false}, {13935, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    prompts.clear();
    fg.ColWidth(0) = 1005;
    fg.ColWidth(1) = c.total - 1005;
    ASSERT_EQ(fg.ColWidth(0) + fg.ColWidth(1), c.total);
    ASSERT_TRUE(print(QStringLiteral("寬"), std::nullopt, 10));
    EXPECT_EQ(vsp().pages()[0].orientation, c.orientation);
    if (c.warned) {
      ASSERT_EQ(prompts.boxes().size(), 1);
      EXPECT_EQ(prompts.boxes()[0].prompt, "超過紙張長度，請減少列印欄位或改變欄位寬度");
      EXPECT_EQ(prompts.boxes()[0].buttons, vbOKOnly + vbInformation);
      EXPECT_EQ(prompts.boxes()[0].title, sys::AppTitle());
    } else {
      EXPECT_TRUE(prompts.boxes().isEmpty());
    }
  }
}

TEST_F(PrintField, FailuresAreReportedAndNothingIsShown) {
  fill();
  // No marked visible column: the mark of the hidden one does not count.
  fg.ColKey(2) = "RPT";
  {
    ModalDriver driver;  // fails the test if anything opened modally
    EXPECT_FALSE(PrintReport(fg, QStringLiteral("t"), std::nullopt, 10));
    fg.ColKey(1) = "RPT";
    EXPECT_FALSE(PrintReport(fg, QStringLiteral("t")));  // without a font size
    EXPECT_TRUE(driver.Opened().isEmpty());
  }
  ASSERT_EQ(prompts.boxes().size(), 2);
  for (const auto& box : prompts.boxes()) EXPECT_TRUE(box.prompt.contains("bmVELT_PrintReport"));
  EXPECT_FALSE(DefaultInstance<frmPrint>().Visible);
}

}  // namespace
