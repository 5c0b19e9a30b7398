/*
 * Drives a PagePrinter through short documents and reads back the rectangles of the texts, cells
 * and pictures it recorded, in twips. StartDoc opens a page at the left and top margins, the text
 * calls add items and move CurrentX and CurrentY, and EndDoc finishes the pages and lets a
 * listener draw overlays on them. Expected positions come from the printer's own settings through
 * right() and lineHeight(), so the order of setters and checks matters. The last tests leave the
 * page and cover the device list and the choice of fonts.
 */
#include <gtest/gtest.h>

#include <QFontInfo>

#include "platform/printer.h"

namespace {

// A page printer with margins that tell left, centre and right apart.
class PrinterLayout : public ::testing::Test {
 protected:
  // With 1000 and 2000 twips the centre between the margins is (1000 + 9906) / 2 = 5453, while the
  // middle of the paper is 5953, so centring on the paper would fail.
  void SetUp() override {
    vsp.setMarginLeft(1000);
    vsp.setMarginRight(2000);
    vsp.setMarginTop(1200);
    vsp.setMarginBottom(1000);
    vsp.setFontName("標楷體");
    vsp.setFontSize(12);
    vsp.setLineSpacing(100);
  }
  double right() const { return vsp.PageWidth() - vsp.MarginRight(); }
  // Uses the font and spacing in force at the moment of the call, so a test has to call it while
  // the settings of the text in question still apply.
  double lineHeight() const {
    return pagetext::lineHeight({vsp.FontName(), vsp.FontSize(), vsp.FontBold()}) *
           vsp.LineSpacing() / 100;
  }
  const std::vector<PrintedText>& texts(int page = 0) const { return vsp.pages().at(page).texts; }

