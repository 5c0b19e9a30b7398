// The receiving window's five modes, entered by its buttons and function
// keys: which commands work, whether entry is open, what is emptied, which
// page is in front and where the focus goes; the print-column mode with its
// list snapshot; the add-mode defaults and the print buttons.
#include <QFileInfo>

#include "preview/frmPrint.h"
#include "foundation/window_helpers.h"
#include "receiving_testing.h"

namespace {

class Modes : public ReceivingTest {};
BVR_ENGINES(Modes);

// The enabled state of the toolbar, in the order add, query, update, delete,
// print, browse, first, previous, next, last, confirm, cancel.
QString toolbar(fmBVR640& w) {
  QString s;
  for (CommandButton* b : {&w.cmdAddnew, &w.cmdQuery, &w.cmdUpdate, &w.cmdDelete, &w.cmdPrint, &w.cmdBrowse,
                           &w.cmdFirst, &w.cmdPrevious, &w.cmdNext, &w.cmdLast, &w.cmdExec, &w.cmdCancel})
    s += b->Enabled() ? u'1' : u'0';
  return s;
}

// Entry open: the item grid, the line and picker buttons, the list locked.
void expectEntry(fmBVR640& w, bool open) {
  EXPECT_EQ(w.fgItem.Editable(), open ? flexEDKbdMouse : flexEDNone);
  EXPECT_EQ(w.fgList.Enabled(), !open);
  for (CommandButton* b : {&w.cmdAddItem, &w.cmdDelItem, &w.cmdVurF1, &w.cmdVurF2, &w.cmdVURF3, &w.cmdVURF4,
                           &w.cmdVURF5, &w.cmdVURF6, &w.cmdAddSIN_PO})
    EXPECT_EQ(b->Enabled(), open) << qPrintable(b->Name());
  EXPECT_EQ(w.txtSuppNo.Locked(), !open);
  EXPECT_EQ(w.txtRemark.Locked(), !open);
  EXPECT_TRUE(w.txtSInNo.Locked());  // numbered by the save, never typed
}

TEST_P(Modes, EveryModeByButtonsAndFunctionKeys) {
  fmBVR640& w = window();
  // The document the display put on the window.
  auto shownDocument = [&] { return w.txtSInNo.Text(); };

  // Initial: add and query only, entry locked, the focus on add.
  EXPECT_EQ(fmBVR640Probe::mode(w), "INITMODE");
  EXPECT_EQ(toolbar(w), "110000000000");
  expectEntry(w, false);
  EXPECT_FALSE(w.fgSUPP.Visible);
  EXPECT_EQ(w.ActiveControl(), &w.cmdAddnew);

  // Add: confirm and cancel only, entry open on the document page, today's date.
  Press(w.cmdAddnew);
  EXPECT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
  EXPECT_EQ(w.lblMode.Caption(), "新增模式");
  EXPECT_EQ(toolbar(w), "000000000011");
  expectEntry(w, true);
  EXPECT_TRUE(w.fgSUPP.Visible);
  EXPECT_EQ(w.tabPage.CurrTab(), 0);
  EXPECT_EQ(w.ActiveControl(), &w.txtSInDate);
  EXPECT_EQ(w.txtSInDate.Text(), "2024/03/15");
  EXPECT_EQ(w.txtSlipType.Text(), "1");
  EXPECT_EQ(w.txtSlipTypeName.Text(), "進貨");
  EXPECT_EQ(G.gvSlipType, "1");
  EXPECT_EQ(w.txtSInDate.BackColor(), kEditBackColor);
  EXPECT_EQ(w.txtSInNo.BackColor(), kLockedBackColor);

  // F4 cancels; with an empty list back to the initial mode, the entries gone.
  w.txtSuppNo.Text = "S01";
  w.cmdAddItem_Click();
  ASSERT_EQ(w.fgItem.Rows(), 2);
  PressKey(w, Qt::Key_F4);
  EXPECT_EQ(fmBVR640Probe::mode(w), "INITMODE");
  EXPECT_EQ(w.txtSuppNo.Text(), "");
  EXPECT_EQ(w.fgItem.Rows(), 1);
  EXPECT_EQ(shownDocument(), "");

  // Browse (as the query enters it): everything but confirm and cancel, the list in front.
  fillList(w, 3);
  w.txtRemark.Text = "shown";
  w.txtDeptNo.Text = "A01001";
  w.SetBrowseMode();
  EXPECT_EQ(w.lblMode.Caption(), "瀏覽模式");
  EXPECT_EQ(toolbar(w), "111111111100");
  expectEntry(w, false);
  EXPECT_EQ(w.tabPage.CurrTab(), 1);
  EXPECT_EQ(w.ActiveControl(), &w.fgList);
  EXPECT_EQ(w.txtRemark.Text(), "shown");  // browse keeps the shown document
  // F2 and F4 do nothing here.
  PressKey(w, Qt::Key_F2);
  PressKey(w, Qt::Key_F4);
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");

  // Update: entry open on the document page, nothing emptied, no frequent suppliers.
  Press(w.cmdUpdate);
  EXPECT_EQ(fmBVR640Probe::mode(w), "UPDATEMODE");
  EXPECT_EQ(toolbar(w), "000000000011");
  expectEntry(w, true);
  EXPECT_FALSE(w.fgSUPP.Visible);
  EXPECT_EQ(w.tabPage.CurrTab(), 0);
  EXPECT_EQ(w.txtRemark.Text(), "shown");
  EXPECT_EQ(w.ActiveControl(), &w.txtSInDate);
  // Cancel shows the stored document again and browses.
  Press(w.cmdCancel);
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_EQ(shownDocument(), "A01A250301-001");

  // Add with documents in the list: F4 shows the current one and browses.
  Press(w.cmdAddnew);
  EXPECT_EQ(w.txtRemark.Text(), "");
  EXPECT_EQ(shownDocument(), "");
  PressKey(w, Qt::Key_F4);
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_EQ(shownDocument(), "A01A250301-001");

  // Print columns, picked by their captions; F4 restores the list from its snapshot.
  prompts.answerBox(vbYes);
  Press(w.cmdPrint);
  EXPECT_EQ(fmBVR640Probe::mode(w), "PRINTCFGMODE");
  EXPECT_EQ(w.lblMode.Caption(), "列印欄位設定");
  EXPECT_EQ(prompts.boxes().last().prompt, "是否要選擇列印欄位?");
  EXPECT_EQ(prompts.boxes().last().buttons, vbYesNo + vbQuestion + vbDefaultButton2);
  EXPECT_EQ(toolbar(w), "000000000011");
  expectEntry(w, false);
  EXPECT_EQ(w.fgList.SelectionMode(), flexSelectionByColumn);
  EXPECT_EQ(w.ActiveControl(), &w.cmdExec);
  EXPECT_EQ(w.elaMsg.Caption(), "請點選標題區選擇要列印的欄位");
  EXPECT_TRUE(G.gbPrintFieldMode);
  EXPECT_TRUE(QFileInfo(fmBVR640::ListSnapshotFile()).isFile());
  EXPECT_EQ(fmBVR640::ListSnapshotFile(), program.bin() + "/FgBVR640.Ptmp");
  w.fgList.CaptionSort(0);  // picks, does not sort
  EXPECT_EQ(w.fgList.ColKey(0), "RPT");
  EXPECT_EQ(w.fgList.TextMatrix(1, 0), "A01A250301-001");
  w.fgList.RemoveItem(2);
  PressKey(w, Qt::Key_F4);
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_FALSE(G.gbPrintFieldMode);
  EXPECT_EQ(w.fgList.Rows(), 4);
  EXPECT_EQ(w.fgList.ColKey(0), "");
  EXPECT_EQ(w.fgList.SelectionMode(), flexSelectionByRow);
  w.fgList.CaptionSort(0);  // sorts again
  EXPECT_EQ(w.fgList.TextMatrix(1, 0), "A01A250301-001");
  w.fgList.CaptionSort(0);
  EXPECT_EQ(w.fgList.TextMatrix(1, 0), "A01A250301-003");

  // Print columns again, confirmed with F2: the picked column prints, then browse.
  prompts.answerBox(vbYes);
  Press(w.cmdPrint);
  w.fgList.CaptionSort(5);
  {
    ModalDriver driver;
    driver.OnForm("frmPrint", [](Form& f) { f.Hide(); });
    PressKey(w, Qt::Key_F2);
  }
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_FALSE(G.gbPrintFieldMode);
  EXPECT_EQ(w.fgList.ColKey(5), "");
  const PagePrinter& vsp = DefaultInstance<frmPrint>().vsp.printer();
  ASSERT_EQ(vsp.pages().size(), 1u);
  QStringList printed;
  for (const PrintedCell& c : vsp.pages()[0].cells) printed << c.text;
  EXPECT_EQ(printed, (QStringList{"廠商名稱", "大華食品行", "大華食品行", "大華食品行"}));
  EXPECT_EQ(vsp.pages()[0].cells[0].font.size, 10);
  EXPECT_EQ(reports("cmdExec_Click"), 0);
}

TEST_P(Modes, PrintingEveryColumnAtOnceReturnsToBrowse) {
  fmBVR640& w = window();
  fillList(w, 2);
  w.SetBrowseMode();
  ModalDriver driver;
  driver.OnForm("frmPrint", [](Form& f) { f.Hide(); });
  prompts.answerBox(vbNo);
  Press(w.cmdPrint);
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_FALSE(G.gbPrintFieldMode);
  const PagePrinter& vsp = DefaultInstance<frmPrint>().vsp.printer();
  ASSERT_EQ(vsp.pages().size(), 1u);
  EXPECT_EQ(vsp.pages()[0].cells[0].text, "進貨單代號");
  EXPECT_EQ(vsp.pages()[0].cells[0].font.size, 11);
  for (int c = 0; c < w.fgList.Cols(); ++c) EXPECT_EQ(w.fgList.ColKey(c), "") << c;
}

TEST_P(Modes, PrintColumnModeConfirmedWithoutColumnsReportsAndBrowses) {
  fmBVR640& w = window();
  fillList(w, 1);
  w.SetBrowseMode();
  prompts.answerBox(vbYes);
  Press(w.cmdPrint);
  ModalDriver driver;  // nothing prints
  Press(w.cmdExec);
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_EQ(reports("bmVELT_PrintReport"), 1);
}

TEST_P(Modes, TheSnapshotIsRewrittenAtEveryEntryAndAFailedOneKeepsTheBrowseButtons) {
  fmBVR640& w = window();
  fillList(w, 3);
  w.SetBrowseMode();
  prompts.answerBox(vbYes);
  Press(w.cmdPrint);
  PressKey(w, Qt::Key_F4);
  w.fgList.RemoveItem(3);  // the list as it is at the second entry
  prompts.answerBox(vbYes);
  Press(w.cmdPrint);
  w.fgList.Rows = 1;
  PressKey(w, Qt::Key_F4);
  EXPECT_EQ(w.fgList.Rows(), 3);

  // A snapshot that cannot be written: reported, the browse buttons stay, and
  // every column is printed without asking for a choice that could not be undone.
  QFile::remove(fmBVR640::ListSnapshotFile());
  ASSERT_TRUE(QDir().mkpath(fmBVR640::ListSnapshotFile()));
  prompts.clear();
  w.cmdPrint.Enabled = true;
  w.SetBrowseMode();
  {
    ModalDriver driver;
    driver.OnForm("frmPrint", [](Form& f) { f.Hide(); });
    w.cmdPrint_Click();
  }
  EXPECT_EQ(reports("SetPrintCfgMode"), 1);
  EXPECT_FALSE(prompts.boxPrompts().contains("是否要選擇列印欄位?"));
  EXPECT_FALSE(G.gbPrintFieldMode);
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_EQ(toolbar(w), "111111111100");
}

TEST_P(Modes, AModeWithoutItsMessageShowsItsName) {
  long long n = 0;
  ASSERT_TRUE(G.gMsgConn->Execute("DELETE FROM Msg WHERE MsgID = 'PRINTCFGMODE'", n));
  fmBVR640& w = window();
  fillList(w, 1);
  w.SetBrowseMode();
  prompts.answerBox(vbYes);
  Press(w.cmdPrint);
  EXPECT_EQ(w.lblMode.Caption(), "PRINTCFGMODE");
}

TEST_P(Modes, AddDefaultsTakeTheWorkstationsDepartmentAndTheCompanyUnderVurLock) {
  SaveSetting("VUR", "A1", "DEFDEPTNO", "A01001");
  fmBVR640& w = window();
  // The initial mode shows the default department with its name.
  EXPECT_EQ(w.txtDeptNo.Text(), "A01001");
  EXPECT_EQ(w.txtDeptName.Text(), "總店001");
  EXPECT_EQ(w.mvDefDeptNo, "A01001");
  w.txtDeptNo.Tag = "A01001";
  w.txtSuppNo.Tag = "S01";
  w.txtSpoDate.Tag = "2024/03/01";
  Press(w.cmdAddnew);
  EXPECT_EQ(w.txtDeptNo.Text(), "A01001");
  EXPECT_EQ(w.txtDeptName.Text(), "總店001");
  for (TextBox* t : {&w.txtDeptNo, &w.txtSuppNo, &w.txtSpoDate}) EXPECT_EQ(t->Tag(), "") << qPrintable(t->Name());
  EXPECT_EQ(w.txtSpoDate.Text(), "");

  // Browse and update keep the shown document's department.
  PressKey(w, Qt::Key_F4);
  fillList(w, 1);
  w.txtDeptNo.Text = "A01002";
  w.SetBrowseMode();
  EXPECT_EQ(w.txtDeptNo.Text(), "A01002");
  EXPECT_EQ(w.txtDeptName.Text(), "分店002");
  DestroyDefaultInstances();

  // The built-in user gets no default.
  G.gsUserID = "QMLOR";
  fmBVR640& qmlor = window();
  EXPECT_EQ(qmlor.txtDeptNo.Text(), "");
  DestroyDefaultInstances();

  // VURLOCK "Y": today in both dates, the company code and its name from Corp.
  G.gsUserID = "u1";
  setParam("VURLOCK", "Y");
  G.gvDefCompNo = "A01";
  fmBVR640& locked = window();
  Press(locked.cmdAddnew);
  EXPECT_EQ(locked.txtSInDate.Text(), "2024/03/15");
  EXPECT_EQ(locked.txtSpoDate.Text(), "2024/03/15");
  EXPECT_EQ(locked.txtDeptNo.Text(), "A01");
  EXPECT_EQ(locked.txtDeptName.Text(), "測試");
  PressKey(locked, Qt::Key_F4);
  G.gvDefCompNo = "A09";  // a company without a row
  Press(locked.cmdAddnew);
  EXPECT_EQ(locked.txtDeptNo.Text(), "A09");
  EXPECT_EQ(locked.txtDeptName.Text(), "");

  // A slip type "1" missing from the code table still gives the code.
  db->exec("DELETE FROM xxCode WHERE CodeType = 'SlipType'");
  PressKey(locked, Qt::Key_F4);
  Press(locked.cmdAddnew);
  EXPECT_EQ(locked.txtSlipType.Text(), "1");
  EXPECT_EQ(locked.txtSlipTypeName.Text(), "");
  EXPECT_EQ(G.gvSlipType, "1");
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
}

TEST_P(Modes, PrintButtonsFollowTheirSettingsAndTheInitialModeHidesSeven) {
  for (const char* key : {"ckPrintI1", "ckPrintI2", "ckPrintI3", "ckPrintI6", "ckPrintI7", "ckPrintI8", "ckPrintD",
                          "ckPrintQ", "ckPrintQ2"})
    setPref("EXE", key, "Y");
  setPref("EXE", "ckPrintI5", "y");
  fmBVR640& w = window();
  fillList(w, 1);
  w.SetBrowseMode();
  for (CommandButton* b : {&w.cmdPrintI1, &w.cmdPrintI2, &w.cmdPrintI3, &w.cmdPrintI6, &w.cmdPrintI7, &w.cmdPrintI8,
                           &w.cmdPrintID, &w.cmdPrintQ, &w.cmdPrintQ2, &w.cmdPrintQ2B, &w.cmdPrintQ2_ALL})
    EXPECT_TRUE(b->Visible) << qPrintable(b->Name());
  EXPECT_FALSE(w.cmdPrintI5.Visible);
  EXPECT_TRUE(w.cmdPrintP.Visible);  // always offered

  // Add mode leaves them; the initial mode hides seven and leaves the others.
  Press(w.cmdAddnew);
  EXPECT_TRUE(w.cmdPrintQ.Visible);
  w.SetInitMode();
  for (CommandButton* b : {&w.cmdPrintI1, &w.cmdPrintI2, &w.cmdPrintI3, &w.cmdPrintQ, &w.cmdPrintQ2, &w.cmdPrintQ2B,
                           &w.cmdPrintQ2_ALL})
    EXPECT_FALSE(b->Visible) << qPrintable(b->Name());
  for (CommandButton* b : {&w.cmdPrintI6, &w.cmdPrintI7, &w.cmdPrintI8, &w.cmdPrintID})
    EXPECT_TRUE(b->Visible) << qPrintable(b->Name());
}

}  // namespace
