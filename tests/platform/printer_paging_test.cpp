#include <gtest/gtest.h>

#include <map>

#include "platform/printer.h"

namespace {

const QString kFormat = "^600|<2400|>1000;";
const QString kTitles = "序號|物料名稱|數量;";

QString line(int n) { return QString("%1|物料%1|%2;").arg(n).arg(n * 10); }

// The cells of page p in reading order, as "row text" keyed by their top.
std::map<double, QStringList> rowsOf(const PrintedPage& page) {
  std::map<double, QStringList> rows;
  for (const PrintedCell& cell : page.cells) rows[cell.rect.top()] << cell.text;
  return rows;
}

class PrinterPaging : public ::testing::Test {
 protected:
  void SetUp() override {
    vsp.setMarginTop(1200);
    vsp.setMarginBottom(1000);
    vsp.setFontName("細明體");
    vsp.setFontSize(10);
    vsp.setLineSpacing(100);
    vsp.setTextAlign(7);
  }
  // The usual pattern: the titles as the first body, then one appended call per line.
  void itemTable(int lines, int headerShade = 0) {
    vsp.AddTable(kFormat, "", kTitles, 0, 65535);
    for (int n = 1; n <= lines; ++n) vsp.AddTable(kFormat, kTitles, line(n), headerShade, 0, true);
  }
  double limit() const { return vsp.PageHeight() - vsp.MarginBottom(); }