  PagePrinter vsp;
};

TEST_F(PrinterLayout, AlignmentCodesPlaceTextAtCurrentXOrBetweenTheMargins) {
  vsp.StartDoc();
  // The code modulo 3 picks left, centre or right; codes that differ by a multiple of 3 must place
  // a single line alike, with its top at CurrentY.
  for (int code = 0; code <= 8; ++code) {
    SCOPED_TRACE(code);
    vsp.setTextAlign(code);
    vsp.setCurrentX(3000);
    vsp.setCurrentY(2000 + code * 400);
    vsp.Text("請購單位：ABC");
    const QRectF r = texts().back().rect;
    EXPECT_DOUBLE_EQ(r.top(), 2000 + code * 400);
    switch (code % 3) {
      case 0: EXPECT_DOUBLE_EQ(r.left(), 3000); break;
      case 1: EXPECT_NEAR(r.center().x(), (1000 + right()) / 2, 0.01); break;
      case 2: EXPECT_NEAR(r.right(), right(), 0.01); break;
    }
    EXPECT_EQ(texts().back().align, code);
    EXPECT_NEAR(vsp.CurrentX(), r.right(), 0.01);  // where the text ended
    EXPECT_DOUBLE_EQ(vsp.CurrentY(), 2000 + code * 400);
  }
  vsp.setTextAlign(5);
  vsp.setTextAlign(9);  // no such code: the setting stays
  vsp.setTextAlign(-1);
  EXPECT_EQ(vsp.TextAlign(), 5);
}

TEST_F(PrinterLayout, ParagraphEndsTheLineTextDoesNot) {
  vsp.StartDoc();
  vsp.setTextAlign(6);
  // A CurrentX left of the margin at 1000 is accepted as it is; the margin applies where a new
  // line starts.
  vsp.setCurrentX(600);
  vsp.Text("進貨日期：");
  vsp.Text("2026/12/21");  // continues on the same line
  EXPECT_DOUBLE_EQ(texts()[1].rect.left(), texts()[0].rect.right());
  EXPECT_DOUBLE_EQ(texts()[1].rect.top(), 1200);
  vsp.setCurrentX(7600);
  vsp.Text("進貨單號：A1");
  EXPECT_DOUBLE_EQ(texts()[2].rect.left(), 7600);
  EXPECT_DOUBLE_EQ(texts()[2].rect.top(), 1200);

  vsp.setCurrentY(3000);
  vsp.setLineSpacing(150);
  vsp.setCurrentX(2500);
  vsp.Paragraph("訂購總額：100");
  EXPECT_DOUBLE_EQ(texts()[3].rect.left(), 2500);
  EXPECT_DOUBLE_EQ(vsp.CurrentX(), 1000);
  EXPECT_NEAR(vsp.CurrentY(), 3000 + lineHeight(), 0.01);
  EXPECT_NEAR(texts()[3].rect.height(), lineHeight(), 0.01);
}

TEST_F(PrinterLayout, LineEndInsideTextStartsTheNextLineAtTheLeftMargin) {
  vsp.StartDoc();
  vsp.setCurrentX(4000);
  vsp.setCurrentY(5000);
  vsp.Text("貨送 : 台北\r\n經理");
  ASSERT_EQ(texts().size(), 2u);
  EXPECT_DOUBLE_EQ(texts()[0].rect.topLeft().x(), 4000);
  EXPECT_DOUBLE_EQ(texts()[1].rect.left(), 1000);
  EXPECT_NEAR(texts()[1].rect.top(), 5000 + lineHeight(), 0.01);
  EXPECT_NEAR(vsp.CurrentY(), 5000 + lineHeight(), 0.01);  // on the second line's top

  vsp.setCurrentY(8000);
  vsp.Text("頁次:1/2\r\n");  // a trailing line end closes the line
  EXPECT_NEAR(vsp.CurrentY(), 8000 + lineHeight(), 0.01);
  EXPECT_DOUBLE_EQ(vsp.CurrentX(), 1000);
  // The line is already closed, so the table starts at CurrentY and does not move down a second
  // time.
  vsp.AddTable("<2000;", "", "x;");
  EXPECT_NEAR(vsp.pages()[0].cells[0].rect.top(), 8000 + lineHeight(), 0.01);
}

TEST_F(PrinterLayout, TableOrParagraphAfterAnOpenLineStartsBelowIt) {
  vsp.StartDoc();
  vsp.setCurrentY(3000);
  vsp.setCurrentX(500);
  vsp.setFontSize(14);
  vsp.Text("進貨部門：");
  // Taken before the size drops to 10, because the open line stays as tall as its tallest text,
  // the one in 14 points.
  const double bigLine = lineHeight();
  vsp.setFontSize(10);
  vsp.setCurrentX(7000);
  vsp.Text("進貨單號：");
  vsp.AddTable("^700|<4000~;", "", "序|物料名稱;");
  const auto& cells = vsp.pages()[0].cells;
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_NEAR(cells[0].rect.top(), 3000 + bigLine, 0.01);  // below the tallest text

  // Setting CurrentY closes the line: the table starts exactly there.
  vsp.Text("x");
  vsp.setCurrentY(6000);
  vsp.AddTable("<2000;", "", "y;");
  EXPECT_DOUBLE_EQ(cells.back().rect.top(), 6000);

  // A paragraph after open text starts on the next line, at the left margin.
  vsp.setCurrentY(9000);
  vsp.setCurrentX(3000);
  vsp.Text("標籤");
  vsp.Paragraph("內容");
  EXPECT_NEAR(texts().back().rect.top(), 9000 + lineHeight(), 0.01);
  EXPECT_DOUBLE_EQ(texts().back().rect.left(), 1000);
  // ... or at CurrentX when the caller set it after the text.
  vsp.setCurrentY(11000);
  vsp.Text("標籤");
  vsp.setCurrentX(2500);
  vsp.Paragraph("內容");
  EXPECT_NEAR(texts().back().rect.top(), 11000 + lineHeight(), 0.01);
  EXPECT_DOUBLE_EQ(texts().back().rect.left(), 2500);
}

TEST_F(PrinterLayout, ParagraphWrapsInsideTheMarginsTextRunsOn) {
  vsp.StartDoc();
  // At 12 points a Chinese character is about 240 twips wide. The first line has 9906 - 5000 =
  // 4906 twips, room for 20, and the next has 8906, room for 37, so 62 characters need a third
  // line.
  const QString longText = QString("備註") + QString(60, QChar(0x5B57));  // 62 Chinese characters
  vsp.setTextAlign(6);
  vsp.setCurrentX(5000);
  vsp.Paragraph(longText);
  ASSERT_GE(texts().size(), 3u);
  QString joined;
  for (size_t i = 0; i < texts().size(); ++i) {
    const PrintedText& t = texts()[i];
    joined += t.text;
    EXPECT_LE(t.rect.right(), right() + 0.01);
    EXPECT_DOUBLE_EQ(t.rect.left(), i == 0 ? 5000 : 1000);
    EXPECT_NEAR(t.rect.top(), 1200 + static_cast<double>(i) * lineHeight(), 0.01);
  }
  EXPECT_EQ(joined, longText);

  vsp.setCurrentX(right() + 100);  // no room left on the line
  vsp.Paragraph("尾");
  EXPECT_DOUBLE_EQ(texts().back().rect.left(), 1000);

  const size_t before = texts().size();
  vsp.setCurrentX(5000);
  vsp.Text(longText);
  // Text stays in one piece: about 62 * 240 = 14880 twips from 5000 on, which runs past the
  // paper's width of 11906.
  ASSERT_EQ(texts().size(), before + 1);
  EXPECT_GT(texts().back().rect.right(), vsp.PageWidth());
}

TEST_F(PrinterLayout, SettingsOutliveTheDocument) {
  vsp.setOrientation(1);
  vsp.setMarginLeft(300);
  vsp.setTableSep("#;");
  vsp.setTableBorder(4);
  vsp.setTextAlign(7);
  vsp.setFontBold(true);
  vsp.setFontSize(10.5);
  vsp.setLineSpacing(54);
  vsp.setZoom(45);
  vsp.setZoomMode(PagePrinter::kZoomWholePage);
  vsp.StartDoc();
  vsp.Paragraph("first");
  vsp.EndDoc();

  vsp.StartDoc();
  EXPECT_EQ(vsp.PageCount(), 1);
  EXPECT_TRUE(texts().empty());
  EXPECT_EQ(vsp.Orientation(), 1);
  // Orientation 1 swaps the A4 sides, and the second StartDoc builds its page from the kept
  // setting.
  EXPECT_EQ(vsp.pages()[0].size, QSizeF(16838, 11906));
  EXPECT_EQ(vsp.PageWidth(), 16838);
  EXPECT_EQ(vsp.PageHeight(), 11906);
  EXPECT_EQ(vsp.MarginLeft(), 300);
  EXPECT_EQ(vsp.CurrentX(), 300);
  EXPECT_EQ(vsp.TableSep(), "#;");
  EXPECT_EQ(vsp.TableBorder(), 4);
  EXPECT_EQ(vsp.TextAlign(), 7);
  EXPECT_TRUE(vsp.FontBold());
  EXPECT_EQ(vsp.FontSize(), 10.5);
  EXPECT_EQ(vsp.LineSpacing(), 54);
  EXPECT_EQ(vsp.Zoom(), 45);
  EXPECT_EQ(vsp.ZoomMode(), PagePrinter::kZoomWholePage);
  vsp.EndDoc();
}

TEST_F(PrinterLayout, DefaultsAndRefusedValues) {
  PagePrinter fresh;
  EXPECT_EQ(fresh.PageCount(), 0);
  EXPECT_EQ(fresh.PreviewPage(), 1);
  EXPECT_EQ(fresh.PageWidth(), 11906);
  EXPECT_EQ(fresh.PageHeight(), 16838);
  EXPECT_EQ(fresh.MarginLeft(), 1440);
  EXPECT_EQ(fresh.MarginBottom(), 1440);
  EXPECT_EQ(fresh.TableSep(), "|;");
  EXPECT_EQ(fresh.TableBorder(), 7);

  fresh.setFontSize(12);
  // NaN needs its own care, since ordering comparisons with it are false and a check that just
  // excludes too small and too large values would let it pass.
  for (double bad : {0.0, -3.0, 5000.0, std::nan("")}) fresh.setFontSize(bad);
  EXPECT_EQ(fresh.FontSize(), 12);
  // A separator needs two different characters, one between columns and one after a row; strings
  // that are too short, doubled or too long are ignored.
  fresh.setTableSep("|");
  fresh.setTableSep("||");
  fresh.setTableSep("|;#");
  EXPECT_EQ(fresh.TableSep(), "|;");
  fresh.setTableBorder(3);
  EXPECT_EQ(fresh.TableBorder(), 7);
  fresh.setOrientation(2);
  EXPECT_EQ(fresh.Orientation(), 0);
  fresh.setMarginTop(-5);
  EXPECT_EQ(fresh.MarginTop(), 1440);
  fresh.setZoomMode(2);
  EXPECT_EQ(fresh.ZoomMode(), PagePrinter::kZoomPercent);

  // Nothing is drawn outside a document.
  fresh.Paragraph("lost");
  EXPECT_FALSE(fresh.AddTable("<100;", "", "a;"));
  EXPECT_EQ(fresh.PageCount(), 0);
}

TEST_F(PrinterLayout, OverlaysDrawAboveFinishedPagesWithoutBreaking) {
  // The handler runs before EndDoc returns, when the page count is final, so it can print the
  // total. Its ASSERT leaves just the handler, not the test.
  QObject::connect(&vsp, &PagePrinter::EndDocEvent, [this] {
    for (int i = 1; i <= vsp.PageCount(); ++i) {
      ASSERT_TRUE(vsp.StartOverlay(i));
      vsp.setTextAlign(2);
      // 16838 - 1000 + 150 = 15988 lies below the bottom margin, where the space for body text has
      // ended; the overlay must still stay on its page.
      vsp.setCurrentY(vsp.PageHeight() - vsp.MarginBottom() + 150);
      vsp.Paragraph(QString("頁次:%1/%2").arg(i).arg(vsp.PageCount()));
      vsp.Paragraph("below the paper");
      vsp.EndOverlay();
    }
  });
  vsp.StartDoc();
  vsp.Paragraph("page one");
  vsp.NewPage();
  vsp.Paragraph("page two");
  vsp.EndDoc();

  ASSERT_EQ(vsp.PageCount(), 2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(texts(i).size(), 3u);
    EXPECT_FALSE(texts(i)[0].overlay);
    EXPECT_TRUE(texts(i)[1].overlay);
    EXPECT_EQ(texts(i)[1].text, QString("頁次:%1/2").arg(i + 1));
    EXPECT_NEAR(texts(i)[1].rect.right(), right(), 0.01);
    EXPECT_DOUBLE_EQ(texts(i)[1].rect.top(), 16838 - 1000 + 150);
  }
  // Overlay pages count from 1, so 0 and 3 are both outside a two-page document, although pages()
  // counts from 0.
  EXPECT_FALSE(vsp.StartOverlay(0));
  EXPECT_FALSE(vsp.StartOverlay(3));
  vsp.Paragraph("after the end");  // no document, no overlay: nothing
  EXPECT_EQ(texts(1).size(), 3u);
}

TEST_F(PrinterLayout, PicturesStretchIntoTheRectangle) {
  QImage logo(32, 32, QImage::Format_RGB32);
  logo.fill(Qt::red);
  vsp.StartDoc();
  vsp.X1 = 1200;
  vsp.Y1 = 0;
  vsp.X2 = 3000;
  vsp.Y2 = 1000;
  vsp.DrawPicture(logo);
  vsp.X1 = 3000;  // given right to left: the same box
  vsp.X2 = 1200;
  vsp.DrawPicture(logo);
  vsp.X2 = 3000;
  // A box without height and a null image are skipped, which leaves two pictures out of four
  // calls.
  vsp.Y2 = 0;  // no height
  vsp.DrawPicture(logo);
  vsp.Y2 = 1000;
  vsp.DrawPicture(QImage());
  const auto& pictures = vsp.pages()[0].pictures;
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].rect, QRectF(1200, 0, 1800, 1000));
  EXPECT_EQ(pictures[1].rect, QRectF(1200, 0, 1800, 1000));
  EXPECT_EQ(vsp.CurrentY(), 1200);  // a picture does not move the position
}

