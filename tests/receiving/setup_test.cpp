// The receiving window's set-up: work parameters and preferences turned into
// window state, the header table probe, the frequent suppliers, the grid
// layouts and the list-row query, the added material columns, the load tips.
#include <QImage>

#include "foundation/literals.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "receiving_testing.h"

namespace {

// Prepares parameters, preferences, tables and files, loads the window and then reads the
// controls, grids and globals that result; private fields come through fmBVR640Probe. The inputs
// have to be in place before window() is called, because the set-up reads them while loading. A
// test that needs another set-up destroys the default instances and calls window() again. Most
// tests end by checking that no message box appeared, since a failed query or write could
// otherwise pass unnoticed.
class Setup : public ReceivingTest {};
BVR_ENGINES(Setup);

// Collects the headings of the shown columns in grid order, so one comparison covers the hidden
// state, the wording and the sequence.
QStringList visibleColumns(const FlexGrid& g) {
  QStringList out;
  for (int c = 0; c < g.Cols(); ++c)
    if (!g.ColHidden(c)) out << g.TextMatrix(0, c);
  return out;
}

TEST_P(Setup, FixtureParametersGiveTheDefaultsAndTheLayouts) {
  fmBVR640& w = window();
  // Compared by position with the probe's list. The last value, the amount mode, defaults to one
  // blank and not to empty text.
  EXPECT_EQ(fmBVR640Probe::parameters(w),
            (QStringList{"N", "", "0", "N", "N", "", "N", "N", "N", "N", "標楷體", "N", "N", "N", "N", " "}));
  EXPECT_EQ(fmBVR640Probe::mode(w), "INITMODE");
  EXPECT_EQ(w.lblMode.Caption(), "初始模式");
  EXPECT_EQ(w.WindowState(), vbMaximized);
  EXPECT_FALSE(fmBVR640Probe::copying(w));
  EXPECT_TRUE(w.mbHaveSIN_H);

  // The five pages; the price fix only with its parameter.
  EXPECT_EQ(w.tabPage.NumTabs(), 5);
  // One string holds all the captions, separated by bars, and page numbers follow it from 0: page
  // 3 is 修改單價 and page 4 is 修改廠商記錄檔.
  EXPECT_EQ(w.tabPage.Caption(), "資料視窗|瀏覽視窗|功能設定|修改單價|修改廠商記錄檔");
  EXPECT_FALSE(w.tabPage.TabEnabled(3));
  EXPECT_TRUE(w.tabPage.TabEnabled(4));

  // What the defaults show and hide.
  EXPECT_FALSE(w.cmdSendData.Visible);
  EXPECT_FALSE(w.cmdVURF6.Visible);
  EXPECT_FALSE(w.cmdAddSIN_PO.Visible);
  EXPECT_FALSE(w.cmdVURF5.Visible);
  // Shown here while cmdVURF5 and cmdAddSIN_PO are hidden; the FixedPrice parameter turns all
  // three round.
  EXPECT_TRUE(w.cmdVURF3.Visible);
  EXPECT_FALSE(w.cmdVURF4.Visible);
  EXPECT_FALSE(w.cmdExportQRV.Visible);
  EXPECT_FALSE(w.txtTaxAmt.Visible);
  EXPECT_FALSE(w.lblTaxRate(1).Visible);
  EXPECT_TRUE(w.txtDeptNo.TabStop);
  EXPECT_TRUE(w.txtSpoDate.TabStop);
  EXPECT_EQ(w.lblSInDate(5).Caption(), "交貨日期");
  for (Control* c : std::initializer_list<Control*>{&w.txtSlipDate, &w.txtSendDate, &w.txtPayDate, &w.lblSlipDate,
                                                    &w.lblSendDate, &w.lblPayDate})
    EXPECT_TRUE(c->Visible) << qPrintable(c->Name());

  // The item grid: 26 columns, 15 shown, the money columns in the amount format.
  EXPECT_EQ(w.fgItem.Rows(), 1);
  EXPECT_EQ(w.fgItem.Cols(), 26);
  // The place of a heading in this string is its column number, which the code uses to address
  // cells: 7 is the quantity, 8 the price, 9 the amount. Adding a heading in the middle would
  // shift those after it.
  EXPECT_EQ(w.fgItem.FormatString(),
            "記錄序號|序號|廠商料號|物料編號|物料名稱|規格|單位|進貨數量|單價|金額|入庫/Y|大類別|用途|換算數量|"
            "換算單位|建檔人員|修改人員|建檔日期|異動日期|XX|驗收量|Fixed|SPO_RNO|QryQty|最小訂貨量|稅別");
  EXPECT_EQ(visibleColumns(w.fgItem), (QStringList{"序號", "廠商料號", "物料編號", "物料名稱", "規格", "單位",
                                                   "進貨數量", "單價", "金額", "入庫/Y", "大類別", "用途",
                                                   "建檔人員", "最小訂貨量", "稅別"}));
  EXPECT_EQ(w.fgItem.ColFormat(8), "");  // a price shows its own decimals
  EXPECT_EQ(w.fgItem.ColFormat(9), G.gsAmtFmt);
  EXPECT_EQ(w.fgItem.ColAlignment(2), flexAlignLeftCenter);
  EXPECT_EQ(w.fgItem.FixedAlignment(5), flexAlignCenterCenter);

  // The list: 22 columns, 19 shown with the header table.
  EXPECT_EQ(w.fgList.Rows(), 1);
  EXPECT_EQ(w.fgList.Cols(), 22);
  EXPECT_EQ(w.fgList.TextMatrix(0, 11), "合  計");
  EXPECT_EQ(visibleColumns(w.fgList).size(), 19);
  // In rows laid out as fillList does it, 2 and 4 hold the department and supplier codes, whose
  // names stand beside them in 3 and 5.
  for (int c : {2, 4, 6}) EXPECT_TRUE(w.fgList.ColHidden(c)) << c;

  // The side grids.
  EXPECT_EQ(w.fgSupp_PO.Cols(), 9);
  // With 8 of the 9 columns fixed, the price at index 8 is the only one outside the fixed part.
  EXPECT_EQ(w.fgSupp_PO.FixedCols(), 8);
  EXPECT_EQ(w.fgSupp_PO.TextMatrix(0, 8), "單價");
  EXPECT_EQ(w.fgSupp_PO.ColAlignment(8), flexAlignRightCenter);
  EXPECT_EQ(w.fgSupp_PO.ColAlignment(0), flexAlignCenterCenter);
  EXPECT_EQ(w.fgSupp_S.Cols(), 5);
  EXPECT_TRUE(w.fgSupp_S.ColHidden(0));
  EXPECT_EQ(w.fgSupp_S.SelectionMode(), flexSelectionByRow);
  EXPECT_EQ(w.fgSupp_S.Editable(), flexEDNone);
  EXPECT_EQ(w.fgSupp_S.TextMatrix(0, 3), "最近進貨日期");

  // The list-row query runs with the refresh's conditions and gives the 22 columns.
  auto rs = G.gConn->Execute(fmBVR640Probe::listSQL(w) + " Where i.sinno = 'X' And i.Deptno = 'Y'");
  ASSERT_TRUE(rs) << qPrintable(vb::Err().Description);
  EXPECT_EQ(rs->Fields().Count(), 22);
  EXPECT_TRUE(fmBVR640Probe::listSQL(w).contains("Left Join SIN_H h On i.SinNo = h.SinNo"));
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
}

TEST_P(Setup, WithoutTheHeaderTableTheThreeDatesAndTheirColumnsAreHidden) {
  // Dropped before the window is loaded, because the set-up looks for the table and keeps the
  // answer in mbHaveSIN_H.
  db->exec("DROP TABLE SIN_H");
  fmBVR640& w = window();
  EXPECT_FALSE(w.mbHaveSIN_H);
  for (Control* c : std::initializer_list<Control*>{&w.txtSlipDate, &w.txtSendDate, &w.txtPayDate, &w.lblSlipDate,
                                                    &w.lblSendDate, &w.lblPayDate})
    EXPECT_FALSE(c->Visible) << qPrintable(c->Name());
  // The 19 columns otherwise shown, less the three dates.
  EXPECT_EQ(visibleColumns(w.fgList).size(), 16);
  const QString sql = fmBVR640Probe::listSQL(w);
  EXPECT_FALSE(sql.contains("SIN_H"));
  auto rs = G.gConn->Execute(sql + " Where i.sinno = 'X' And i.Deptno = 'Y'");
  ASSERT_TRUE(rs) << qPrintable(vb::Err().Description);
  // The query still returns as many fields as the grid has columns, so column numbers mean the
  // same with or without the table. The name of field 8 is checked to show that nothing before it
  // has shifted.
  EXPECT_EQ(rs->Fields().Count(), 22);
  EXPECT_EQ(rs->Fields(8).Name().toLower(), "invno");
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
}

TEST_P(Setup, ParametersAreReadWithTheirDefaultsAndCase) {
  struct Case {
    QString id, value;
    int field;  // position in fmBVR640Probe::parameters
    QString expected;
  };
  // The flags come back upper-cased, but POSMode and StockTrans keep the case they were stored in.
  // A deadline keeps its decimals, and text that is no number reads as 0. An empty CalAmtMode
  // gives the blank default.
  const Case cases[] = {
      {"POSMode", "y", 0, "y"},           {"CLOSEDATE", "2024/01/31", 1, "2024/01/31"},
      {"SIN_DeadLine", "15", 2, "15"},    {"SIN_DeadLine", "10.5", 2, "10.5"},
      {"SIN_DeadLine", "abc", 2, "0"},    {"mvUseSPO", "y", 3, "Y"},
      {"NoUpdatePrice", "y", 4, "Y"},     {"StockTrans", "x", 5, "x"},
      {"PriceWarning", "y", 7, "Y"},      {"NOBuyPrice", "y", 8, "Y"},
      {"FontName", "細明體", 10, "細明體"}, {"UseSOut", "y", 11, "Y"},
      {"UseRcvWork", "y", 12, "Y"},       {"SinBySubDept", "y", 13, "Y"},
      {"HeadOffice", "y", 14, "Y"},       {"CalAmtMode", "2", 15, "2"},
      {"CalAmtMode", "", 15, " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.id + "=" + c.value));
    setParam(c.id, c.value);
    fmBVR640& w = window();
    EXPECT_EQ(fmBVR640Probe::parameters(w)[c.field], c.expected);
    // This parameter opens page 3, which is disabled by default.
    if (c.id == "mvUseSPO") {
      EXPECT_TRUE(w.tabPage.TabEnabled(3));
    }
    if (c.id == "StockTrans") {
      EXPECT_TRUE(w.cmdSendData.Visible);
    }
    DestroyDefaultInstances();
    // Blanks the value but leaves the row, so this parameter no longer affects the cases after it.
    // An ID that comes up again is no problem, since setParam deletes the row before inserting it.
    db->exec(QString("UPDATE xxPARAM SET ParamValue = '' WHERE ParamID = '%1'").arg(c.id));
  }
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
}

TEST_P(Setup, VurLockFollowsTheGroupRuleAndLocksDepartmentAndDeliveryDate) {
  struct Case {
    QString value, group, expected;
  };
  // A lock of Y is lifted to N for the groups ADMIN, SUPER and QMLOR. The group is compared with
  // its case, so "admin" stays locked. The value S is not lifted even for ADMIN, and an empty
  // value means no lock.
  const Case cases[] = {{"y", "STAFF", "Y"}, {"Y", "ADMIN", "N"}, {"Y", "SUPER", "N"}, {"Y", "QMLOR", "N"},
                        {"Y", "admin", "Y"}, {"S", "ADMIN", "S"}, {"", "STAFF", "N"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.value + "/" + c.group));
    setParam("VURLOCK", c.value);
    G.gsGrpID = c.group;
    fmBVR640& w = window();
    EXPECT_EQ(fmBVR640Probe::vurLock(w), c.expected);
    // Y and S both lock; only N leaves the two boxes free.
    const bool locked = c.expected != "N";
    EXPECT_EQ(w.txtDeptNo.TabStop(), !locked);
    EXPECT_EQ(w.txtSpoDate.TabStop(), !locked);
    // The edit colouring locks what is out of the tab order.
    w.cmdAddnew_Click();
    EXPECT_EQ(w.txtDeptNo.Locked(), locked);
    EXPECT_EQ(w.txtSpoDate.Locked(), locked);
    // The supplier box is the counter-check: it is open in the same add mode, so the locks above
    // come from the parameter and not from the mode.
    EXPECT_FALSE(w.txtSuppNo.Locked());
    DestroyDefaultInstances();
  }
}

TEST_P(Setup, FixedPriceShowsTheOrderButtonsAndGivesQuotationsADepartment) {
  setParam("FixedPrice", "y");
  // A quotation without a department. With FixedPrice on, loading the window turns the NULL into
  // empty text, which the two counts below confirm: no NULL is left and exactly one row has the
  // empty department.
  db->exec("INSERT INTO SUPP_PO (SuppNo, VURNo, DeptNo, PODateB, PODateE, POPrice, BestBuy, Remark) VALUES "
           "('S02', 'M001', NULL, '2026/01/01 00:00:00', '2026/12/31 00:00:00', 20, 'Y', '')");
  fmBVR640& w = window();
  EXPECT_EQ(fmBVR640Probe::fixedPrice(w), "Y");
  EXPECT_TRUE(w.cmdAddSIN_PO.Visible);
  EXPECT_TRUE(w.cmdVURF5.Visible);
  EXPECT_FALSE(w.cmdVURF3.Visible);
  EXPECT_FALSE(w.txtDeptNo.TabStop);
  EXPECT_EQ(w.lblSInDate(5).Caption(), "訂購日期");
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SUPP_PO WHERE DeptNo IS NULL").toInt(), 0);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SUPP_PO WHERE DeptNo = ''").toInt(), 1);
  // The order print is shown by FixedPrice only until its own setting decides.
  w.DispButton(false);
  // DispButton goes by the stored ckPrintI3, and nothing is stored yet, so the button disappears
  // although FixedPrice is still Y.
  EXPECT_FALSE(w.cmdPrintI3.Visible);
  // Stored after the window was loaded, and the box itself is not touched: DispButton reads the
  // setting afresh, so no new set-up is needed.
  setPref("EXE", "ckPrintI3", "Y");
  w.DispButton(false);
  EXPECT_TRUE(w.cmdPrintI3.Visible);
}

