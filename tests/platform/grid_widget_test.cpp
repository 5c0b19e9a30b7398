// The grid on a window, driven by simulated keys and clicks.
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QHeaderView>
#include <QScrollBar>

#include "grid_test_recorder.h"
#include "platform/grid_widget.h"
#include "support/modal_driver.h"

namespace {

class frmGrid : public Form {
 public:
  frmGrid() : Form("frmGrid") {}
  TextBox txtBefore{this, "txtBefore"};
  FlexGridControl fgItem{this, "fgItem"};
  TextBox txtAfter{this, "txtAfter"};

 protected:
  void Design() override {
    Move(0, 0, 9000, 6000);
    txtBefore.Move(120, 120, 2000, 315);
    fgItem.Move(120, 600, 8400, 3600);
    txtAfter.Move(120, 4400, 2000, 315);
  }
};

// A small modal question, as a check inside ValidateEdit may open.
class frmAsk : public Form {
 public:
  frmAsk() : Form("frmAsk") { cmdOK.Click = [this] { Hide(); }; }
  CommandButton cmdOK{this, "cmdOK"};

 protected:
  void Design() override {
    Move(0, 0, 3000, 1500);
    cmdOK.Move(120, 120, 1200, 400);
    cmdOK.Caption = "確定";
  }
};

class GridWidget : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    FlexGridControl& g = f.fgItem;
    g.Cols = 10;
    g.FormatString = "記錄序號|序號|廠商料號|物料編號|物料名稱|規格|單位|進貨數量|單價|金額";
    g.AddItem("\t1\t\tOLD");
    g.AddItem("\t2");
    g.AddItem("\t3");
    g.ColHidden(0) = true;
    g.Editable = flexEDKbdMouse;
    ASSERT_TRUE(ShowActive(f));
    g.Select(1, 3);
    ASSERT_TRUE(g.SetFocus());
    rec.log.clear();
    g.Click = [this] { rec.log << QString("Click(%1,%2)").arg(f.fgItem.MouseRow()).arg(f.fgItem.MouseCol()); };
    g.DblClick = [this] { rec.log << "DblClick()"; };
    g.KeyDown = [this](int& code, int shift) {
      rec.log << QString("KeyDown(%1,%2)").arg(code).arg(shift);
      if (onKeyDown) onKeyDown(code, shift);
    };
    g.KeyPress = [this](int& ascii) {
      rec.log << QString("KeyPress(%1)").arg(ascii);
      if (onKeyPress) onKeyPress(ascii);
    };
  }

  GridView* view() { return f.fgItem.view(); }
  QWidget* focus() { return QApplication::focusWidget(); }
  bool editorOpen() { return view()->editor() && view()->editor()->isVisible(); }
  // A key to whatever has the focus, then the keys it queued.
  void key(int k, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(focus(), Qt::Key(k), mods);
    QCoreApplication::processEvents();
  }
  void type(const QString& text) {
    QTest::keyClicks(focus(), text);
    QCoreApplication::processEvents();
  }
  QPoint cellCentre(int row, int col) { return view()->cellRect(row, col).center(); }
  void click(int row, int col) {
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCentre(row, col));
    QCoreApplication::processEvents();
  }

  frmGrid f;
  GridRecorder rec{f.fgItem};
  std::function<void(int&, int)> onKeyDown;
  std::function<void(int&)> onKeyPress;
};

}  // namespace

