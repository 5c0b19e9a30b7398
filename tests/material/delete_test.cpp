// The delete command of the material window: the stock check, the questions
// in their order, and the material, its quotations and its store rows
// deleted together or not at all.
#include "dialogs/dialogs_testing.h"
#include "dialogs/frmMsg.h"
#include "material/fmBVR380.h"
#include "material/material_testing.h"
#include "support/modal_driver.h"

namespace {

const QString kConfirm = QStringLiteral("確定要刪除這筆資料嗎？");
// This text and the next end with kConfirm, so the tests compare whole prompts in order; a search
// for kConfirm would match all three questions.
const QString kQuotations =
    QStringLiteral("此物料有報價檔,是否確定要刪除,請按 [是]刪除 或 [否]離開 ") + kConfirm;
const QString kStores =
    QStringLiteral("此物料有分店物料設定檔,是否確定要刪除,請按 [是]刪除 或 [否]離開 ") + kConfirm;
const QString kInStock = QStringLiteral("此物料尚有庫存，若刪除後，報表的結果會不正確\r\n");

// Tests run against a small set of rows whose counts are known, so a delete that reaches too far
// or stops halfway shows in the counts.
class MaterialDelete : public MaterialWindowTest {
 protected:
  // M00 with nothing beside it, M01 with two quotations and two store rows,
  // M02 with one of each.
  void SetUp() override {
    MaterialWindowTest::SetUp();
    // A fatal failure in the base SetUp only returns from it, so seeding is skipped rather than
    // run on a half-built fixture.
    if (!HasFatalFailure()) seed();
  }
  // Clears before it inserts, so a test can call it again to restore the rows between cases. STOCK
  // is left empty; a test that needs stock adds its own.
  void seed() {
    for (const char* table : {"VUR", "STOCK", "SUPP_PO", "VURStore"})
      db->exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    db->exec("INSERT INTO VUR (VURNo, VURName, LTYPE, Unit, VURFlag) VALUES "
             "('M00', '鹽', 'C', '包', 'Y'), ('M01', '白菜', 'A', '斤', 'Y'), ('M02', '雞蛋', 'B', '盒', 'Y')");
    db->exec("INSERT INTO SUPP_PO (SuppNo, VURNo, DeptNo, POPrice, BestBuy) VALUES "
             "('S01', 'M01', 'A01', 10, 'Y'), ('S02', 'M01', 'A01', 11, ''), ('S01', 'M02', 'A01', 12, 'Y')");
    db->exec("INSERT INTO VURStore (VURNo, CompNo) VALUES ('M01', 'A01'), ('M01', 'A02'), ('M02', 'A01')");
  }
  // How many rows the material has in VUR, SUPP_PO and VURStore.
  QString stored(const QString& no) {
    QStringList counts;
    for (const char* table : {"VUR", "SUPP_PO", "VURStore"})
      counts << db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE VURNo = '%2'").arg(table, no)).toString();
    // Gives for example "1/2/2" for M01: one material, two quotations, two store rows.
    return counts.join(u'/');
  }
  // The list of every material with no shown.
  fmBVR380& showing(const QString& no) {
    fmBVR380& f = browse();
    // Row 0 is the heading, so the search starts at row 1. For the same reason three materials
    // give Rows() of 4.
    f.fgList.Row = f.fgList.FindRow(no, 1, vlVURNo);
    f.DataDisp();
    EXPECT_EQ(f.txtVURNo.Text(), no);
    return f;
  }
  void answer(std::initializer_list<int> answers) {
    // Earlier prompts are dropped first, so boxPrompts() afterwards holds just what the next
    // action asked. Answers are queued in the order of the questions.
    prompts.clear();
    for (int a : answers) prompts.answerBox(a);
  }
};

TEST_P(MaterialDelete, OnlyTheNewestStockRowCounts) {
  struct Case {
    const char* name;
    QStringList stock;  // date, quantity, amount
    bool passes;
  };
  // The date decides, not the order of insertion: in the third case the newest row is inserted
  // first. Either a quantity or an amount other than zero blocks the delete, and a negative
  // quantity counts as well.
  const Case cases[] = {
      {"the newest row is empty", {"'2024/01/01', 5, 50", "'2024/02/01', 0, 0"}, true},
      {"the newest row holds an amount", {"'2024/01/01', 0, 0", "'2024/02/01', 0, 5"}, false},
      {"the newest row holds a quantity", {"'2024/02/01', -1, 0", "'2024/01/01', 0, 0"}, false},
      {"no stock row", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A passing case deletes M01, so the next one needs a new window and the rows restored.
    DestroyDefaultInstances();
    seed();
    for (const QString& row : c.stock)
      db->exec(QStringLiteral("INSERT INTO STOCK (VURNo, VurDate, VURQty, VURAmt) VALUES ('M01', %1)").arg(row));
    fmBVR380& f = showing("M01");
    // Four answers are queued even where the stock check should stop the delete. Only the first
    // may then be used, which the prompt list below confirms.
    answer({vbYes, vbYes, vbYes, vbYes});
    ModalDriver driver;
    int ticks = 0;
    // The stock message is a form of its own, not a message box, so it needs a handler while it is
    // open.
    if (!c.passes)
      driver.OnForm("frmMsg", [&](Form& w) {
        auto& box = static_cast<frmMsg&>(w);
        EXPECT_EQ(box.txtMsg.Text(), kInStock);
        // The timer is fired by hand instead of waiting. The message should close itself on tick
        // 30; the limit of 100 keeps the test from hanging if it does not.
        while (box.IsLoaded() && ticks < 100) {
          box.Timer1_Timer();
          ++ticks;
        }
      });
    ClickOn(f.cmdDelete);
    EXPECT_TRUE(f.cmdDelete.Enabled());
    if (c.passes) {
      EXPECT_EQ(prompts.boxPrompts(), QStringList({kConfirm, kQuotations, kStores, kConfirm}));
      EXPECT_EQ(stored("M01"), "0/0/0");
      EXPECT_EQ(f.fgList.Rows(), 3);
      // M01 was in row 2. With it gone, M02 moves up into that row and becomes the current
      // material.
      EXPECT_EQ(f.fgList.Row(), 2);
      EXPECT_EQ(f.txtVURNo.Text(), "M02");
    } else {
      EXPECT_EQ(ticks, 30);
      EXPECT_EQ(prompts.boxPrompts(), QStringList({kConfirm}));
      EXPECT_EQ(stored("M01"), "1/2/2");
      EXPECT_EQ(f.fgList.Rows(), 4);
    }
    EXPECT_EQ(stored("M02"), "1/1/1");
  }
}

TEST_P(MaterialDelete, NothingGoesUntilTheLastQuestionIsAnsweredYes) {
  fmBVR380& f = showing("M02");  // the last row of the list
  struct Case {
    std::initializer_list<int> answers;
    QStringList asked;
  };
  // One refusal for each of the four questions. The delete must stop right there, so the list of
  // questions ends with the one answered no.
  const Case refused[] = {
      {{vbNo}, {kConfirm}},
      {{vbYes, vbNo}, {kConfirm, kQuotations}},
      {{vbYes, vbYes, vbNo}, {kConfirm, kQuotations, kStores}},
      {{vbYes, vbYes, vbYes, vbNo}, {kConfirm, kQuotations, kStores, kConfirm}},
  };
  // The same window serves all refusals, since a refused delete must leave rows, list and button
  // as they were.
  for (const Case& c : refused) {
    SCOPED_TRACE(c.asked.size());
    answer(c.answers);
    f.cmdDelete_Click();
    EXPECT_EQ(prompts.boxPrompts(), c.asked);
    for (const auto& box : prompts.boxes()) EXPECT_EQ(box.buttons, vbQuestion + vbYesNo);
    EXPECT_EQ(stored("M02"), "1/1/1");
    EXPECT_TRUE(f.cmdDelete.Enabled());
    EXPECT_EQ(f.fgList.Rows(), 4);
  }

  answer({vbYes, vbYes, vbYes, vbYes});
  f.cmdDelete_Click();
  EXPECT_EQ(stored("M02"), "0/0/0");
  EXPECT_EQ(stored("M01"), "1/2/2");
  // The row that was current went: the last row is current, shown and selected.
  EXPECT_EQ(f.fgList.Rows(), 3);
  EXPECT_EQ(f.fgList.Row(), 2);
  EXPECT_TRUE(f.fgList.IsSelected(2));
  EXPECT_EQ(f.txtVURNo.Text(), "M01");
  EXPECT_EQ(f.mvMode, "BROWSEMODE");
  EXPECT_TRUE(f.cmdDelete.Enabled());
  // All four queued answers were used, so no question was skipped.
  EXPECT_EQ(prompts.unusedAnswers(), 0);
}

TEST_P(MaterialDelete, ARefusedDeleteLeavesTheMaterialWithItsQuotationsAndStores) {
  // Makes the database itself refuse to delete M01: a foreign key on PostgreSQL, a trigger
  // otherwise. The questions all pass, and the failure comes only from the delete statement.
  if (isPostgres()) {
    db->exec("CREATE TABLE vur_use (VURRNo integer REFERENCES VUR (RNo))");
    db->exec("INSERT INTO vur_use SELECT RNo FROM VUR WHERE VURNo = 'M01'");
  } else {
    // ABORT undoes just the failing statement and keeps the transaction open. Anything deleted
    // earlier in it comes back only if the program rolls back.
    db->exec("CREATE TRIGGER vur_in_use BEFORE DELETE ON VUR WHEN OLD.VURNo = 'M01' "
             "BEGIN SELECT RAISE(ABORT, 'material in use'); END");
  }
  fmBVR380& f = showing("M01");
  answer({vbYes, vbYes, vbYes, vbYes});
  f.cmdDelete_Click();
  const QStringList shown = prompts.boxPrompts();
  // Four questions, the error report and the failure message. This is an ASSERT because the lines
  // below index up to 5.
  ASSERT_EQ(shown.size(), 6);
  EXPECT_TRUE(shown[4].contains("處理程序: (DelByRNo)"));
  EXPECT_EQ(shown[5], "資料刪除失敗。");
  EXPECT_EQ(prompts.boxes().at(5).buttons, vbCritical);
  EXPECT_EQ(stored("M01"), "1/2/2");
  // The failed delete must not leave its transaction open, or later work on the connection would
  // fall into it.
  EXPECT_FALSE(G.gConn->InTransaction());
  EXPECT_EQ(f.fgList.Rows(), 4);
  EXPECT_EQ(f.fgList.Row(), 2);
  EXPECT_EQ(f.txtVURNo.Text(), "M01");
  EXPECT_TRUE(f.cmdDelete.Enabled());
}

TEST_P(MaterialDelete, WithoutTheStoreTableTheLastMaterialGoesAndTheListIsEmpty) {
  // With no store table there is no store question, so three answers are enough. stored() cannot
  // be used here, as it counts VURStore too.
  db->exec("DROP TABLE VURStore");
  db->exec("DELETE FROM VUR WHERE VURNo <> 'M01'");
  fmBVR380& f = showing("M01");
  answer({vbYes, vbYes, vbYes});
  f.cmdDelete_Click();
  EXPECT_EQ(prompts.boxPrompts(), QStringList({kConfirm, kQuotations, kConfirm}));
  EXPECT_EQ(db->scalar("SELECT count(*) FROM VUR").toInt(), 0);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SUPP_PO WHERE VURNo = 'M01'").toInt(), 0);
  EXPECT_EQ(f.mvMode, "INITMODE");
  // Only the heading row is left.
  EXPECT_EQ(f.fgList.Rows(), 1);
  EXPECT_EQ(f.txtVURNo.Text(), "");
  EXPECT_FALSE(f.cmdDelete.Enabled());

  // Nothing listed: nothing asked, and the button stays off.
  prompts.clear();
  // The handler is called directly because the disabled button would not pass on a click.
  f.cmdDelete_Click();
  EXPECT_EQ(f.elaMsg.Caption(), "沒有可以刪除的資料。");
  EXPECT_TRUE(prompts.boxes().isEmpty());
  EXPECT_FALSE(f.cmdDelete.Enabled());
}

// A TEST_P body runs only when its suite is instantiated, so a new fixture here needs this line as
// well.
BVR_ENGINES(MaterialDelete);

}  // namespace
