// Showing the list's current document: the header boxes from the list row,
// the company name and header record, the stored lines completed from the
// material master and the quotations, the totals and the record counter; the
// update lock of accepted documents; a display that fails.
#include "document_fixture.h"

namespace {

class Display : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    program.writeParamFile({{"AmtFmt", "#,##0"}});
  }

  // Two documents of company A01: the first with a header row, a quoted
  // material and a tax line, stored out of line order; the second without
  // header row, of the other department.
  Doc first() const {
    Doc d;
    d.sinNo = "A01-260302-001";
    d.sinDate = "2026/03/02";
    d.remark = "急件";
    d.invNo = "AB12345678";
    d.spoDate = "2026/02/27";
    d.slipDate = "2026/03/05";
    d.sendDate = "2026/03/06";
    d.payDate = "2026/04/01";
    DocLine egg = Line(2, "M002", "2", "650", "1300", "箱");
    egg.dspec = "冷藏";
    egg.uunit = "箱";
    egg.inTax = "應稅";
    DocLine cabbage = Line(1, "M001", "10", "25", "250");
    cabbage.uunit = "斤";
    DocLine tax = Line(3, "TAX", "1", "80", "80", "", "N", "");
    d.lines = {egg, cabbage, tax};
    return d;
  }
  Doc second() const {
    Doc d;
    d.sinNo = "A01-260303-001";
    d.sinDate = "2026/03/03";
    d.deptNo = "A01002";
    d.paid = "";
    d.lines = {Line(1, "M004", "1", "1010", "1010", "包", "N", "05")};
    return d;
  }

  QString headerRNo(const QString& sinNo) {
    return db->scalar(QStringLiteral("SELECT RNo FROM SIN_H WHERE SINNO = '%1'").arg(sinNo)).toString();
  }
};
BVR_ENGINES(Display);