TEST_F(GridWidget, TypingOpensTheEditorAndEnterCommitsAndStays) {
  FlexGridControl& g = f.fgItem;
  type("M");
  ASSERT_TRUE(editorOpen());
  EXPECT_EQ(focus(), view()->editor());
  EXPECT_EQ(view()->editor()->text(), "M");
  type("01");  // keys of the editor raise nothing on the grid
  EXPECT_EQ(g.EditText(), "M01");
  EXPECT_EQ(g.TextMatrix(1, 3), "OLD");
  EXPECT_EQ(rec.take(), QStringList({"KeyDown(77,0)", "KeyPress(77)", "BeforeEdit(1,3)", "StartEdit(1,3)"}));

  key(Qt::Key_Return);
  EXPECT_FALSE(editorOpen());
  EXPECT_EQ(focus(), view());
  EXPECT_EQ(g.TextMatrix(1, 3), "M01");
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.Col(), 3);
  EXPECT_EQ(rec.take(), QStringList({"ValidateEdit(1,3) M01", "AfterEdit(1,3) M01", "KeyDown(13,0)",
                                     "KeyPress(13)"}));

  key(Qt::Key_Return);  // Enter on the grid opens the editor with the cell's text
  ASSERT_TRUE(editorOpen());
  EXPECT_EQ(view()->editor()->text(), "M01");
  EXPECT_EQ(rec.take(), QStringList({"KeyDown(13,0)", "KeyPress(13)", "BeforeEdit(1,3)", "StartEdit(1,3)"}));
  type("X");
  key(Qt::Key_Escape);  // abandoned: no validation, the cell keeps its text
  EXPECT_FALSE(editorOpen());
  EXPECT_EQ(g.TextMatrix(1, 3), "M01");
  EXPECT_TRUE(rec.take().isEmpty());

  key(Qt::Key_F2);
  EXPECT_TRUE(editorOpen());
  EXPECT_EQ(rec.take(), QStringList({"KeyDown(113,0)", "BeforeEdit(1,3)", "StartEdit(1,3)"}));
}

TEST_F(GridWidget, KeyHandlersCanSwallowAndRefuse) {
  FlexGridControl& g = f.fgItem;
  // KeyPress turning Enter into 0 keeps the editor shut; BeforeEdit may refuse.
  onKeyPress = [](int& ascii) {
    if (ascii == 13) ascii = 0;
  };
  rec.onBeforeEdit = [](int, int col, bool& cancel) { cancel = col == 1; };
  key(Qt::Key_Return);
  EXPECT_FALSE(editorOpen());
  g.Col = 1;
  rec.log.clear();
  type("7");
  EXPECT_FALSE(editorOpen());
  EXPECT_EQ(g.TextMatrix(1, 1), "1");
  EXPECT_EQ(rec.take(), QStringList({"KeyDown(55,0)", "KeyPress(55)", "BeforeEdit(1,1)"}));

  // A KeyDown that moves the focus away ends the key there.
  onKeyPress = nullptr;
  onKeyDown = [this](int&, int) { f.txtAfter.SetFocus(); };
  g.Col = 3;
  rec.log.clear();
  type("b");
  EXPECT_FALSE(editorOpen());
  EXPECT_EQ(rec.take(), QStringList({"KeyDown(66,0)"}));
  onKeyDown = nullptr;
  ASSERT_TRUE(g.SetFocus());

  // Not editable: the keys still arrive, no editor opens.
  g.Editable = flexEDNone;
  g.Col = 3;
  rec.log.clear();
  type("a");
  EXPECT_FALSE(editorOpen());
  EXPECT_EQ(rec.take(), QStringList({"KeyDown(65,0)", "KeyPress(97)"}));
}

TEST_F(GridWidget, CancelInValidateEditKeepsTheEditorWithTheChangedText) {
  FlexGridControl& g = f.fgItem;
  g.Col = 7;
  rec.log.clear();
  rec.onValidateEdit = [&](int, int, bool& cancel) {
    if (g.EditText() != "5") {
      g.EditText = "5";  // the minimum order, for the user to confirm
      g.TextMatrix(1, 9) = "amount";
      cancel = true;
    }
  };
  type("2");
  key(Qt::Key_Return);
  ASSERT_TRUE(editorOpen());
  EXPECT_EQ(focus(), view()->editor());
  EXPECT_EQ(view()->editor()->text(), "5");
  EXPECT_EQ(g.TextMatrix(1, 7), "");
  EXPECT_EQ(g.TextMatrix(1, 9), "amount");
  // The refused Enter went no further: no KeyDown(13) after the validation.
  EXPECT_EQ(rec.take(), QStringList({"KeyDown(50,0)", "KeyPress(50)", "BeforeEdit(1,7)", "StartEdit(1,7)",
                                     "ValidateEdit(1,7) 2"}));
  key(Qt::Key_Tab);  // a refused Tab stays too; an accepted one commits and moves
  EXPECT_FALSE(editorOpen());
  EXPECT_EQ(g.TextMatrix(1, 7), "5");
  EXPECT_EQ(g.Col(), 8);
  EXPECT_EQ(rec.take(), QStringList({"ValidateEdit(1,7) 5", "AfterEdit(1,7) 5", "KeyDown(9,0)",
                                     "AfterRowColChange(1,7,1,8)"}));
}