TEST_P(Setup, PreferencesSetTheBoxesAndWhatTheyShow) {
  // Sets an amount format with two decimals, so that the effect of ckHidAmt can be told from the
  // format of the parameter file.
  program.writeParamFile({{"AmtFmt", "#,##0.00"}});
  setPref("VELT", "checkExportQRV", "Y");
  setPref("VELT", "checkNoPrintLType", "y");  // upper-cased first
  setPref("VELT", "ckInputVURSet", "Y");
  setPref("VELT", "ckHelpSupp_NoMutiSelect", "1");
  setPref("VELT", "ckBVR655ADDContinue", "0.6");
  setPref("VELT", "ckHidAmt", "y");  // not upper-cased: does not count
  setPref("VELT", "ckTaxAmt", "Y");
  setPref("VELT", "ckHidIsuDate", "Y");
  setPref("VELT", "ckHidInvNo", "Y");
  // Only the exact text Y counts here, so "Yes" leaves the box unticked and the payment field
  // visible. The same goes for the lower-case y of ckPrintI1 below.
  setPref("VELT", "ckHidPaid", "Yes");
  setPref("EXE", "ckPrintQ2", "Y");
  setPref("EXE", "ckPrintI1", "y");
  SaveSetting("VUR", "BVR640", "KXPrinter", "KX-P1131");
  SaveSetting("VUR", "BVR640", "Remark", "請於十點前送達");
  fmBVR640& w = window();
  EXPECT_EQ(w.checkExportVURF.Value(), vbChecked);
  EXPECT_TRUE(w.cmdExportQRV.Visible);
  EXPECT_EQ(w.checkNoPrintLType.Value(), vbChecked);
  EXPECT_EQ(w.ckInputVURSet.Value(), vbChecked);
  EXPECT_TRUE(w.cmdVURF6.Visible);
  EXPECT_EQ(w.ckHelpSupp_NoMutiSelect.Value(), vbChecked);
  EXPECT_EQ(w.ckBVR655ADDContinue.Value(), vbChecked);  // 0.6 rounds to 1
  EXPECT_EQ(w.ckHidAmt.Value(), vbUnchecked);
  EXPECT_EQ(G.gsAmtFmt, "#,##0.00");
  EXPECT_EQ(w.fgItem.ColFormat(9), "#,##0.00");
  EXPECT_EQ(w.ckTaxAmt.Value(), vbChecked);
  EXPECT_TRUE(w.txtTaxAmt.Visible);
  EXPECT_TRUE(w.lblTaxRate(1).Visible);
  // Hiding a field takes its label along: lblSInDate(4) belongs to the issue date and
  // lblSInDate(3) to the invoice number.
  EXPECT_FALSE(w.txtIsuDate.Visible);
  EXPECT_FALSE(w.lblSInDate(4).Visible);
  EXPECT_FALSE(w.txtInvNo.Visible);
  EXPECT_FALSE(w.lblSInDate(3).Visible);
  EXPECT_EQ(w.ckHidPaid.Value(), vbUnchecked);
  EXPECT_TRUE(w.txtPaid.Visible);
  EXPECT_TRUE(w.txtSpoDate.Visible);
  EXPECT_EQ(w.ckPrintQ2.Value(), vbChecked);
  EXPECT_EQ(w.ckPrintI1.Value(), vbUnchecked);
  EXPECT_EQ(w.textKXPrinter.Text(), "KX-P1131");
  EXPECT_EQ(w.textRemark1.Text(), "請於十點前送達");
  DestroyDefaultInstances();

  // The parameter file still asks for two decimals, but this setting overrides it, both in the
  // global format and in the amount column: 1234 shows as 1,234 and not as 1,234.00.
  setPref("VELT", "ckHidAmt", "Y");
  fmBVR640& again = window();
  EXPECT_EQ(again.ckHidAmt.Value(), vbChecked);
  EXPECT_EQ(G.gsAmtFmt, "#,##0");
  EXPECT_EQ(again.fgItem.ColFormat(9), "#,##0");
}

