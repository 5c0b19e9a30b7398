// The list pickers at the bottom right of the screen: frmCombo (picks by a
// click only, pages, drops down without waiting), frmPickF2 (a list the
// caller filled, a record set, a query) and frmPickF1 (one column, no header).
#include "dialogs/frmCombo.h"
#include "dialogs/frmPickF1.h"
#include "dialogs/frmPickF2.h"
#include "dialogs_testing.h"

namespace {

// Numbers 1..n as code and description, on every engine.
QString Numbers(int n) {
  // The recursion adds i + 1 while i is below n, so Numbers(5) ends with 5 and fills five rows
  // under the header. The starting 1 is there whatever n is.
  return QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                 "SELECT i, i FROM n")
      .arg(n);
}

// The order is fixed because the tests pick by row number: row 1 is S01 and row 2 is S02.
const QString kSuppliers = "SELECT SuppNo, SuppName FROM Supp ORDER BY SuppNo";

// The comparison is exact, without a tolerance, so the forms must arrive at the same values as
// these two expressions.
bool AtBottomRight(Form& f) {
  return f.Left() == Screen.Width() - f.Width() && f.Top() == Screen.Height() - f.Height() - 375;
}

class ComboPicker : public DialogDbTest {};

TEST_P(ComboPicker, OnlyAClickPicks) {
  auto& f = DefaultInstance<frmCombo>();
  QString item = "keep";
  ModalDriver driver;
  driver.OnForm("frmCombo", [&](Form&) {
    EXPECT_EQ(f.Caption(), "選取項目輔助視窗");
    EXPECT_TRUE(AtBottomRight(f));
    EXPECT_EQ(f.fgCode.TextMatrix(0, 0), "類別");
    EXPECT_EQ(f.fgCode.TextMatrix(0, 1), "說明");
    // Neither Enter nor Space picks here, unlike in frmPickF2; the window has to stay open until
    // the click on row 2.
    PressKey(f, Qt::Key_Return);
    PressKey(f, Qt::Key_Space);
    EXPECT_TRUE(Shown(f));
    ClickCell(f.fgCode, 2, 1);
  });
  // Only the first header is passed, so the second column falls back to 說明.
  EXPECT_TRUE(f.PickItem(codesOf("LTYPE"), item, QString("類別")));
  EXPECT_EQ(item, "05");

  // Esc and the cancel button: no pick, the item as it was.
  driver.OnForm("frmCombo", [&](Form&) { PressKey(f, Qt::Key_Escape); });
  EXPECT_FALSE(f.PickItem(codesOf("LTYPE"), item));
  driver.OnForm("frmCombo", [&](Form&) { ClickOn(f.cmdCancel); });
  EXPECT_FALSE(f.PickItem(codesOf("LTYPE"), item));
  EXPECT_EQ(item, "05");
}

TEST_P(ComboPicker, ShowPickWritesTheBoxesAndAClickOnAnEmptyListJustHides) {
  frmCaller caller;
  caller.txtCode.Text = "x";
  auto& f = DefaultInstance<frmCombo>();
  ModalDriver driver;
  driver.OnForm("frmCombo", [&](Form&) {
    EXPECT_EQ(f.fgCode.Rows(), 1);  // shown with its header alone
    // There is no row to pick, but the click still closes the window. ShowPick then returns false
    // and the box keeps its "x".
    ClickBelowRows(f.fgCode);
  });
  EXPECT_FALSE(f.ShowPick(codesOf("NOSUCH"), caller.txtCode, &caller.txtName));
  EXPECT_FALSE(Shown(f));
  EXPECT_EQ(caller.txtCode.Text(), "x");

  driver.OnForm("frmCombo", [&](Form&) { ClickCell(f.fgCode, 1, 0); });
  EXPECT_TRUE(f.ShowPick(codesOf("PaidMode"), caller.txtCode, &caller.txtName));
  EXPECT_EQ(caller.txtCode.Text(), "01");
  EXPECT_EQ(caller.txtName.Text(), "月結");
  driver.OnForm("frmCombo", [&](Form&) { ClickCell(f.fgCode, 2, 0); });
  // Without a name box the description is dropped: txtName still shows 月結 from the pick before,
  // although the code now comes from another list.
  EXPECT_TRUE(f.ShowPick(codesOf("LTYPE"), caller.txtCode, nullptr));
  EXPECT_EQ(caller.txtCode.Text(), "05");
  EXPECT_EQ(caller.txtName.Text(), "月結");
}

