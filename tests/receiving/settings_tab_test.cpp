// The settings tab: what each box stores and what the next set-up reads
// back, the effects at once and later, the printer choice, the default
// remark, the window's placement and the tab switch to the supplier history.
#include <QDir>
#include <QTabBar>

#include "dialogs/frmPickF2.h"
#include "foundation/gridbind.h"
#include "header_testing.h"
#include "platform/printer.h"

namespace {

// Works the settings tab with real mouse clicks and key presses, then compares the control on
// screen, the entry in the settings store and the window that a later set-up builds from that
// store. The window is a default instance, so DestroyDefaultInstances has to stand between two
// loads for the second one to read the store again. Modal pickers are answered by actions handed
// to the driver before the click that opens them. Failed writes are provoked by putting a folder
// where a settings file belongs, and the message boxes shown are then counted.
class SettingsTab : public HeaderTest {
 protected:
  // The device list is static and would outlast the test that set it. Passing nullopt removes the
  // list, whereas an empty list stands for a workstation without printers.
  void TearDown() override {
    PagePrinter::SetTestDevices(std::nullopt);
    HeaderTest::TearDown();
  }
  // The window with the settings tab in front.
  fmBVR640& settingsTab() {
    fmBVR640& w = window();
    // Pages count from 0, so 2 is the third one. It has to be in front because the tests click its
    // boxes with the mouse.
    w.tabPage.CurrTab = 2;
    return w;
  }
  // The default "unset" tells an entry that was never written from one written as empty text,
  // which is the off value of many boxes.
  static QString stored(const QString& app, const QString& key) {
    return GetSetting(app, sys::ExeName(), key, QStringLiteral("unset"));
  }
  // The application's file made a folder: nothing can be written there.
  void breakStore(const QString& app) { ASSERT_TRUE(QDir().mkpath(settings.fileOf(app))); }
};
BVR_ENGINES(SettingsTab);

// A click on the box's check mark, whatever width the layout gives the box.
void Tick(CheckBox& box) {
  QTest::mouseClick(box.widget(), Qt::LeftButton, {}, QPoint(8, box.widget()->height() / 2));
  // Lets the events queued by the click run before the caller looks at the result.
  QCoreApplication::processEvents();
}

// One row of the table below. The box is a pointer to member, so the same row applies to the first
// window and to the one loaded after it. The key is kept apart from the member because they can
// differ: checkExportVURF is stored as checkExportQRV. The off text is empty, N or 0 depending on
// the box.
struct Box {
  CheckBox fmBVR640::*box;
  const char* app;
  const char* key;
  const char* on;
  const char* off;
};

// The entries the suite's other programs and the set-up read, as they must be written.
const Box kBoxes[] = {
    {&fmBVR640::ckHidIsuDate, "VELT", "ckHidIsuDate", "Y", ""},
    {&fmBVR640::ckHidSpoDate, "VELT", "ckHidSpoDate", "Y", ""},
    {&fmBVR640::ckHidInvNo, "VELT", "ckHidInvNo", "Y", ""},
    {&fmBVR640::ckHidPaid, "VELT", "ckHidPaid", "Y", ""},
    {&fmBVR640::ckHidTaxRate, "VELT", "ckHidTaxRate", "Y", ""},
    {&fmBVR640::ckTaxAmt, "VELT", "ckTaxAmt", "Y", ""},
    {&fmBVR640::ckInputVURSet, "VELT", "ckInputVURSet", "Y", "N"},
    {&fmBVR640::ckHelpSupp_NoMutiSelect, "VELT", "ckHelpSupp_NoMutiSelect", "1", "0"},
    {&fmBVR640::ckBVR655ADDContinue, "VELT", "ckBVR655ADDContinue", "1", "0"},
    {&fmBVR640::ckHidAmt, "VELT", "ckHidAmt", "Y", ""},
    {&fmBVR640::ckPrintI1, "EXE", "ckPrintI1", "Y", ""},
    {&fmBVR640::ckPrintI3, "EXE", "ckPrintI3", "Y", ""},
    {&fmBVR640::ckPrintI7, "EXE", "ckPrintI7", "Y", ""},
    {&fmBVR640::ckPrintI8, "EXE", "ckPrintI8", "Y", ""},
    {&fmBVR640::checkNoPrintLType, "VELT", "checkNoPrintLType", "Y", "N"},
    {&fmBVR640::ckPrintI5, "EXE", "ckPrintI5", "Y", ""},
    {&fmBVR640::ckPrintI2, "EXE", "ckPrintI2", "Y", ""},
    {&fmBVR640::ckPrintI6, "EXE", "ckPrintI6", "Y", ""},
    {&fmBVR640::ckPrintQ, "EXE", "ckPrintQ", "Y", ""},
    {&fmBVR640::ckPrintD, "EXE", "ckPrintD", "Y", ""},
    {&fmBVR640::ckPrintQ2, "EXE", "ckPrintQ2", "Y", ""},
    {&fmBVR640::checkExportVURF, "VELT", "checkExportQRV", "Y", "N"},
};

// The first pass ticks every box from an empty store; the second starts from what the first one
// stored and unticks them again.
TEST_P(SettingsTab, EveryClickStoresItsValueAndTheNextSetUpReadsItBack) {
  for (bool on : {true, false}) {
    fmBVR640& w = settingsTab();
    for (const Box& b : kBoxes) {
      CheckBox& box = w.*b.box;
      SCOPED_TRACE(qPrintable(box.Name()));
      // Also proves the reading back: in the second pass the boxes are ticked here only because
      // this window's set-up found the first pass's entries.
      ASSERT_EQ(box.Value(), on ? vbUnchecked : vbChecked);
      Tick(box);
      ASSERT_EQ(box.Value(), on ? vbChecked : vbUnchecked);
      EXPECT_EQ(stored(b.app, b.key), QString::fromLatin1(on ? b.on : b.off));
      if (&box == &w.checkExportVURF) {
        EXPECT_EQ(w.cmdExportQRV.Visible(), on);  // at once
      }
    }
    DestroyDefaultInstances();
    fmBVR640& again = window();
    for (const Box& b : kBoxes)
      EXPECT_EQ((again.*b.box).Value(), on ? vbChecked : vbUnchecked) << qPrintable((again.*b.box).Name());
    EXPECT_EQ(again.cmdExportQRV.Visible(), on);
    EXPECT_EQ(again.txtIsuDate.Visible(), !on);
    // A ticked ckHidAmt forces the amount format without decimals. The unticked pass is not
    // checked here.
    if (on) {
      EXPECT_EQ(G.gsAmtFmt, "#,##0");
    }
    // Without this the second pass would go on with the window already loaded instead of running
    // the set-up again.
    DestroyDefaultInstances();
  }
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
}

// Eight of the fifteen boxes clicked report the failed write. The other seven stay silent, among
// them ckPrintI7 and ckPrintI8, although those are stored under EXE like the eight that report.
TEST_P(SettingsTab, OnlyThePrintBoxesTheRemarkAndThePrinterReportAFailedWrite) {
  fmBVR640& w = settingsTab();
  // The stores are broken only after the window is loaded, so the set-up itself still ran with
  // ordinary settings files.
  breakStore("EXE");
  breakStore("VELT");
  breakStore("VUR");
  for (CheckBox* box : {&w.ckPrintI1, &w.ckPrintD, &w.ckPrintI2, &w.ckPrintI3, &w.ckPrintI5, &w.ckPrintI6, &w.ckPrintQ,
                        &w.ckPrintQ2, &w.ckPrintI7, &w.ckPrintI8, &w.ckHidAmt, &w.checkNoPrintLType,
                        &w.ckBVR655ADDContinue, &w.ckInputVURSet, &w.checkExportVURF})
    Tick(*box);
  QStringList reported;
  // Takes what stands between the first opening parenthesis and the next closing one: "處理程序:
  // (fmBVR640_ckPrintI1_Click)" gives fmBVR640_ckPrintI1_Click.
  for (const QString& p : prompts.boxPrompts()) reported << p.section(u'(', 1).section(u')', 0, 0);
  // The list follows the order of the clicks, so a missing, doubled or additional report fails the
  // comparison.
  EXPECT_EQ(reported, QStringList({"fmBVR640_ckPrintI1_Click", "fmBVR640_ckPrintD_Click", "fmBVR640_ckPrintI2_Click",
                                   "fmBVR640_ckPrintI3_Click", "fmBVR640_ckPrintI5_Click", "fmBVR640_ckPrintI6_Click",
                                   "fmBVR640_ckPrintQ_Click", "fmBVR640_ckPrintQ2_Click"}));
  // The effects at once happen all the same.
  EXPECT_TRUE(w.cmdExportQRV.Visible());
  EXPECT_TRUE(w.cmdVURF6.Visible());

  // Starts the count afresh, so the two boxes expected at the end are the remark's and the
  // printer's alone.
  prompts.clear();
  w.textRemark1.Text = "x";
  EXPECT_EQ(reports("fmBVR640_textRemark1_Change"), 1);
  PagePrinter::SetTestDevices(QStringList{});
  // Even a cancel writes, since it stores an empty printer name, so leaving the picker with Escape
  // is enough to provoke the report.
  driver.OnForm("frmPickF2", [](Form& f) { PressKey(f, Qt::Key_Escape); });
  ClickOn(w.cmdListPrinter(0));
  EXPECT_EQ(reports("cmdListPrinter_Click"), 1);
  EXPECT_EQ(prompts.boxes().size(), 2);
}

TEST_P(SettingsTab, CombinationItemsShowTheirButtonAtOnceEnabledOnlyWhileEditing) {
  fmBVR640& w = browsing();
  ASSERT_FALSE(w.cmdVURF6.Visible());
  w.tabPage.CurrTab = 2;
  Tick(w.ckInputVURSet);
  EXPECT_TRUE(w.cmdVURF6.Visible());
  EXPECT_FALSE(w.cmdVURF6.Enabled());
  Tick(w.ckInputVURSet);
  EXPECT_FALSE(w.cmdVURF6.Visible());

  // The box is unticked at this point, so the next tick has to show the button and also enable it
  // according to the add mode just entered.
  Press(w.cmdAddnew);
  w.tabPage.CurrTab = 2;
  Tick(w.ckInputVURSet);
  EXPECT_TRUE(w.cmdVURF6.Visible());
  EXPECT_TRUE(w.cmdVURF6.Enabled());
}

// The click only stores the value; the buttons follow when SetBrowseMode lays them out again.
TEST_P(SettingsTab, APrintBoxShowsItsButtonFromTheNextBrowseOn) {
  fmBVR640& w = settingsTab();
  Tick(w.ckPrintI1);
  Tick(w.ckPrintQ2);
  EXPECT_FALSE(w.cmdPrintI1.Visible());
  EXPECT_FALSE(w.cmdPrintQ2.Visible());
  fillList(w, 1);
  w.SetBrowseMode();
  EXPECT_TRUE(w.cmdPrintI1.Visible());
  // The single box ckPrintQ2 governs three buttons, while cmdPrintI2, whose box was left alone,
  // stays hidden.
  for (CommandButton* b : {&w.cmdPrintQ2, &w.cmdPrintQ2B, &w.cmdPrintQ2_ALL}) EXPECT_TRUE(b->Visible());
  EXPECT_FALSE(w.cmdPrintI2.Visible());
}

TEST_P(SettingsTab, ContinuousAddTickedBeforeTheConfirmAddsAgainAfterThatSave) {
  fmBVR640& w = adding();
  w.txtDeptNo.Text = "A01001";
  w.txtSuppNo.Text = "S01";
  w.txtPaid.Text = "01";
  w.txtTaxRate.Text = "0.05";
  FGAddItem(w.fgItem, 1);
  // Columns of the item grid: 3 material number, 7 quantity, 8 price, 9 amount (2 x 25 = 50), 10
  // the Y for taking into stock.
  for (auto [col, text] : {std::pair{3, "M001"}, {7, "2"}, {8, "25"}, {9, "50"}, {10, "Y"}})
    w.fgItem.TextMatrix(1, col) = QString::fromLatin1(text);
  w.tabPage.CurrTab = 2;
  Tick(w.ckBVR655ADDContinue);
  Press(w.cmdExec);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SIN").toInt(), 1);
  EXPECT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
  // One row is the heading alone, so the line just saved has left the grid.
  EXPECT_EQ(w.fgItem.Rows(), 1);  // a new document
}

TEST_P(SettingsTab, ThePrinterIsPickedFromTheDevicesAndACancelClearsIt) {
  fmBVR640& w = settingsTab();
  auto& picker = DefaultInstance<frmPickF2>();
  PagePrinter::SetTestDevices(QStringList{"A", "B"});
  QStringList listed;
  // Copies the picker's rows while it is open, the heading included, so an empty device list still
  // yields one entry. It clears the copy first because the test uses it twice.
  const auto list = [&] {
    listed.clear();
    for (int r = 0; r < picker.fgCode.Rows(); ++r)
      listed << picker.fgCode.TextMatrix(r, 0) + u'\t' + picker.fgCode.TextMatrix(r, 1);
  };
  driver.OnForm("frmPickF2", [&](Form&) {
    list();
    // Row 0 is the heading, so row 2 is the second device, B, which the picker numbers 1.
    ClickCell(picker.fgCode, 2, 1);
  });
  ClickOn(w.cmdListPrinter(0));
  EXPECT_EQ(listed, QStringList({"\t印表機名稱", "0\tA", "1\tB"}));
  EXPECT_EQ(w.textKXPrinter.Text(), "B");
  EXPECT_EQ(GetSetting("VUR", "BVR640", "KXPrinter"), "B");

  driver.OnForm("frmPickF2", [&](Form& f) { PressKey(f, Qt::Key_Escape); });
  ClickOn(w.cmdListPrinter(0));
  EXPECT_EQ(w.textKXPrinter.Text(), "");
  // With "unset" as the default, an empty result shows that the cancel wrote an empty entry over B
  // rather than leaving none.
  EXPECT_EQ(GetSetting("VUR", "BVR640", "KXPrinter", "unset"), "");

  // A workstation without printers: an empty list.
  PagePrinter::SetTestDevices(QStringList{});
  driver.OnForm("frmPickF2", [&](Form& f) {
    list();
    PressKey(f, Qt::Key_Escape);
  });
  ClickOn(w.cmdListPrinter(0));
  EXPECT_EQ(listed, QStringList({"\t印表機名稱"}));
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(SettingsTab, TheDefaultRemarkIsStoredAsTypedAndEnterStartsTheFirstLine) {
  fmBVR640& w = adding();
  w.tabPage.CurrTab = 2;
  w.textRemark1.SetFocus();
  ASSERT_EQ(w.ActiveControl(), &w.textRemark1);
  QTest::keyClicks(QApplication::focusWidget(), "abc");
  // Nothing but typing has happened yet: the remark is stored as the text changes, without leaving
  // the box or saving the document.
  EXPECT_EQ(GetSetting("VUR", "BVR640", "Remark"), "abc");
  PressKey(w, Qt::Key_Return);
  QCoreApplication::processEvents();
  // The heading plus the one line that Enter started.
  EXPECT_EQ(w.fgItem.Rows(), 2);
  EXPECT_EQ(w.textRemark1.Text(), "abc");  // the Enter itself is swallowed
  DestroyDefaultInstances();

  // Shown by the next set-up; while browsing, Enter adds no line.
  fmBVR640& again = browsing();
  EXPECT_EQ(again.textRemark1.Text(), "abc");
  again.tabPage.CurrTab = 2;
  again.textRemark1.SetFocus();
  EXPECT_EQ(again.textRemark1.SelLength(), 3);  // the whole text selected on entry
  // Entry has selected all of "abc", so the typed letter replaces it and "d" is stored, not
  // "abcd".
  QTest::keyClicks(QApplication::focusWidget(), "d");
  EXPECT_EQ(GetSetting("VUR", "BVR640", "Remark"), "d");
  PressKey(again, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(again.fgItem.Rows(), 1);
  EXPECT_NE(again.ActiveControl(), &again.textRemark1);  // Enter moves on
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(SettingsTab, TheWindowIsPlacedAtTheBottomRightOnlyWhileNotMaximised) {
  fmBVR640& w = window();
  ASSERT_EQ(w.WindowState(), vbMaximized);
  // Restored, the window goes back to where it was before it was maximised.
  w.WindowState = vbNormal;
  // Positions are in twips, 15 to the pixel, so 300 and 450 are whole pixels (20 and 30) and can
  // be compared exactly afterwards.
  w.Move(300, 450);
  w.WindowState = vbMaximized;
  w.Form_Activate();
  EXPECT_EQ(w.WindowState(), vbMaximized);
  EXPECT_EQ(w.Left(), 300);
  EXPECT_EQ(w.Top(), 450);

  w.WindowState = vbNormal;
  w.Move(0, 0, 9000, 6000);
  w.Form_Activate();
  EXPECT_EQ(w.Left(), Screen.Width() - w.Width());
  // The window ends 375 twips, or 25 pixels, above the bottom of the screen: at a height of 6000
  // its Top is the screen height less 6375.
  EXPECT_EQ(w.Top(), Screen.Height() - w.Height() - 375);
}

TEST_P(SettingsTab, EnteringTheSupplierHistoryFromAnotherTabResetsIt) {
  fmBVR640& w = window();
  // The page is brought to the front before it is filled, because entering it from another page is
  // what empties it.
  w.tabPage.CurrTab = 4;
  // A supplier listed there.
  w.lblSupp.Caption = "S01 - 大華食品行";
  w.lblSupp.Tag = "S01";
  w.fgSupp_S.AddItem("7\tM001\t高麗菜\t2024/03/01\t25");
  // The clicks go to the real tab bar inside the control, so the page changes the way it does for
  // a user and not by assigning CurrTab.
  auto* bar = w.tabPage.widget()->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(4).center());  // the front tab again
  EXPECT_EQ(w.lblSupp.Caption(), "S01 - 大華食品行");
  EXPECT_EQ(w.fgSupp_S.Rows(), 2);

  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
  EXPECT_EQ(w.fgSupp_S.Rows(), 2);  // leaving changes nothing
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(4).center());
  EXPECT_EQ(w.tabPage.CurrTab(), 4);
  // Entering again resets all three together: the caption goes back to its general text, the
  // supplier number in Tag is cleared and only the grid's heading row remains.
  EXPECT_EQ(w.lblSupp.Caption(), "進貨廠商");
  EXPECT_EQ(w.lblSupp.Tag(), "");
  EXPECT_EQ(w.fgSupp_S.Rows(), 1);
}

}  // namespace