TEST_P(Setup, FrequentSuppliersAreTheRecentOnesMostLinesFirst) {
  // S04 gets the type SS that keeps it out of the list. S05 has an empty type, so its date alone
  // can exclude it.
  db->exec("INSERT INTO Supp (SuppNo, SuppName, SuppType) VALUES ('S04', '外包廠', 'SS'), ('S05', '舊廠商', '')");
  // Adds one receiving line. The document number and department are the same each time; only the
  // supplier and the date vary.
  auto line = [&](const QString& supp, const QString& date) {
    db->exec(QString("INSERT INTO SIN (SinNo, DeptNo, SuppNo, SInDate, VURNo, InQty) VALUES "
                     "('A01A240301-001', 'A01001', '%1', '%2 00:00:00', 'M001', 1)")
                 .arg(supp, date));
  };
  // Today is 2024/03/15: 180 days back is 2023/09/17.
  line("S02", "2024/03/01");
  line("S01", "2024/03/01");
  // Exactly on the limit, and it still counts: this second line puts S01 ahead of S02 and S03,
  // which have one each. The line of S05, a day earlier, does not count.
  line("S01", "2023/09/17");
  line("S03", "2024/01/05");  // no supplier row
  line("S04", "2024/03/01");  // a subcontractor
  line("S05", "2023/09/16");  // too old
  fmBVR640& w = window();
  ASSERT_EQ(w.fgSUPP.Rows(), 3);
  // There is no heading row in this grid, so row 0 is already the first supplier.
  EXPECT_EQ(w.fgSUPP.FixedRows(), 0);
  EXPECT_EQ(w.fgSUPP.TextMatrix(0, 0), "S01");
  EXPECT_EQ(w.fgSUPP.TextMatrix(0, 1), "大華食品行");
  EXPECT_EQ(w.fgSUPP.TextMatrix(1, 0), "S02");
  EXPECT_EQ(w.fgSUPP.TextMatrix(2, 0), "S03");
  // A supplier number without a row in Supp stays in the list with an empty name.
  EXPECT_EQ(w.fgSUPP.TextMatrix(2, 1), "");
  EXPECT_FALSE(w.fgSUPP.Visible);  // shown in add mode only
}