TEST_P(ComboPicker, PickRSTListsTheRecordsToTheEnd) {
  auto& f = DefaultInstance<frmCombo>();
  QString item = "keep", name = "keep";
  ModalDriver driver;  // nothing to show for an empty record set
  auto empty = open(codesOf("NOSUCH"));
  // PickRST returns false before showing anything when there are no records, whereas ShowPick
  // opens with the header alone.
  EXPECT_FALSE(f.PickRST(empty, item, &name));
  EXPECT_EQ(item, "keep");

  auto rs = open(kSuppliers);
  driver.OnForm("frmCombo", [&](Form&) {
    // The header and two suppliers.
    EXPECT_EQ(f.fgCode.Rows(), 3);
    EXPECT_NEAR(f.fgCode.ColWidth(0), 2500, 15);  // kept in whole pixels
    EXPECT_EQ(f.fgCode.TextMatrix(0, 1), "廠商名稱");
    ClickCell(f.fgCode, 2, 0);
  });
  EXPECT_TRUE(f.PickRST(rs, item, &name, std::nullopt, QString("廠商名稱")));
  EXPECT_EQ(item, "S02");
  EXPECT_EQ(name, "新鮮蔬果行");
  // Filling the list reads the record set to its end, so the cancelled call below opens a new one
  // instead of passing rs again.
  EXPECT_TRUE(rs->EOF());

  driver.OnForm("frmCombo", [&](Form&) { PressKey(f, Qt::Key_Escape); });
  EXPECT_FALSE(f.PickRST(open(kSuppliers), item, &name));
  EXPECT_EQ(name, "新鮮蔬果行");

  // A record set that is not open is reported.
  EXPECT_FALSE(f.PickRST(std::make_shared<db::Recordset>(), item));
  EXPECT_EQ(reports("PickRST"), 1);
}

TEST_P(ComboPicker, ThePageButtonMovesSevenRowsOrBackToTheTop) {
  auto& f = DefaultInstance<frmCombo>();
  QString item;
  ModalDriver driver;
  driver.OnForm("frmCombo", [&](Form&) {
    for (int i = 0; i < 3; ++i) {
      ClickOn(f.cmdBottom);
      EXPECT_EQ(f.fgCode.TopRow(), 1);  // 1 + 7 is not below the 6 rows
    }
    ClickOn(f.cmdCancel);
  });
  f.PickItem(Numbers(5), item);
  driver.OnForm("frmCombo", [&](Form&) {
    // The window was only hidden after the five-row list, so this also checks that a new list
    // starts at the top.
    ASSERT_EQ(f.fgCode.TopRow(), 1);
    ClickOn(f.cmdBottom);
    // With 30 numbers there are 31 rows including the header, so 1 + 7 = 8 is a valid top row and
    // the button moves there.
    EXPECT_EQ(f.fgCode.TopRow(), 8);
    PressKey(f, Qt::Key_Escape);
  });
  f.PickItem(Numbers(30), item);
}

TEST_P(ComboPicker, DropDownShowsWithoutWaitingAndOnlyRecordsAClick) {
  frmCaller caller;
  auto& f = DefaultInstance<frmCombo>();
  ModalDriver driver;  // no modal show at all
  // DropDown returns while the window is still open, so the test clicks after the call and not in
  // a handler.
  EXPECT_TRUE(f.DropDown(codesOf("LTYPE"), caller.txtCode, &caller.txtName));
  EXPECT_TRUE(Shown(f));
  EXPECT_FALSE(f.ShownModally());
  EXPECT_EQ(f.fgCode.TextMatrix(0, 0)().toLower(), "code");  // the field names
  ClickCell(f.fgCode, 2, 0);
  EXPECT_FALSE(Shown(f));
  // The pick is left in mbPicked and mvPickedCode for the caller to read; the boxes passed in are
  // not written.
  EXPECT_TRUE(f.mbPicked);
  EXPECT_EQ(f.mvPickedCode, "05");
  EXPECT_EQ(caller.txtCode.Text(), "");

  // The same query is not run again: the list keeps its rows.
  db->exec("DELETE FROM xxCode WHERE CodeType = 'LTYPE'");
  EXPECT_TRUE(f.DropDown(codesOf("LTYPE"), caller.txtCode, nullptr, QString("類別")));
  // Each DropDown clears the flag, even when the list is reused; otherwise the pick of the
  // previous showing would count again.
  EXPECT_FALSE(f.mbPicked);
  EXPECT_EQ(f.fgCode.Rows(), 3);
  EXPECT_EQ(f.fgCode.TextMatrix(0, 0), "類別");
  ClickOn(f.cmdCancel);
  EXPECT_FALSE(Shown(f));

  // A new query without rows shows nothing.
  EXPECT_FALSE(f.DropDown(codesOf("NOSUCH"), caller.txtCode, nullptr));
  EXPECT_FALSE(Shown(f));
  // The empty query is not remembered: mvDropDownSQL still holds the last one that had rows.
  EXPECT_EQ(f.mvDropDownSQL, codesOf("LTYPE"));
}

