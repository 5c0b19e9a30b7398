// The material window's list at work, on its own and driven by clicks and
// keys: the query through the conditions window, the navigation buttons and
// keys, the row changes, the caption clicks, and the way back to the boxes.
#include <functional>

#include "dialogs/dialogs_testing.h"
#include "foundation/window_helpers.h"
#include "material/fmBVR380.h"
#include "material/material_testing.h"
#include "storage/fmQuery.h"
#include "support/modal_driver.h"

namespace {

const QString kRecBOF = QStringLiteral("已經是第一筆資料了。");
const QString kRecEOF = QStringLiteral("已經是最後一筆資料了。");

class MaterialList : public MaterialWindowTest {
 protected:
  // 25 materials M01..M25. Their names run against their numbers (M01 is
  // 物料25, M25 物料01), but for M07 雞蛋 and M17 雞腿; M02 buys at 1234.6.
  void SetUp() override {
    MaterialWindowTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(QStringLiteral("DELETE FROM VUR"));
    QStringList rows;
    for (int i = 1; i <= 25; ++i) {
      const QString no = QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0'));
      QString name = QStringLiteral("物料%1").arg(26 - i, 2, 10, QLatin1Char('0'));
      if (i == 7) name = QStringLiteral("雞蛋");
      if (i == 17) name = QStringLiteral("雞腿");
      const QString price = i == 2 ? QStringLiteral("1234.6") : QString::number(10 + i);
      rows << QStringLiteral("('%1', '%2', '01', '斤', %3, %3, 'Y', '2026/01/01 00:00:00')").arg(no, name, price);
    }
    db->exec(QStringLiteral("INSERT INTO VUR (VURNo, VURName, LTYPE, Unit, BuyPrice, SalePrice, VURFlag, FileDate) "
                            "VALUES ") +
             rows.join(QStringLiteral(", ")));
  }

  // A click on the query button, the conditions typed into the query window
  // and its query button pressed; after acts once that window has closed.
  void query(fmBVR380& f, const std::function<void(fmQuery&)>& fill,
             const std::function<void()>& after = [] {}) {
    ModalDriver driver;
    driver.OnForm("fmQuery", [&](Form& w) {
      auto& q = static_cast<fmQuery&>(w);
      ClearInputs(q);
      fill(q);
      q.cmdOK.PerformClick();
      after();
    });
    ClickOn(f.cmdQuery);
  }
  // Every material listed, the first one shown.
  fmBVR380& queried() {
    fmBVR380& f = open();
    query(f, [](fmQuery&) {});
    return f;
  }

