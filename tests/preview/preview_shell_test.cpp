// The shell every preview window shares: navigation, printing, the printer
// dialog, the reset, the shadow grid and its CSV save, closing.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/forms_prompter.h"
#include "platform/text.h"
#include "preview/frmPrint.h"
#include "preview/frmPrintQ.h"
#include "preview/frmPrintSign.h"
#include "preview/frmVSPBlank.h"
#include "preview/frmVSPBlankLogo.h"
#include "preview/preview_testing.h"
#include "support/modal_driver.h"

namespace {

// A missing file and an empty one both give an empty array, so the callers compare against content
// that is not empty.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PreviewShell : public PreviewTest {
 protected:
  QTemporaryDir dir;
  // Only the path: the file exists once a print has written it.
  QString pdf() const { return dir.filePath("out.pdf"); }
};

// The page moves stop at both ends instead of wrapping or failing. The steps build on each other:
// from page 1, Previous stays on 1, three Next clicks give 2, 3 and 3, then Previous gives 2.
TEST_F(PreviewShell, PagesMoveWithinTheDocument) {
  auto& frm = DefaultInstance<frmVSPBlank>();
  DrawPages(frm, 3);
  struct Step {
    void (PreviewWindow::*click)();
    int expected;
  };
  const Step steps[] = {
      {&PreviewWindow::cmdPrevious_Click, 1}, {&PreviewWindow::cmdNext_Click, 2},
      {&PreviewWindow::cmdNext_Click, 3},     {&PreviewWindow::cmdNext_Click, 3},
      {&PreviewWindow::cmdPrevious_Click, 2}, {&PreviewWindow::cmdLast_Click, 3},
      {&PreviewWindow::cmdFirst_Click, 1},
  };
  for (const Step& s : steps) {
    (frm.*s.click)();
    EXPECT_EQ(frm.vsp->PreviewPage(), s.expected);
  }
  // In a document of one page the first and the last page coincide, so none of the four buttons
  // may move.
  DrawPages(frm, 1);
  for (auto click : {&PreviewWindow::cmdNext_Click, &PreviewWindow::cmdLast_Click,
                     &PreviewWindow::cmdPrevious_Click, &PreviewWindow::cmdFirst_Click}) {
    (frm.*click)();
    EXPECT_EQ(frm.vsp->PreviewPage(), 1);
  }
}

// Real mouse and key events go to the widgets, which also checks that the buttons are wired to
// their handlers. The other tests call the handlers directly.
TEST_F(PreviewShell, ButtonsOfTheShownWindowPageAndClose) {
  auto& frm = DefaultInstance<frmVSPBlank>();
  DrawPages(frm, 2);
  frm.Show();
  ASSERT_TRUE(frm.window()->isVisible());
  QTest::mouseClick(frm.cmdNext.widget(), Qt::LeftButton);
  EXPECT_EQ(frm.vsp->PreviewPage(), 2);
  QTest::mouseClick(frm.cmdPrevious.widget(), Qt::LeftButton);
  EXPECT_EQ(frm.vsp->PreviewPage(), 1);
  // Esc presses cmdExit: the window hides and keeps its document.
  QTest::keyClick(frm.window(), Qt::Key_Escape);
  EXPECT_FALSE(frm.window()->isVisible());
  EXPECT_TRUE(frm.IsLoaded());
  EXPECT_EQ(frm.vsp->PageCount(), 2);
  // The title-bar close only hides as well.
  frm.Show();
  frm.window()->close();
  EXPECT_FALSE(frm.window()->isVisible());
  EXPECT_TRUE(frm.IsLoaded());
  EXPECT_EQ(frm.vsp->PageCount(), 2);
}