  PagePrinter vsp;
};

TEST_F(PrinterPaging, TableBreakingAcrossPagesRepeatsItsHeader) {
  vsp.StartDoc();
  vsp.Paragraph("採購訂貨單");
  itemTable(120, 255);
  vsp.EndDoc();
  ASSERT_GE(vsp.PageCount(), 3);

  int next = 1;
  for (int p = 0; p < vsp.PageCount(); ++p) {
    SCOPED_TRACE(p + 1);
    const auto rows = rowsOf(vsp.pages()[p]);
    auto it = rows.begin();
    if (p == 0) {
      EXPECT_EQ(vsp.pages()[0].texts.at(0).text, "採購訂貨單");
    } else {
      EXPECT_DOUBLE_EQ(it->first, vsp.MarginTop());  // the header opens the page
    }
    EXPECT_EQ(it->second, kTitles.chopped(1).split('|'));
    for (++it; it != rows.end(); ++it) EXPECT_EQ(it->second.at(0), QString::number(next++));
    for (const PrintedCell& cell : vsp.pages()[p].cells) EXPECT_LE(cell.rect.bottom(), limit());
  }
  EXPECT_EQ(next, 121);  // every line printed once, in order

  // The repeated headers are header cells of the same table, in the header
  // shade; the titles on page 1 were a body row in the body shade.
  const PrintedPage& second = vsp.pages()[1];
  EXPECT_TRUE(second.cells.front().header);
  EXPECT_EQ(second.cells.front().table, vsp.pages()[0].cells.front().table);
  ASSERT_EQ(second.boxes.size(), 1u);
  EXPECT_EQ(second.boxes[0].color, 255);
  EXPECT_EQ(second.boxes[0].rect.top(), vsp.MarginTop());
  ASSERT_EQ(vsp.pages()[0].boxes.size(), 1u);
  EXPECT_EQ(vsp.pages()[0].boxes[0].color, 65535);
  EXPECT_FALSE(vsp.pages()[0].cells.front().header);
}

TEST_F(PrinterPaging, NewPageEventFiresOncePerPageAndItsHandlerWritesIntoThePage) {
  int events = 0;
  QObject::connect(&vsp, &PagePrinter::NewPageEvent, [&] {
    ++events;
    // What a request-header preview does: titles, then labels with fixed steps.
    vsp.setTextAlign(7);
    vsp.setFontSize(14);
    vsp.setFontBold(true);
    vsp.Paragraph("公司名稱");
    vsp.setTextAlign(6);
    vsp.setFontSize(12);
    vsp.setFontBold(false);
    vsp.setCurrentX(600);
    vsp.Text(QString("請購編號：%1").arg(events));
    vsp.setCurrentY(vsp.CurrentY() + 400);
  });
  vsp.StartDoc();
  EXPECT_EQ(events, 1);  // page 1 begins inside StartDoc
  vsp.setFontSize(9);
  vsp.setTextAlign(7);
  itemTable(150);
  vsp.EndDoc();

  ASSERT_GE(vsp.PageCount(), 3);
  EXPECT_EQ(events, vsp.PageCount());
  for (int p = 0; p < vsp.PageCount(); ++p) {
    SCOPED_TRACE(p + 1);
    const PrintedPage& page = vsp.pages()[p];
    ASSERT_GE(page.texts.size(), 2u);
    EXPECT_EQ(page.texts[0].text, "公司名稱");
    EXPECT_DOUBLE_EQ(page.texts[0].rect.top(), vsp.MarginTop());
    EXPECT_EQ(page.texts[1].text, QString("請購編號：%1").arg(p + 1));
    // The table starts below the block, with its header.
    const PrintedCell& first = page.cells.front();
    EXPECT_DOUBLE_EQ(first.rect.top(), page.texts[1].rect.top() + 400);
    EXPECT_EQ(first.text, "序號");
    // The handler's settings did not leak into the table.
    for (const PrintedCell& cell : page.cells) EXPECT_EQ(cell.font.size, 9);
  }
  // The caller's settings are the table's again after the break...
  EXPECT_EQ(vsp.FontSize(), 9);
  EXPECT_EQ(vsp.TextAlign(), 7);
  // ... and every table row is centred, page after page.
  const double width = 600 + 2400 + 1000;
  const double left = (vsp.MarginLeft() + vsp.PageWidth() - vsp.MarginRight() - width) / 2;
  for (const PrintedPage& page : vsp.pages()) EXPECT_DOUBLE_EQ(page.cells.front().rect.left(), left);
}

TEST_F(PrinterPaging, HandlerMayAddATableWhileTheEngineIsInsideOne) {
  QObject::connect(&vsp, &PagePrinter::NewPageEvent, [&] {
    vsp.setTableBorder(0);
    vsp.AddTable("<3000|<3000;", "", "餐廳別:A|採購單號: 1;廠商名稱:B|;");
    vsp.setCurrentY(vsp.CurrentY() + 100);
  });
  vsp.StartDoc();
  vsp.setTableBorder(7);
  itemTable(100);
  vsp.EndDoc();

  ASSERT_GE(vsp.PageCount(), 2);
  int outer = 0;
  for (int p = 0; p < vsp.PageCount(); ++p) {
    SCOPED_TRACE(p + 1);
    const auto rows = rowsOf(vsp.pages()[p]);
    auto it = rows.begin();
    EXPECT_EQ(it->second, QStringList({"餐廳別:A", "採購單號: 1"}));
    EXPECT_EQ((++it)->second, QStringList({"廠商名稱:B", ""}));
    EXPECT_EQ((++it)->second.at(0), "序號");
    for (++it; it != rows.end(); ++it) {
      EXPECT_EQ(it->second.at(0), QString::number(++outer));
    }
  }
  EXPECT_EQ(outer, 100);
  // The appended rows all belong to the outer table.
  const PrintedPage& last = vsp.pages().back();
  EXPECT_EQ(last.cells.back().table, vsp.pages()[0].cells.back().table);
  EXPECT_EQ(vsp.TableBorder(), 7);
}

TEST_F(PrinterPaging, ExplicitNewPageStartsAtTheTopMarginWithoutRepeatingTheHeader) {
  int events = 0;
  QObject::connect(&vsp, &PagePrinter::NewPageEvent, [&] { ++events; });
  vsp.StartDoc();
  itemTable(3);
  vsp.setCurrentX(5000);
  vsp.NewPage();
  EXPECT_EQ(events, 2);
  EXPECT_DOUBLE_EQ(vsp.CurrentY(), 1200);
  EXPECT_DOUBLE_EQ(vsp.CurrentX(), vsp.MarginLeft());
  vsp.AddTable(kFormat, kTitles, line(4), 0, 0, true);
  vsp.EndDoc();
  const auto rows = rowsOf(vsp.pages()[1]);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.begin()->first, 1200);
  EXPECT_EQ(rows.begin()->second.at(0), "4");
}

