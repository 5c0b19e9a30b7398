// The message-bar panel (caption, flood display, click, docking) and the tab
// container (pages, captions, an unavailable page, a switch that can be refused).
#include <QTabBar>

#include "support/forms_testing.h"
#include "platform/err.h"

namespace {

// A form whose event handlers write to a log, so a test can check which events came, in what order
// and how often. Members are built in declaration order, and each parent stands before its
// children.
class frmPanels : public Form {
 public:
  frmPanels() : Form("frmPanels") {
    elaMsg.Click = [this] { log << "elaMsg.Click"; };
    tabPage.Switch = [this](int OldTab, int NewTab, int& Cancel) {
      // The request is logged before it is judged, so a refused switch leaves an entry too.
      log << QString("Switch %1 %2").arg(OldTab).arg(NewTab);
      if (NewTab == refuse) Cancel = true;
    };
  }
  Panel elaSBar{this, "elaSBar"};
  Panel elaMsg{elaSBar, "elaMsg"};
  IndexTab tabPage{this, "tabPage"};
  // The tabs are numbered from 0 in this order: vsElastic1 is page 0, vsElastic3 is page 2. The
  // text boxes sit one level deeper and get no tab of their own.
  Panel vsElastic1{tabPage, "vsElastic1"};
  Panel vsElastic2{tabPage, "vsElastic2"};
  Panel vsElastic3{tabPage, "vsElastic3"};
  TextBox txtDoc{vsElastic1, "txtDoc"};
  TextBox txtList{vsElastic2, "txtList"};

  QStringList log;
  // No page has index -1, so every switch passes until a test sets a real index.
  int refuse = -1;