// With an output file set, both print buttons write to it without asking. The second print
// replaces the file of the first, so its page count drops from 3 to 1.
TEST_F(PreviewShell, PrintAllAndThisPageGoThroughThePrinterPath) {
  auto& frm = DefaultInstance<frmVSPBlank>();
  DrawPages(frm, 3);
  frm.vsp->setOutputFileName(pdf());
  frm.cmdPrint_Click();
  EXPECT_EQ(PdfPageCount(pdf()), 3);
  EXPECT_TRUE(frm.cmdPrint.Enabled);
  EXPECT_EQ(frm.MousePointer, vbDefault);

  // Moving on first makes page 2 the current one, so printing the wrong page would show in the
  // extracted text.
  frm.cmdNext_Click();
  frm.cmdPrintPage_Click();
  EXPECT_EQ(PdfPageCount(pdf()), 1);
  const QString text = ToolOutput("pdftotext", {pdf(), "-"});
  EXPECT_TRUE(text.contains(QStringLiteral("第2頁"))) << text.toStdString();
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// Both answers to the message must leave the window usable: the print button enabled again and the
// mouse pointer back to normal.
TEST_F(PreviewShell, FailedPrintAllIsReportedAndTheButtonComesBack) {
  PagePrinter::SetTestDevices(QStringList{"Nowhere"});  // named, but nothing prints there
  auto& frm = DefaultInstance<frmVSPBlank>();
  DrawPages(frm, 1);
  for (int answer : {vbYes, vbNo}) {
    // Clearing the record keeps box 0 the one of this round. The answer has to be queued before
    // the click, since the message is shown inside it.
    prompts.clear();
    prompts.answerBox(answer);
    frm.cmdPrint_Click();
    ASSERT_EQ(prompts.boxes().size(), 1);
    EXPECT_TRUE(prompts.boxes()[0].prompt.contains("frmVSPBlank_cmdPrint_Click"));
    EXPECT_TRUE(prompts.boxes()[0].prompt.contains("Nowhere"));
    // The low three bits of a message box style hold the button set; the icon and the default
    // button are in higher bits. With a critical icon, for example, 4 + 16 = 20, and 20 & 7 = 4 is
    // vbYesNo.
    EXPECT_EQ(prompts.boxes()[0].buttons & 7, vbYesNo);
    EXPECT_TRUE(frm.cmdPrint.Enabled);
    EXPECT_EQ(frm.MousePointer, vbDefault);
  }
  prompts.clear();
  frm.cmdPrintPage_Click();
  EXPECT_EQ(prompts.boxes().size(), 1);
  // A printer is named, so the failure is reported and no print dialog is opened to find another
  // one.
  EXPECT_TRUE(prompts.printDialogs().isEmpty());
}

// The recording prompter is replaced by the real Qt one, so that actual dialogs open and the
// driver can operate them. The five windows are reached through their common base, and all have to
// behave alike.
TEST_F(PreviewShell, PrinterDialogPrintsThePdfOutputChosenThereOnEveryWindow) {
  QtPrompter qt;
  setPrompter(&qt);
  frmVSPBlankLogo logo;
  for (PreviewWindow* frm : std::initializer_list<PreviewWindow*>{
           &DefaultInstance<frmVSPBlank>(), &DefaultInstance<frmPrintQ>(), &DefaultInstance<frmPrint>(),
           &DefaultInstance<frmPrintSign>(), &logo}) {
    SCOPED_TRACE(frm->Name().toStdString());
    DrawPages(*frm, 3);
    const QString file = dir.filePath(frm->Name() + ".pdf");
    {
      ModalDriver driver;
      // The handler is registered before the click, because the dialog blocks until it is closed.
      // It picks pages 2 to 3 of three, so the file has two pages and lacks the text of the first.
      driver.OnDialog([&](QDialog& d) { ChoosePdfOutput(d, file, 2, 3); });
      frm->cmdSetupPrinter_Click();
    }
    EXPECT_EQ(PdfPageCount(file), 2);
    const QString text = ToolOutput("pdftotext", {file, "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("第2頁")) && text.contains(QStringLiteral("第3頁")) &&
                !text.contains(QStringLiteral("第1頁")))
        << text.toStdString();
  }

  // A cancelled dialog prints nothing; a document without pages shows none.
  auto& frm = DefaultInstance<frmVSPBlank>();
  {
    ModalDriver driver;
    driver.OnDialog([](QDialog& d) { d.reject(); });
    frm.cmdSetupPrinter_Click();
  }
  frmVSPBlank empty;
  // An output file is set so that a print of the empty document would show up as a sixth file in
  // the count below.
  empty.vsp->setOutputFileName(pdf());
  {
    ModalDriver driver;  // any dialog fails the test
    empty.cmdSetupPrinter_Click();
    // Printing it prints and says nothing.
    empty.cmdPrint_Click();
    empty.cmdPrintPage_Click();
  }
  // One file per window from the loop; the cancelled dialog and the empty document added none.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 5);
  // The Qt prompter is local to this test, so the global pointer must leave it before the test
  // returns.
  setPrompter(&prompts);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// With no printer and no output file, a print has to ask. The three prints share one window, and
// the recorded dialogs add up, so they are read by index.
TEST_F(PreviewShell, WithNowhereToPrintThePrintsAskForAPrinterOrAFile) {
  PagePrinter::SetTestDevices(QStringList{});
  auto& frm = DefaultInstance<frmVSPBlank>();
  DrawPages(frm, 3);
  // A cancel prints nothing and says nothing.
  prompts.answerPrint([](PrintDialogRequest&) { return false; });
  frm.cmdPrint_Click();
  ASSERT_EQ(prompts.printDialogs().size(), 1);
  // The dialog opens with neither a printer nor a file filled in, and its range ends at the last
  // page of the document.
  EXPECT_EQ(prompts.printDialogs()[0].printer, "");
  EXPECT_EQ(prompts.printDialogs()[0].outputFile, "");
  EXPECT_EQ(prompts.printDialogs()[0].toPage, 3);
  EXPECT_TRUE(frm.cmdPrint.Enabled);
  EXPECT_EQ(frm.MousePointer, vbDefault);

  // This page: the dialog proposes it, and the file chosen there gets it.
  auto toFile = [this](PrintDialogRequest& r) {
    r.outputFile = pdf();
    return true;
  };
  frm.cmdNext_Click();
  prompts.answerPrint(toFile);
  frm.cmdPrintPage_Click();
  EXPECT_EQ(prompts.printDialogs()[1].fromPage, 2);
  EXPECT_EQ(prompts.printDialogs()[1].toPage, 2);
  EXPECT_EQ(PdfPageCount(pdf()), 1);
  EXPECT_TRUE(ToolOutput("pdftotext", {pdf(), "-"}).contains(QStringLiteral("第2頁")));

  // The file served that print alone: the next one asks again.
  prompts.answerPrint(toFile);
  frm.cmdPrint_Click();
  EXPECT_EQ(prompts.printDialogs().size(), 3);
  EXPECT_EQ(PdfPageCount(pdf()), 3);
  EXPECT_TRUE(prompts.boxes().isEmpty());
  // No partial file may stay beside the finished one.
  EXPECT_FALSE(QFile::exists(pdf() + ".part"));
}

// Two clicks lead back to the starting mode. The zoom of 80 is held apart from the mode, so
// fitting the whole page does not overwrite it.
TEST_F(PreviewShell, ZoomToggleSwitchesModeAndKeepsTheZoom) {
  auto& frm = DefaultInstance<frmVSPBlank>();
  frm.Load();
  EXPECT_EQ(frm.vsp->ZoomMode(), PagePrinter::kZoomWholePage);
  EXPECT_EQ(frm.vsp->Zoom(), 80);
  frm.vsFrame_Click();
  EXPECT_EQ(frm.vsp->ZoomMode(), PagePrinter::kZoomPercent);
  frm.vsFrame_Click();
  EXPECT_EQ(frm.vsp->ZoomMode(), PagePrinter::kZoomWholePage);
  EXPECT_EQ(frm.vsp->Zoom(), 80);
}

TEST_F(PreviewShell, PreviewAreaScalesToTheZoomMode) {
  auto& frm = DefaultInstance<frmVSPBlank>();
  DrawPages(frm, 1);
  frm.WindowState = vbNormal;
  frm.Move(0, 0, 9000, 9000);
  frm.Show();
  // The resize must reach the preview area before its scale is read, because the scale for the
  // whole page depends on the size of the widget.
  QCoreApplication::processEvents();
  const double whole = frm.vsp.previewScale();
  EXPECT_GT(whole, 0);
  // The whole page fits the area.
  EXPECT_LE(whole * frm.vsp->PageHeight(), frm.vsp.widget()->height());
  frm.vsFrame_Click();
  // At a fixed zoom the window size no longer matters: 80 percent is 0.8, and with 15 twips to a
  // pixel the scale would be 0.8 / 15, about 0.053.
  EXPECT_DOUBLE_EQ(frm.vsp.previewScale(), 0.8 / TwipsPerPixelX());
}

// ---- reset ----------------------------------------------------------------------

TEST_F(PreviewShell, ResetAppliesEachWindowsSettings) {
  struct Case {
    PreviewWindow* frm;
    QString separators;
    // The first character separates columns and the second ends a row. The report windows use '#',
    // so a '|' can stand in their cell text.
    bool report;  // the reset sets the report settings
    // Empty for the windows whose reset leaves the font alone; it is compared only in the report
    // branch.
    QString font;
  };
  frmVSPBlankLogo logo;
  const Case cases[] = {
      {&DefaultInstance<frmVSPBlank>(), "|;", false, ""},
      {&DefaultInstance<frmPrintQ>(), "|;", false, ""},
      {&logo, "|;", true, "細明體"},
      {&DefaultInstance<frmPrint>(), "#;", true, "標楷體"},
      {&DefaultInstance<frmPrintSign>(), "#;", true, "標楷體"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frm->Name().toStdString());
    PagePrinter& p = *c.frm->vsp;
    DrawPages(*c.frm, 2);
    c.frm->cmdLast_Click();
    // Each setting gets a value other than the one a reset gives, so the checks can tell a setting
    // that was written from one that merely had that value before.
    p.setLineSpacing(200);
    p.setTableBorder(0);
    p.setMarginTop(333);
    p.setMarginBottom(444);
    p.setFontName("Tahoma");
    p.setFontSize(20);
    p.setFontBold(true);
    p.setZoom(50);
    p.setZoomMode(PagePrinter::kZoomPercent);
    p.setTextAlign(8);
    p.setTableSep("!;");
    p.SettingA = true;
    c.frm->ResetPage();
    EXPECT_EQ(p.PreviewPage(), 1);
    EXPECT_FALSE(p.SettingA);
    EXPECT_TRUE(p.SettingB);
    EXPECT_EQ(p.TableSep(), c.separators);
    // The shadow grid has its own copy of the separators, and a reset must keep it equal to the
    // one of the page printer, or printed and saved tables would split differently.
    EXPECT_EQ(c.frm->fgList.ClipSeparators(), c.separators);
    if (c.report) {
      EXPECT_EQ(p.LineSpacing(), 120);
      EXPECT_EQ(p.SettingD, 70);
      EXPECT_EQ(p.TableBorder(), 7);
      EXPECT_EQ(p.MarginTop(), 1200);
      EXPECT_EQ(p.MarginBottom(), 1000);
      EXPECT_EQ(p.FontName(), c.font);
      EXPECT_EQ(p.FontSize(), 10);
      EXPECT_FALSE(p.FontBold());
      EXPECT_EQ(p.Zoom(), 80);
      EXPECT_EQ(p.SettingC, 6000);
      EXPECT_EQ(p.ZoomMode(), PagePrinter::kZoomWholePage);
      EXPECT_EQ(p.TextAlign(), 6);
    } else {
      // The plain windows keep what the last print set, so their callers must set these values
      // themselves.
      EXPECT_EQ(p.LineSpacing(), 200);
      EXPECT_EQ(p.TableBorder(), 0);
      EXPECT_EQ(p.MarginTop(), 333);
      EXPECT_EQ(p.FontName(), "Tahoma");
      EXPECT_TRUE(p.FontBold());
      EXPECT_EQ(p.Zoom(), 50);
      EXPECT_EQ(p.TextAlign(), 8);
    }
  }
}

// Loading and resetting do not give the same state in the signature window: it loads with font
// size 11 and a visible save button, and a reset without a column count gives size 10 and hides
// the button.
TEST_F(PreviewShell, LoadSettingsOfTheReportWindows) {
  auto& print = DefaultInstance<frmPrint>();
  print.Load();
  EXPECT_EQ(print.Caption(), "報表預覽畫面");
  EXPECT_EQ(print.vsp->TableSep(), "#;");
  EXPECT_EQ(print.vsp->FontName(), "標楷體");
  EXPECT_EQ(print.vsp->FontSize(), 10);
  EXPECT_EQ(print.vsp->MarginTop(), 1200);
  EXPECT_FALSE(print.cmdSaveDoc.Visible);
  auto& sign = DefaultInstance<frmPrintSign>();
  sign.Load();
  EXPECT_EQ(sign.vsp->FontSize(), 11);
  EXPECT_TRUE(sign.cmdSaveDoc.Visible);
  sign.ResetPage();
  EXPECT_EQ(sign.vsp->FontSize(), 10);
  EXPECT_FALSE(sign.cmdSaveDoc.Visible);
}

// A reset touches neither the orientation nor the left margin. The second document is drawn after
// one, and still comes out with both values of the first.
TEST_F(PreviewShell, SettingsNotResetCarryOverToTheNextPrint) {
  auto& frm = DefaultInstance<frmVSPBlank>();
  frm.ResetPage();
  frm.vsp->setOrientation(1);
  frm.vsp->setMarginLeft(3000);
  DrawPages(frm, 1);
  frm.ResetPage();
  DrawPages(frm, 1);
  EXPECT_EQ(frm.vsp->pages()[0].orientation, 1);
  EXPECT_EQ(frm.vsp->pages()[0].texts[0].rect.left(), 3000);
}

// ---- shadow grid and CSV ---------------------------------------------------------

TEST_F(PreviewShell, TableLinesSplitIntoTheShadowGrid) {
  auto& frm = DefaultInstance<frmVSPBlank>();
  // A column count given to the reset shows the save button, fixes the width of the grid and
  // empties it.
  frm.ResetPage(7);
  EXPECT_TRUE(frm.cmdSaveDoc.Visible);
  EXPECT_EQ(frm.fgList.Cols, 7);
  EXPECT_EQ(frm.fgList.Rows, 0);
  // The four lines cover the edge cases. A short line leaves the remaining cells empty, one row
  // separator is cut from the end so "x;;" keeps "x;", an empty line still takes a row, and cells
  // beyond the seventh are dropped.
  frm.AddFGLine("a|b|c;");
  frm.AddFGLine("x;;");
  frm.AddFGLine("");
  frm.AddFGLine("1|2|3|4|5|6|7|8|9;");
  ASSERT_EQ(frm.fgList.Rows, 4);
  const QStringList row0 = {"a", "b", "c", "", "", "", ""};
  for (int c = 0; c < 7; ++c) EXPECT_EQ(frm.fgList.TextMatrix(0, c), row0[c]);
  EXPECT_EQ(frm.fgList.TextMatrix(1, 0), "x;");
  EXPECT_EQ(frm.fgList.TextMatrix(2, 0), "");
  EXPECT_EQ(frm.fgList.TextMatrix(3, 6), "7");

  // The lines split at the separators in force when they are added.
  auto& rep = DefaultInstance<frmPrint>();
  rep.ResetPage(3);
  // The same text is added twice under different separators. Split at '#' it gives "p" and "q|r";
  // split at '|' it gives "p#q" and "r". The row already in the grid is not split again.
  rep.AddFGLine("p#q|r;");
  rep.vsp->setTableSep("|;");
  rep.AddFGLine("p#q|r;");
  EXPECT_EQ(rep.fgList.TextMatrix(0, 0), "p");
  EXPECT_EQ(rep.fgList.TextMatrix(0, 1), "q|r");
  EXPECT_EQ(rep.fgList.TextMatrix(1, 0), "p#q");
  EXPECT_EQ(rep.fgList.TextMatrix(1, 1), "r");
}

// Rows are padded to the column count, so one filled cell of three is followed by two commas. A
// cell with a comma is put in quotes, and quotes inside a cell are doubled, which turns "A" with
// its quotes into three quotes on either side.
TEST_F(PreviewShell, SaveCsvWritesTheLinesInTheCodePage) {
  auto& frm = DefaultInstance<frmVSPBlank>();
  frm.ResetPage(3);
  frm.AddFGLine("採購訂貨單;");
  frm.AddFGLine("高麗菜|1,5|\"A\";");
  frm.fvHeader = "報表";
  const QString folder = dir.path();
  frm.SaveCSV(folder);
  const QByteArray expected =
      ansi::encode(QStringLiteral("採購訂貨單,,\r\n高麗菜,\"1,5\",\"\"\"A\"\"\"\r\n"));
  EXPECT_EQ(readFile(dir.filePath("報表.CSV")), expected);
  // With the separator at the end the same file is written; a given name wins.
  QFile::remove(dir.filePath("報表.CSV"));
  frm.SaveCSV(folder + "/");
  EXPECT_EQ(readFile(dir.filePath("報表.CSV")), expected);
  frm.SaveCSV(folder, QStringLiteral("out"));
  EXPECT_EQ(readFile(dir.filePath("out.CSV")), expected);

  // No folder, or no name: nothing written, nothing said.
  const QStringList before = QDir(folder).entryList(QDir::Files);
  // A missing folder is not created; the listing taken before and after proves that neither call
  // wrote into the existing one.
  frm.SaveCSV(dir.filePath("missing"), QStringLiteral("x"));
  frm.fvHeader.clear();
  frm.SaveCSV(folder);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// A printed table holds only text: what the code page lacks is written '?',
// and the rows it changed are told once, on either way of saving.
TEST_F(PreviewShell, SaveCsvWritesWhatTheCodePageLacksAsQuestionMarks) {
  // The character that cannot be encoded takes two units in a QString but must give a single '?'.
  // It stands in the first column of one row and the second column of another, so both positions
  // are covered.
  auto& frm = DefaultInstance<frmVSPBlank>();
  frm.ResetPage(2);
  frm.AddFGLine("品名|代號;");
  frm.AddFGLine("𥚃飯|M01;");
  frm.AddFGLine("牛肉|𥚃飯;");
  const QByteArray expected = ansi::encode("品名,代號\r\n") + "?\xb6\xba,M01\r\n\xa4\xfb\xa6\xd7,?\xb6\xba\r\n";
  frm.SaveCSV(dir.path(), QStringLiteral("out"));
  // The button writes to the name chosen in the dialog, while SaveCSV adds ".CSV" to the name it
  // is given, hence the two spellings below.
  prompts.answerSaveFile(dir.filePath("list.csv"));
  frm.cmdSaveDoc_Click();
  for (const char* name : {"out.CSV", "list.csv"}) EXPECT_EQ(readFile(dir.filePath(name)), expected) << name;
  // One message per save, not one per row. Rows are counted from 1 with the heading included, so
  // the two affected ones are 2 and 3.
  ASSERT_EQ(prompts.boxes().size(), 2);
  for (const QString& told : prompts.boxPrompts()) EXPECT_TRUE(told.contains("：第 2 列、第 3 列，共 2 筆")) << qPrintable(told);
}

TEST_F(PreviewShell, WithoutACountTheGridKeepsHundredColumns) {
  auto& frm = DefaultInstance<frmVSPBlank>();
  frm.ResetPage();
  EXPECT_FALSE(frm.cmdSaveDoc.Visible);
  frm.AddFGLine("a|b;");
  frm.SaveCSV(dir.path(), QStringLiteral("wide"));
  // A hundred columns need 99 commas: one between a and b, then 98 for the empty cells. Hiding the
  // save button does not stop a direct SaveCSV.
  EXPECT_EQ(readFile(dir.filePath("wide.CSV")), QByteArray("a,b") + QByteArray(98, ',') + "\r\n");
}

// Only a reset empties the shadow grid. Drawing a new document leaves it, so the rows of both
// prints end up in one file, and the third cell of the later row falls outside the two columns.
TEST_F(PreviewShell, PrintWithoutResetAppendsToTheEarlierTable) {
  auto& frm = DefaultInstance<frmVSPBlank>();
  frm.ResetPage(2);
  frm.AddFGLine("a|b;");
  DrawPages(frm, 1);
  // The next print on the same window neither resets nor hides the save.
  DrawPages(frm, 1);
  frm.AddFGLine("c|d|e;");
  EXPECT_TRUE(frm.cmdSaveDoc.Visible);
  frm.SaveCSV(dir.path(), QStringLiteral("t"));
  EXPECT_EQ(readFile(dir.filePath("t.CSV")), QByteArray("a,b\r\nc,d\r\n"));
}

// No answer is queued for the first click, which counts as a cancelled dialog. The requests are
// recorded all the same, so the proposed name can be checked.
TEST_F(PreviewShell, SaveButtonWritesOnlyAConfirmedName) {
  auto& frm = DefaultInstance<frmVSPBlank>();
  frm.ResetPage(2);
  frm.AddFGLine("a|b;");

  // Cancelled: the dialog proposed the program's name, nothing is written.
  frm.fvHeader.clear();
  frm.cmdSaveDoc_Click();
  ASSERT_EQ(prompts.fileDialogs().size(), 1);
  const FileDialogRequest& request = prompts.fileDialogs()[0].request;
  // Without a title the proposal is a fixed name.
  EXPECT_EQ(request.fileName, "BVR640報表輸出");
  EXPECT_EQ(request.filter, "csv檔案(*.csv)|*.csv|所有檔案|*.*|");
  EXPECT_TRUE(request.title.isEmpty());
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

  // Confirmed: exactly the chosen name, nothing added to it.
  frm.fvHeader = "採購訂貨單";
  // The name has no suffix on purpose: the file must be found under precisely this name, although
  // the filter offers csv.
  const QString chosen = dir.filePath("list");
  prompts.answerSaveFile(chosen);
  frm.cmdSaveDoc_Click();
  EXPECT_EQ(prompts.fileDialogs()[1].request.fileName, "採購訂貨單");
  EXPECT_EQ(readFile(chosen), QByteArray("a,b\r\n"));

  // A title holding what a file name cannot: the proposal leaves it out.
  const std::pair<const char*, const char*> proposals[] = {
      {"總店/進貨\\單:*?\"<>|\t", "總店進貨單"}, {"../..", "...."}, {"/", "BVR640報表輸出"}, {"..", "BVR640報表輸出"}};
  // Forbidden characters are removed, not replaced: "../.." loses its slash and becomes "....".
  // When nothing is left, as with "/", or the result is "..", the fixed name is proposed instead.
  for (const auto& [header, proposed] : proposals) {
    frm.fvHeader = QString::fromUtf8(header);
    frm.cmdSaveDoc_Click();
    EXPECT_EQ(prompts.fileDialogs().last().request.fileName, QString::fromUtf8(proposed)) << header;
  }

  // A name that cannot be written: reported, and the old file stays whole.
  prompts.answerSaveFile(dir.filePath("missing/list.csv"));
  frm.cmdSaveDoc_Click();
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_TRUE(prompts.boxes()[0].prompt.contains("cmdSaveDoc_Click"));
  // The failed save created nothing, and the file from the confirmed save is still the only one.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"list"});
}

// ---- the other public operations -------------------------------------------------

TEST_F(PreviewShell, PrinterCheckIsExact) {
  // Names are compared with their case, and an empty name does not match. The list is read at each
  // call, so emptying it takes effect on the window that already exists.
  PagePrinter::SetTestDevices(QStringList{"Office", "Kitchen"});
  auto& frm = DefaultInstance<frmVSPBlank>();
  EXPECT_TRUE(frm.IsPrinterInstalled("Kitchen"));
  EXPECT_FALSE(frm.IsPrinterInstalled("kitchen"));
  EXPECT_FALSE(frm.IsPrinterInstalled(""));
  PagePrinter::SetTestDevices(QStringList{});
  EXPECT_FALSE(frm.IsPrinterInstalled("Office"));
}

// A minimal form that supplies a real text box for PrintTXT to read. The base is constructed
// before the member, so the control can register with its form.
class PrintTextBox : public Form {
 public:
  PrintTextBox() : Form("PrintTextBox") {}
  TextBox txtNote{this, "txtNote"};
};

TEST_F(PreviewShell, PrintTextBoxShowsTheTextModelessly) {
  PrintTextBox box;
  box.txtNote.Text = QStringLiteral("第一行");
  struct Case {
    std::optional<QString> paper;
    int orientation;
  };
  // Only the exact word "Landscape" gives orientation 1; other words, a different case or no value
  // give 0. The lower-case entry follows the exact one, so it also shows that the orientation is
  // set back.
  const Case cases[] = {{std::nullopt, 0}, {"Landscape", 1}, {"landscape", 0}, {"Portrait", 0}};
  auto& frm = DefaultInstance<frmVSPBlank>();
  for (const Case& c : cases) {
    frm.PrintTXT(box.txtNote, c.paper);
    EXPECT_EQ(frm.vsp->Orientation(), c.orientation);
  }
  // The call shows the window itself and returns at once, so no modal driver is needed.
  EXPECT_TRUE(frm.Visible);
  EXPECT_EQ(frm.vsp->FontName(), "標楷體");
  EXPECT_EQ(TextLines(frm.vsp->pages()[0], false), QStringList{"第一行"});

  auto& rep = DefaultInstance<frmPrint>();
  // The report window applies its own page settings for plain text, different from those its reset
  // gives: a zoom of 45 instead of 80, for example.
  rep.PrintTXT(box.txtNote);
  EXPECT_EQ(rep.vsp->Zoom(), 45);
  EXPECT_EQ(rep.vsp->MarginLeft(), 1200);
  EXPECT_EQ(rep.vsp->MarginRight(), 1200);
  EXPECT_EQ(rep.vsp->LineSpacing(), 54);
  EXPECT_EQ(rep.vsp->FontName(), "標楷體");
  // The report window decorated the page when the document ended.
  EXPECT_NE(FindText(rep.vsp->pages()[0], "頁次:1/1"), nullptr);
}

TEST_F(PreviewShell, PrintFileLaysOutTheFile) {
  const QString file = dir.filePath("note.txt");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The file is written in the code page, so reading it back as text involves a conversion. The
  // line break at its end must not add a third line.
  f.write(ansi::encode(QStringLiteral("甲\r\n乙\r\n")));
  f.close();
  auto& frm = DefaultInstance<frmVSPBlank>();
  frm.PrintFile(file, QStringLiteral("Landscape"));
  EXPECT_EQ(TextLines(frm.vsp->pages()[0], false), (QStringList{"甲", "乙"}));
  EXPECT_EQ(frm.vsp->pages()[0].orientation, 1);
  EXPECT_TRUE(frm.Visible);

  // The window is still visible from the first print. Hiding it lets the last check prove that a
  // file that cannot be read reports the failure and does not bring the window up.
  frm.Hide();
  frm.PrintFile(dir.filePath("missing.txt"));
  EXPECT_EQ(prompts.boxes().size(), 1);
  EXPECT_FALSE(frm.Visible);
}

}  // namespace