TEST_F(GridWidget, ColSetInsideValidateEditAndEnterSendingTab) {
  FlexGridControl& g = f.fgItem;
  // The item grid's way: the material check moves to the quantity column, the
  // grid's Enter sends a Tab and its KeyPress swallows the Enter.
  rec.onValidateEdit = [&](int, int col, bool&) {
    if (col == 3) g.Col = 7;
  };
  onKeyDown = [](int& code, int) {
    if (code == 13) SendKeys("{TAB}");
  };
  onKeyPress = [](int& ascii) {
    if (ascii == 13) ascii = 0;
  };
  type("M01");
  rec.log.clear();
  key(Qt::Key_Return);
  EXPECT_EQ(g.TextMatrix(1, 3), "M01");  // the edited cell, not the new current one
  EXPECT_EQ(g.TextMatrix(1, 7), "");
  EXPECT_EQ(g.Col(), 8);
  EXPECT_FALSE(editorOpen());
  EXPECT_EQ(rec.take(), QStringList({"ValidateEdit(1,3) M01", "AfterRowColChange(1,3,1,7)", "AfterEdit(1,3) M01",
                                     "KeyDown(13,0)", "KeyPress(13)", "KeyDown(9,0)",
                                     "AfterRowColChange(1,7,1,8)"}));
}

TEST_F(GridWidget, TabMovesBetweenCellsAndLeavesAfterTheLast) {
  FlexGridControl& g = f.fgItem;
  g.ColHidden(4) = true;
  g.Select(1, 3);
  rec.log.clear();
  key(Qt::Key_Tab);  // over the hidden column
  EXPECT_EQ(g.Col(), 5);
  key(Qt::Key_Backtab);
  EXPECT_EQ(g.Col(), 3);
  g.Select(1, 9);
  rec.log.clear();
  key(Qt::Key_Tab);  // on to the next row, past the hidden column 0
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), 1);
  EXPECT_EQ(rec.take(), QStringList({"KeyDown(9,0)", "AfterRowColChange(1,9,2,1)"}));
  g.RowHeight(3) = 1;  // a deleted line is passed over
  g.Select(2, 9);
  key(Qt::Key_Tab);  // the last shown cell: the focus goes on to the next control
  EXPECT_EQ(focus(), f.txtAfter.widget());
  EXPECT_EQ(g.Row(), 2);
  key(Qt::Key_Backtab);
  EXPECT_EQ(focus(), view());
  key(Qt::Key_Down);
  EXPECT_EQ(g.Row(), 2);  // nothing shown below
  key(Qt::Key_Up);
  EXPECT_EQ(g.Row(), 1);
  key(Qt::Key_Home);
  EXPECT_EQ(g.Col(), 1);
  key(Qt::Key_End);
  EXPECT_EQ(g.Col(), 9);
}

TEST_F(GridWidget, AModalWindowInsideValidateEditIsNoSecondCommit) {
  FlexGridControl& g = f.fgItem;
  frmAsk ask;
  ModalDriver driver;
  driver.OnForm("frmAsk", [](Form& w) {
    QTest::mouseClick(static_cast<frmAsk&>(w).cmdOK.widget(), Qt::LeftButton);
  });
  int asked = 0;
  rec.onValidateEdit = [&](int, int, bool&) {
    ++asked;
    ask.Show(vbModal);
    g.EditText = "checked";
  };
  type("q");
  key(Qt::Key_Return);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(driver.Opened(), QStringList({"frmAsk"}));
  EXPECT_FALSE(editorOpen());
  EXPECT_EQ(g.TextMatrix(1, 3), "checked");
  EXPECT_EQ(rec.log.count("AfterEdit(1,3) checked"), 1);
}

