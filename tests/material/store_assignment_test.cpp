// The list page's store assignment driven by clicks on the list's rows and
// the store picker, and the POS list settings kept through the window's
// set-up: the three option boxes and the export folder.
#include <QDir>
#include <QTemporaryDir>

#include "dialogs/dialogs_testing.h"
#include "dialogs/frmCombo.h"
#include "material/fmBVR380.h"
#include "material/material_testing.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "support/modal_driver.h"

namespace {

class StoreAssignment : public MaterialWindowTest {
 protected:
  void SetUp() override {
    MaterialWindowTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec("DELETE FROM VUR");
    for (const char* no : {"M01", "M02", "M03", "M04"})
      db->exec(QStringLiteral("INSERT INTO VUR (VURNo, VURName, DSpec, StoreID, VURFlag) VALUES ('%1', '物料', "
                              "'Y', '', 'Y')")
                   .arg(no));
    db->exec("INSERT INTO Corp (CompNo, CompName, Remark) VALUES ('001', '店一', 'T01'), ('002', '店二', ' O''B ')");
  }

  // The store picked from the picker's list of store codes; empty cancels it.
  void toStore(fmBVR380& f, const QString& code) {
    ModalDriver driver;
    driver.OnForm("frmCombo", [&](Form&) {
      auto& combo = DefaultInstance<frmCombo>();
      QStringList listed;
      for (int r = combo.fgCode.FixedRows(); r < combo.fgCode.Rows(); ++r) listed << combo.fgCode.TextMatrix(r, 0);
      EXPECT_EQ(listed, QStringList({" O'B ", "001", "T01"}));
      const qsizetype at = listed.indexOf(code);
      if (at < 0) combo.cmdCancel.PerformClick();
      else ClickCell(combo.fgCode, combo.fgCode.FixedRows() + int(at), 0);
    });
    ClickOn(f.cmdToStore);
    done(f);
  }
  void done(fmBVR380& f) {
    EXPECT_TRUE(f.Enabled());
    EXPECT_EQ(int(f.MousePointer), vbDefault);
    EXPECT_TRUE(prompts.boxes().isEmpty());
  }
  static void ctrlClick(FlexGridControl& g, int row) {
    QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, Qt::ControlModifier, g.view()->cellRect(row, 1).center());
    QCoreApplication::processEvents();
  }
  // DSpec and StoreID of each material, "-" for NULL.
  static QStringList marks() {
    QStringList out;
    for (const char* no : {"M01", "M02", "M03", "M04"}) {
      const VurRow row = ReadVUR(no);
      auto text = [&](const char* c) { return vb::IsNull(row.value(c)) ? QString("-") : vb::Text(row.value(c)); };
      out << text("DSpec") + "/" + text("StoreID");
    }
    return out;
  }
  static QStringList cells(fmBVR380& f) {
    QStringList out;
    for (int r = 1; r < f.fgList.Rows(); ++r)
      out << f.fgList.TextMatrix(r, vlDSpec) + "/" + f.fgList.TextMatrix(r, vlStoreID);
    return out;
  }
};
BVR_ENGINES(StoreAssignment);