// Creates the fixture database with a material table that lacks the added columns. SetUp asks
// options() when it creates the database, so the choice has to be an override; a test body would
// come too late.
class SetupOldMaterialTable : public Setup {
 protected:
  testdb::Options options() const override {
    testdb::Options o;
    o.vurWithAddedColumns = false;
    return o;
  }
};
BVR_ENGINES(SetupOldMaterialTable);

TEST_P(SetupOldMaterialTable, MissingMaterialColumnsAreAddedOnce) {
  fmBVR640& w = window();
  // The condition is false for every row, so nothing is fetched, but the query fails if either
  // column is missing.
  EXPECT_TRUE(G.gConn->Execute("select InTax, MinBuy from VUR where 1 <> 1 ")) << qPrintable(vb::Err().Description);
  QFile log(G.gsLogFile);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = ansi::decode(log.readAll());
  log.close();
  EXPECT_TRUE(text.contains(" => 更新VUR-新增欄位:(InTAX)")) << qPrintable(text);
  EXPECT_TRUE(text.contains(" => 更新VUR-新增欄位:(MinBuy)")) << qPrintable(text);
  // One log line for each column added, and nothing else in the log.
  EXPECT_EQ(text.count("\n"), 2);
  // The columns take what the program writes there.
  db->exec("UPDATE VUR SET InTax = '免稅', MinBuy = 12.5 WHERE VURNo = 'M004'");
  EXPECT_EQ(db->scalar("SELECT InTax FROM VUR WHERE VURNo = 'M004'").toString(), "免稅");

  // A second run finds them and writes nothing; nor does a closed connection.
  fmBVR640Probe::updateDB(w);
  G.gConn->Close();
  fmBVR640Probe::updateDB(w);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // Comparing with the whole earlier text shows that neither of the two further runs added a line.
  EXPECT_EQ(ansi::decode(log.readAll()), text);
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
}