TEST_F(PrinterPaging, ParagraphsBreakOnlyWhenTheLineWouldStartInTheBottomMargin) {
  int events = 0;
  QObject::connect(&vsp, &PagePrinter::NewPageEvent, [&] {
    if (++events == 1) return;
    vsp.setCurrentX(7600);
    vsp.Text("頁首");
  });
  vsp.StartDoc();
  vsp.setTextAlign(6);
  vsp.setCurrentY(limit() - 200);  // a print time just above the bottom margin
  vsp.Paragraph("列印時間:09:30:00");
  EXPECT_EQ(vsp.PageCount(), 1);
  vsp.setCurrentX(3000);
  vsp.Paragraph("next");
  EXPECT_EQ(vsp.PageCount(), 2);
  EXPECT_EQ(events, 2);
  // Below what the handler wrote, at the X the caller had set.
  const auto& texts = vsp.pages()[1].texts;
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].text, "next");
  EXPECT_DOUBLE_EQ(texts[1].rect.top(), 1200 + texts[0].rect.height());
  EXPECT_DOUBLE_EQ(texts[1].rect.left(), 3000);
  vsp.EndDoc();
}

TEST_F(PrinterPaging, RowTallerThanAPagePrintsOnceOnItsOwnPage) {
  vsp.StartDoc();
  vsp.AddTable("<300;", "", "a;");
  QString tall;
  for (int i = 0; i < 200; ++i) tall += "行\r\n";
  EXPECT_TRUE(vsp.AddTable("<300;", "", tall + ";", 0, 0, true));
  vsp.AddTable("<300;", "", "after;", 0, 0, true);
  vsp.EndDoc();
  ASSERT_EQ(vsp.PageCount(), 3);
  EXPECT_EQ(vsp.pages()[1].cells.size(), 1u);
  EXPECT_GT(vsp.pages()[1].cells[0].rect.bottom(), limit());
  EXPECT_EQ(vsp.pages()[2].cells.at(0).text, "after");
}

TEST_F(PrinterPaging, CellsFollowTheFormat) {
  vsp.StartDoc();
  vsp.setTextAlign(6);
  vsp.setCurrentX(3000);  // tables do not start at CurrentX
  // Several rows in one call; extra cells dropped, missing ones empty, the
  // hidden column takes its cell and prints nothing.
  vsp.AddTable("^500~|<1500~|^0|>1000;", "", "1|A|hidden|10|extra|more;2|B;;");
  const auto& cells = vsp.pages()[0].cells;
  ASSERT_EQ(cells.size(), 9u);
  EXPECT_EQ(cells[0].rect.left(), vsp.MarginLeft());
  EXPECT_EQ(cells[2].text, "10");
  EXPECT_EQ(cells[2].col, 3);
  EXPECT_EQ(cells[2].align, 2);
  EXPECT_EQ(cells[2].rect.left(), vsp.MarginLeft() + 2000);
  EXPECT_EQ(cells[4].text, "B");
  EXPECT_EQ(cells[5].text, "");
  for (int i = 6; i < 9; ++i) EXPECT_EQ(cells[i].text, "");  // the empty row ";"
  EXPECT_EQ(cells[3].row, 1);
  EXPECT_DOUBLE_EQ(cells[3].rect.top(), cells[0].rect.bottom());

  // A wrapping cell grows the row; a "~" cell keeps one line.
  const QString name = QString(30, QChar(0x6599));
  vsp.AddTable("<1500|<1500~;", "", name + "|" + name + ";");
  const PrintedCell& wrapped = cells[9];
  const PrintedCell& clipped = cells[10];
  EXPECT_GT(wrapped.lines.size(), 3);
  EXPECT_EQ(wrapped.lines.join(""), name);
  EXPECT_EQ(clipped.lines, QStringList{name});
  EXPECT_EQ(wrapped.rect.height(), clipped.rect.height());
  EXPECT_GT(wrapped.rect.height(), cells[0].rect.height() * 3);
  for (const QString& l : wrapped.lines)
    EXPECT_LE(pagetext::width(wrapped.font, l), 1500 - 2 * PagePrinter::kCellPadX);

  // The report windows split at "#": a "|" is then part of the cell.
  vsp.setTableSep("#;");
  vsp.AddTable("<1500|<1500;", "", "a|b#c;");
  EXPECT_EQ(cells[11].text, "a|b");
  EXPECT_EQ(cells[12].text, "c");
  vsp.EndDoc();
}