TEST_P(Display, ShowsTheListedDocumentAsStored) {
  const Doc a = first(), b = second();
  const QStringList rnos = store(a);
  store(b, false);
  // A line of the same number under another department is another document.
  Doc other = a;
  other.deptNo = "A01002";
  other.lines = {Line(9, "M004", "3", "1", "3")};
  store(other, false);

  fmBVR640& w = window();
  for (const Doc& d : {a, b}) w.fgList.AddItem(listRow(d, "9,999", "99"));
  w.fgList.Row = 1;
  w.txtIsuDate.Text = "2026/03/01";  // not the display's
  w.txtPaidName.Text = "月結";
  w.txtStockNo.Text = "1";
  w.SetBrowseMode();
  w.DataDisp();

  // Header boxes: the list row's cells as they stand.
  const std::pair<TextBox*, int> boxes[] = {
      {&w.txtSInNo, 0},      {&w.txtSInDate, 1},  {&w.txtDeptNo, 2},   {&w.txtDeptName, 3}, {&w.txtSuppNo, 4},
      {&w.txtSuppName, 5},   {&w.txtSlipType, 6}, {&w.txtSlipTypeName, 7}, {&w.txtInvNo, 8}, {&w.txtTaxRate, 9},
      {&w.txtPaid, 10},      {&w.txtRemark, 14},  {&w.txtSlipDate, 19}, {&w.txtSendDate, 20}, {&w.txtPayDate, 21}};
  for (const auto& [box, col] : boxes) EXPECT_EQ(box->Text(), w.fgList.TextMatrix(1, col)) << qPrintable(box->Name());
  // From the database.
  EXPECT_EQ(w.txtCompName.Text(), "測試公司 總店");
  EXPECT_EQ(w.txtRNO_H.Text(), headerRNo(a.sinNo));
  EXPECT_EQ(w.txtUserID_H.Text(), "u1");
  EXPECT_EQ(w.txtSpoDate.Text(), "2026/02/27");
  EXPECT_EQ(w.txtIsuDate.Text(), "2026/03/01");
  EXPECT_EQ(w.txtPaidName.Text(), "月結");
  EXPECT_EQ(w.txtStockNo.Text(), "1");

  // The lines in line order, each loaded; names from the material master, the
  // tax line (no material) with empty names and 0 for its minimum and tax kind.
  ASSERT_EQ(w.fgItem.Rows(), 4);
  const QStringList expected[] = {
      {rnos[1], "1", "S01-001", "M001", "高麗菜", "", "斤", "10", "25", "250", "Y", "01", "", "1", "斤", "u1", "",
       "*", "", "10", "0", "", "", "10", "0", "應稅"},
      {rnos[0], "2", "S01-002", "M002", "雞蛋", "每箱15台斤", "箱", "2", "650", "1300", "Y", "01", "冷藏", "1", "箱",
       "u1", "", "*", "", "2", "0", "", "", "2", "2", "應稅"},
      {rnos[2], "3", "", "TAX", "", "", "", "1", "80", "80", "N", "", "", "1", "", "u1", "", "*", "", "1", "0", "",
       "", "1", "0", "0"},
  };
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    QStringList got = itemRow(w, r);
    ASSERT_EQ(got.size(), 26);
    EXPECT_FALSE(got[17].isEmpty());  // the creation time, as stored
    got[17] = "*";
    EXPECT_EQ(got, expected[r - 1]);
    EXPECT_EQ(RowState(w.fgItem, r), fgRowLoaded);
  }
  // Goods total, the tax computed on it, and the goods plus the stored tax line.
  EXPECT_EQ(w.txtTAmt.Text(), "1,550");
  EXPECT_EQ(w.txtTaxAmt.Text(), "78");
  EXPECT_EQ(w.txtAAmt.Text(), "1,630");
  EXPECT_EQ(w.elaMsg.Caption(), "第1/2筆資料");
  EXPECT_TRUE(w.cmdUpdate.Enabled());

  // The second document: no header row, 0.05 of 1,010 is 50.5, shown as 51.
  w.fgList.Row = 2;
  EXPECT_EQ(w.txtSInNo.Text(), b.sinNo);
  EXPECT_EQ(w.txtCompName.Text(), "測試公司 分店");
  EXPECT_EQ(w.txtRNO_H.Text(), "");
  EXPECT_EQ(w.txtUserID_H.Text(), "");
  EXPECT_EQ(w.txtSpoDate.Text(), "");
  ASSERT_EQ(w.fgItem.Rows(), 2);
  EXPECT_EQ(w.fgItem.TextMatrix(1, 3), "M004");
  EXPECT_EQ(w.fgItem.TextMatrix(1, 25), "免稅");
  EXPECT_EQ(w.txtTAmt.Text(), "1,010");
  EXPECT_EQ(w.txtTaxAmt.Text(), "51");
  EXPECT_EQ(w.txtAAmt.Text(), "1,010");
  EXPECT_EQ(w.elaMsg.Caption(), "第2/2筆資料");

  // The last updater of the header record, once there is one.
  db->exec(QStringLiteral("UPDATE SIN_H SET UpdUserID = 'u2' WHERE SINNO = '%1'").arg(a.sinNo));
  w.fgList.Row = 1;
  EXPECT_EQ(w.txtUserID_H.Text(), "u2");
  // Showing writes nothing.
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SIN WHERE UpdDate IS NOT NULL").toInt(), 0);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Display, EmptyListsDocumentsWithoutLinesAndTheOnlyRow) {
  fmBVR640& w = window();
  // A list holding only its captions: the message bar is emptied, nothing else changes.
  w.txtSInNo.Text = "kept";
  w.fgItem.AddItem(QStringList{"", "1", "", "M001"});
  w.cmdUpdate.Enabled = false;
  w.elaMsg.Caption = "x";
  w.DataDisp();
  EXPECT_EQ(w.elaMsg.Caption(), "");
  EXPECT_EQ(w.txtSInNo.Text(), "kept");
  EXPECT_EQ(w.fgItem.Rows(), 2);
  EXPECT_FALSE(w.cmdUpdate.Enabled());

  // A listed number without lines: an empty grid and zero totals; row 1 of 1.
  Doc d;
  d.sinNo = "A01-260302-009";
  w.fgList.AddItem(listRow(d));
  w.fgList.Row = 1;
  w.DataDisp();
  EXPECT_EQ(w.txtSInNo.Text(), d.sinNo);
  EXPECT_EQ(w.fgItem.Rows(), 1);
  for (TextBox* t : {&w.txtTAmt, &w.txtTaxAmt, &w.txtAAmt}) EXPECT_EQ(t->Text(), "0") << qPrintable(t->Name());
  EXPECT_EQ(w.elaMsg.Caption(), "第1/1筆資料");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Display, WithoutTheHeaderTableTheHeaderRecordBoxesKeepTheirText) {
  db->exec("DROP TABLE SIN_H");
  const Doc a = first();
  store(a, false);
  fmBVR640& w = window();
  ASSERT_FALSE(w.mbHaveSIN_H);
  w.txtRNO_H.Text = "7";
  w.txtUserID_H.Text = "u7";
  w.txtSpoDate.Text = "2026/01/01";
  w.fgList.AddItem(listRow(a));
  w.fgList.Row = 1;
  w.DataDisp();
  EXPECT_EQ(w.txtSInNo.Text(), a.sinNo);
  EXPECT_EQ(w.fgItem.Rows(), 4);
  EXPECT_EQ(w.txtRNO_H.Text(), "7");
  EXPECT_EQ(w.txtUserID_H.Text(), "u7");
  EXPECT_EQ(w.txtSpoDate.Text(), "2026/01/01");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

class FixedPriceDisplay : public Display {
 protected:
  void SetUp() override {
    Display::SetUp();
    setParam("FixedPrice", "Y");
  }
};
BVR_ENGINES(FixedPriceDisplay);

TEST_P(FixedPriceDisplay, QuotationMarksKeepTheStoredPrices) {
  Doc a = first();
  // The quoted material after an unquoted one: the mark does not carry over.
  a.lines = {Line(1, "M002", "2", "650", "1300"), Line(2, "M001", "10", "25", "250")};
  store(a);
  fmBVR640& w = window();
  w.fgList.AddItem(listRow(a));
  w.fgList.Row = 1;
  w.DataDisp();
  ASSERT_EQ(w.fgItem.Rows(), 3);
  EXPECT_EQ(w.fgItem.TextMatrix(1, 21), "Y");
  EXPECT_EQ(w.fgItem.TextMatrix(1, 8), "650");  // not the quoted 680
  EXPECT_EQ(w.fgItem.TextMatrix(2, 21), "");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(FixedPriceDisplay, AcceptedDocumentsLockTheUpdateExceptForThePrivilegedGroups) {
  fmBVR640& w = window();
  struct Case {
    const char* group;
    const char* number;
    bool before;  // cmdUpdate before the display
    bool after;
  };
  const Case cases[] = {
      {"STAFF", "A01B260302-001", true, false},  {"STAFF", "A01-260302-002", false, true},
      {"STAFF", "A01b260302-003", true, false},  {"VUR", "A01B260302-001", true, false},
      {"admin", "A01B260302-001", true, true},   {"Super", "A01B260302-001", true, true},
      {"QMLOR", "A01-260302-002", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group) + " " + c.number);
    G.gsGrpID = c.group;
    Doc d;
    d.sinNo = c.number;
    w.fgList.Rows = 1;
    w.fgList.AddItem(listRow(d));
    w.fgList.Row = 1;
    w.SetBrowseMode();
    w.cmdUpdate.Enabled = c.before;
    w.DataDisp();
    EXPECT_EQ(w.txtSInNo.Text(), c.number);
    EXPECT_EQ(w.cmdUpdate.Enabled(), c.after);
  }
  // Outside the browse mode (a sort in the print-column mode shows documents) the update stays off.
  G.gsGrpID = "STAFF";
  w.cmdUpdate.Enabled = false;
  w.SetADDNEWMODE();
  w.DataDisp();
  EXPECT_FALSE(w.cmdUpdate.Enabled());
}

TEST_P(Display, WithoutFixedPricesNoDocumentLocksTheUpdate) {
  fmBVR640& w = window();
  for (bool before : {true, false}) {
    Doc d;
    d.sinNo = "A01B260302-001";
    w.fgList.Rows = 1;
    w.fgList.AddItem(listRow(d));
    w.fgList.Row = 1;
    w.cmdUpdate.Enabled = before;
    w.DataDisp();
    EXPECT_EQ(w.cmdUpdate.Enabled(), before);
  }
}

// A display that fails leaves nothing of any document on the window and keeps
// update and delete off, whatever mode follows, until a display succeeds.
TEST_P(Display, AFailedDisplayEmptiesTheWindowUntilADisplaySucceeds) {
  const Doc a = first(), b = second();
  store(a);
  store(b);
  struct Case {
    const char* table;   // renamed away while the second document is shown
    const char* report;  // the procedure that reports the failure (the loader adds its statement)
  };
  const Case cases[] = {{"Corp", "DataDisp"}, {"SIN_H", "DataDisp"}, {"SIN", "FGLoad"},
                        {"VUR", "fmBVR640_GetVURDscp"}};
  fmBVR640& w = window();
  for (const Doc& d : {a, b}) w.fgList.AddItem(listRow(d));
  w.fgList.Row = 1;
  w.SetBrowseMode();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    prompts.clear();
    w.fgList.Row = 1;
    w.DataDisp();
    ASSERT_EQ(w.txtSInNo.Text(), a.sinNo);
    ASSERT_EQ(w.fgItem.Rows(), 4);
    ASSERT_TRUE(w.cmdUpdate.Enabled());

    db->exec(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(c.table));
    w.fgList.Row = 2;
    EXPECT_EQ(boxesSaying(QStringLiteral("處理程序: (") + c.report), 1);
    EXPECT_EQ(prompts.boxes().size(), 1);
    for (TextBox* t : {&w.txtSInNo, &w.txtSInDate, &w.txtDeptNo, &w.txtSuppNo, &w.txtSuppName, &w.txtTaxRate,
                       &w.txtPaid, &w.txtRemark, &w.txtInvNo, &w.txtRNO_H, &w.txtUserID_H, &w.txtSpoDate,
                       &w.txtCompName, &w.txtTAmt, &w.txtAAmt})
      EXPECT_EQ(t->Text(), "") << qPrintable(t->Name());
    EXPECT_EQ(w.fgItem.Rows(), 1);  // not the first document's lines
    EXPECT_EQ(w.elaMsg.Caption(), "");
    EXPECT_FALSE(w.cmdUpdate.Enabled());
    EXPECT_FALSE(w.cmdDelete.Enabled());
    // Browse mode entered again (after a cancel, a query) keeps them off.
    w.SetBrowseMode();
    EXPECT_FALSE(w.cmdUpdate.Enabled());
    EXPECT_FALSE(w.cmdDelete.Enabled());
    EXPECT_TRUE(w.cmdQuery.Enabled());

    db->exec(QStringLiteral("ALTER TABLE Gone RENAME TO %1").arg(c.table));
    w.DataDisp();
    EXPECT_EQ(w.txtSInNo.Text(), b.sinNo);
    EXPECT_EQ(w.fgItem.Rows(), 2);
    EXPECT_TRUE(w.cmdUpdate.Enabled());
    EXPECT_TRUE(w.cmdDelete.Enabled());
    EXPECT_EQ(w.elaMsg.Caption(), "第2/2筆資料");
  }
}

