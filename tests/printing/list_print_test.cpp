// The document list printed with the columns picked by clicking their
// captions on the window: the picked column alone prints, the list keeps its
// order while picking, and caption clicks sort again afterwards; a cancelled
// pick prints nothing and puts the list back; the bar says how a print went.
#include <QHeaderView>

#include "preview/frmPrint.h"
#include "printing_testing.h"

namespace {

class ListPrint : public PrintTest {
 protected:
  // Three stored documents, listed out of order in columns 0, 3 and 5.
  fmBVR640& listed() {
    fmBVR640& w = window();
    w.fgList.Rows = 1;
    const std::pair<const char*, const char*> marks[] = {{"z", "C行"}, {"x", "A行"}, {"y", "B行"}};
    const int order[] = {2, 3, 1};
    for (int i = 0; i < 3; ++i) {
      Doc d = document();
      d.sinNo = QStringLiteral("A01A240301-00%1").arg(order[i]);
      store(d);
      QStringList row = listRow(d);
      row[3] = marks[i].first;
      row[5] = marks[i].second;
      w.fgList.AddItem(row);
    }
    w.fgList.Row = 1;
    w.SetBrowseMode();
    return w;
  }

  static QStringList column(const fmBVR640& w, int col) {
    QStringList out;
    for (int r = 1; r < w.fgList.Rows(); ++r) out << w.fgList.TextMatrix(r, col);
    return out;
  }
  static long captionColor(fmBVR640& w, int col) { return w.fgList.Cell(flexcpForeColor, 0, col)().toLongLong(); }

  // A click on the caption of col, as the user makes it.
  static void clickCaption(fmBVR640& w, int col) {
    w.fgList.ShowCell(1, col);
    QHeaderView* header = w.fgList.view()->horizontalHeader();
    const int x = header->sectionViewportPosition(col) + header->sectionSize(col) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    QCoreApplication::processEvents();
  }
};
BVR_ENGINES(ListPrint);

TEST_P(ListPrint, PickedByCaptionClicksOnlyThePickedColumnPrints) {
  fmBVR640& w = listed();
  const QStringList numbers = column(w, 0);
  prompts.answerBox(vbYes);
  Press(w.cmdPrint);
  ASSERT_EQ(fmBVR640Probe::mode(w), "PRINTCFGMODE");

  clickCaption(w, 3);
  EXPECT_EQ(w.fgList.ColKey(3), "RPT");
  EXPECT_EQ(captionColor(w, 3), 255);
  clickCaption(w, 3);
  clickCaption(w, 5);
  EXPECT_EQ(w.fgList.ColKey(3), "");
  EXPECT_EQ(captionColor(w, 3), vbWindowText);
  EXPECT_EQ(w.fgList.ColKey(5), "RPT");
  EXPECT_EQ(captionColor(w, 5), 255);
  EXPECT_EQ(column(w, 0), numbers);  // picking sorts nothing

  {
    ModalDriver driver;
    driver.OnForm("frmPrint", [](Form& f) { f.Hide(); });
    Press(w.cmdExec);
  }
  const PagePrinter& vsp = DefaultInstance<frmPrint>().vsp.printer();
  ASSERT_EQ(vsp.PageCount(), 1);
  const PrintedPage& page = vsp.pages()[0];
  EXPECT_EQ(CellRows(page), (QStringList{w.fgList.TextMatrix(0, 5), "C行", "A行", "B行"}));
  for (const PrintedCell& c : page.cells) EXPECT_EQ(c.font.size, 10);
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_FALSE(G.gbPrintFieldMode);
  EXPECT_EQ(w.fgList.ColKey(5), "");
  EXPECT_EQ(captionColor(w, 5), vbWindowText);
  EXPECT_EQ(column(w, 0), numbers);

  // Browsing, a caption click sorts and marks nothing.
  clickCaption(w, 5);
  EXPECT_EQ(column(w, 5), (QStringList{"A行", "B行", "C行"}));
  EXPECT_EQ(w.fgList.ColKey(5), "");
  EXPECT_EQ(captionColor(w, 5), vbWindowText);
  EXPECT_EQ(reports("cmdExec_Click"), 0);
}

TEST_P(ListPrint, ACancelledPickPrintsNothingAndPutsTheListBack) {
  fmBVR640& w = listed();
  const QStringList numbers = column(w, 0);
  const long color = captionColor(w, 3);
  ModalDriver driver;  // any preview shown fails the test
  prompts.answerBox(vbYes);
  Press(w.cmdPrint);
  clickCaption(w, 3);
  ASSERT_EQ(w.fgList.ColKey(3), "RPT");
  w.fgList.RemoveItem(2);
  Press(w.cmdCancel);
  EXPECT_TRUE(driver.Opened().isEmpty());
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_FALSE(G.gbPrintFieldMode);
  EXPECT_EQ(column(w, 0), numbers);
  EXPECT_EQ(w.fgList.ColKey(3), "");
  EXPECT_EQ(captionColor(w, 3), color);

  clickCaption(w, 3);
  EXPECT_EQ(column(w, 3), (QStringList{"x", "y", "z"}));
  EXPECT_EQ(w.fgList.ColKey(3), "");
}

TEST_P(ListPrint, TheBarSaysHowThePrintWentOnceTheListIsBrowsedAgain) {
  struct Case {
    const char* name;
    int answer;  // to "是否要選擇列印欄位?"
    const char* message;
  };
  const Case cases[] = {
      {"every column", vbNo, "PrintOK"},
      {"confirmed with no column picked", vbYes, "ErrorPrint"},
  };
  fmBVR640& w = listed();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompts.clear();
    prompts.answerBox(c.answer);
    ModalDriver driver;
    if (c.answer == vbNo) driver.OnForm("frmPrint", [](Form& f) { f.Hide(); });
    Press(w.cmdPrint);
    if (c.answer == vbYes) Press(w.cmdExec);
    EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
    EXPECT_EQ(w.elaMsg.Caption(), LocalMsg(c.message));
  }
}

}  // namespace