TEST_F(GridWidget, MouseClicksCaptionsAndDoubleClicks) {
  FlexGridControl& g = f.fgItem;
  click(2, 5);
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), 5);
  EXPECT_EQ(rec.take(), QStringList({"AfterRowColChange(1,3,2,5)", "Click(2,5)"}));

  // Under the last row: a click with no row under the mouse, and no move.
  const QRect last = view()->cellRect(3, 5);
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 20));
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(rec.take(), QStringList({"Click(-1,5)"}));

  // A caption click sorts when ExplorerBar says so, and is no Click; neither
  // is a click on a fixed column.
  QHeaderView* header = view()->horizontalHeader();
  const int x = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  EXPECT_TRUE(rec.take().isEmpty());
  EXPECT_EQ(g.MouseRow(), 0);
  EXPECT_EQ(g.MouseCol(), 1);
  g.ExplorerBar = flexExSort;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  EXPECT_EQ(rec.take(), QStringList({"BeforeSort(1,1)", "AfterSort(1,1)"}));
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  EXPECT_EQ(g.TextMatrix(1, 1), "3");
  g.FixedCols = 2;
  rec.log.clear();
  click(3, 1);
  EXPECT_TRUE(rec.take().isEmpty());
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), 5);
  g.FixedCols = 0;

  // A double click raises DblClick and, editable by mouse, opens the editor.
  QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, cellCentre(2, 5));
  QCoreApplication::processEvents();
  EXPECT_TRUE(editorOpen());
  EXPECT_EQ(rec.log.count("DblClick()"), 1);
  EXPECT_EQ(rec.log.filter("BeforeEdit").size(), 1);
  // A click elsewhere commits the open edit.
  type("z");
  rec.log.clear();
  QTest::mouseClick(f.txtAfter.widget(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_FALSE(editorOpen());
  EXPECT_EQ(rec.take(), QStringList({"ValidateEdit(2,5) z", "AfterEdit(2,5) z"}));
}

TEST_F(GridWidget, SelectedRowsByMouse) {
  FlexGridControl& g = f.fgItem;
  g.SelectionMode = flexSelectionListBox;
  click(1, 2);
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(3, 2));
  EXPECT_TRUE(g.IsSelected(1));
  EXPECT_FALSE(g.IsSelected(2));
  EXPECT_TRUE(g.IsSelected(3));
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(1, 2));
  EXPECT_FALSE(g.IsSelected(1));
  click(2, 2);  // a plain click picks that row alone
  EXPECT_EQ(QList<bool>({g.IsSelected(1), g.IsSelected(2), g.IsSelected(3)}), QList<bool>({false, true, false}));
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(3, 2));
  EXPECT_EQ(QList<bool>({g.IsSelected(1), g.IsSelected(2), g.IsSelected(3)}), QList<bool>({false, true, true}));
  EXPECT_EQ(view()->selectionModel()->selectedRows().size(), 2);

  // By row: the current row is the selection, whole.
  g.SelectionMode = flexSelectionByRow;
  click(1, 5);
  EXPECT_TRUE(g.IsSelected(1));
  EXPECT_FALSE(g.IsSelected(3));
  EXPECT_EQ(view()->selectionModel()->selectedRows().size(), 1);
}

TEST_F(GridWidget, AltDownDropsTheColumnsList) {
  FlexGridControl& g = f.fgItem;
  g.ColComboList(3) = "甲|乙|丙";
  // F1 sends Alt+Down, as the item grid does.
  onKeyDown = [](int& code, int) {
    if (code == vbKeyF1) SendKeys("%{DOWN}");
  };
  key(Qt::Key_F1);
  ASSERT_TRUE(editorOpen());
  QAbstractItemView* popup = view()->findChild<QCompleter*>()->popup();
  ASSERT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->model()->rowCount(), 3);
  // Picking an item puts it into the editor; Enter then commits it.
  popup->setCurrentIndex(popup->model()->index(1, 0));
  QTest::keyClick(popup, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(g.EditText(), "乙");
  key(Qt::Key_Return);
  EXPECT_EQ(g.TextMatrix(1, 3), "乙");

  g.Col = 5;  // a column without a list: Alt+Down does nothing
  key(Qt::Key_Down, Qt::AltModifier);
  EXPECT_FALSE(editorOpen());
}

