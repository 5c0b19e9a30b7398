// The supplier purchase-history tab: the supplier picked and its history
// listed with the materials' names, single rows deleted after the question,
// and the rights the side tabs' commands go with, on every engine.
#include "dialogs/frmCombo.h"
#include "dialogs/frmSure.h"
#include "foundation/startup.h"
#include "header_testing.h"

namespace {

// Four history rows in all: three of S01 and one of O'B, whose code carries an apostrophe. The
// picks and answers are queued on the modal driver before the button that opens the dialog is
// pressed.
class SupplierHistory : public HeaderTest {
 protected:
  void SetUp() override {
    HeaderTest::SetUp();
    db->exec("INSERT INTO VUR (VURNo, VURName, Unit, VURFlag) VALUES ('V001', '麵粉', '包', 'Y'), "
             "('V002', '砂糖', '袋', 'Y')");
    db->exec("INSERT INTO Supp (SuppNo, SuppName) VALUES ('O''B', '歐必')");
    // S01's rows go in out of material order, V002 before V001, so the expected listing shows that
    // the grid sorts by material code.
    history("S01", "V002", "30");
    history("S01", "V001", "12.5");
    history("S01", "V404", "7");  // its material is gone
    history("O'B", "V001", "11");
  }
  void history(const QString& supp, const QString& vur, const QString& price) {
    // Only the supplier code is escaped, by doubling its apostrophe; material and price go into
    // the statement as given.
    db->exec(QString("INSERT INTO SUPP_S (SInNo, SuppNo, VURNo, INQty, BUYPRICE, BuyDate, Remark) VALUES "
                     "('A01A240301-001', '%1', '%2', 1, %3, '2024/03/01 00:00:00', '')")
                 .arg(QString(supp).replace("'", "''"), vur, price));
  }
  long long rnoOf(const QString& supp, const QString& vur) {
    return db->scalar(QString("SELECT RNo FROM SUPP_S WHERE SuppNo = '%1' AND VURNo = '%2'")
                          .arg(QString(supp).replace("'", "''"), vur))
        .toLongLong();
  }
  int historyRows() { return db->scalar("SELECT count(*) FROM SUPP_S").toInt(); }