 protected:
  void Design() override {
    Move(0, 0, 9000, 6000);
    // 5400 + 600 = 6000, the form's height, so the bar starts out flush with the bottom edge.
    elaSBar.Move(0, 5400, 9000, 600);
    elaSBar.Align = 2;
    elaMsg.Move(60, 60, 6000, 480);
    tabPage.Move(0, 0, 9000, 5300);
    tabPage.Caption = "文件|清單|設定";
    txtDoc.Move(120, 120, 2000, 315);
    txtList.Move(120, 120, 2000, 315);
  }
};

using FormsPanels = FormsTest;

TEST_F(FormsPanels, MessageBarFloodIsDrawnBehindTheCaption) {
  frmPanels f;
  f.elaMsg.BackColor = vbWhite;
  f.elaMsg.Caption = "資料已存檔";
  f.elaMsg.FloodPercent = 50;
  // At 50 percent the flood ends at w / 2, so w / 4 lies inside it and w * 3 / 4 outside. Row 2 is
  // near the top edge, away from the caption on the middle line.
  const QImage half = f.elaMsg.widget()->grab().toImage();
  const int w = half.width(), mid = half.height() / 2;
  // An OLE colour holds blue in its high byte, so 0xC00000 is a medium blue and not a red.
  EXPECT_EQ(QColor(half.pixel(w / 4, 2)), OleColor(0xC00000));  // the flood, in the panel's flood colour
  EXPECT_EQ(QColor(half.pixel(w * 3 / 4, 2)), QColor(Qt::white));
  f.elaMsg.FloodPercent = 0;
  const QImage none = f.elaMsg.widget()->grab().toImage();
  EXPECT_EQ(QColor(none.pixel(w / 4, 2)), QColor(Qt::white));
  // The caption is drawn: dark pixels on the left of the middle line.
  int dark = 0;
  for (int x = 0; x < w / 2; ++x) dark += qGray(none.pixel(x, mid)) < 128;
  EXPECT_GT(dark, 0);
  f.elaMsg.Caption = "";
  const QImage empty = f.elaMsg.widget()->grab().toImage();
  int darkEmpty = 0;
  for (int x = 4; x < w / 2; ++x) darkEmpty += qGray(empty.pixel(x, mid)) < 128;
  EXPECT_EQ(darkEmpty, 0);
  EXPECT_EQ(f.elaMsg.FloodPercent(), 0);
  // A value above the range is cut to 100 when it is set, not stored as 150.
  f.elaMsg.FloodPercent = 150;
  EXPECT_EQ(f.elaMsg.FloodPercent(), 100);
}

TEST_F(FormsPanels, MessageBarClickAndDocking) {
  frmPanels f;
  ASSERT_TRUE(ShowActive(f));
  QTest::mouseClick(f.elaMsg.widget(), Qt::LeftButton);
  EXPECT_EQ(f.log, QStringList({"elaMsg.Click"}));
  EXPECT_FALSE(f.elaMsg.widget()->focusPolicy() & Qt::ClickFocus);  // a click does not leave the box
  // The bottom bar follows the window's width and bottom.
  f.Width = 12000;
  f.Height = 7500;
  // The new size reaches the docked bar through events, so they must run before its place is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(f.elaSBar.Width(), 12000);
  // The bar keeps its own height: 7500 - 600 = 6900, down from 5400.
  EXPECT_EQ(f.elaSBar.Top(), 7500 - 600);
}

TEST_F(FormsPanels, TabPagesAreTheDirectChildren) {
  frmPanels f;
  EXPECT_EQ(f.tabPage.NumTabs(), 3);
  EXPECT_EQ(f.tabPage.CurrTab(), 0);
  // The first call picks the tab, the second reads its text.
  EXPECT_EQ(f.tabPage.TabCaption(1)(), "清單");
  EXPECT_EQ(f.tabPage.Caption(), "文件|清單|設定");
  f.tabPage.TabCaption(2) = "設定值";
  EXPECT_EQ(f.tabPage.Caption(), "文件|清單|設定值");
  // A page fills the container below the tabs.
  EXPECT_EQ(f.vsElastic1.Width(), 9000);
  // The form is not shown in this test, so isVisible() would be false for both boxes.
  // isVisibleTo() tells whether a box would appear once the window does.
  EXPECT_TRUE(f.txtDoc.widget()->isVisibleTo(f.window()));
  EXPECT_FALSE(f.txtList.widget()->isVisibleTo(f.window()));
}

TEST_F(FormsPanels, SwitchingFromCodeAndByClickCanBeRefused) {
  frmPanels f;
  ASSERT_TRUE(ShowActive(f));
  f.tabPage.CurrTab = 1;
  EXPECT_EQ(f.tabPage.CurrTab(), 1);
  EXPECT_TRUE(f.txtList.widget()->isVisible());
  f.tabPage.CurrTab = 1;  // no change, no event
  EXPECT_EQ(f.log, QStringList({"Switch 0 1"}));

  auto* bar = f.tabPage.widget()->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  f.refuse = 2;
  f.log.clear();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
  EXPECT_EQ(f.log, QStringList({"Switch 1 2"}));
  EXPECT_EQ(f.tabPage.CurrTab(), 1);  // refused
  // The tab bar keeps an index of its own, which must agree with the container after a refusal.
  EXPECT_EQ(bar->currentIndex(), 1);
  // An assignment from code asks the same handler, and refuse is still 2, so the page stays at 1.
  f.tabPage.CurrTab = 2;
  EXPECT_EQ(f.tabPage.CurrTab(), 1);

  f.log.clear();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());  // the front page again
  // A click on the current tab does raise Switch, with both numbers equal, unlike the assignment
  // of the same index from code.
  EXPECT_EQ(f.log, QStringList({"Switch 1 1"}));
  f.refuse = -1;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
  EXPECT_EQ(f.tabPage.CurrTab(), 0);
}

TEST_F(FormsPanels, AnUnavailablePageCannotBeClicked) {
  frmPanels f;
  ASSERT_TRUE(ShowActive(f));
  f.tabPage.TabEnabled(2) = false;
  EXPECT_FALSE(f.tabPage.TabEnabled(2));
  auto* bar = f.tabPage.widget()->findChild<QTabBar*>();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
  // The handler is not even asked, so this is not the same as a switch refused through Cancel.
  EXPECT_TRUE(f.log.isEmpty());
  EXPECT_EQ(f.tabPage.CurrTab(), 0);
  // A control on a page behind cannot take the focus.
  vb::Err().Clear();
  // txtList is on page 1 while page 0 is in front. The failure shows twice: as a false result and
  // as error 5, which must be new because Err was cleared just before.
  EXPECT_FALSE(f.txtList.SetFocus());
  EXPECT_EQ(vb::Err().Number, 5);
  vb::Err().Clear();
  EXPECT_TRUE(f.txtDoc.SetFocus());
}

}  // namespace