TEST_F(GridWidget, TheViewFollowsTheGrid) {
  FlexGridControl& g = f.fgItem;
  QHeaderView* header = view()->horizontalHeader();
  EXPECT_TRUE(header->isVisible());
  EXPECT_EQ(view()->model()->headerData(3, Qt::Horizontal).toString(), "物料編號");
  EXPECT_EQ(view()->model()->rowCount(), 3);
  EXPECT_TRUE(view()->isColumnHidden(0));
  EXPECT_EQ(int(PixelsToTwipsY(header->height()) + 0.5), g.RowHeight(0));

  g.ColFormat(8) = "#,##0.00";
  g.TextMatrix(1, 8) = "1250";
  EXPECT_EQ(view()->model()->index(0, 8).data().toString(), "1,250.00");
  EXPECT_EQ(g.TextMatrix(1, 8), "1250");
  g.Cell(flexcpForeColor, 0, 3, 0, 3) = 255;
  EXPECT_EQ(view()->model()->headerData(3, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
            QColor(255, 0, 0));

  const int height = g.RowHeight(2);
  g.FontSize = 20;  // the grid's font sizes its rows and its AutoSize
  EXPECT_GT(g.RowHeight(2), height);
  g.RowHeight(2) = 1;  // a deleted line: no height, not shown
  EXPECT_TRUE(view()->isRowHidden(1));
  EXPECT_EQ(g.RowHeight(2), 0);
  g.RowHeight(2) = -1;
  EXPECT_FALSE(view()->isRowHidden(1));

  // Many rows added with Redraw off reach the view at once when it comes back.
  g.Redraw = flexRDNone;
  for (int i = 4; i <= 200; ++i) g.AddItem(QString("\t%1").arg(i));
  EXPECT_EQ(view()->model()->rowCount(), 3);
  g.Redraw = flexRDDirect;
  EXPECT_EQ(view()->model()->rowCount(), 200);

  // Scrolling: TopRow, BottomRow, RowIsVisible, ShowCell.
  EXPECT_EQ(g.TopRow(), 1);
  EXPECT_GT(g.BottomRow(), g.TopRow());
  EXPECT_LT(g.BottomRow(), 150);
  EXPECT_FALSE(g.RowIsVisible(150));
  g.ShowCell(150, 1);
  EXPECT_TRUE(g.RowIsVisible(150));
  g.TopRow = 100;
  EXPECT_EQ(g.TopRow(), 100);
  EXPECT_FALSE(g.RowIsVisible(99));
  g.Row = 199;  // setting Row by code does not scroll
  EXPECT_EQ(g.TopRow(), 100);

  // Cut back to the caption row, then no caption at all.
  g.Rows = 1;
  EXPECT_EQ(view()->model()->rowCount(), 0);
  g.Rows = 0;
  EXPECT_FALSE(header->isVisible());
}

TEST_F(GridWidget, UnloadingPutsTheGridBack) {
  f.fgItem.AddItem("\tx");
  type("typed");  // an open edit goes with the window, uncommitted
  ASSERT_TRUE(editorOpen());
  rec.log.clear();
  ASSERT_TRUE(f.Unload());
  QCoreApplication::processEvents();
  EXPECT_TRUE(rec.log.isEmpty()) << rec.log.join(" ").toStdString();
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(f.fgItem.Rows(), 1);  // touching it loads the window again, fresh
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_EQ(f.fgItem.Cols(), 1);
  EXPECT_EQ(f.fgItem.Editable(), flexEDNone);
  ASSERT_NE(f.fgItem.view(), nullptr);
}