  static QStringList column(fmBVR380& f, int c) {
    QStringList out;
    for (int r = 1; r < f.fgList.Rows(); ++r) out << f.fgList.TextMatrix(r, c);
    return out;
  }
  static void key(fmBVR380& f, Qt::Key k) { PressKey(f, k); }
};

TEST_P(MaterialList, AQueryListsTheMatchingMaterialsAndShowsTheFirst) {
  fmBVR380& f = open();
  const unsigned long long before = db::StatementsRun();
  query(f, [](fmQuery&) {});
  const unsigned long long forAll = db::StatementsRun() - before;
  EXPECT_EQ(f.mvMode, "BROWSEMODE");
  EXPECT_EQ(f.tabPage.CurrTab(), 1);
  EXPECT_EQ(f.ActiveControl(), &f.fgList);
  EXPECT_EQ(f.fgList.Rows(), 26);
  EXPECT_EQ(f.fgList.Row(), 1);
  EXPECT_EQ(f.txtVURNo.Text(), "M01");
  EXPECT_EQ(f.txtVURName.Text(), "物料25");
  EXPECT_EQ(f.elaMsg.Caption(), "第1/25筆資料");
  EXPECT_TRUE(f.cmdQuery.Enabled());
  EXPECT_EQ(int(f.MousePointer), vbDefault);
  EXPECT_GT(f.fgList.ColWidth(vlVURName), 0);
  EXPECT_TRUE(f.fgList.ColHidden(vlRNo));

  const unsigned long long again = db::StatementsRun();
  query(f, [](fmQuery& q) {
    q.txtVURNoB.Text = "M03";
    q.txtVURNoE.Text = "M05";
  });
  // Three materials take as many statements as twenty-five.
  EXPECT_EQ(db::StatementsRun() - again, forAll);
  EXPECT_EQ(column(f, vlVURNo), QStringList({"M03", "M04", "M05"}));
  EXPECT_EQ(f.txtVURNo.Text(), "M03");
  EXPECT_EQ(f.elaMsg.Caption(), "第1/3筆資料");

  query(f, [](fmQuery& q) { q.txtVURName.Text = "雞"; });
  EXPECT_EQ(column(f, vlVURNo), QStringList({"M07", "M17"}));
  EXPECT_EQ(f.txtVURName.Text(), "雞蛋");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(MaterialList, AQueryThatIsCancelledOrFindsNothing) {
  fmBVR380& f = queried();
  f.fgList.Row = 4;
  // Nothing matches: the conditions window says so and stays for a correction.
  {
    ModalDriver driver;
    driver.OnForm("fmQuery", [&](Form& w) {
      auto& q = static_cast<fmQuery&>(w);
      q.txtVURName.Text = "沒有";
      q.cmdOK.PerformClick();
      EXPECT_TRUE(Shown(q));
      EXPECT_EQ(prompts.boxPrompts(), QStringList{"找不到資料"});
      q.cmdCancel.PerformClick();
    });
    ClickOn(f.cmdQuery);
  }
  // Cancelled: the list as it was, the query button back and focused.
  EXPECT_EQ(f.mvMode, "BROWSEMODE");
  EXPECT_EQ(f.fgList.Rows(), 26);
  EXPECT_EQ(f.txtVURNo.Text(), "M04");
  EXPECT_TRUE(f.cmdQuery.Enabled());
  EXPECT_EQ(f.ActiveControl(), &f.cmdQuery);
  EXPECT_EQ(int(f.MousePointer), vbDefault);

  // Confirmed, but the materials went meanwhile: an empty list, the mode
  // kept, and the query button off until the next mode.
  query(f, [](fmQuery&) {}, [&] { db->exec(QStringLiteral("DELETE FROM VUR")); });
  EXPECT_EQ(f.fgList.Rows(), 1);
  EXPECT_EQ(f.mvMode, "BROWSEMODE");
  EXPECT_FALSE(f.cmdQuery.Enabled());
  EXPECT_EQ(f.txtVURNo.Text(), "M04");
  // The navigation buttons find nothing to move to.
  for (CommandButton* b : {&f.cmdFirst, &f.cmdPrevious, &f.cmdNext, &f.cmdLast}) {
    f.elaMsg.Caption = "x";
    ClickOn(*b);
    EXPECT_EQ(f.elaMsg.Caption(), "") << b->Name().toStdString();
    EXPECT_EQ(f.fgList.Rows(), 1);
  }
}

TEST_P(MaterialList, NavigationByButtonsAndKeys) {
  fmBVR380& f = queried();
  struct Case {
    int from;
    std::function<void()> act;
    Control* focus;  // when acting; its page is shown
    int to;
    QString bar;
  };
  const auto click = [&](CommandButton& b) { return [&] { ClickOn(b); }; };
  const auto press = [&](Qt::Key k) { return [&f, k] { key(f, k); }; };
  Control* box = &f.txtVURName;
  Control* list = &f.fgList;
  // On the list page a button has the focus for the paging keys, which the
  // list itself would take.
  Control* button = &f.cmdBrowse;
  const QList<Case> cases{
      {2, click(f.cmdNext), list, 3, "第3/25筆資料"},
      {3, click(f.cmdPrevious), box, 2, "第2/25筆資料"},
      {9, click(f.cmdFirst), list, 1, "第1/25筆資料"},
      {9, click(f.cmdLast), box, 25, "第25/25筆資料"},
      {1, click(f.cmdFirst), list, 1, kRecBOF},
      {1, click(f.cmdPrevious), list, 1, kRecBOF},
      {25, click(f.cmdNext), list, 25, kRecEOF},
      {25, click(f.cmdLast), box, 25, kRecEOF},
      {5, press(Qt::Key_Home), list, 1, "第1/25筆資料"},
      {5, press(Qt::Key_End), list, 25, "第25/25筆資料"},
      {5, press(Qt::Key_Home), box, 1, "第1/25筆資料"},
      {5, press(Qt::Key_End), box, 25, "第25/25筆資料"},
      {5, press(Qt::Key_PageDown), box, 6, "第6/25筆資料"},
      {5, press(Qt::Key_PageUp), box, 4, "第4/25筆資料"},
      {5, press(Qt::Key_PageDown), button, 5, "第5/25筆資料"},
      {5, press(Qt::Key_PageUp), button, 5, "第5/25筆資料"},
  };
  for (const Case& c : cases) {
    const int page = c.focus == box ? 0 : 1;
    SCOPED_TRACE(testing::Message() << "from " << c.from << " in " << c.focus->Name().toStdString() << " to " << c.to);
    f.fgList.Row = c.from;
    f.tabPage.CurrTab = page;
    ASSERT_TRUE(c.focus->SetFocus());
    c.act();
    EXPECT_EQ(f.fgList.Row(), c.to);
    EXPECT_EQ(f.txtVURNo.Text(), f.fgList.TextMatrix(c.to, vlVURNo));
    EXPECT_EQ(f.elaMsg.Caption(), c.bar);
    EXPECT_EQ(f.tabPage.CurrTab(), page);
    if (page == 1 && c.from != c.to) {
      EXPECT_EQ(f.ActiveControl(), &f.fgList);
    }
  }
  EXPECT_EQ(prompts.beeps(), 0);
}

TEST_P(MaterialList, ARowChangeShowsTheMaterialOnlyInBrowseMode) {
  fmBVR380& f = queried();
  ClickCell(f.fgList, 3, vlVURNo);
  EXPECT_EQ(f.txtVURNo.Text(), "M03");
  EXPECT_EQ(f.elaMsg.Caption(), "第3/25筆資料");
  // The row shown, clicked again: the boxes are not filled anew.
  f.txtVURName.Text = "改過";
  ClickCell(f.fgList, 3, vlVURName);
  EXPECT_EQ(f.txtVURName.Text(), "改過");
  ClickCell(f.fgList, 1, vlVURNo);  // the query's first row, shown by the query
  f.txtVURName.Text = "改過";
  ClickCell(f.fgList, 1, vlVURName);
  EXPECT_EQ(f.txtVURName.Text(), "改過");
  ClickCell(f.fgList, 4, vlVURNo);
  EXPECT_EQ(f.txtVURName.Text(), "物料22");

  // A new query shows its first row; a click on the row last clicked shows it.
  query(f, [](fmQuery&) {});
  EXPECT_EQ(f.txtVURNo.Text(), "M01");
  ClickCell(f.fgList, 4, vlVURNo);
  EXPECT_EQ(f.txtVURNo.Text(), "M04");

  f.SetPrintCfgMode();
  ClickCell(f.fgList, 6, vlVURNo);
  EXPECT_EQ(f.fgList.Row(), 6);
  EXPECT_EQ(f.txtVURNo.Text(), "M04");
  f.cmdCancel_Click();

  f.cmdAddnew_Click();
  f.fgList.Row = 8;
  EXPECT_EQ(f.txtVURNo.Text(), "");
  f.cmdCancel_Click();
  EXPECT_EQ(f.txtVURNo.Text(), "M08");  // back in browse mode, the current row

  // After an add the boxes hold the new material: the row shown before
  // shows its own again.
  f.cmdAddnew_Click();
  f.txtVURNo.Text = "N01";
  f.cmdExec_Click();
  ASSERT_EQ(f.mvMode, "BROWSEMODE");
  EXPECT_EQ(f.fgList.Row(), 26);
  ClickCell(f.fgList, 8, vlVURNo);
  EXPECT_EQ(f.txtVURNo.Text(), "M08");
}

TEST_P(MaterialList, AmountsFollowTheAmountFormat) {
  fmBVR380& f = queried();
  ClickCell(f.fgList, 2, vlVURNo);
  EXPECT_EQ(f.txtBuyPrice.Text(), "1,235");
  EXPECT_EQ(f.txtSalePrice.Text(), f.fgList.TextMatrix(2, vlSalePrice));
  EXPECT_EQ(vb::Val(f.txtSalePrice.Text()), 1234.6);
}

TEST_P(MaterialList, CaptionClicksMarkPrintColumnsOrSort) {
  fmBVR380& f = queried();
  f.SetPrintCfgMode();
  G.gbPrintFieldMode = true;
  ClickCaption(f.fgList, vlVURName);
  EXPECT_EQ(f.fgList.ColKey(vlVURName), "RPT");
  EXPECT_EQ(f.fgList.Cell(flexcpForeColor, 0, vlVURName)().toLongLong(), 255);
  EXPECT_EQ(f.fgList.TextMatrix(1, vlVURNo), "M01");  // not sorted
  f.cmdCancel_Click();

  ClickCell(f.fgList, 5, vlVURNo);
  ClickCaption(f.fgList, vlVURName);
  EXPECT_EQ(f.fgList.TextMatrix(1, vlVURNo), "M25");  // 物料01 first
  EXPECT_EQ(f.fgList.TextMatrix(25, vlVURNo), "M07");  // 雞蛋 last
  EXPECT_EQ(f.fgList.Row(), 1);
  EXPECT_EQ(f.txtVURNo.Text(), "M25");
  EXPECT_EQ(f.elaMsg.Caption(), "第1/25筆資料");
}

TEST_P(MaterialList, EnterAndADoubleClickShowTheRecordPage) {
  fmBVR380& f = queried();
  ClickCell(f.fgList, 4, vlVURNo);
  key(f, Qt::Key_Return);
  EXPECT_EQ(f.tabPage.CurrTab(), 0);
  EXPECT_EQ(f.ActiveControl(), &f.cmdBrowse);
  EXPECT_EQ(f.txtVURNo.Text(), "M04");

  ClickOn(f.cmdBrowse);
  EXPECT_EQ(f.tabPage.CurrTab(), 1);
  EXPECT_EQ(f.ActiveControl(), &f.fgList);
  // A double click: the press of its first click, then the double click.
  ClickCell(f.fgList, 6, vlVURNo);
  QTest::mouseDClick(f.fgList.view()->viewport(), Qt::LeftButton, {},
                     f.fgList.view()->cellRect(6, vlVURNo).center());
  QCoreApplication::processEvents();
  EXPECT_EQ(f.tabPage.CurrTab(), 0);
  EXPECT_EQ(f.txtVURNo.Text(), "M06");
}

BVR_ENGINES(MaterialList);

}  // namespace
