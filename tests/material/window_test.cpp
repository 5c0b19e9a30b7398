// The material window on its own: set-up, the five modes, the save of an add
// and an update with the list row reloaded, cancel, exit, keys, the
// renumbering page prefill and the delete transaction.
#include <QFile>
#include <QImage>

#include "foundation/gridbind.h"
#include "material/fmBVR380.h"
#include "material/material_testing.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "preview/print_field.h"
#include "support/modal_driver.h"

namespace {

// Adds two helpers to the shared fixture: one turns the command bar into a list of button names,
// the other sends real key presses. The tests compare both with mvMode, because the mode decides
// which commands are open.
class MaterialWindow : public MaterialWindowTest {
 protected:
  // The names come out in the fixed order of the list below, whatever order the buttons were
  // enabled in, so an expected list has to follow it. cmdExit is not among them.
  static QStringList enabledCommands(fmBVR380& f) {
    QStringList out;
    for (CommandButton* b : {&f.cmdAddnew, &f.cmdQuery, &f.cmdUpdate, &f.cmdDelete, &f.cmdPrint, &f.cmdBrowse,
                             &f.cmdFirst, &f.cmdPrevious, &f.cmdNext, &f.cmdLast, &f.cmdExec, &f.cmdCancel})
      if (b->Enabled()) out << b->Name();
    return out;
  }
  // Sends the key to the control that has the focus, or to the window itself when no control is
  // active. The event loop then runs once, so that work the key has queued is done before the test
  // looks at the mode.
  static void key(fmBVR380& f, Qt::Key k) {
    QWidget* target = f.ActiveControl() ? f.ActiveControl()->widget() : f.window();
    QTest::keyClick(target, k);
    QCoreApplication::processEvents();
  }
};

TEST_P(MaterialWindow, LoadsIntoTheInitialModeWithItsSettings) {
  G.gsUserID = QStringLiteral("u1");
  // Settings and parameters are stored before open(), because the window takes them over while it
  // loads; stored later, they would not show in the checks below.
  SaveSetting("VUR", "BVR640", "checkNoPrice", "Y");
  SaveSetting("VUR", "BVR640", "chkMatPriceBySupp_PO", "y");  // only exactly "Y" ticks
  SaveSetting("VELT", "POS", "Path", "/srv/pos");
  setParam(QStringLiteral("VURStore"), QStringLiteral("y"));
  // A parameter is taken in either letter case, unlike the tick settings above: the lower-case y
  // arrives as "Y" in mvFixedPrice.
  setParam(QStringLiteral("FixedPrice"), QStringLiteral("y"));
  // An empty image path is replaced by the default "../DAT/", which mvImageFilePath shows below.
  setParam(QStringLiteral("ImageFilePath"), QString());
  fmBVR380& f = open();

  EXPECT_EQ(f.mvMode, "INITMODE");
  EXPECT_EQ(f.lblMode.Caption(), "初始模式");
  EXPECT_TRUE(f.window()->isVisible());
  EXPECT_FALSE(f.ShownModally());
  EXPECT_EQ(int(f.WindowState), vbMaximized);
  EXPECT_EQ(enabledCommands(f), QStringList({"cmdAddnew", "cmdQuery"}));
  EXPECT_EQ(f.ActiveControl(), &f.cmdAddnew);
  // Row 0 holds the headings and counts as a row, so 1 means an empty list.
  EXPECT_EQ(f.fgList.Rows(), 1);
  EXPECT_EQ(f.fgList.Cols(), vlColumns);
  EXPECT_EQ(f.fgList.TextMatrix(0, vlLastQty), " 上期庫存");
  EXPECT_EQ(f.fgList.TextMatrix(0, vlStoreID), "適用店別");
  EXPECT_TRUE(f.fgList.ColHidden(vlRNo));
  EXPECT_TRUE(f.mvListSQL.startsWith("Select RNo, VURNo, VURNo_S, LType"));
  EXPECT_TRUE(f.mvListSQL.endsWith("FileDate, UpdDate, STOREID From VUR"));
  EXPECT_TRUE(f.txtVURNo.Locked());  // browse colours
  EXPECT_EQ(f.tabPage.CurrTab(), 0);

  EXPECT_EQ(f.lblHead(0).Caption(), "BVR380");
  EXPECT_EQ(f.lblHead(2).Caption(), "2024/03/15");
  EXPECT_EQ(f.lblStatus.Caption(), "u1");
  EXPECT_EQ(f.checkNoPrice.Value(), vbChecked);
  EXPECT_EQ(f.checkMatPriceBySupp_PO.Value(), vbUnchecked);
  EXPECT_EQ(f.checkBuySuppNo.Value(), vbUnchecked);
  EXPECT_EQ(f.TextDir.Text(), "/srv/pos");
  EXPECT_TRUE(f.cmdVURMatList.Visible());
  EXPECT_FALSE(f.cmdGeVURMatList.Visible());
  EXPECT_EQ(f.mvFixedPrice, "Y");
  EXPECT_EQ(f.mvImageFilePath, "../DAT/");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(MaterialWindow, AnAddIsSavedAndAppendedToTheList) {
  G.gsUserID = QStringLiteral("u1");
  // With this calendar the year counts from 1911. The typed 113/03/15 is stored as 2024/03/15,
  // since 113 + 1911 = 2024, while box and list keep the short form.
  G.gsCalendar = QStringLiteral("CC/MM/DD");
  setParam(QStringLiteral("FixedPrice"), QStringLiteral("Y"));
  fmBVR380& f = open();
  f.cmdAddnew_Click();
  EXPECT_EQ(f.mvMode, "ADDNEWMODE");
  EXPECT_EQ(enabledCommands(f), QStringList({"cmdExec", "cmdCancel"}));
  EXPECT_EQ(f.txtUserID.Text(), "u1");
  EXPECT_EQ(f.txtInTAX.Text(), "應稅");
  EXPECT_EQ(f.ActiveControl(), &f.txtVURNo);
  EXPECT_FALSE(f.txtVURNo.Locked());
  EXPECT_TRUE(f.txtUserID.Locked());  // out of the tab order

  f.txtVURNo.Text = "N800";
  f.txtVURName.Text = "芹菜";
  f.txtBuyDate.Text = "113/03/15";
  f.cmdExec_Click();
  EXPECT_EQ(f.mvMode, "BROWSEMODE");
  EXPECT_EQ(f.tabPage.CurrTab(), 1);
  ASSERT_EQ(f.fgList.Rows(), 2);
  EXPECT_EQ(f.fgList.Row(), 1);
  EXPECT_EQ(f.fgList.TextMatrix(1, vlVURNo), "N800");
  // The hidden RNo column and the box must name the same record, because a later delete goes by
  // the number in the box.
  EXPECT_EQ(f.fgList.TextMatrix(1, vlRNo), f.txtRNo.Text());
  EXPECT_EQ(f.fgList.TextMatrix(1, vlBuyDate), "113/03/15");  // as a query shows it
  EXPECT_EQ(RowState(f.fgList, 1), fgRowLoaded);
  const VurRow row = ReadVUR("N800");
  EXPECT_EQ(CellText(row.value("UserID")), "u1");
  EXPECT_EQ(CellText(row.value("InTax")), "應稅");
  EXPECT_EQ(CellText(row.value("BuyDate")), "2024/03/15");

  // Shown again and saved unchanged, the purchase date stays.
  f.DataDisp();
  // The box now holds the list's 113/03/15 and not the stored text, so this save has to convert it
  // once more. Taken as it stands, it would put the year 113 into the table.
  f.cmdUpdate_Click();
  f.cmdExec_Click();
  EXPECT_EQ(f.mvMode, "BROWSEMODE");
  EXPECT_EQ(CellText(ReadVUR("N800").value("BuyDate")), "2024/03/15");
}

TEST_P(MaterialWindow, AnUpdateReplacesTheListRowInPlace) {
  G.gsUserID = QStringLiteral("u2");
  fmBVR380& f = browse();
  // The row is set first because DataDisp fills the boxes from the current row. Row 2 of four
  // materials is M002, hence the 2/4 in the message.
  f.fgList.Row = 2;
  f.DataDisp();
  EXPECT_EQ(f.txtVURNo.Text(), "M002");
  EXPECT_EQ(f.elaMsg.Caption(), "第2/4筆資料");
  f.cmdUpdate_Click();
  EXPECT_EQ(f.mvMode, "UPDATEMODE");
  EXPECT_EQ(f.tabPage.CurrTab(), 0);
  EXPECT_EQ(f.txtUpdUserID.Text(), "u2");
  EXPECT_EQ(f.ActiveControl(), &f.txtVURNo_S);
  // The list is closed during an edit, so the current row cannot move away from the record that is
  // about to be saved.
  EXPECT_FALSE(f.fgList.Enabled());

  f.txtVURName.Text = "土雞蛋";
  f.cmdExec_Click();
  EXPECT_EQ(f.mvMode, "BROWSEMODE");
  // Four materials and the heading row: the saved row was replaced in place, not appended as after
  // an add.
  EXPECT_EQ(f.fgList.Rows(), 5);
  EXPECT_EQ(f.fgList.Row(), 2);
  EXPECT_EQ(f.fgList.TextMatrix(2, vlVURName), "土雞蛋");
  EXPECT_EQ(f.fgList.TextMatrix(2, vlUpdUserID), "u2");
  const VurRow row = ReadVUR("M002");
  EXPECT_EQ(CellText(row.value("VURName")), "土雞蛋");
  EXPECT_EQ(CellText(row.value("MinBuy")), "2");  // the other boxes went back as shown
  EXPECT_EQ(CellText(row.value("BuyPrice")), "700");
  EXPECT_TRUE(vb::IsDateValue(row.value("UpdDate")));
}

TEST_P(MaterialWindow, OnlyTheAdministratorMayChangeTheNumber) {
  // The user name is compared exactly. "QMSA" opens the number box and receives the focus there;
  // "qmsa" is treated like any other user, and the focus goes to the next box.
  const struct {
    const char* user;
    bool locked;
  } cases[] = {{"QMSA", false}, {"qmsa", true}, {"u1", true}};
  for (const auto& c : cases) {
    G.gsUserID = QString::fromLatin1(c.user);
    fmBVR380& f = browse();
    f.cmdUpdate_Click();
    EXPECT_EQ(f.txtVURNo.Locked(), c.locked) << c.user;
    EXPECT_EQ(f.txtVURNo.BackColor() == 0xE0E0E0, c.locked) << c.user;
    EXPECT_EQ(f.ActiveControl(), c.locked ? &f.txtVURNo_S : &f.txtVURNo) << c.user;
    f.cmdCancel_Click();
    // The rights are worked out for the user who is set when the update starts, so each round
    // begins with a new window, after cancel has left the update mode.
    DestroyDefaultInstances();
  }
}

TEST_P(MaterialWindow, AnUpdateOfAVanishedMaterialFails) {
  fmBVR380& f = browse();
  f.cmdUpdate_Click();
  // SQL reports no error for an UPDATE that matches no row, so the save has to notice by itself
  // that nothing was changed.
  db->exec(QStringLiteral("DELETE FROM VUR WHERE VURNo = 'M001'"));  // another workstation
  f.txtVURName.Text = "改名";
  f.cmdExec_Click();
  EXPECT_EQ(f.mvMode, "UPDATEMODE");
  EXPECT_EQ(f.elaMsg.Caption(), "資料存檔失敗，請檢查後再試一次。");
  EXPECT_TRUE(f.cmdExec.Enabled());
  EXPECT_EQ(reports("UPD_VUR"), 1);
  EXPECT_EQ(CountVUR(), 3);
  // The failed save must have ended its transaction. Transactions have one level here, so one left
  // open would make the next BeginTrans fail.
  EXPECT_FALSE(G.gConn->InTransaction());
}

TEST_P(MaterialWindow, ARefusedNumberKeepsTheMode) {
  fmBVR380& f = open();
  f.cmdAddnew_Click();
  f.txtVURNo.Text = "N801";
  // The text is no number, so the save stops before anything is written: the mode stays, the focus
  // goes to the faulty box and the material is not in the table.
  f.txtPurQtyE.Text = "x";
  f.cmdExec_Click();
  EXPECT_EQ(f.mvMode, "ADDNEWMODE");
  EXPECT_EQ(f.elaMsg.Caption(), "只能輸入數字..");  // not covered by the failure text
  EXPECT_EQ(f.ActiveControl(), &f.txtPurQtyE);
  EXPECT_TRUE(f.cmdExec.Enabled());
  EXPECT_TRUE(ReadVUR("N801").isEmpty());
}

TEST_P(MaterialWindow, CancelGoesBackToWhereTheWindowCameFrom) {
  fmBVR380& f = open();
  f.cmdAddnew_Click();
  f.cmdCancel_Click();  // nothing listed
  EXPECT_EQ(f.mvMode, "INITMODE");

  // From here on f is no longer used; browse() supplies a window with a filled list, the other
  // starting point for a cancel.
  DestroyDefaultInstances();
  fmBVR380& g = browse();
  g.fgList.Row = 3;
  g.cmdAddnew_Click();
  // An add empties the boxes, and cancel fills them again from list row 3, which stayed current in
  // the meantime.
  EXPECT_EQ(g.txtVURNo.Text(), "");
  g.cmdCancel_Click();
  EXPECT_EQ(g.mvMode, "BROWSEMODE");
  EXPECT_EQ(g.txtVURNo.Text(), "M003");

  g.cmdUpdate_Click();
  g.txtVURName.Text = "不存";
  g.cmdCancel_Click();
  EXPECT_EQ(g.mvMode, "BROWSEMODE");
  EXPECT_EQ(g.txtVURName.Text(), "舊醬料");
  EXPECT_EQ(CellText(ReadVUR("M003").value("VURName")), "舊醬料");
}

TEST_P(MaterialWindow, KeysRunOnlyTheEnabledCommands) {
  fmBVR380& f = browse();
  // F2 stands for cmdExec and F4 for cmdCancel. A key whose button is disabled in the current mode
  // must do nothing, which is tried once for each of them.
  key(f, Qt::Key_F2);  // browse: nothing to confirm
  EXPECT_EQ(f.mvMode, "BROWSEMODE");
  f.cmdAddnew_Click();
  key(f, Qt::Key_F4);
  EXPECT_EQ(f.mvMode, "BROWSEMODE");

  DestroyDefaultInstances();
  fmBVR380& g = open();
  key(g, Qt::Key_F4);  // initial mode: nothing to cancel
  EXPECT_EQ(g.mvMode, "INITMODE");
  g.cmdAddnew_Click();
  g.txtVURNo.Text = "N802";
  key(g, Qt::Key_F2);
  EXPECT_EQ(g.mvMode, "BROWSEMODE");
  EXPECT_FALSE(ReadVUR("N802").isEmpty());
}

TEST_P(MaterialWindow, ExitAsksAndTheCloseBoxNeverUnloads) {
  fmBVR380& f = open();
  // The answer is queued before the click, because the question is asked and answered inside
  // cmdExit_Click.
  prompts.answerBox(vbNo);
  f.cmdExit_Click();
  EXPECT_EQ(programEnds, 0);
  prompts.answerBox(vbNo);
  f.window()->close();
  QCoreApplication::processEvents();
  // The close box asks the same question, and after No the window is still loaded once the pending
  // events have run.
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_EQ(prompts.boxPrompts(), QStringList({"確定要離開嗎?", "確定要離開嗎?"}));
  EXPECT_EQ(prompts.boxes().at(0).buttons, vbInformation + vbYesNo);
  prompts.answerBox(vbYes);
  f.cmdExit_Click();
  EXPECT_EQ(programEnds, 1);
}

TEST_P(MaterialWindow, TheRenumberingPageTakesTheShownMaterial) {
  G.gsUserID = QStringLiteral("QMSA");  // the one user the page serves
  fmBVR380& f = browse();
  f.fgList.Row = 2;
  f.DataDisp();
  // Changing to page 2 triggers the prefill. The test therefore goes back to page 0 before each
  // new number, as staying on the page would not start it again.
  f.tabPage.CurrTab = 2;
  EXPECT_EQ(f.textVURNo_Old.Text(), "M002");
  EXPECT_EQ(f.txtVURName_Old.Text(), "雞蛋");
  f.tabPage.CurrTab = 0;
  f.txtVURNo.Text = "";
  f.tabPage.CurrTab = 2;
  EXPECT_EQ(f.textVURNo_Old.Text(), "");
  EXPECT_EQ(f.txtVURName_Old.Text(), "");
  f.tabPage.CurrTab = 0;
  // The apostrophe would end a text literal if the number were pasted into the SQL as it is. The
  // lookup must find nothing and raise no message.
  f.txtVURNo.Text = "X'9";
  f.tabPage.CurrTab = 2;
  EXPECT_EQ(f.txtVURName_Old.Text(), "");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(MaterialWindow, CancellingThePrintColumnChoiceRestoresTheList) {
  fmBVR380& f = browse();
  // An unusual width is set before the snapshot is taken, so that a restored 3000 can be told from
  // a default width.
  f.fgList.ColWidth(vlVURName) = 3000;
  f.SetPrintCfgMode();
  EXPECT_EQ(f.mvMode, "PRINTCFGMODE");
  EXPECT_EQ(enabledCommands(f), QStringList({"cmdExec", "cmdCancel"}));
  EXPECT_EQ(f.ActiveControl(), &f.cmdExec);
  // SetPrintCfgMode writes the list to this file. Cancel brings widths, column keys and cell texts
  // back from that state, which is why the three changes below disappear.
  EXPECT_TRUE(QFile::exists(fmBVR380::SnapshotFile()));
  EXPECT_TRUE(fmBVR380::SnapshotFile().endsWith("/FgBVR640.Ptmp"));
  G.gbPrintFieldMode = true;
  SetPrintField(f.fgList, vlVURName, false);
  f.fgList.ColWidth(vlVURName) = 600;
  f.fgList.TextMatrix(1, vlVURName) = "亂改";

  f.cmdCancel_Click();
  EXPECT_EQ(f.mvMode, "BROWSEMODE");
  EXPECT_FALSE(G.gbPrintFieldMode);
  EXPECT_EQ(f.fgList.ColKey(vlVURName), "");
  EXPECT_EQ(f.fgList.ColWidth(vlVURName), 3000);
  EXPECT_EQ(f.fgList.TextMatrix(1, vlVURName), "高麗菜");
  EXPECT_EQ(f.fgList.Rows(), 5);
  EXPECT_EQ(int(f.fgList.ExplorerBar), flexExSort);

  // Confirmed, the marked columns print and the marks go.
  f.SetPrintCfgMode();
  G.gbPrintFieldMode = true;
  SetPrintField(f.fgList, vlVURName, false);
  ModalDriver driver;
  // The preview is modal, so cmdExec_Click returns only after the form is hidden. The driver must
  // be in place before the click, or the test would wait there.
  driver.OnForm("frmPrint", [](Form& preview) { preview.Hide(); });
  f.cmdExec_Click();
  EXPECT_EQ(f.mvMode, "BROWSEMODE");
  EXPECT_FALSE(G.gbPrintFieldMode);
  EXPECT_EQ(f.fgList.ColKey(vlVURName), "");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(MaterialWindow, TheDisplayFormatsAmountsAndShowsThePicture) {
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(program.dat() + "/m2.png"));
  // The table is changed before browse() loads the list, because DataDisp shows what the list row
  // holds.
  db->exec(QStringLiteral("UPDATE VUR SET ImageFile = 'm2.png', SalePrice = 1234.5, LastAmt = 1234.5 "
                          "WHERE VURNo = 'M002'"));
  db->exec(QStringLiteral("UPDATE VUR SET ImageFile = 'none.png' WHERE VURNo = 'M003'"));
  fmBVR380& f = browse();
  f.fgList.Row = 2;
  f.DataDisp();
  // A half is rounded up: 1234.5 gives 1,235, where rounding to the even neighbour would give
  // 1,234.
  EXPECT_EQ(f.txtLastAmt.Text(), "1,235");
  EXPECT_EQ(vb::Val(f.txtSalePrice.Text()), 1234.5);  // as loaded
  EXPECT_EQ(f.txtImageFile.Text(), "m2.png");
  EXPECT_FALSE(f.Image1.Picture().isNull());
  f.fgList.Row = 3;
  f.DataDisp();
  // Row 2 left a picture in place, so this also proves that the old one is cleared and does not
  // stay beside the wrong material.
  EXPECT_TRUE(f.Image1.Picture().isNull());  // a missing file shows nothing
  EXPECT_EQ(f.elaMsg.Caption(), "第3/4筆資料");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(MaterialWindow, DeleteIsOneTransaction) {
  fmBVR380& f = browse();
  // Without a record number there is nothing to delete: the call fails and leaves no transaction
  // open. DataDisp then brings the number of the current row back.
  f.txtRNo.Text = "";
  EXPECT_FALSE(f.ExecDelete());
  EXPECT_FALSE(G.gConn->InTransaction());
  f.DataDisp();
  const QString rno = f.txtRNo.Text();
  EXPECT_TRUE(f.ExecDelete());
  EXPECT_TRUE(ReadVUR("M001").isEmpty());
  // The box still holds the number of the deleted record. A DELETE that hits no row counts as a
  // failure, and the table keeps its three materials.
  EXPECT_FALSE(f.ExecDelete());  // already gone: rolled back
  EXPECT_FALSE(G.gConn->InTransaction());
  EXPECT_EQ(CountVUR(), 3);
}

// Creates the test instances for the database engines; a TEST_P without an instantiation is
// reported as a failure by GoogleTest.
BVR_ENGINES(MaterialWindow);

}  // namespace