  fmBVR640& tab() {
    fmBVR640& w = window();
    w.tabPage.CurrTab = 4;
    return w;
  }
  // The supplier picker: what it lists, then the row picked (0 cancels).
  void pick(int row, QStringList* shown = nullptr) {
    // Call this before pressing the button: the handler runs while the modal form is open. The
    // shown list is filled at that time, so it must still exist then. Row 0 of the picker is its
    // heading, so row 2 is S01.
    driver.OnForm("frmCombo", [row, shown](Form& f) {
      auto& combo = static_cast<frmCombo&>(f);
      if (shown)
        for (int r = 0; r < combo.fgCode.Rows(); ++r)
          *shown << combo.fgCode.TextMatrix(r, 0) + u'|' + combo.fgCode.TextMatrix(r, 1);
      if (row > 0) ClickCell(combo.fgCode, row, 0);
      else PressKey(f, Qt::Key_Escape);
    });
  }
  // The next question: its text, then OK or Cancel.
  void answer(bool ok, QString* question = nullptr) {
    // Like pick(), this has to be queued before the press. The captions are checked on each
    // question, and the text is copied out only when the caller passes a string.
    driver.OnForm("frmSure", [ok, question](Form& f) {
      auto& sure = static_cast<frmSure&>(f);
      if (question) *question = sure.elaMsg.Caption();
      EXPECT_EQ(sure.Caption(), "訊息視窗");
      EXPECT_EQ(sure.cmdOK.Caption(), "確定");
      EXPECT_EQ(sure.cmdCancel.Caption(), "取消");
      EXPECT_TRUE(sure.cmdCancel.Visible());
      Press(ok ? sure.cmdOK : sure.cmdCancel);
    });
  }
  // Joins code, name and price of each row below the heading, for example "V001|麵粉|12.5". Column
  // 0, the hidden row key, and column 3, the date, are left out and checked separately.
  static QStringList rows(fmBVR640& w) {
    QStringList out;
    for (int r = 1; r < w.fgSupp_S.Rows(); ++r)
      out << w.fgSupp_S.TextMatrix(r, 1) + u'|' + w.fgSupp_S.TextMatrix(r, 2) + u'|' + w.fgSupp_S.TextMatrix(r, 4);
    return out;
  }
};
BVR_ENGINES(SupplierHistory);

TEST_P(SupplierHistory, APickedSupplierShowsItsHistoryWithTheMaterialsNames) {
  fmBVR640& w = tab();
  QStringList shown;
  pick(2, &shown);  // S01
  Press(w.cmdSelectSupp);
  EXPECT_EQ(shown, QStringList({"代碼|廠商", "O'B|歐必", "S01|大華食品行", "S02|新鮮蔬果行"}));
  EXPECT_EQ(w.lblSupp.Caption(), "S01 - 大華食品行");
  EXPECT_EQ(w.lblSupp.Tag(), "S01");
  // V404 has no material row, yet its history line must stay listed with an empty name.
  EXPECT_EQ(rows(w), QStringList({"V001|麵粉|12.5", "V002|砂糖|30", "V404||7"}));
  // The hidden column carries the RNo of the history row, which the delete command uses to find
  // its row.
  EXPECT_EQ(w.fgSupp_S.TextMatrix(1, 0), QString::number(rnoOf("S01", "V001")));
  EXPECT_EQ(w.fgSupp_S.TextMatrix(1, 3), "2024/03/01");
  EXPECT_TRUE(w.fgSupp_S.ColHidden(0));
  EXPECT_EQ(w.fgSupp_S.Row(), 1);
  EXPECT_EQ(w.elaMsg.Caption(), "");

  // An apostrophe in the code is matched as a code.
  pick(1);
  Press(w.cmdSelectSupp);
  EXPECT_EQ(w.lblSupp.Caption(), "O'B - 歐必");
  EXPECT_EQ(rows(w), QStringList({"V001|麵粉|11"}));

  // A supplier without history.
  pick(3);
  Press(w.cmdSelectSupp);
  EXPECT_EQ(w.lblSupp.Caption(), "S02 - 新鮮蔬果行");
  EXPECT_EQ(w.fgSupp_S.Rows(), 1);
  EXPECT_EQ(w.elaMsg.Caption(), "沒有廠商進貨記錄");
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
}

TEST_P(SupplierHistory, WithoutSuppliersNothingIsOffered) {
  db->exec("DELETE FROM Supp");
  fmBVR640& w = tab();
  Press(w.cmdSelectSupp);
  EXPECT_EQ(w.elaMsg.Caption(), "未設定廠商資料");
  // The message replaces the picker, so no dialog handler is queued in this test.
  EXPECT_TRUE(driver.Opened().isEmpty());
  EXPECT_EQ(w.lblSupp.Caption(), "進貨廠商");
}

TEST_P(SupplierHistory, ACancelledPickKeepsTheRowsButNoSupplierToDeleteFrom) {
  fmBVR640& w = tab();
  pick(2);
  Press(w.cmdSelectSupp);
  pick(0);
  Press(w.cmdSelectSupp);
  EXPECT_EQ(w.lblSupp.Caption(), "進貨廠商");
  EXPECT_EQ(w.lblSupp.Tag(), "");
  // The heading and the three rows of the earlier pick stay. Only the caption and the Tag are
  // reset, and the empty Tag is what leaves the delete command without a supplier.
  EXPECT_EQ(w.fgSupp_S.Rows(), 4);
  Press(w.cmdDelSupp_S);
  EXPECT_EQ(w.elaMsg.Caption(), "請先選擇一個廠商");
  EXPECT_EQ(historyRows(), 4);
  EXPECT_EQ(driver.Opened(), QStringList({"frmCombo", "frmCombo"}));  // no question
}

TEST_P(SupplierHistory, DeleteRemovesExactlyTheAskedRowAfterTheQuestion) {
  fmBVR640& w = tab();
  pick(2);
  Press(w.cmdSelectSupp);
  // Refused: nothing changes.
  QString question;
  answer(false, &question);
  Press(w.cmdDelSupp_S);
  EXPECT_EQ(question, "是否要刪從進貨記錄檔中刪除此物料?\r\nV001-麵粉");
  EXPECT_EQ(historyRows(), 4);
  EXPECT_EQ(w.fgSupp_S.Rows(), 4);

  // Read before the delete, because afterwards the row can no longer be found by supplier and
  // material.
  const long long flour = rnoOf("S01", "V001");
  answer(true);
  Press(w.cmdDelSupp_S);
  EXPECT_EQ(historyRows(), 3);
  EXPECT_EQ(db->scalar(QString("SELECT count(*) FROM SUPP_S WHERE RNo = %1").arg(flour)).toInt(), 0);
  // O'B has a row for the same material, so its survival shows that the delete goes by row key and
  // not by material code.
  EXPECT_GT(rnoOf("O'B", "V001"), 0);
  EXPECT_EQ(rows(w), QStringList({"V002|砂糖|30", "V404||7"}));

  // The row another workstation removed meanwhile leaves the grid too.
  db->exec(QString("DELETE FROM SUPP_S WHERE RNo = %1").arg(rnoOf("S01", "V404")));
  // After the first delete V002 is in row 1 and V404 in row 2. V404 is already gone from the
  // table, so the command deletes nothing there but must still drop the grid row.
  w.fgSupp_S.Row = 2;
  answer(true, &question);
  Press(w.cmdDelSupp_S);
  EXPECT_EQ(question, "是否要刪從進貨記錄檔中刪除此物料?\r\nV404-");
  EXPECT_EQ(rows(w), QStringList({"V002|砂糖|30"}));

  // No current row, then no rows at all: nothing is asked.
  w.fgSupp_S.Row = -1;
  Press(w.cmdDelSupp_S);
  EXPECT_EQ(w.elaMsg.Caption(), "請先選擇一個物料");
  // One row is the heading alone, and this case has a message of its own, different from the one
  // for no current row.
  w.fgSupp_S.Rows = 1;
  Press(w.cmdDelSupp_S);
  EXPECT_EQ(w.elaMsg.Caption(), "沒有該廠商的進貨記錄");
  EXPECT_EQ(historyRows(), 2);
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
}

TEST_P(SupplierHistory, ARowKeyThatIsNoNumberOrAFailedDeleteDeletesNothing) {
  fmBVR640& w = tab();
  pick(2);
  Press(w.cmdSelectSupp);
  // Put into a condition, this text would be true for every history row. The key has to be checked
  // as a number before the question is asked, and the failure is reported once.
  w.fgSupp_S.TextMatrix(1, 0) = "0 or 1 = 1";
  Press(w.cmdDelSupp_S);
  EXPECT_EQ(reports("fmBVR640_cmdDelSupp_S_Click"), 1);
  EXPECT_EQ(historyRows(), 4);
  EXPECT_EQ(w.fgSupp_S.Rows(), 4);
  EXPECT_EQ(driver.Opened(), QStringList({"frmCombo"}));  // nothing asked

  // Row 2 still has a valid key, so this time the question is reached and the statement itself
  // fails on the dropped table. The grid must then keep its row.
  w.fgSupp_S.Row = 2;
  db->exec("DROP TABLE SUPP_S");
  answer(true);
  Press(w.cmdDelSupp_S);
  EXPECT_EQ(reports("fmBVR640_cmdDelSupp_S_Click"), 2);
  EXPECT_EQ(w.fgSupp_S.Rows(), 4);
}

class SideTabRights : public ReceivingTest {};
BVR_ENGINES(SideTabRights);

TEST_P(SideTabRights, ThePriceCorrectionGoesWithTheUpdateRightTheHistoryDeleteWithTheDeleteRight) {
  fmBVR640& w = window();
  // Changes the group's flags, writes the hand-over values again because a start empties them, and
  // applies the rights to the given window.
  const auto rightsWith = [&](fmBVR640& window, const QString& flags) {
    db->exec("UPDATE QM_Right SET " + flags + " WHERE GrpID = 'STAFF'");
    SaveSetting("SYS", "QM", "QMMENUCNTSTR", connectionString());
    SaveSetting("SYS", "QM", "GrpID", "STAFF");
    SaveSetting("SYS", "QM", "UserID", "u1");
    QString err;
    EXPECT_TRUE(SetRight("BVR640", err, &window));
  };
  rightsWith(w, "UFlag = 'Y', DFlag = 'Y'");
  EXPECT_TRUE(w.cmdUpdatePrice.Visible());
  EXPECT_TRUE(w.cmdDelSupp_S.Visible());
  rightsWith(w, "UFlag = 'N', DFlag = 'Y'");
  EXPECT_FALSE(w.cmdUpdatePrice.Visible());
  EXPECT_TRUE(w.cmdDelSupp_S.Visible());
  // A fresh window keeps the visibility left by the first two calls out of the third. The
  // reference w is dead from here on.
  DestroyDefaultInstances();
  fmBVR640& other = window();
  // The empty delete flag hides the history delete and the document delete together, while the
  // price correction stays.
  rightsWith(other, "UFlag = 'Y', DFlag = ''");
  EXPECT_TRUE(other.cmdUpdatePrice.Visible());
  EXPECT_FALSE(other.cmdDelSupp_S.Visible());
  EXPECT_FALSE(other.cmdDelete.Visible());
}

}  // namespace
