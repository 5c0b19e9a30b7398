// The page decorations of the preview windows: the logo of every page, the
// request header at every new page, and the report header, title, time,
// signature lines and page numbers drawn when a document ends.
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "foundation/globals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "preview/frmPrint.h"
#include "preview/frmPrintQ.h"
#include "preview/frmPrintSign.h"
#include "preview/frmVSPBlankLogo.h"
#include "preview/preview_testing.h"
#include "support/modal_driver.h"
#include "support/test_db.h"

namespace {

// The picture format follows from the suffix of the path, and the path comes back so that a call
// can be assigned straight to a logo file field.
QString writePicture(const QString& path, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QColor(200, 30, 30));
  image.save(path);
  return path;
}

// ---- the logo preview ------------------------------------------------------------

class LogoPreview : public PreviewTest {
 protected:
  // A new fixture object runs each test, so the folder starts empty and its pictures go when the
  // test ends.
  QTemporaryDir dir;
  // The rectangle is given by two corners, not by a corner and a size. It has to be set before the
  // document is drawn, because the logo is placed while the pages are made.
  void frame(frmVSPBlankLogo& frm) {
    frm.fvLogoX1 = 1200;
    frm.fvLogoY1 = 0;
    frm.fvLogoX2 = 3000;
    frm.fvLogoY2 = 1000;
  }
};

// One window draws three documents in a row. The first has a valid picture; the later two check
// what the window remembers when its file name is blank or names a missing file.
TEST_F(LogoPreview, PictureOnEveryPageInItsRectangle) {
  frmVSPBlankLogo frm;
  frame(frm);
  frm.fvLogoFile = writePicture(dir.filePath("logo.png"), 40, 20);
  DrawPages(frm, 3);
  ASSERT_EQ(frm.vsp->PageCount(), 3);
  for (const PrintedPage& page : frm.vsp->pages()) {
    ASSERT_EQ(page.pictures.size(), 1u);
    EXPECT_TRUE(page.pictures[0].overlay);
    // QRectF takes a width and a height, so the corners (1200, 0) and (3000, 1000) become 3000 -
    // 1200 = 1800 wide and 1000 high.
    EXPECT_EQ(page.pictures[0].rect, QRectF(1200, 0, 1800, 1000));
  }
  // A later document whose file names nothing gets the picture loaded before.
  frm.fvLogoFile = "  ";
  DrawPages(frm, 2);
  for (const PrintedPage& page : frm.vsp->pages()) EXPECT_EQ(page.pictures.size(), 1u);
  frm.fvLogoFile = dir.filePath("gone.png");
  // A name that points to no file behaves like a blank one: the picture loaded for the first
  // document is still drawn.
  DrawPages(frm, 1);
  EXPECT_EQ(frm.vsp->pages()[0].pictures.size(), 1u);
}