TEST_P(Setup, LoadShowsVersionFileDateUserAndDialectTips) {
  // Gives the program file a known time, which the first head label's tip has to show to the
  // second.
  program.createExecutable(QDateTime(QDate(2024, 2, 1), QTime(8, 9, 10)));
  QImage logo(8, 8, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  ASSERT_TRUE(logo.save(program.bin() + "/InvLogo.bmp"));
  fmBVR640& w = window();
  EXPECT_EQ(w.lblHead(0).ToolTipText(), "檔案日期:2024/02/01 08:09:10");
  EXPECT_EQ(w.lblHead(1).ToolTipText(),
            QString("V%1.%2.%3").arg(sys::AppMajor()).arg(sys::AppMinor()).arg(sys::AppRevision()));
  EXPECT_EQ(w.lblHead(2).Caption(), "2024/03/15");
  EXPECT_EQ(w.lblStatus.Caption(), "u1");
  // The tip takes only the data source from the connection. The connection string itself can carry
  // a password, which must not appear on screen.
  EXPECT_EQ(w.lblStatus.ToolTipText(), vb::Text(G.gConn->Properties("Data Source")));
  EXPECT_FALSE(w.lblStatus.ToolTipText().contains("Password"));
  EXPECT_EQ(w.lblMode.ToolTipText(), testdb::Dialect(GetParam()));
  EXPECT_TRUE(w.KeyPreview);
  EXPECT_EQ(w.elaMsg.Caption(), "");  // the version stood there until the initial mode
  // The logo is loaded from the program folder but stays invisible, so the picture has to be
  // checked apart from Visible.
  EXPECT_FALSE(w.Image1.Picture().isNull());
  EXPECT_FALSE(w.Image1.Visible);
  DestroyDefaultInstances();

  // Without the program's file the first tip stays empty, and without a logo the picture too.
  QFile::remove(sys::ExeFilePath());
  // The logo is removed before the second load because the picture is read during the set-up.
  QFile::remove(program.bin() + "/InvLogo.bmp");
  fmBVR640& again = window();
  EXPECT_EQ(again.lblHead(0).ToolTipText(), "");
  EXPECT_TRUE(again.Image1.Picture().isNull());
}

}  // namespace
