// The receiving history of one material: the rows and their names, the
// supplier filter, the print, the ways of closing, and the empty and failing
// queries.
#include "dialogs/fmSInLog.h"
#include "dialogs/frmSure.h"
#include "dialogs_testing.h"
#include "platform/printer.h"
#include "preview/frmPrint.h"

namespace {

// Each case starts with four receipts of material M001 in SIN, two from S01 and one each from S09
// and S02. The expected grid rows, hidden flags and picked values below all rest on these four, so
// a change here moves them all.
class ReceivingHistory : public DialogDbTest {
 protected:
  void SetUp() override {
    DialogDbTest::SetUp();
    G.gsAmtFmt = "#,##0.00";
    line("2024/03/12", "S01", "A01001", "3", "12.5");
    line("2024/03/08", "S09", "A09", "NULL", "20");  // a supplier and a department without rows
    line("2024/03/01", "S01", "A01002", "2.25", "25");
    line("2024/02/20", "S02", "A01001", "1", "30");
  }
  void line(const QString& date, const QString& supp, const QString& dept, const QString& qty, const QString& price) {
    // Quantity and amount go into the statement unquoted, so "NULL" becomes a real SQL null.
    // Otherwise the amount is quantity times price: 3 at 12.5 gives 37.5.
    const QString amt = qty == "NULL" ? "NULL" : QString::number(qty.toDouble() * price.toDouble());
    db->exec(QString("INSERT INTO SIN (SinNo, DeptNo, SuppNo, SInDate, VURNo, InQty, InPrice, InAmt) VALUES "
                     "('A01A240301-001', '%1', '%2', '%3 00:00:00', 'M001', %4, %5, %6)")
                 .arg(dept, supp, date, qty, price, amt));
  }
  // Newest first, which is also the order SetUp inserts the receipts in: grid row 1 is 2024/03/12
  // and row 4 is 2024/02/20.
  static QString query(const QString& vur = "M001") {
    return "Select SInDate, SuppNo, DeptNo, InQty, InPrice, InAmt From SIN Where VURNo = '" + vur +
           "' Order By SInDate Desc";
  }
  static QStringList rowTexts(const FlexGrid& g, int r) {
    QStringList out;
    for (int c = 0; c < g.Cols(); ++c) out << g.TextMatrix(r, c);
    return out;
  }
  // The same default instance serves every opening within a case, so its PICKF values and loaded
  // state carry over from one ShowSelect to the next until TearDown destroys it.
  fmSInLog& log() { return DefaultInstance<fmSInLog>(); }
};
BVR_ENGINES(ReceivingHistory);

TEST_P(ReceivingHistory, RowsCarryNamesAndPlainNumbers) {
  ModalDriver driver;
  // The handler is registered before ShowSelect because that call returns only once the window has
  // closed; the checks on the open window must run from inside it.
  driver.OnForm("fmSInLog", [&](Form& f) {
    auto& w = static_cast<fmSInLog&>(f);
    EXPECT_EQ(w.Caption(), "代碼輸入輔助視窗");
    EXPECT_EQ(w.Label1.Caption(), "高麗菜");
    EXPECT_EQ(w.Label1.ForeColor(), vbRed);
    ASSERT_EQ(w.fgCode.Rows(), 5);
    EXPECT_EQ(rowTexts(w.fgCode, 0),
              (QStringList{"出貨日", "客商名稱", "部門名稱", "出貨數量", "出貨單價", "出貨金額", "客商代號"}));
    EXPECT_EQ(rowTexts(w.fgCode, 1), (QStringList{"2024/03/12", "大華食品行", "總店001", "3", "12.5", "37.5", "S01"}));
    // A supplier without a row shows its code as the name, a department without one shows blank,
    // and null quantity and amount show as "0".
    EXPECT_EQ(rowTexts(w.fgCode, 2), (QStringList{"2024/03/08", "S09", "", "0", "20", "0", "S09"}));
    EXPECT_EQ(rowTexts(w.fgCode, 4)[1], "新鮮蔬果行");  // the earlier unknown supplier changes nothing
    EXPECT_EQ(w.fgCode.displayText(1, 4), "12.50");     // the amount format applies to the display only
    EXPECT_EQ(w.fgCode.displayText(1, 3), "3");
    EXPECT_TRUE(w.fgCode.ColHidden(6));
    EXPECT_EQ(w.fgCode.Row(), 1);
    EXPECT_FALSE(w.chkViewAllSupp.Visible);  // no supplier given
    for (int r = 1; r < 5; ++r) EXPECT_FALSE(w.fgCode.RowHidden(r));
    PressKey(w, Qt::Key_Escape);
  });
  // The result is true although nothing was picked: it tells that the history had rows to show.
  // Esc only hides the window, so it stays loaded.
  EXPECT_TRUE(log().ShowSelect(query(), false, QVariant("M001")));
  EXPECT_FALSE(Shown(log()));
  EXPECT_TRUE(log().IsLoaded());
  EXPECT_TRUE(log().fvCode.isNull());  // Esc fills nothing
}

TEST_P(ReceivingHistory, TheFilterNarrowsToTheDocumentsSupplierAndPrintsEveryRow) {
  ModalDriver driver;
  driver.OnForm("fmSInLog", [&](Form& f) {
    auto& w = static_cast<fmSInLog&>(f);
    EXPECT_TRUE(w.chkViewAllSupp.Visible);
    EXPECT_EQ(w.chkViewAllSupp.Value(), vbChecked);
    EXPECT_EQ(w.chkViewAllSupp.Caption(), "檢視全部廠商");
    w.chkViewAllSupp.Value = vbUnchecked;
    // With S01 as the document's supplier, row 2 (S09) and row 4 (S02) are hidden. RowHidden
    // changes but the rows remain in the grid.
    const bool hidden[] = {false, true, false, true};
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(w.fgCode.RowHidden(r), hidden[r - 1]) << r;
    // The print takes the rows the filter hides, and never the supplier code.
    driver.OnForm("frmPrint", [](Form& p) { p.Hide(); });
    w.cmdPrint.PerformClick();
    const PrintedPage& page = DefaultInstance<frmPrint>().vsp.printer().pages().at(0);
    QStringList title;
    for (const PrintedText& t : page.texts)
      if (!t.overlay) title << t.text;
    EXPECT_EQ(title, QStringList{"高麗菜 - 進貨明細單"});
    QStringList cells;
    for (const PrintedCell& c : page.cells) {
      // Cells that share the first cell's row number form the printed heading; the other rows are
      // checked only for font size and number.
      if (c.row == page.cells.front().row) cells << c.text;
      EXPECT_EQ(c.font.size, 11);
    }
    EXPECT_EQ(cells, (QStringList{"出貨日", "客商名稱", "部門名稱", "出貨數量", "出貨單價", "出貨金額"}));
    // The heading and four receipts, six columns each, make 30 cells. Leaving out the two filtered
    // rows would give 18, and printing the hidden supplier code would give 35.
    EXPECT_EQ(int(page.cells.size()), 5 * 6);
    EXPECT_TRUE(Shown(w));  // the history stays open behind the preview
    w.chkViewAllSupp.Value = vbChecked;
    for (int r = 1; r <= 4; ++r) EXPECT_FALSE(w.fgCode.RowHidden(r)) << r;
    w.cmdExec.PerformClick();
  });
  EXPECT_TRUE(log().ShowSelect(query(), false, QVariant("M001"), QVariant("S01")));
  EXPECT_EQ(driver.Opened(), (QStringList{"fmSInLog", "frmPrint"}));
}

TEST_P(ReceivingHistory, EnterAndSpaceFillTheResultsOtherClosingsDoNot) {
  ModalDriver driver;
  driver.OnForm("fmSInLog", [&](Form& f) {
    auto& w = static_cast<fmSInLog&>(f);
    w.fgCode.SetFocus();
    // Row 3 is the S01 receipt of 2024/03/01 for A01002. PICKF1 to PICKF7 follow the grid's
    // columns from left to right, so PICKF7 is the hidden supplier code, and fvCode takes the
    // date.
    w.fgCode.Row = 3;
    PressKey(w, Qt::Key_Return);
  });
  EXPECT_TRUE(log().ShowSelect(query(), false, QVariant("M001"), QVariant("S01")));
  EXPECT_EQ(log().fvCode, "2024/03/01");
  EXPECT_EQ(log().PICKF1, "2024/03/01");
  EXPECT_EQ(log().PICKF2, "大華食品行");
  EXPECT_EQ(log().PICKF3, "分店002");
  EXPECT_EQ(log().PICKF7, "S01");

  // Space does the same; a click in the grid and the button close without filling.
  driver.OnForm("fmSInLog", [&](Form& f) {
    auto& w = static_cast<fmSInLog&>(f);
    w.fgCode.SetFocus();
    w.fgCode.Row = 4;
    PressKey(w, Qt::Key_Space);
  });
  // The three handlers for this window are used up in the order they were registered, one for each
  // ShowSelect below: Space, then the click, then Alt+Y.
  driver.OnForm("fmSInLog", [&](Form& f) { ClickCell(static_cast<fmSInLog&>(f).fgCode, 1, 1); });
  driver.OnForm("fmSInLog", [&](Form& f) { PressKey(f, Qt::Key_Y, Qt::AltModifier); });
  EXPECT_TRUE(log().ShowSelect(query(), false, QVariant("M001")));
  EXPECT_EQ(log().PICKF7, "S02");
  EXPECT_TRUE(log().ShowSelect(query(), false, QVariant("M001")));
  EXPECT_TRUE(log().ShowSelect(query(), false, QVariant("M001")));
  // Still the values Space took from row 4. Had the click on row 1 filled the results, they would
  // now hold S01 and 2024/03/12.
  EXPECT_EQ(log().PICKF7, "S02");
  EXPECT_EQ(log().fvCode, "2024/02/20");
  // From the second opening on the window is centred.
  EXPECT_NEAR(log().Left(), (Screen.Width() - log().Width()) / 2, 15);

  // The close box unloads it; the next use loads it again.
  driver.OnForm("fmSInLog", [&](Form& f) { CloseBox(f); });
  // The close box also gives true, so the caller can't tell from the result how the window was
  // closed; only IsLoaded differs from the Esc case.
  EXPECT_TRUE(log().ShowSelect(query(), false, QVariant("M001")));
  EXPECT_FALSE(log().IsLoaded());
  driver.OnForm("fmSInLog", [&](Form& f) {
    EXPECT_EQ(static_cast<fmSInLog&>(f).fgCode.Rows(), 5);
    f.Hide();
  });
  EXPECT_TRUE(log().ShowSelect(query(), false, QVariant("M001")));
}

TEST_P(ReceivingHistory, NoRowsGiveTheBoxAndAFailingQueryAReport) {
  ModalDriver driver;
  driver.OnForm("frmSure", [&](Form& f) {
    auto& sure = static_cast<frmSure&>(f);
    EXPECT_EQ(sure.elaMsg.Caption(), "無進貨記錄");
    EXPECT_FALSE(sure.cmdCancel.Visible);
    sure.cmdOK.PerformClick();
  });
  EXPECT_FALSE(log().ShowSelect(query("M404"), false, QVariant("M404"), QVariant("S01")));
  // Only the message box opened: with no rows the history window is never shown, and ShowSelect
  // returns false once the box is answered.
  EXPECT_EQ(driver.Opened(), QStringList{"frmSure"});
  EXPECT_FALSE(Shown(log()));

  // A failing statement gives false as well, but through one error box naming ShowSelect instead
  // of the no-records message, so the two cases stay distinguishable to the user.
  EXPECT_FALSE(log().ShowSelect("Select Nothing From Nowhere"));
  EXPECT_EQ(reports("ShowSelect"), 1);
}

}  // namespace
