// The code-input window: picks into the caller's boxes or returned, the start
// search, cancel, the labels' life, reuse after a hide and reload after the
// title-bar close; the list loader it shares with frmPickF2.
#include "dialogs/frmCode.h"
#include "dialogs/frmPickF2.h"
#include "dialogs_testing.h"
#include "foundation/gridbind.h"
#include "foundation/window_helpers.h"

namespace {

class CodePicker : public DialogDbTest {};

TEST_P(CodePicker, ShowPickWritesThePickedRowIntoTheCallersBoxes) {
  frmCaller caller;
  auto& f = DefaultInstance<frmCode>();
  ModalDriver driver;
  driver.OnForm("frmCode", [&](Form&) {
    EXPECT_EQ(f.Caption(), "代碼輸入輔助視窗");
    EXPECT_EQ(f.fgCode.TextMatrix(0, 0), "代碼");
    EXPECT_EQ(f.fgCode.TextMatrix(0, 1), "說明");
    EXPECT_EQ(f.fgCode.Rows(), 3);
    EXPECT_EQ(f.fgCode.Row(), 1);
    PressKey(f, Qt::Key_Down);
    PressKey(f, Qt::Key_Return);
  });
  EXPECT_TRUE(f.ShowPick(codesOf("LTYPE"), caller.txtCode, &caller.txtName));
  EXPECT_EQ(caller.txtCode.Text(), "05");
  EXPECT_EQ(caller.txtName.Text(), "乾貨");
  EXPECT_EQ(f.fvCode, "05");
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_FALSE(Shown(f));

  // Esc: true all the same, and the boxes keep what they hold.
  caller.txtCode.Text = "x";
  driver.OnForm("frmCode", [&](Form&) { PressKey(f, Qt::Key_Escape); });
  EXPECT_TRUE(f.ShowPick(codesOf("LTYPE"), caller.txtCode, &caller.txtName));
  EXPECT_EQ(caller.txtCode.Text(), "x");
  EXPECT_EQ(caller.txtName.Text(), "乾貨");
  EXPECT_EQ(f.fvCode, "");

  // A click on a row, and without a description box only the code is written.
  driver.OnForm("frmCode", [&](Form&) { ClickCell(f.fgCode, 1, 1); });
  EXPECT_TRUE(f.ShowPick(codesOf("PaidMode"), caller.txtCode, nullptr));
  EXPECT_EQ(caller.txtCode.Text(), "01");
  EXPECT_EQ(caller.txtName.Text(), "乾貨");

  // Space picks as Enter does.
  driver.OnForm("frmCode", [&](Form&) { PressKey(f, Qt::Key_Space); });
  EXPECT_TRUE(f.ShowPick(codesOf("PaidMode"), caller.txtCode, &caller.txtName));
  EXPECT_EQ(caller.txtName.Text(), "月結");
  EXPECT_EQ(driver.Opened().size(), 4);
}

TEST_P(CodePicker, ShowPickOnAQueryWithoutRowsShowsNothing) {
  frmCaller caller;
  caller.txtCode.Text = "01";
  caller.txtName.Text = "月結";
  ModalDriver driver;  // any modal show fails the test
  EXPECT_FALSE(DefaultInstance<frmCode>().ShowPick(codesOf("NOSUCH"), caller.txtCode, &caller.txtName));
  EXPECT_EQ(caller.txtCode.Text(), "01");
  EXPECT_EQ(caller.txtName.Text(), "月結");

  // A failing query is reported by the loader and shows nothing either.
  EXPECT_FALSE(DefaultInstance<frmCode>().ShowPick("SELECT Nothing FROM Nowhere", caller.txtCode, nullptr));
  EXPECT_EQ(reports("FGLoad_NoRedraw\r\npvSQL:SELECT Nothing FROM Nowhere"), 1);
  EXPECT_EQ(caller.txtCode.Text(), "01");
}

TEST_P(CodePicker, LabelsStayUntilTheCloseBoxUnloadsTheWindow) {
  frmCaller caller;
  auto& f = DefaultInstance<frmCode>();
  ModalDriver driver;
  driver.OnForm("frmCode", [&](Form&) {
    EXPECT_EQ(f.fgCode.TextMatrix(0, 0), "類別");
    EXPECT_EQ(f.fgCode.TextMatrix(0, 1), "名稱");
    PressKey(f, Qt::Key_Escape);
  });
  driver.OnForm("frmCode", [&](Form&) {
    EXPECT_EQ(f.fgCode.TextMatrix(0, 0), "類別");
    CloseBox(f);
  });
  driver.OnForm("frmCode", [&](Form&) {
    EXPECT_EQ(f.fgCode.TextMatrix(0, 0), "代碼");
    EXPECT_EQ(f.fgCode.TextMatrix(0, 1), "說明");
    PressKey(f, Qt::Key_Escape);
  });
  EXPECT_TRUE(f.ShowPick(codesOf("LTYPE"), caller.txtCode, &caller.txtName, QString("類別"), QString("名稱")));
  EXPECT_TRUE(f.ShowPick(codesOf("LTYPE"), caller.txtCode, &caller.txtName));
  // Closed: loaded again at once, to be centred for the next showing.
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_EQ(f.Caption(), "代碼輸入輔助視窗");
  EXPECT_EQ(f.fgCode.Rows(), 1);
  EXPECT_EQ(caller.txtCode.Text(), "");
  EXPECT_DOUBLE_EQ(f.Left(), (Screen.Width() - f.Width()) / 2);
  EXPECT_TRUE(f.ShowPick(codesOf("LTYPE"), caller.txtCode, &caller.txtName));
}

TEST_P(CodePicker, PickItemStartsOnTheFirstCodeBeginningWithTheStartText) {
  QStringList codes{"A0", "A10", "A11"};
  for (int i = 0; i < 40; ++i) codes << QString("B%1").arg(i, 2, 10, QChar('0'));
  addCodes("T", codes);
  auto& f = DefaultInstance<frmCode>();
  QString item = "keep";
  ModalDriver driver;
  struct Case {
    QString start;
    int row, top;
  };
  const Case cases[] = {{"A1", 2, 2}, {"a11", 3, 3}, {"C", 1, 1}, {"", 1, 1}};
  for (const Case& c : cases) {
    driver.OnForm("frmCode", [&](Form&) {
      EXPECT_EQ(f.fgCode.Row(), c.row) << qPrintable(c.start);
      EXPECT_EQ(f.fgCode.TopRow(), c.top) << qPrintable(c.start);
      PressKey(f, Qt::Key_Escape);
    });
    EXPECT_FALSE(f.PickItem(codesOf("T"), item, c.start));
    EXPECT_EQ(item, "keep");
  }

  // A pick returns the code; it writes into no box, even after a ShowPick.
  frmCaller caller;
  driver.OnForm("frmCode", [&](Form&) { PressKey(f, Qt::Key_Escape); });
  f.ShowPick(codesOf("LTYPE"), caller.txtCode, &caller.txtName);
  driver.OnForm("frmCode", [&](Form&) { PressKey(f, Qt::Key_Return); });
  EXPECT_TRUE(f.PickItem(codesOf("T"), item, "A1"));
  EXPECT_EQ(item, "A10");
  EXPECT_EQ(f.fvCode, "A10");
  EXPECT_EQ(caller.txtCode.Text(), "");
}

TEST_P(CodePicker, PickItemOnAnEmptyListCanOnlyBeCancelled) {
  auto& f = DefaultInstance<frmCode>();
  QString item = "keep";
  ModalDriver driver;
  driver.OnForm("frmCode", [&](Form&) {
    EXPECT_EQ(f.fgCode.Rows(), 1);
    PressKey(f, Qt::Key_Return);
    ClickBelowRows(f.fgCode);
    EXPECT_TRUE(Shown(f));
    PressKey(f, Qt::Key_Escape);
  });
  EXPECT_FALSE(f.PickItem(codesOf("NOSUCH"), item, "A"));
  EXPECT_EQ(item, "keep");

  // The close box: no pick, and the window comes back loaded afresh.
  driver.OnForm("frmCode", [&](Form&) { CloseBox(f); });
  EXPECT_FALSE(f.PickItem(codesOf("LTYPE"), item, ""));
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(item, "keep");
  driver.OnForm("frmCode", [&](Form&) {
    EXPECT_EQ(f.Caption(), "代碼輸入輔助視窗");
    EXPECT_EQ(f.fgCode.TextMatrix(0, 1), "說明");
    ClickCell(f.fgCode, 2, 0);
  });
  EXPECT_TRUE(f.PickItem(codesOf("LTYPE"), item, ""));
  EXPECT_EQ(item, "05");
}

TEST_P(CodePicker, TheListLoaderKeepsTheColumnsAndMarksEveryRowLoaded) {
  addCodes("T", {"X1", "X2"});
  db->exec("UPDATE xxCode SET Dscp = NULL WHERE Code = 'X2'");
  db->exec(QString("INSERT INTO xxCode (CodeType, Code, Dscp) VALUES ('T', 'X3', %1)").arg(QuotStr("甲\t乙")));
  FlexGrid fg;
  fg.Cols = 2;
  fg.TextMatrix(0, 0) = "代碼";
  fg.Rows = 6;
  int count = 0;
  const QString sql = "SELECT Code, Dscp, CodeType FROM xxCode WHERE CodeType = 'T' ORDER BY Code";
  EXPECT_TRUE(DefaultInstance<frmCode>().FGLoad_NoRedraw(fg, sql, count));
  EXPECT_EQ(count, 4);
  ASSERT_EQ(fg.Rows(), 4);
  EXPECT_EQ(fg.Cols(), 2);  // the third field has no column
  EXPECT_EQ(fg.TextMatrix(0, 0), "代碼");
  EXPECT_EQ(fg.TextMatrix(1, 1), "說明X1");
  EXPECT_EQ(fg.TextMatrix(2, 1), "");       // Null
  EXPECT_EQ(fg.TextMatrix(3, 1), "甲\t乙");  // a Tab stays in its cell
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(RowState(fg, r), fgRowLoaded);

  // Without records: cut to the header row, count untouched.
  count = -1;
  EXPECT_FALSE(DefaultInstance<frmPickF2>().FGLoad_NoRedraw(fg, codesOf("NOSUCH"), count));
  EXPECT_EQ(fg.Rows(), 1);
  EXPECT_EQ(count, -1);

  // A failing query is reported with its text and leaves the grid as it was.
  fg.AddItem("keep");
  EXPECT_FALSE(DefaultInstance<frmCode>().FGLoad_NoRedraw(fg, "SELECT * FROM NoTable"));
  EXPECT_EQ(fg.Rows(), 2);
  EXPECT_EQ(reports("FGLoad_NoRedraw\r\npvSQL:SELECT * FROM NoTable"), 1);
}

BVR_ENGINES(CodePicker);

}  // namespace
