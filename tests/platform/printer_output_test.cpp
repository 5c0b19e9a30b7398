/*
 * Lays out small documents with PagePrinter and judges them by what comes out. PDFs that were
 * saved or printed are read back through pdftotext and pdfinfo, a page painted into an image is
 * sampled by colour, and the print dialog is answered by a scripted prompter. The last two tests
 * work as a pair: one starts this same executable again under X11 with an environment variable
 * naming a dump file, which switches on the other, and then compares the child's layout with its
 * own.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include "platform/printer.h"
#include "platform/prompter.h"

namespace {

// Blocks for up to 60 seconds and returns standard output. A program that can't start, runs too
// long or exits with a nonzero code gives an empty string, so a missing tool shows up as a failed
// expectation in the caller.
QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The "-" sends the text to standard output. pdftotext closes each page with a form feed, so
// callers split at '\f' and find page n at index n - 1, with an empty piece after the last page.
QString pdfText(const QString& file) { return run("pdftotext", {"-layout", file, "-"}); }

// Takes the number after the six characters of "Pages:", so "Pages:   2" gives 2. When run()
// returned nothing, no line matches and the result is -1, which equals no expected count.
int pdfPages(const QString& file) {
  const QString info = run("pdfinfo", {file});
  for (const QString& line : info.split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

// A two-page document in the fonts of the layouts.
void twoPages(PagePrinter& vsp) {
  vsp.setFontName("標楷體");
  vsp.setFontSize(14);
  vsp.setTextAlign(7);
  vsp.StartDoc();
  vsp.Paragraph("採購訂貨單");
  vsp.setFontSize(10.5);
  vsp.setFontName("新細明體");
  vsp.AddTable("^800|<2600|>1000;", "", "序號|品名|數量;", 0, 65535);
  // The last argument appends this row to the table begun above. The titles are passed again only
  // as the header to repeat if the table breaks across pages; the visible ones came from the first
  // call's body.
  vsp.AddTable("^800|<2600|>1000;", "序號|品名|數量;", "1|高麗菜|12;", 0, 0, true);
  vsp.NewPage();
  vsp.setFontName("Times New Roman");
  vsp.setTextAlign(6);
  vsp.Paragraph("Page two 第二頁");
  vsp.EndDoc();
}

TEST(PrinterPdf, TwoPagesOfChineseReadBack) {
  QTemporaryDir dir;
  PagePrinter vsp;
  twoPages(vsp);
  const QString file = dir.filePath("doc.pdf");
  ASSERT_TRUE(vsp.SavePdf(file));
  EXPECT_EQ(pdfPages(file), 2);
  const QString text = pdfText(file);
  const QStringList pages = text.split('\f');
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains("採購訂貨單")) << text.toStdString();
  EXPECT_TRUE(pages[0].contains("高麗菜"));
  EXPECT_TRUE(pages[1].contains("Page two 第二頁"));
  EXPECT_FALSE(pages[0].contains("第二頁"));

  // A failed write leaves nothing behind.
  EXPECT_FALSE(vsp.SavePdf(dir.filePath("missing/doc.pdf")));
  EXPECT_FALSE(QFile::exists(dir.filePath("missing/doc.pdf")));
  // StartDoc was never called on this printer, so it has no page to save.
  PagePrinter empty;
  EXPECT_FALSE(empty.SavePdf(dir.filePath("empty.pdf")));
  EXPECT_FALSE(QFile::exists(dir.filePath("empty.pdf")));
}

TEST(PrinterPdf, PrinterPathPrintsARangeAndCopies) {
  QTemporaryDir dir;
  PagePrinter vsp;
  vsp.StartDoc();
  for (int p = 1; p <= 3; ++p) {
    if (p > 1) vsp.NewPage();
    vsp.Paragraph(QString("第%1頁").arg(p));
  }
  vsp.EndDoc();
  const QString file = dir.filePath("printed.pdf");
  // With an output file set, PrintDoc writes a PDF there. Each successful print replaces the one
  // before: the counts go 3, 1, 4 and do not add up.
  vsp.setOutputFileName(file);

  ASSERT_TRUE(vsp.PrintDoc());
  EXPECT_EQ(pdfPages(file), 3);
  ASSERT_TRUE(vsp.PrintDoc(2, 2));  // this page
  EXPECT_EQ(pdfPages(file), 1);
  EXPECT_TRUE(pdfText(file).contains("第2頁"));
  vsp.setCopies(2);
  // Pages 2 to 9 of a three-page document become 2 to 3, and two copies make four pages. They come
  // out as 2, 3, 2, 3: whole sets, not each page twice.
  ASSERT_TRUE(vsp.PrintDoc(2, 9));  // the range is kept within the document
  EXPECT_EQ(pdfPages(file), 4);
  const QStringList pages = pdfText(file).split('\f');
  EXPECT_TRUE(pages[0].contains("第2頁"));
  EXPECT_TRUE(pages[1].contains("第3頁"));
  EXPECT_TRUE(pages[2].contains("第2頁"));
  EXPECT_FALSE(vsp.PrintDoc(3, 2));
  EXPECT_FALSE(QFile::exists(file + ".part"));
}

TEST(PrinterPdf, LandscapePagesKeepTheirOrientation) {
  QTemporaryDir dir;
  PagePrinter vsp;
  vsp.StartDoc();
  vsp.Paragraph("portrait");
  // The orientation applies from the next page on, so page 1 must stay portrait.
  vsp.setOrientation(1);
  vsp.NewPage();
  vsp.Paragraph("landscape");
  vsp.EndDoc();
  const QString file = dir.filePath("mixed.pdf");
  ASSERT_TRUE(vsp.SavePdf(file));
  const QString info = run("pdfinfo", {"-f", "1", "-l", "2", file});
  // A4 is about 595.28 by 841.89 points. The pattern accepts 841 or 842, whether the tool prints
  // decimals or rounds.
  EXPECT_TRUE(info.contains(QRegularExpression("Page +1 size: +595(\\.\\d+)? x 84[12]")))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Page +2 size: +84[12](\\.\\d+)? x 595")))
      << info.toStdString();
  const QStringList pages = pdfText(file).split('\f');
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(pages[1].contains("landscape"));
}

// Stands in for the user at the print dialog. It writes the same answers whether confirm is set or
// not, so a cancelled dialog also returns changed values that the printer has to ignore.
class ScriptedPrintDialog : public Prompter {
 public:
  int MsgBox(const QString&, int, const QString&) override { return vbOK; }
  bool InputBox(const QString&, const QString&, QString&) override { return false; }
  QString GetOpenFileName(const FileDialogRequest&) override { return {}; }
  QString GetSaveFileName(const FileDialogRequest&) override { return {}; }
  QString BrowseFolder(const QString&, const QString&) override { return {}; }
  bool PrintDialog(PrintDialogRequest& r) override {
    // Copied before the answers overwrite the request, so seen holds what the printer offered.
    seen = r;
    r.printer = "Kitchen";
    r.fromPage = 3;
    r.toPage = 2;
    r.copies = 2;
    return confirm;
  }
  void Beep() override {}
  void Pause(int) override {}
  bool confirm = true;
  PrintDialogRequest seen;
};

TEST(PrinterPdf, PrintDialogKeepsTheChoice) {
  PagePrinter::SetTestDevices(QStringList{"Office", "Kitchen"});
  ScriptedPrintDialog dialog;
  setPrompter(&dialog);
  PagePrinter vsp;
  vsp.StartDoc();
  vsp.NewPage();
  vsp.NewPage();
  vsp.EndDoc();

  dialog.confirm = false;
  EXPECT_FALSE(vsp.PrintDialog());
  EXPECT_EQ(vsp.Device(), "Office");
  EXPECT_EQ(dialog.seen.maxPage, 3);
  EXPECT_EQ(dialog.seen.toPage, 3);
  EXPECT_EQ(dialog.seen.printers, QStringList({"Office", "Kitchen"}));

  dialog.confirm = true;
  EXPECT_TRUE(vsp.PrintDialog());
  EXPECT_EQ(vsp.Device(), "Kitchen");
  // The dialog answered 3 to 2; the reversed range is put in order as 2 to 3.
  EXPECT_EQ(vsp.FromPage(), 2);
  EXPECT_EQ(vsp.ToPage(), 3);
  EXPECT_EQ(vsp.Copies(), 2);
  // The prompter and the test devices outlive this test, and dialog is a local object, so both are
  // reset before it goes out of scope.
  setPrompter(nullptr);
  PagePrinter::SetTestDevices(std::nullopt);
}

TEST(PrinterPdf, PaintedPageShowsTheOverlayAboveTheShade) {
  PagePrinter vsp;
  vsp.setTableBorder(0);
  vsp.StartDoc();
  vsp.AddTable("<4000;", "", " ;", 0, 255);  // a red row
  vsp.EndDoc();
  QImage logo(4, 4, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  const QRectF row = vsp.pages()[0].cells[0].rect;
  ASSERT_TRUE(vsp.StartOverlay(1));
  vsp.X1 = row.left();
  vsp.Y1 = row.top();
  vsp.X2 = row.left() + 1000;
  vsp.Y2 = row.bottom();
  vsp.DrawPicture(logo);
  vsp.EndOverlay();

  // A twip is 1/1440 inch, so 0.1 pixel per twip makes 144 pixels per inch.
  const double scale = 0.1;  // 144 dpi
  QImage image(qRound(vsp.PageWidth() * scale), qRound(vsp.PageHeight() * scale),
               QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  vsp.paintPage(painter, 1, scale);
  painter.end();
  // Both samples lie at mid-height of the 4000 twip row: 500 falls inside the 1000 twip wide
  // picture, 3000 on the bare shade.
  const int y = qRound(row.center().y() * scale);
  EXPECT_EQ(image.pixelColor(qRound((row.left() + 500) * scale), y), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(qRound((row.left() + 3000) * scale), y), QColor(Qt::red));
}

// Layout of a fixed document, one item a line, for comparing two runs.
QString layoutDump() {
  PagePrinter vsp;
  twoPages(vsp);
  vsp.StartDoc();
  vsp.setFontBold(true);
  vsp.Paragraph(QString("物 料 名 稱 Tahoma 1,234.56 ") + QString(40, QChar(0x5546)));
  vsp.AddTable("<1500|<1500~|>900;", "", "高麗菜 cabbage 12kg 包裝規格|長長長長長長長長長長|12.5;");
  vsp.EndDoc();
  // QTextStream writes numbers with six significant digits by default, so smaller differences
  // between two runs do not show. Joining the lines of a cell with '/' makes a different line
  // break visible.
  QString out;
  QTextStream s(&out);
  for (const PrintedPage& page : vsp.pages()) {
    for (const PrintedText& t : page.texts)
      s << t.text << ' ' << t.rect.x() << ' ' << t.rect.y() << ' ' << t.rect.width() << ' '
        << t.rect.height() << '\n';
    for (const PrintedCell& c : page.cells)
      s << c.lines.join('/') << ' ' << c.rect.x() << ' ' << c.rect.y() << ' ' << c.rect.height()
        << '\n';
  }
  return out;
}

TEST(PrinterText, LayoutDumpForAnotherPlatform) {
  const QString target = qEnvironmentVariable("BVR_PRINTER_DUMP");
  if (target.isEmpty()) GTEST_SKIP() << "run by SameLayoutUnderAWindowSystem";
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write((QGuiApplication::platformName() + "\n" + layoutDump()).toUtf8());
}

// Measures come from the font files: a real window system lays the same
// document out to the twip.
TEST(PrinterText, SameLayoutUnderAWindowSystem) {
  const QString display = qEnvironmentVariable("BVR_TEST_DISPLAY");
  const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
  if (display.isEmpty() && xvfbRun.isEmpty()) GTEST_SKIP() << "no X server";
  QTemporaryDir dir;
  const QString dump = dir.filePath("dump.txt");
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("BVR_PRINTER_DUMP", dump);
  // Must match the name of the dump test above. With no match the child would run no test and
  // write no dump, and opening the file below would fail.
  QStringList args{"--gtest_filter=PrinterText.LayoutDumpForAnotherPlatform"};
  QString program = QCoreApplication::applicationFilePath();
  if (!display.isEmpty()) {
    env.insert("DISPLAY", display);
  } else {
    // Prepending twice builds the order xvfb-run expects: its own "-a" first, then this
    // executable, then the filter argument.
    args.prepend(program);
    args.prepend("-a");
    program = xvfbRun;
  }
  child.setProcessEnvironment(env);
  child.start(program, args);
  ASSERT_TRUE(child.waitForFinished(120000));
  ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
  QFile file(dump);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString there = QString::fromUtf8(file.readAll());
  const qsizetype firstLine = there.indexOf('\n');
  ASSERT_GT(firstLine, 0);
  EXPECT_EQ(there.left(firstLine), "xcb");
  EXPECT_EQ(there.mid(firstLine + 1), layoutDump());
}

}  // namespace