// Four ways to have no picture: no name, blanks, a missing file, and a file that exists but does
// not decode. None may raise a message box or leave an error number set.
TEST_F(LogoPreview, NoPictureMeansNoLogoAndNoMessage) {
  QFile junk(dir.filePath("junk.png"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a picture");
  junk.close();
  for (const QString& file : {QString(), QStringLiteral("   "), dir.filePath("missing.png"), junk.fileName()}) {
    // The window is built anew for each name. A reused one would keep a picture it had loaded
    // earlier, and the check for empty pages would then depend on the order of the names.
    frmVSPBlankLogo frm;
    frame(frm);
    frm.fvLogoFile = file;
    DrawPages(frm, 2);
    for (const PrintedPage& page : frm.vsp->pages()) EXPECT_TRUE(page.pictures.empty());
    EXPECT_EQ(vb::Err().Number, 0);
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// The driver's handler must be registered before the modal Show, which returns only after the form
// has been closed. The handler looks at the page while the window is up and then presses its exit
// button.
TEST_F(LogoPreview, NewInstanceForOnePrintShownModally) {
  ModalDriver driver;
  driver.OnForm("frmVSPBlankLogo", [](Form& f) {
    auto& frm = static_cast<frmVSPBlankLogo&>(f);
    EXPECT_EQ(frm.vsp->pages()[0].pictures.size(), 1u);
    frm.cmdExit_Click();
  });
  auto frm = std::make_unique<frmVSPBlankLogo>();
  frame(*frm);
  frm->fvLogoFile = writePicture(dir.filePath("logo.png"), 40, 20);
  frm->ResetPage(7);
  DrawPages(*frm, 1);
  frm->Show(vbModal);
  // Leaving the modal window only hides it. The object lives on until its owner resets the
  // pointer.
  EXPECT_FALSE(frm->Visible);
  frm.reset();
}

// A logo name that starts with a dot is resolved against the program's folder, not the current
// directory of the process.
TEST_F(LogoPreview, LeadingDotIsTheProgramsFolder) {
  writePicture(program.bin() + "/../DAT/logo.png", 30, 30);
  frmVSPBlankLogo frm;
  frame(frm);
  frm.fvLogoFile = "../DAT/logo.png";
  DrawPages(frm, 1);
  EXPECT_EQ(frm.vsp->pages()[0].pictures.size(), 1u);
  // The field itself is rewritten with the full path. The folder is put in front as text, so the
  // ".." stays in the result instead of being folded away.
  EXPECT_EQ(frm.fvLogoFile, program.bin() + "/../DAT/logo.png");
}

// ---- the request header ------------------------------------------------------------

class RequestHeader : public PreviewTest {};

// The header has to appear on pages that the table opens by overflowing, not just on the first
// one. Every field differs from the others, so a swapped pair would show in the list of texts.
TEST_F(RequestHeader, BlockOnEveryPageAboveTheTable) {
  auto& frm = DefaultInstance<frmPrintQ>();
  frm.CompName = "測試公司";
  frm.SlipTypeName = "請購單";
  frm.DeptNo = "A01";
  frm.DeptName = "";
  frm.SinNO = "A01001";
  frm.SInDate = "2024/03/15";
  // A null date must print as the bare label, while the filled date before it prints in full.
  frm.IsuDate = QVariant();
  frm.SuppNo = "S01";
  frm.SuppName = "好菜行";
  frm.PayType = "月結";
  frm.Remark = "急";
  frm.ResetPage();
  frm.vsp->StartDoc();
  frm.vsp->AddTable("<2000|>1000;", "", "品名|數量;");
  // 120 rows are enough to run over at least three pages, which the page count below confirms
  // before the pages are examined.
  for (int i = 0; i < 120; ++i)
    frm.vsp->AddTable("<2000|>1000;", "品名|數量;", QStringLiteral("菜%1|%1;").arg(i), 0, 0, true);
  frm.vsp->EndDoc();
  ASSERT_GE(frm.vsp->PageCount(), 3);

  for (const PrintedPage& page : frm.vsp->pages()) {
    const QStringList texts = TextLines(page, false);
    ASSERT_GE(texts.size(), 9);
    // With an empty department name the two blanks after the number remain, hence "A01  ". The
    // supplier line has one blank between number and name.
    EXPECT_EQ(texts.mid(0, 9),
              (QStringList{"測試公司", "請購單", "請購單位：A01  ", "請購編號：A01001",
                           "進貨日期：2024/03/15", "需求日期：", "建議供應商：S01 好菜行",
                           "付款條件：月結", "備註：急"}));
    EXPECT_EQ(texts.count("請購單位：A01  "), 1);
    // Texts 0 and 1 are the two title lines, so text 2 is the first field. The other fields are
    // measured from its top, which keeps the check independent of the height of the titles.
    const double y0 = page.texts[2].rect.top();
    // The fields stand in two columns, at 600 and 7600, with 300 between rows. The remark sits
    // alone in the fourth row, at 3 * 300 = 900.
    struct At {
      int index;
      double x, dy;
    };
    for (const At& at : {At{2, 600, 0}, At{3, 7600, 0}, At{4, 600, 300}, At{5, 7600, 300},
                         At{6, 600, 600}, At{7, 7600, 600}, At{8, 600, 900}}) {
      EXPECT_EQ(page.texts[at.index].rect.left(), at.x) << at.index;
      EXPECT_EQ(page.texts[at.index].rect.top(), y0 + at.dy) << at.index;
    }
    EXPECT_EQ(page.texts[0].font.size, 14);
    EXPECT_TRUE(page.texts[0].font.bold);
    EXPECT_EQ(page.texts[2].font.size, 12);
    EXPECT_FALSE(page.texts[2].font.bold);
    ASSERT_FALSE(page.cells.empty());
    // The last header row starts 900 below the first field, so a table that starts at 1400 or
    // lower leaves 500 for that row and a gap.
    for (const PrintedCell& c : page.cells) EXPECT_GE(c.rect.top(), y0 + 1400);
  }
}

// Empty title lines produce no text items, so the department label moves up to index 0 and seven
// lines remain of the nine.
TEST_F(RequestHeader, EmptyFieldsLeaveTheLabels) {
  auto& frm = DefaultInstance<frmPrintQ>();
  DrawPages(frm, 1);
  const PrintedPage& page = frm.vsp->pages()[0];
  EXPECT_EQ(TextLines(page, false).mid(0, 7),
            (QStringList{"請購單位：  ", "請購編號：", "進貨日期：", "需求日期：", "建議供應商： ",
                         "付款條件：", "備註："}));
  // The two empty title lines still take their room.
  EXPECT_EQ(page.texts[0].rect.top(), frm.vsp->MarginTop() + 2 * 280 * frm.vsp->LineSpacing() / 100);
}

// ---- the report windows (work parameters from the database) -------------------------

class ReportDecorations : public PreviewTest, public ::testing::WithParamInterface<testdb::Engine> {
 protected:
  // The windows read their work parameters through the global connection, so it must be open
  // before a test creates or resets one. The base fixture is set up first.
  void SetUp() override {
    PreviewTest::SetUp();
    db = testdb::Create(GetParam());
    G.gsDBType = testdb::Dialect(GetParam());
    G.gConn = db::Connection::Create();
    ASSERT_TRUE(G.gConn->Open(db->connectionString, QString(), db->password));
  }
  // This also runs when the set-up stopped early, hence the test for a connection. The database
  // object outlives this call, so the connection closes before its database goes.
  void TearDown() override {
    if (G.gConn) G.gConn->Close();
    PreviewTest::TearDown();
  }
  // A work parameter; nullopt removes its row.
  void param(const QString& id, const std::optional<QString>& value) {
    // Deleting first makes the call work whether or not the row exists and rules out a duplicate.
    // An empty string still inserts a row, which the report header cases tell apart from a missing
    // one.
    db->exec(QStringLiteral("DELETE FROM xxPARAM WHERE ParamID = '%1'").arg(id));
    if (value)
      db->exec(QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamValue) VALUES ('%1', '%2')")
                   .arg(id, *value));
  }
  std::unique_ptr<testdb::TestDatabase> db;
};

// The edition VASKELD9, in either case, prints the report header as stored and prints nothing when
// it is empty or missing. The other editions print it in capitals and fall back to the customer
// name.
TEST_P(ReportDecorations, HeaderLineFollowsTheEdition) {
  struct Case {
    QString custApp;
    std::optional<QString> reportHeader;
    QString custName;
    QString expected;
  };
  const Case cases[] = {
      {"", std::nullopt, "好食公司", "好食公司"},
      {"", "", "好食公司", "好食公司"},
      {"abc", "good food", "好食公司", "GOOD FOOD"},
      {"", "", "", ""},
      {"vaskeld9", "good food", "好食公司", "good food"},
      {"VASKELD9", std::nullopt, "好食公司", ""},
      {"VASKELD9", "", "好食公司", ""},
  };
  auto& frm = DefaultInstance<frmPrint>();
  for (const Case& c : cases) {
    SCOPED_TRACE((c.custApp + "/" + c.reportHeader.value_or("(none)")).toStdString());
    param("CUSTAPP", c.custApp);
    param("ReportHeader", c.reportHeader);
    G.gsCustName = c.custName;
    // One window serves all the cases, so it has to pick up the changed parameters between
    // documents instead of keeping those of the first.
    frm.ResetPage();
    DrawPages(frm, 2);
    EXPECT_EQ(frm.gvCustApp, c.custApp.toUpper());
    for (const PrintedPage& page : frm.vsp->pages()) {
      const auto overlay = Texts(page, true);
      const bool empty = c.expected.isEmpty();  // an empty text lays out nothing
      // No title is set, so a page carries the header line, the print time and the page number.
      // Without a header line two are left.
      ASSERT_EQ(overlay.size(), empty ? 2u : 3u);
      if (empty) continue;
      EXPECT_EQ(overlay[0].text, c.expected);
      EXPECT_EQ(overlay[0].rect.top(), 400);
      EXPECT_EQ(overlay[0].font.size, 12);
      // The line is centred between the margins: (1440 + 11906 - 1440) / 2 = 5953, with one unit
      // allowed for rounding.
      EXPECT_NEAR(overlay[0].rect.center().x(), (1440 + 11906 - 1440) / 2.0, 1);
    }
  }
}

// The overlay texts come in drawing order: customer name, title, print time, page number. The
// indexes below rely on that order.
TEST_P(ReportDecorations, TitleTimeAndPageNumbersOnEveryPage) {
  auto& frm = DefaultInstance<frmPrint>();
  G.gsCustName = "好食公司";
  frm.ResetPage();
  frm.fvHeader = "進貨明細";
  DrawPages(frm, 3);
  DrawPages(frm, 3);  // a second document is decorated afresh
  PagePrinter& p = *frm.vsp;
  for (int i = 1; i <= 3; ++i) {
    const auto overlay = Texts(p.pages()[size_t(i - 1)], true);
    // Decorations carried over from the first document would make this more than four.
    ASSERT_EQ(overlay.size(), 4u);
    const PrintedText& title = overlay[1];
    EXPECT_EQ(title.text, "進貨明細");
    EXPECT_EQ(title.rect.top(), 700);
    EXPECT_EQ(title.font.size, 15);
    EXPECT_TRUE(title.font.bold);
    EXPECT_NEAR(title.rect.center().x(), (p.MarginLeft() + p.PageWidth() - p.MarginRight()) / 2, 1);
    const PrintedText& time = overlay[2];
    // The exact time can be expected only because the tests run with a fixed clock.
    EXPECT_EQ(time.text, "列印時間: 2024/03/15 10:30:00");
    EXPECT_EQ(time.rect.top(), 1200 - 300);
    EXPECT_EQ(time.font.size, 8);
    EXPECT_NEAR(time.rect.right(), p.PageWidth() - p.MarginRight(), 1);
    const PrintedText& page = overlay[3];
    // The total is known only once the last page exists, which is why the numbers are drawn at the
    // end of the document.
    EXPECT_EQ(page.text, QStringLiteral("頁次:%1/3").arg(i));
    // The reset sets a bottom margin of 1000, so the number stands 150 below the area of the body
    // text.
    EXPECT_EQ(page.rect.top(), p.PageHeight() - 1000 + 150);
    EXPECT_NEAR(page.rect.right(), p.PageWidth() - p.MarginRight(), 1);
  }
  // No pages: nothing to decorate, nothing said.
  frmPrint fresh;
  // The handler is called directly, on a window that has drawn nothing, to show that it copes with
  // an empty page list.
  fresh.vsp_EndDoc();
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// For the edition QELVO, in either case, only the last page is signed, which for a single page is
// that page. Without an edition every page is signed. Page numbers do not depend on it.
TEST_P(ReportDecorations, SignatureLinesDependOnTheEdition) {
  struct Case {
    QString custApp;
    int pages;
    std::vector<bool> signedPages;
  };
  const Case cases[] = {
      {"qelvo", 3, {false, false, true}},
      {"QELVO", 1, {true}},
      {"", 3, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.custApp.toStdString());
    param("CUSTAPP", c.custApp);
    frmPrintSign frm;
    frm.ResetPage();
    DrawPages(frm, c.pages);
    const PagePrinter& p = frm.vsp.printer();
    for (int i = 0; i < c.pages; ++i) {
      const PrintedPage& page = p.pages()[size_t(i)];
      const PrintedText* sign = FindText(page, "部門主管:");
      EXPECT_EQ(sign != nullptr, c.signedPages[size_t(i)]) << "page " << i + 1;
      if (sign) {
        EXPECT_EQ(sign->text, frmPrintSign::DefaultSignLine());
        // The signature line starts 300 into the bottom margin and the page number 900 into it, so
        // the two do not share a line.
        EXPECT_EQ(sign->rect.top(), p.PageHeight() - 1000 + 300);
        EXPECT_EQ(sign->rect.left(), p.MarginLeft());
        EXPECT_TRUE(sign->font.bold);
      }
      const PrintedText* number = FindText(page, "頁次:");
      ASSERT_NE(number, nullptr);
      EXPECT_EQ(number->text, QStringLiteral("頁次:%1/%2").arg(i + 1).arg(c.pages));
      EXPECT_EQ(number->rect.top(), p.PageHeight() - 1000 + 900);
      EXPECT_NEAR(number->rect.right(), p.PageWidth() - p.MarginRight(), 1);
    }
  }
  EXPECT_EQ(frmPrintSign::DefaultSignLine(),
            "部門主管:                             單位主管:                           製表人:");
}

// The first signature line comes from a work parameter and is turned into capitals; the second is
// set by the caller and printed as given.
TEST_P(ReportDecorations, SignLinesLogoAndLineSpacingOfTheSignaturePreview) {
  param("SlipRemark", "checked by:");
  G.gsLogoFile = writePicture(program.dat() + "/logo.png", 64, 48);
  auto& frm = DefaultInstance<frmPrintSign>();
  // Loading reads the parameter, so its row must be in the database by now.
  frm.Load();
  EXPECT_EQ(frm.fvSignLine1, "CHECKED BY:");
  frm.fvSignLine2 = "second";
  frm.fvHeader = "報價單";
  DrawPages(frm, 2);
  for (const PrintedPage& page : frm.vsp->pages()) {
    ASSERT_EQ(page.pictures.size(), 1u);
    // The logo keeps its proportions, 15 units to a pixel: 64 x 48 pixels become 960 x 720.
    EXPECT_EQ(page.pictures[0].rect, QRectF(800, 500, 64 * 15, 48 * 15));
    const QStringList texts = TextLines(page, true);
    EXPECT_EQ(texts.mid(0, 4), (QStringList{"報價單", "列印時間: 2024/03/15 10:30:00",
                                            "CHECKED BY:", "second"}));
    EXPECT_GT(FindText(page, "second")->rect.top(), FindText(page, "CHECKED BY:")->rect.top());
  }
  // The line spacing of the signature lines stays until the next reset.
  EXPECT_EQ(frm.vsp->LineSpacing(), 150);
  frm.ResetPage();
  EXPECT_EQ(frm.vsp->LineSpacing(), 120);

  // Without a logo file the built-in icon is drawn in 480 x 480.
  G.gsLogoFile.clear();
  frmPrintSign plain;
  DrawPages(plain, 1);
  ASSERT_EQ(plain.vsp->pages()[0].pictures.size(), 1u);
  EXPECT_EQ(plain.vsp->pages()[0].pictures[0].rect, QRectF(800, 500, 480, 480));
  // No explicit Load was made on this window, so drawing alone was enough to have the parameter
  // read.
  EXPECT_EQ(plain.fvSignLine1, "CHECKED BY:");
}

// Parameterised tests run only when instantiated; this does it for the database engines.
BVR_ENGINES(ReportDecorations);

}  // namespace