TEST_F(PrinterPaging, TablePlacementFollowsTheAlignment) {
  vsp.StartDoc();
  const double right = vsp.PageWidth() - vsp.MarginRight();
  vsp.setTextAlign(7);
  vsp.AddTable("^1000|^1000;", "", "a|b;");
  vsp.setTextAlign(8);
  vsp.AddTable("^1000|^1000;", "", "a|b;");
  vsp.setTextAlign(7);
  vsp.AddTable("^5650|^5650;", "", "a|b;");  // wider than the margins allow
  vsp.AddTable("^12000|^12000;", "", "wide|wide;");  // wider than the paper
  const auto& cells = vsp.pages()[0].cells;
  EXPECT_DOUBLE_EQ(cells[0].rect.left(), (vsp.MarginLeft() + right) / 2 - 1000);
  EXPECT_DOUBLE_EQ(cells[3].rect.right(), right);
  EXPECT_DOUBLE_EQ(cells[4].rect.left(), (vsp.MarginLeft() + right) / 2 - 5650);
  EXPECT_GT(cells[4].rect.left(), 0);
  EXPECT_LT(cells[5].rect.right(), vsp.PageWidth());
  EXPECT_DOUBLE_EQ(cells[6].rect.left(), 0);
  EXPECT_DOUBLE_EQ(cells[7].rect.right(), 24000);
  vsp.EndDoc();
}

TEST_F(PrinterPaging, BordersAndShades) {
  vsp.StartDoc();
  auto linesAfter = [&](size_t before) { return vsp.pages()[0].lines.size() - before; };

  vsp.setTableBorder(0);
  vsp.AddTable("<1000|<1000;", "", "a|b;c|d;", 0, 16777215);
  EXPECT_EQ(linesAfter(0), 0u);
  EXPECT_EQ(vsp.pages()[0].boxes.size(), 2u);  // one fill per row
  EXPECT_EQ(vsp.pages()[0].boxes[0].color, 16777215);

  vsp.setTableBorder(4);
  size_t before = vsp.pages()[0].lines.size();
  vsp.AddTable("<3900~|<3100~|<3100~;", "", "1|2|3;4|5|6;7|8|9;a|b|c;", 0, 0, true);
  EXPECT_EQ(linesAfter(before), 4u);  // only the box around the four rows

  vsp.setTableBorder(7);
  vsp.setCurrentY(vsp.CurrentY() + 500);
  before = vsp.pages()[0].lines.size();
  vsp.AddTable("<1000|^0|>1000;", "", "a|x|b;c|x|d;");
  EXPECT_EQ(linesAfter(before), 3u + 3u);  // 3 rules, 3 column edges (hidden one skipped)
  before = vsp.pages()[0].lines.size();
  vsp.AddTable("<1000|^0|>1000;", "", "e|x|f;", 0, 0, true);
  EXPECT_EQ(linesAfter(before), 1u + 3u);  // the shared edge is drawn once
  vsp.EndDoc();
}

}  // namespace