TEST_F(PrinterLayout, PreviewPageStaysWithinTheDocument) {
  vsp.StartDoc();
  vsp.NewPage();
  vsp.NewPage();
  vsp.EndDoc();
  vsp.setPreviewPage(3);
  EXPECT_EQ(vsp.PreviewPage(), 3);
  // Here a number out of range is clamped, 9 to 3 and 0 to 1, whereas setTextAlign and setFontSize
  // ignore it.
  vsp.setPreviewPage(9);
  EXPECT_EQ(vsp.PreviewPage(), 3);
  vsp.setPreviewPage(0);
  EXPECT_EQ(vsp.PreviewPage(), 1);
  vsp.setPreviewPage(3);
  vsp.StartDoc();  // a shorter document brings the page back into range
  vsp.EndDoc();
  EXPECT_EQ(vsp.PreviewPage(), 1);
}

TEST(PrinterDevices, DevicesAreMatchedExactly) {
  // The list is static and outlives this test's printer, hence the reset to nullopt at the end.
  PagePrinter::SetTestDevices(QStringList{"HP LaserJet", "Kitchen"});
  PagePrinter vsp;
  EXPECT_EQ(vsp.NDevices(), 2);
  EXPECT_EQ(vsp.Devices(1), "Kitchen");
  EXPECT_EQ(vsp.Devices(2), "");
  EXPECT_EQ(vsp.Devices(-1), "");
  EXPECT_EQ(vsp.Device(), "HP LaserJet");
  EXPECT_FALSE(vsp.setDevice("kitchen"));
  EXPECT_EQ(vsp.Device(), "HP LaserJet");
  EXPECT_TRUE(vsp.setDevice("Kitchen"));
  EXPECT_EQ(vsp.Device(), "Kitchen");
  PagePrinter::SetTestDevices(std::nullopt);
}

}  // namespace

namespace {

TEST(PrinterFonts, FacesOfTheLayoutsDrawChinese) {
  const QString chinese = "WenQuanYi Zen Hei";
  for (const char* face : {"新細明體", "細明體", "標楷體", "", "No Such Face"}) {
    SCOPED_TRACE(face);
    EXPECT_EQ(pagetext::familiesFor(QString::fromUtf8(face)), QStringList{chinese});
    // familiesFor gives what is asked for, QFontInfo what the system really picked, so this check
    // also needs the font to be installed.
    EXPECT_EQ(QFontInfo(pagetext::qfont({QString::fromUtf8(face), 12, false})).family(), chinese);
  }
  // Latin faces keep a Latin look, with the Chinese font behind them.
  EXPECT_EQ(pagetext::familiesFor("Times New Roman"), QStringList({"DejaVu Serif", chinese}));
  EXPECT_EQ(pagetext::familiesFor("Tahoma"), QStringList({"DejaVu Sans", chinese}));
  // Sizes are exact in twips, fractional points included.
  EXPECT_EQ(pagetext::qfont({"標楷體", 10.5, false}).pixelSize(), 210);
}

}  // namespace