TEST_P(StoreAssignment, TheSelectedRowsGoToThePickedStore) {
  fmBVR380& f = browse();
  ClickCell(f.fgList, 4, vlVURNo);
  ctrlClick(f.fgList, 2);
  EXPECT_EQ(f.txtVURNo.Text(), "M02");
  toStore(f, "T01");
  EXPECT_EQ(marks(), QStringList({"Y/", "POS/T01", "Y/", "POS/T01"}));
  EXPECT_EQ(cells(f), marks());
  for (const char* no : {"M02", "M04"}) EXPECT_FALSE(vb::IsNull(ReadVUR(no).value("UpdDate"))) << no;
  for (const char* no : {"M01", "M03"}) EXPECT_TRUE(vb::IsNull(ReadVUR(no).value("UpdDate"))) << no;
  EXPECT_EQ(f.fgList.Row(), 1);
  EXPECT_EQ(f.txtVURNo.Text(), "M01");

  // A code with blanks and an apostrophe is stored as its literal has it, and shown so.
  ClickCell(f.fgList, 3, vlVURNo);
  toStore(f, " O'B ");
  EXPECT_EQ(marks()[2], "POS/O'B");
  EXPECT_EQ(f.fgList.TextMatrix(3, vlStoreID), "O'B");

  // The picker closed without a pick: nothing changes.
  ClickCell(f.fgList, 1, vlVURNo);
  toStore(f, QString());
  EXPECT_EQ(marks(), QStringList({"Y/", "POS/T01", "POS/O'B", "POS/T01"}));
  EXPECT_EQ(cells(f), marks());
}

TEST_P(StoreAssignment, EveryStoreEveryRowAndTheClearCommand) {
  fmBVR380& f = browse();
  // A row without a stored record behind it is passed over.
  f.fgList.AddItem("\tM99");
  // The record shown is row 1, current at the end as well: its boxes change with its row.
  ClickCell(f.fgList, 1, vlVURNo);
  toStore(f, "T01");
  EXPECT_EQ(f.txtDSpec.Text(), "POS");
  EXPECT_EQ(f.txtStoreID.Text(), "T01");

  ClickOn(f.checkAllStore);
  ClickOn(f.checkAllVUR);
  {
    ModalDriver noPicker;
    ClickOn(f.cmdToStore);
  }
  done(f);
  EXPECT_EQ(marks(), QStringList({"POS/", "POS/", "POS/", "POS/"}));
  EXPECT_EQ(f.txtStoreID.Text(), "");
  EXPECT_EQ(f.fgList.TextMatrix(5, vlDSpec), "");

  // The clear command: the selected rows only unless every row is asked for.
  ClickOn(f.checkAllVUR);
  ClickCell(f.fgList, 2, vlVURNo);
  ClickOn(f.cmdClearSetting);
  done(f);
  EXPECT_EQ(marks(), QStringList({"POS/", "Y/", "POS/", "POS/"}));
  ClickOn(f.checkAllVUR);
  ClickOn(f.cmdClearSetting);
  done(f);
  EXPECT_EQ(marks(), QStringList({"Y/", "Y/", "Y/", "Y/"}));
  EXPECT_EQ(cells(f).mid(0, 4), marks());
  EXPECT_EQ(f.txtDSpec.Text(), "Y");
  EXPECT_EQ(f.fgList.Row(), 1);
}

TEST_P(StoreAssignment, AnEmptyListOrAFailedUpdate) {
  fmBVR380& f = open();
  {
    ModalDriver noPicker;
    f.cmdToStore_Click();
    f.cmdClearSetting_Click();
  }
  done(f);

  fmBVR380& g = browse();
  ClickCell(g.fgList, 2, vlVURNo);
  ClickOn(g.checkAllStore);
  db->exec("ALTER TABLE VUR RENAME TO VUR_gone");
  ClickOn(g.cmdToStore);
  EXPECT_EQ(reports("fmBVR380_cmdToStore_Click"), 1);
  EXPECT_TRUE(g.Enabled());
  EXPECT_EQ(int(g.MousePointer), vbDefault);
  // The list shows only what the table holds.
  EXPECT_EQ(g.fgList.TextMatrix(2, vlDSpec), "Y");
}

// ---- The settings ------------------------------------------------------------