BVR_ENGINES(ComboPicker);

class PickF2 : public DialogDbTest {
 protected:
  // What the settings tab does before PickList: the window's list filled by hand.
  frmPickF2& filled() {
    // The window is shared, so Rows = 1 drops rows left by an earlier use and keeps the header.
    // Load comes first because loading resets the headers and the list. The Tab in AddItem
    // separates code and description.
    auto& f = DefaultInstance<frmPickF2>();
    f.Load();
    f.fgCode.Rows = 1;
    f.fgCode.AddItem("P1\t印表機一");
    f.fgCode.AddItem("P2\t印表機二");
    return f;
  }
};

TEST_P(PickF2, PickListHandsBackTheCallersRow) {
  auto& f = filled();
  ModalDriver driver;
  driver.OnForm("frmPickF2", [&](Form&) {
    EXPECT_EQ(f.Caption(), "代碼輸入輔助視窗");
    EXPECT_TRUE(AtBottomRight(f));
    EXPECT_EQ(f.fgCode.TextMatrix(0, 0), "印表機");
    EXPECT_EQ(f.fgCode.TextMatrix(0, 1), "說明");
    // The list opens on row 1, so a single Down reaches P2.
    PressKey(f, Qt::Key_Down);
    PressKey(f, Qt::Key_Return);
  });
  EXPECT_TRUE(f.PickList(QString("印表機")));
  EXPECT_EQ(f.PickCode, "P2");
  EXPECT_EQ(f.PickDscp, "印表機二");

  // Cancelled: false, and both results empty.
  driver.OnForm("frmPickF2", [&](Form&) { ClickOn(f.cmdCancel); });
  // The rows are not filled again: hiding the window keeps them, and the third call can still pick
  // P1.
  EXPECT_FALSE(f.PickList());
  EXPECT_EQ(f.PickCode, "");
  EXPECT_EQ(f.PickDscp, "");
  // A click in the description column picks the whole row, so PickCode is still the code.
  driver.OnForm("frmPickF2", [&](Form&) { ClickCell(f.fgCode, 1, 1); });
  EXPECT_TRUE(f.PickList());
  EXPECT_EQ(f.PickCode, "P1");
}

TEST_P(PickF2, PickRSTCancelledKeepsTheDescription) {
  auto& f = DefaultInstance<frmPickF2>();
  ModalDriver driver;
  driver.OnForm("frmPickF2", [&](Form&) {
    EXPECT_EQ(f.fgCode.TextMatrix(0, 0)().toLower(), "suppno");  // field names...
    EXPECT_EQ(f.fgCode.TextMatrix(0, 1), "廠商");              // ...unless a head is given
    ClickCell(f.fgCode, 1, 0);
  });
  EXPECT_TRUE(f.PickRST(open(kSuppliers), std::nullopt, QString("廠商")));
  EXPECT_EQ(f.PickCode, "S01");
  EXPECT_EQ(f.PickDscp, "大華食品行");

  driver.OnForm("frmPickF2", [&](Form&) { PressKey(f, Qt::Key_Escape); });
  EXPECT_FALSE(f.PickRST(open(kSuppliers)));
  EXPECT_EQ(f.PickCode, "");
  // Unlike a cancelled PickList, which empties both results, a cancelled PickRST empties only
  // PickCode. Callers must go by the return value, since PickDscp may belong to an earlier pick.
  EXPECT_EQ(f.PickDscp, "大華食品行");

  // Without records nothing is shown.
  EXPECT_FALSE(f.PickRST(open(codesOf("NOSUCH"))));
}