// Each line's mark is the one the check of its material gives: quoted for
// the supplier, quoted for another company only, stopped, without any
// quotation (marked where unquoted lines keep a price of 0), the tax line.
TEST_P(FixedPriceDisplay, EveryLineCarriesTheMarkOfItsCheck) {
  setParam("NoUpdatePrice", "Y");
  db->exec("INSERT INTO SUPP_PO (SuppNo, VURNo, DeptNo, PODateB, PODateE, POPrice, BestBuy) VALUES "
           "('S01', 'M001', 'B02', '2026/01/01 00:00:00', '2026/12/31 00:00:00', 20, 'Y'), "
           "('S02', 'M004', '', '2026/01/01 00:00:00', '2026/12/31 00:00:00', 20, 'Y'), "
           "('S01', 'M003', '', '2026/01/01 00:00:00', '2026/12/31 00:00:00', 20, 'Y')");
  Doc a = first();
  a.lines = {Line(1, "M001", "1", "1", "1"), Line(2, "M002", "1", "1", "1"), Line(3, "M003", "1", "1", "1"),
             Line(4, "M004", "1", "1", "1"), Line(5, "M999", "1", "1", "1"), Line(6, "TAX", "1", "1", "1")};
  store(a);
  fmBVR640& w = window();
  w.fgList.AddItem(listRow(a));
  w.fgList.Row = 1;
  w.DataDisp();
  ASSERT_EQ(w.fgItem.Rows(), 7);
  QStringList marks, checked;
  for (int r = 1; r < w.fgItem.Rows(); ++r) {
    marks << w.fgItem.TextMatrix(r, 21);
    QString fixed;
    Decimal price;
    w.CheckInuptVUR(a.sinDate, a.suppNo, a.deptNo, w.fgItem.TextMatrix(r, 3), price, fixed, false);
    checked << fixed;
  }
  EXPECT_EQ(marks, checked);
  EXPECT_EQ(marks, (QStringList{"Y", "Y", "Y", "", "Y", "Y"}));
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// The lines, their materials and their quotation marks come in a fixed
// number of statements, however many lines the document has.
TEST_P(FixedPriceDisplay, StatementsDoNotGrowWithTheLines) {
  fmBVR640& w = window();
  auto statements = [&](int lines) {
    Doc d;
    d.sinNo = QStringLiteral("A01-260302-%1").arg(lines, 3, 10, QLatin1Char('0'));
    d.sinDate = "2026/03/02";
    for (int i = 1; i <= lines; ++i)
      d.lines << Line(i, i % 2 ? "M001" : "M002", "1", "25", "25");
    store(d);
    w.fgList.Rows = 1;
    w.fgList.AddItem(listRow(d));
    w.fgList.Row = 1;
    const unsigned long long before = db::StatementsRun();
    w.DataDisp();
    EXPECT_EQ(w.fgItem.Rows(), lines + 1);
    EXPECT_EQ(w.fgItem.TextMatrix(lines, 21), lines % 2 ? "" : "Y");  // M002 is quoted
    return db::StatementsRun() - before;
  };
  EXPECT_EQ(statements(200), statements(1));
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

}  // namespace