class PosSettings : public MaterialWindowTest {
 protected:
  static QString option(const char* key) { return GetSetting("VUR", sys::ExeName(), key, "<none>"); }
  static QString folder() { return GetSetting("VELT", "POS", "Path", "<none>"); }
  // A click on the box's square.
  static void tick(CheckBox& box) {
    QTest::mouseClick(box.widget(), Qt::LeftButton, {}, QPoint(8, box.widget()->height() / 2));
    QCoreApplication::processEvents();
  }
  // The folder box left toward the list command, which validates it.
  static void leave(fmBVR380& f, const QString& typed) {
    f.tabPage.CurrTab = 2;
    Activate(f);
    ASSERT_TRUE(f.TextDir.SetFocus());
    f.TextDir.Text = typed;
    f.cmdGeVURMatList.PerformClick();
  }
  QTemporaryDir out;
};
BVR_ENGINES(PosSettings);

TEST_P(PosSettings, TheOptionBoxesAreKeptAndRestored) {
  fmBVR380& f = open();
  f.tabPage.CurrTab = 2;
  tick(f.checkNoPrice);
  EXPECT_EQ(option("checkNoPrice"), "Y");
  tick(f.checkMatPriceBySupp_PO);
  EXPECT_EQ(option("chkMatPriceBySupp_PO"), "Y");
  tick(f.checkBuySuppNo);
  EXPECT_EQ(option("chkBuySuppNO"), "Y");
  tick(f.checkNoPrice);
  EXPECT_EQ(option("checkNoPrice"), "N");

  // Only the exact "Y" ticks a box at the next opening.
  SaveSetting("VUR", sys::ExeName(), "chkMatPriceBySupp_PO", "y");
  DestroyDefaultInstances();
  fmBVR380& g = open();
  EXPECT_EQ(g.checkNoPrice.Value(), vbUnchecked);
  EXPECT_EQ(g.checkMatPriceBySupp_PO.Value(), vbUnchecked);
  EXPECT_EQ(g.checkBuySuppNo.Value(), vbChecked);
  EXPECT_EQ(option("chkBuySuppNO"), "Y");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(PosSettings, TheFolderTypedOrChosen) {
  ASSERT_TRUE(QDir().mkdir(out.filePath("x")));
  SaveSetting("VELT", "POS", "Path", out.filePath("old"));
  fmBVR380& f = open();
  EXPECT_EQ(f.TextDir.Text(), out.filePath("old"));

  // A missing folder is refused and the focus stays.
  leave(f, out.filePath("missing"));
  EXPECT_EQ(f.ActiveControl(), &f.TextDir);
  EXPECT_EQ(f.elaMsg.Caption(), "所指定的目錄不存在");
  EXPECT_EQ(f.TextDir.SelLength(), f.TextDir.Text().size());
  EXPECT_EQ(folder(), out.filePath("old"));

  // An empty box is accepted and the stored folder stays.
  leave(f, "  ");
  EXPECT_EQ(f.elaMsg.Caption(), "請先指定檔案存放的目錄");
  EXPECT_EQ(folder(), out.filePath("old"));

  // An existing folder is taken trimmed.
  leave(f, " " + out.filePath("x") + " ");
  EXPECT_EQ(f.TextDir.Text(), out.filePath("x"));
  EXPECT_EQ(folder(), out.filePath("x"));
  EXPECT_EQ(f.elaMsg.Caption(), "沒有設定任何物料要下庫到分店");

  // The folder dialog: a choice, then a cancel that empties both.
  prompts.answerFolder(out.filePath("old"));
  QTest::mouseDClick(f.TextDir.widget(), Qt::LeftButton);
  QCoreApplication::processEvents();
  ASSERT_EQ(prompts.fileDialogs().size(), 1);
  EXPECT_EQ(prompts.fileDialogs()[0].kind, ScriptedPrompter::DialogKind::Folder);
  EXPECT_EQ(prompts.fileDialogs()[0].request.title, "選擇目錄");
  EXPECT_EQ(f.TextDir.Text(), out.filePath("old"));
  EXPECT_EQ(folder(), out.filePath("old"));
  QTest::mouseDClick(f.TextDir.widget(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(f.TextDir.Text(), "");
  EXPECT_EQ(folder(), "");
}

}  // namespace