TEST_P(PickF2, ShowPickOpensAlsoOnAnEmptyList) {
  frmCaller caller;
  auto& f = DefaultInstance<frmPickF2>();
  ModalDriver driver;
  driver.OnForm("frmPickF2", [&](Form&) {
    EXPECT_EQ(f.fgCode.Rows(), 1);
    // Enter on the header alone picks nothing and leaves the window open, so Esc is needed to end
    // the call.
    PressKey(f, Qt::Key_Return);
    EXPECT_TRUE(Shown(f));
    PressKey(f, Qt::Key_Escape);
  });
  EXPECT_FALSE(f.ShowPick(codesOf("NOSUCH"), caller.txtCode, &caller.txtName));
  // Space takes the row the list opens on, row 1, which is code 01.
  driver.OnForm("frmPickF2", [&](Form&) { PressKey(f, Qt::Key_Space); });
  EXPECT_TRUE(f.ShowPick(codesOf("PaidMode"), caller.txtCode, &caller.txtName));
  EXPECT_EQ(caller.txtCode.Text(), "01");
  EXPECT_EQ(caller.txtName.Text(), "月結");
}

TEST_P(PickF2, TheCloseBoxUnloadsTheWindow) {
  auto& f = filled();
  ModalDriver driver;
  driver.OnForm("frmPickF2", [&](Form&) { CloseBox(f); });
  EXPECT_FALSE(f.PickList(QString("印表機")));
  // Checked before the list is touched, because reading fgCode loads the window again.
  EXPECT_FALSE(f.IsLoaded());
  // The next use loads it afresh: its own header texts, an empty list.
  EXPECT_EQ(f.fgCode.Rows(), 1);
  EXPECT_EQ(f.fgCode.TextMatrix(0, 0), "代碼");
}

BVR_ENGINES(PickF2);

class PickF1 : public DialogDbTest {};

TEST_P(PickF1, OneColumnWithoutHeaderPickedByEnter) {
  auto& f = DefaultInstance<frmPickF1>();
  QString item = "keep";
  auto rs = open("SELECT VURName FROM VUR WHERE VURNo = 'M001'");
  ModalDriver driver;
  driver.OnForm("frmPickF1", [&](Form&) {
    EXPECT_EQ(f.Caption(), "選取項目輔助視窗");
    EXPECT_TRUE(AtBottomRight(f));
    // Without a header the single record sits in row 0, and Enter picks it there.
    EXPECT_EQ(f.fgCode.Rows(), 1);
    EXPECT_EQ(f.fgCode.FixedRows(), 0);
    EXPECT_EQ(f.fgCode.Cols(), 1);
    ClickBelowRows(f.fgCode);
    EXPECT_TRUE(Shown(f));
    PressKey(f, Qt::Key_Return);
  });
  EXPECT_TRUE(f.PickItem(rs, item));
  EXPECT_EQ(item, "高麗菜");
  EXPECT_TRUE(rs->EOF());

  // Rows count from 0 here, so row 1 is the second record by VURNo, not the first.
  driver.OnForm("frmPickF1", [&](Form&) { ClickCell(f.fgCode, 1, 0); });
  EXPECT_TRUE(f.PickItem(open("SELECT VURName FROM VUR ORDER BY VURNo"), item));
  EXPECT_EQ(item, "雞蛋");
}

TEST_P(PickF1, CancelEmptyAndCloseBoxLeaveTheItem) {
  auto& f = DefaultInstance<frmPickF1>();
  QString item = "keep";
  ModalDriver driver;
  EXPECT_FALSE(f.PickItem(open("SELECT VURName FROM VUR WHERE VURNo = 'NONE'"), item));
  driver.OnForm("frmPickF1", [&](Form&) { PressKey(f, Qt::Key_Escape); });
  driver.OnForm("frmPickF1", [&](Form&) { ClickOn(f.cmdCancel); });
  // The close box is queued last because the IsLoaded check after the loop looks at the state it
  // leaves.
  driver.OnForm("frmPickF1", [&](Form&) { CloseBox(f); });
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.PickItem(open("SELECT VURName FROM VUR"), item));
  EXPECT_EQ(item, "keep");
  EXPECT_FALSE(f.IsLoaded());
  // Three openings for four calls: the one without records never showed the window.
  EXPECT_EQ(driver.Opened().size(), 3);
}

BVR_ENGINES(PickF1);

}  // namespace
