// The editing lifecycle on the model alone (no display); grid_widget_test.cpp
// drives the same through keys and clicks.
#include <gtest/gtest.h>

#include "grid_test_recorder.h"
#include "platform/grid.h"

namespace {

struct GridEdit : ::testing::Test {
  FlexGrid g;
  GridRecorder rec{g};
  void SetUp() override {
    g.Cols = 10;
    g.FormatString = "0|1|2|3|4|5|6|7|8|9";
    g.AddItem("r1\t1\t\tOLD");
    g.AddItem("r2\t2");
    g.Editable = flexEDKbdMouse;
    g.Select(1, 3);
    rec.log.clear();
  }
};

}  // namespace

TEST_F(GridEdit, CommitRaisesValidateThenWritesThenAfterEdit) {
  ASSERT_TRUE(g.EditCell());
  EXPECT_EQ(g.EditText(), "OLD");
  g.EditText = "NEW";
  rec.onValidateEdit = [&](int r, int c, bool&) {
    EXPECT_EQ(g.TextMatrix(r, c), "OLD");  // the cell keeps its text until the commit
  };
  EXPECT_TRUE(g.commitEdit());
  EXPECT_FALSE(g.editing());
  EXPECT_EQ(g.TextMatrix(1, 3), "NEW");
  EXPECT_EQ(rec.take(), QStringList({"BeforeEdit(1,3)", "StartEdit(1,3)", "ValidateEdit(1,3) NEW",
                                     "AfterEdit(1,3) NEW"}));
  EXPECT_TRUE(g.commitEdit());  // nothing open: no events
  EXPECT_TRUE(rec.log.isEmpty());
}

TEST_F(GridEdit, TypedTextReplacesTheCellText) {
  const QString typed = "5";
  ASSERT_TRUE(g.EditCell(&typed));
  EXPECT_EQ(g.EditText(), "5");
  EXPECT_EQ(g.TextMatrix(1, 3), "OLD");
}

TEST_F(GridEdit, RefusedOrImpossibleEditsOpenNothing) {
  rec.onBeforeEdit = [](int, int c, bool& cancel) { cancel = c < 2; };
  g.Col = 1;
  rec.log.clear();
  EXPECT_FALSE(g.EditCell());
  EXPECT_FALSE(g.editing());
  EXPECT_EQ(rec.take(), QStringList({"BeforeEdit(1,1)"}));

  g.Row = 0;  // a fixed cell: not even asked
  g.Col = 3;
  rec.log.clear();
  EXPECT_FALSE(g.EditCell());
  g.Select(1, 4);
  g.ColHidden(4) = true;  // a hidden cell has no editor
  rec.log.clear();
  EXPECT_FALSE(g.EditCell());
  g.Editable = flexEDNone;
  g.Select(1, 3);
  rec.log.clear();
  EXPECT_FALSE(g.EditCell());
  EXPECT_TRUE(rec.log.isEmpty()) << rec.log.join(" ").toStdString();
}

TEST_F(GridEdit, CancelKeepsTheEditorOpenWithTheChangedText) {
  int calls = 0;
  rec.onValidateEdit = [&](int, int, bool& cancel) {
    if (++calls == 1) {
      g.EditText = "5";  // e.g. reset to the minimum order, the user must confirm
      g.TextMatrix(1, 9) = "amount";  // other cells change at once
      cancel = true;
    }
  };
  ASSERT_TRUE(g.EditCell());
  g.EditText = "2";
  EXPECT_FALSE(g.commitEdit());
  EXPECT_TRUE(g.editing());
  EXPECT_EQ(g.EditText(), "5");
  EXPECT_EQ(g.TextMatrix(1, 3), "OLD");
  EXPECT_EQ(g.TextMatrix(1, 9), "amount");
  EXPECT_TRUE(g.commitEdit());
  EXPECT_EQ(g.TextMatrix(1, 3), "5");
  EXPECT_EQ(rec.take(), QStringList({"BeforeEdit(1,3)", "StartEdit(1,3)", "ValidateEdit(1,3) 2",
                                     "ValidateEdit(1,3) 5", "AfterEdit(1,3) 5"}));
}

TEST_F(GridEdit, CommitGoesToTheEditedCellWhenColMovesDuringValidation) {
  rec.onValidateEdit = [&](int, int, bool&) {
    g.Col = 7;  // the material path moves on to the quantity
    EXPECT_TRUE(g.validating());
    EXPECT_FALSE(g.commitEdit());  // a commit from inside waits for the outer one
  };
  ASSERT_TRUE(g.EditCell());
  g.EditText = "M01";
  EXPECT_TRUE(g.commitEdit());
  EXPECT_EQ(g.TextMatrix(1, 3), "M01");
  EXPECT_EQ(g.TextMatrix(1, 7), "");
  EXPECT_EQ(g.Col(), 7);
  EXPECT_EQ(rec.take(), QStringList({"BeforeEdit(1,3)", "StartEdit(1,3)", "ValidateEdit(1,3) M01",
                                     "AfterRowColChange(1,3,1,7)", "AfterEdit(1,3) M01"}));
}

TEST_F(GridEdit, AbandonRaisesNothingAndKeepsTheCell) {
  ASSERT_TRUE(g.EditCell());
  g.EditText = "typed";
  rec.log.clear();
  g.cancelEdit();
  EXPECT_FALSE(g.editing());
  EXPECT_EQ(g.TextMatrix(1, 3), "OLD");
  EXPECT_TRUE(rec.log.isEmpty());
}

TEST_F(GridEdit, RowsChangingUnderTheEditor) {
  // Rows inserted above during validation: the commit follows its row.
  rec.onValidateEdit = [&](int, int, bool&) { g.AddItem("new", 1); };
  ASSERT_TRUE(g.EditCell());
  g.EditText = "X";
  EXPECT_TRUE(g.commitEdit());
  EXPECT_EQ(g.TextMatrix(2, 3), "X");
  EXPECT_EQ(rec.log.last(), "AfterEdit(2,3) X");

  // The edited row removed during validation: nothing to commit, no AfterEdit.
  g.Select(2, 3);
  rec.onValidateEdit = [&](int r, int, bool&) { g.RemoveItem(r); };
  rec.log.clear();
  ASSERT_TRUE(g.EditCell());
  EXPECT_TRUE(g.commitEdit());
  EXPECT_FALSE(g.editing());
  EXPECT_FALSE(rec.log.join(" ").contains("AfterEdit"));

  // Rows cut back while an editor is open close it.
  rec.onValidateEdit = nullptr;
  g.Select(1, 3);
  ASSERT_TRUE(g.EditCell());
  g.Rows = 1;
  EXPECT_FALSE(g.editing());
}
