// The list row of a saved document: appended and filled after an add,
// reloaded in place after an update, one row per document, its names, sums
// and weekend colour, the list total and the counter; the document shown
// again as stored; a document that is gone, and a reload that fails.
#include "foundation/dates.h"
#include "receiving/document_fixture.h"
#include "storage/stored_rows.h"

namespace {

class Refresh : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    program.writeParamFile({{"AmtFmt", "#,##0"}});
  }

  static Doc doc(const QString& number, const QString& date) {
    Doc d;
    d.sinNo = number;
    d.sinDate = date;
    d.lines = {Line(1, "M001", "4", "25", "100")};
    return d;
  }
  // Goods of quantity 10 and amount 1,000, a tax line of 1 and 50; the
  // second line's payment code differs from the first's.
  static Doc saved() {
    Doc d;
    d.sinNo = "A01-240302-001";
    d.sinDate = "2024/03/02";  // a Saturday
    d.remark = "早上送達";
    d.invNo = "INV9";
    d.spoDate = "2024/03/01";
    d.slipDate = "2024/03/04";
    d.sendDate = "2024/03/05";
    d.payDate = "2024/04/10";
    DocLine second = Line(2, "M002", "6", "150", "900", "箱");
    second.paid = "02";
    d.lines = {Line(1, "M001", "4", "25", "100"), second, Line(3, "TAX", "1", "50", "50", "", "N", "")};
    return d;
  }

  // The header boxes as the user filled them for d.
  static void typeHeader(fmBVR640& w, const Doc& d) {
    w.txtSInDate.Text = d.sinDate;
    w.txtDeptNo.Text = d.deptNo;
    w.txtSuppNo.Text = d.suppNo;
    w.txtSlipType.Text = d.slipType;
    w.txtTaxRate.Text = d.taxRate;
    w.txtPaid.Text = d.paid;
    w.txtInvNo.Text = d.invNo;
    w.txtRemark.Text = d.remark;
    w.txtSpoDate.Text = d.spoDate;
    w.txtSlipDate.Text = d.slipDate;
    w.txtSendDate.Text = d.sendDate;
    w.txtPayDate.Text = d.payDate;
  }
  // The grid as entered: added lines, with the identities the save wrote back.
  static void typeLines(fmBVR640& w, const Doc& d, const QStringList& rnos) {
    w.fgItem.Rows = 1;
    for (int i = 0; i < d.lines.size(); ++i) {
      const DocLine& l = d.lines[i];
      w.fgItem.AddItem(QStringList{rnos.value(i), QString::number(l.item), "", l.vurNo, "", "", l.unit, l.qty,
                                   l.price, l.amount});
      w.fgItem.RowData(w.fgItem.Rows() - 1) = int(fgRowAdded);
    }
  }

  static QStringList listCells(fmBVR640& w, int r) {
    QStringList cells;
    for (int c = 0; c < w.fgList.Cols(); ++c) cells << w.fgList.TextMatrix(r, c);
    return cells;
  }
};
BVR_ENGINES(Refresh);

TEST_P(Refresh, AfterAnAddTheNewRowIsAppendedFilledAndShownAsStored) {
  const Doc earlier = doc("A01-240301-001", "2024/03/01");
  store(earlier);
  fmBVR640& w = window();
  w.fgList.AddItem(listRow(earlier, "1,234", "4"));
  w.fgList.AddItem(listRow(doc("A01-240229-001", "2024/02/29"), "56", "4"));
  w.fgList.Row = 1;

  // The document as the add left it on the window.
  const Doc d = saved();
  w.SetADDNEWMODE();
  typeHeader(w, d);
  w.txtIsuDate.Text = "2024/03/09";
  const QStringList rnos = store(d);
  w.txtSInNo.Text = d.sinNo;
  typeLines(w, d, rnos);

  w.RefreshFGListRow();
  ASSERT_EQ(w.fgList.Rows(), 4);
  EXPECT_EQ(w.fgList.Row(), 3);
  QStringList row = listCells(w, 3);
  EXPECT_FALSE(row[16].isEmpty());  // the header's creation time
  row[16] = "*";
  EXPECT_EQ(row, (QStringList{d.sinNo, "2024/03/02", "A01001", "總店001", "S01", "大華食品行", "1", "進貨", "INV9",
                              "0.05", "01", "1,050", "10", "2024/03/01", "早上送達", "u1", "*", "", "", "2024/03/04",
                              "2024/03/05", "2024/04/10"}));
  EXPECT_EQ(QVariant(w.fgList.Cell(flexcpForeColor, 3, 1)).toLongLong(), 255);  // a weekend date in red
  EXPECT_EQ(listCells(w, 1)[0], earlier.sinNo);  // the other rows stay

  // The window holds the document as stored: its header record, and its
  // lines with their identities and stored quantities, all loaded.
  EXPECT_EQ(w.txtRNO_H.Text(),
            db->scalar(QStringLiteral("SELECT RNo FROM SIN_H WHERE SINNO = '%1'").arg(d.sinNo)).toString());
  EXPECT_EQ(w.txtSpoDate.Text(), "2024/03/01");
  EXPECT_EQ(w.txtIsuDate.Text(), "");
  ASSERT_EQ(w.fgItem.Rows(), 4);
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(w.fgItem.TextMatrix(r, 0), rnos[r - 1]);
    EXPECT_EQ(w.fgItem.TextMatrix(r, 19), w.fgItem.TextMatrix(r, 7));
    EXPECT_EQ(RowState(w.fgItem, r), fgRowLoaded);
  }
  EXPECT_EQ(w.fgItem.TextMatrix(2, 4), "雞蛋");
  EXPECT_EQ(w.txtTAmt.Text(), "1,000");
  EXPECT_EQ(w.txtTaxAmt.Text(), "50");
  EXPECT_EQ(w.txtAAmt.Text(), "1,050");
  EXPECT_EQ(w.txtTotalPay.Text(), "2,340");
  EXPECT_EQ(w.elaMsg.Caption(), "第3/3筆資料");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Refresh, AfterAnUpdateTheRowIsReloadedInPlace) {
  const Doc a = doc("A01-240301-001", "2024/03/01"), c = doc("A01-240301-003", "2024/03/01");
  Doc b = saved();
  store(a);
  const QStringList rnos = store(b);
  store(c);
  fmBVR640& w = window();
  listAndUpdate(w, {a, b, c}, 2);
  ASSERT_EQ(w.txtSInNo.Text(), b.sinNo);
  ASSERT_EQ(w.fgItem.Rows(), 4);
  const QStringList first = listCells(w, 1), third = listCells(w, 3);

  // What the update stored: a changed quantity, a deleted line, a new remark.
  db->exec(QStringLiteral("UPDATE SIN SET InQty = 8, InAmt = 200, UpdUserID = 'u2' WHERE RNo = %1").arg(rnos[0]));
  db->exec(QStringLiteral("DELETE FROM SIN WHERE RNo = %1").arg(rnos[1]));
  db->exec(QStringLiteral("UPDATE SIN_H SET Remark = '改', UpdUserID = 'u2' WHERE SINNO = '%1'").arg(b.sinNo));
  w.txtRemark.Text = "改";
  w.fgItem.TextMatrix(1, 7) = "8";
  w.fgItem.RowData(1) = int(fgRowChanged);
  w.fgItem.RowData(2) = int(fgRowDeleted);
  w.fgItem.RowHeight(2) = 1;

  w.RefreshFGListRow();
  ASSERT_EQ(w.fgList.Rows(), 4);
  EXPECT_EQ(w.fgList.Row(), 2);
  EXPECT_EQ(listCells(w, 1), first);
  EXPECT_EQ(listCells(w, 3), third);
  EXPECT_EQ(w.fgList.TextMatrix(2, 0), b.sinNo);
  EXPECT_EQ(w.fgList.TextMatrix(2, 11), "250");
  EXPECT_EQ(w.fgList.TextMatrix(2, 12), "8");
  EXPECT_EQ(w.fgList.TextMatrix(2, 14), "改");
  EXPECT_EQ(w.fgList.TextMatrix(2, 17), "u2");
  EXPECT_EQ(w.txtTotalPay.Text(), "450");
  // The deleted line is gone with its row, the others are as stored.
  ASSERT_EQ(w.fgItem.Rows(), 3);
  EXPECT_EQ(w.fgItem.TextMatrix(1, 0), rnos[0]);
  EXPECT_EQ(w.fgItem.TextMatrix(1, 19), "8");
  EXPECT_EQ(w.fgItem.TextMatrix(2, 3), "TAX");
  for (int r = 1; r <= 2; ++r) EXPECT_EQ(RowState(w.fgItem, r), fgRowLoaded);
  EXPECT_EQ(w.elaMsg.Caption(), "第2/3筆資料");
  EXPECT_EQ(fmBVR640Probe::mode(w), "UPDATEMODE");  // the confirm command switches afterwards
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Refresh, ADocumentThatIsGoneLosesItsRowAndANeighbourIsShown) {
  const Doc docs[] = {doc("A01-240301-001", "2024/03/01"), doc("A01-240301-002", "2024/03/01"),
                      doc("A01-240301-003", "2024/03/01")};
  struct Case {
    int listed;     // documents in the list
    int row;        // the updated document's row
    int rowAfter;   // 0: the initial mode, nothing shown
    int shownDoc;   // index into docs
  };
  const Case cases[] = {{3, 2, 2, 2}, {3, 3, 2, 1}, {1, 1, 0, -1}};
  fmBVR640& w = window();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    db->exec("DELETE FROM SIN");
    db->exec("DELETE FROM SIN_H");
    QList<Doc> listed;
    for (int i = 0; i < c.listed; ++i) {
      store(docs[i]);
      listed << docs[i];
    }
    listAndUpdate(w, listed, c.row);
    db->exec(QStringLiteral("DELETE FROM SIN WHERE SinNo = '%1'").arg(docs[c.row - 1].sinNo));

    w.RefreshFGListRow();
    EXPECT_EQ(w.fgList.Rows(), c.listed);
    if (c.rowAfter == 0) {
      EXPECT_EQ(fmBVR640Probe::mode(w), "INITMODE");
      EXPECT_EQ(w.txtSInNo.Text(), "");
      EXPECT_EQ(w.fgItem.Rows(), 1);
    } else {
      EXPECT_EQ(w.fgList.Row(), c.rowAfter);
      EXPECT_EQ(w.txtSInNo.Text(), docs[c.shownDoc].sinNo);
      EXPECT_EQ(w.fgItem.Rows(), 2);
      EXPECT_EQ(w.elaMsg.Caption(), QStringLiteral("第%1/%2筆資料").arg(c.rowAfter).arg(c.listed - 1));
    }
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// A document the list query cannot find right after its add leaves no row
// standing for no document.
TEST_P(Refresh, AnAddedDocumentNotFoundAddsNoRow) {
  const Doc a = doc("A01-240301-001", "2024/03/01");
  store(a);
  fmBVR640& w = window();
  w.fgList.AddItem(listRow(a, "100", "4"));
  w.fgList.Row = 1;
  w.SetADDNEWMODE();
  w.txtSInNo.Text = "A01-240301-009";
  w.txtDeptNo.Text = "A01001";
  w.RefreshFGListRow();
  ASSERT_EQ(w.fgList.Rows(), 2);
  EXPECT_EQ(w.fgList.TextMatrix(1, 0), a.sinNo);
  EXPECT_EQ(w.txtSInNo.Text(), a.sinNo);  // the neighbour, shown

  w.fgList.Rows = 1;
  w.SetADDNEWMODE();
  w.txtSInNo.Text = "A01-240301-009";
  w.RefreshFGListRow();
  EXPECT_EQ(w.fgList.Rows(), 1);
  EXPECT_EQ(fmBVR640Probe::mode(w), "INITMODE");
}

// Without the header table the row takes its values from the document's
// first line, however its other lines differ.
TEST_P(Refresh, WithoutTheHeaderTableTheFirstLineGivesTheRow) {
  db->exec("DROP TABLE SIN_H");
  Doc d = saved();
  d.lines[0].remark = "第一行";
  d.lines[1].remark = "第二行";
  fmBVR640& w = window();
  w.SetADDNEWMODE();
  typeHeader(w, d);
  const QStringList rnos = store(d, false);
  w.txtSInNo.Text = d.sinNo;
  typeLines(w, d, rnos);
  w.RefreshFGListRow();
  ASSERT_EQ(w.fgList.Rows(), 2);
  QStringList row = listCells(w, 1);
  EXPECT_FALSE(row[16].isEmpty());
  row[16] = "*";
  EXPECT_EQ(row, (QStringList{d.sinNo, "2024/03/02", "A01001", "總店001", "S01", "大華食品行", "1", "進貨", "INV9",
                              "0.05", "01", "1,050", "10", "", "第一行", "u1", "*", "", "", "", "", ""}));
  EXPECT_EQ(w.elaMsg.Caption(), "第1/1筆資料");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// After an update whose reload fails the row goes (the document stays
// stored), and a neighbour that cannot be shown leaves the window empty with
// update and delete off.
TEST_P(Refresh, AFailingReloadAfterAnUpdate) {
  const Doc a = doc("A01-240301-001", "2024/03/01"), b = doc("A01-240301-002", "2024/03/01");
  store(a);
  store(b);
  fmBVR640& w = window();
  listAndUpdate(w, {a, b}, 1);
  db->exec("ALTER TABLE SIN_H RENAME TO Gone");
  w.RefreshFGListRow();
  // Not known to be gone: the row stays, the window shows nothing of it.
  EXPECT_EQ(boxesSaying("處理程序: (basADOFG_LoadFGRow)"), 1);
  EXPECT_EQ(prompts.boxes().size(), 1);
  ASSERT_EQ(w.fgList.Rows(), 3);
  EXPECT_EQ(w.fgList.TextMatrix(1, 0), a.sinNo);
  EXPECT_EQ(w.txtSInNo.Text(), "");
  EXPECT_EQ(w.fgItem.Rows(), 1);
  w.SetBrowseMode();
  EXPECT_FALSE(w.cmdUpdate.Enabled());
  EXPECT_FALSE(w.cmdDelete.Enabled());
  db->exec("ALTER TABLE Gone RENAME TO SIN_H");
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM SIN WHERE SinNo = '%1'").arg(a.sinNo)).toInt(), 1);
}

// The whole road: a document typed and confirmed is saved, its list row
// refreshed, and then shown again from that row. Both times the window shows
// exactly what is stored, and showing writes nothing.
TEST_P(Refresh, ASavedDocumentShowsExactlyWhatWasSaved) {
  fmBVR640& w = window();
  Press(w.cmdAddnew);
  Doc d;
  d.sinDate = "2024/03/15";
  d.remark = "早班";
  d.invNo = "AB12345678";
  d.spoDate = "2024/03/14";
  d.slipDate = "2024/03/18";
  d.sendDate = "2024/03/19";
  d.payDate = "2024/04/10";
  typeHeader(w, d);
  w.txtSuppName.Text = "大華食品行";  // as the supplier box's check leaves it
  // The lines as line entry leaves them.
  const std::vector<std::vector<std::pair<int, QString>>> typed = {
      {{2, "S01-001"}, {3, "M001"}, {4, "高麗菜"}, {6, "斤"}, {7, "5"}, {8, "25"}, {9, "125"}, {10, "Y"},
       {11, "01"}, {12, "湯用"}, {13, "1"}, {14, "斤"}, {25, "應稅"}},
      {{2, "S01-002"}, {3, "M002"}, {4, "雞蛋"}, {6, "箱"}, {7, "2"}, {8, "700"}, {9, "1,400"}, {10, "Y"},
       {11, "05"}, {13, "1"}, {14, "箱"}, {24, "2"}, {25, "應稅"}},
      {{3, "TAX"}, {7, "1"}, {8, "76"}, {9, "76"}}};
  for (const auto& cells : typed) {
    FGAddItem(w.fgItem, 1);
    for (const auto& [col, text] : cells) w.fgItem.TextMatrix(w.fgItem.Rows() - 1, col) = text;
  }
  Press(w.cmdExec);
  ASSERT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  ASSERT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));

  // What the window shows, box by box and cell by cell.
  auto shown = [&w] {
    QStringList out;
    for (TextBox* t : {&w.txtSInNo, &w.txtSInDate, &w.txtDeptNo, &w.txtDeptName, &w.txtSuppNo, &w.txtSuppName,
                       &w.txtSlipType, &w.txtSlipTypeName, &w.txtInvNo, &w.txtTaxRate, &w.txtPaid, &w.txtRemark,
                       &w.txtSpoDate, &w.txtSlipDate, &w.txtSendDate, &w.txtPayDate, &w.txtRNO_H, &w.txtUserID_H,
                       &w.txtTAmt, &w.txtTaxAmt, &w.txtAAmt, &w.txtTotalPay})
      out << t->Name() + "=" + t->Text();
    for (int r = 0; r < w.fgItem.Rows(); ++r)
      out << itemRow(w, r).join("|") + " state " + QString::number(RowState(w.fgItem, r));
    for (int r = 0; r < w.fgList.Rows(); ++r) out << listCells(w, r).join("|");
    return out;
  };
  auto stored = [] {
    QStringList out;
    for (const char* table : {"SIN", "SIN_H", "VUR", "SUPP_S"})
      for (const StoredRow& row : StoredRows(QStringLiteral("SELECT * FROM %1 ORDER BY RNo").arg(table)))
        for (const auto& [column, value] : row) out << QString::fromLatin1(table) + "." + column + "=" + value;
    return out;
  };
  const QStringList afterSave = shown();
  const QStringList database = stored();
  w.DataDisp();
  EXPECT_EQ(shown(), afterSave);
  EXPECT_EQ(stored(), database);
  EXPECT_EQ(w.elaMsg.Caption(), "第1/1筆資料");
  EXPECT_TRUE(prompts.boxes().isEmpty());

  // And what it shows is what is stored: the header ...
  const std::vector<StoredRow> heads = StoredRows("SELECT * FROM SIN_H");
  ASSERT_EQ(heads.size(), 1u);
  const StoredRow& h = heads[0];
  EXPECT_EQ(w.txtSInNo.Text(), h.at("SINNO"));
  EXPECT_EQ(w.txtRNO_H.Text(), h.at("RNO"));
  EXPECT_EQ(w.txtUserID_H.Text(), h.at("USERID"));
  const std::pair<TextBox*, const char*> dates[] = {{&w.txtSInDate, "SINDATE"}, {&w.txtSpoDate, "SPODATE"},
                                                    {&w.txtSlipDate, "SLIPDATE"}, {&w.txtSendDate, "SENDDATE"},
                                                    {&w.txtPayDate, "PAYDATE"}};
  for (const auto& [box, column] : dates)
    EXPECT_EQ(DBDateSave(box->Text) + " 00:00:00", h.at(column)) << column;
  const std::pair<TextBox*, const char*> texts[] = {{&w.txtDeptNo, "DEPTNO"}, {&w.txtSuppNo, "SUPPNO"},
                                                    {&w.txtSlipType, "SLIPTYPE"}, {&w.txtTaxRate, "TAXRATE"},
                                                    {&w.txtPaid, "PAID"}, {&w.txtInvNo, "INVNO"},
                                                    {&w.txtRemark, "REMARK"}};
  for (const auto& [box, column] : texts) EXPECT_EQ(box->Text(), h.at(column)) << column;
  // ... the lines, each under its identity with its stored quantity ...
  const std::vector<StoredRow> lines = StoredRows("SELECT * FROM SIN ORDER BY ItemNo");
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_EQ(w.fgItem.Rows(), 4);
  const std::pair<int, const char*> columns[] = {{0, "RNO"},   {1, "ITEMNO"}, {3, "VURNO"},   {6, "UNIT"},
                                                 {7, "INQTY"}, {8, "INPRICE"}, {9, "INAMT"},  {10, "VURFLAG"},
                                                 {11, "LTYPE"}, {12, "DSPEC"}, {13, "UQTY"}, {14, "UUNIT"},
                                                 {15, "USERID"}, {16, "UPDUSERID"}, {19, "INQTY"}, {20, "RCVQTY"},
                                                 {23, "QRYQTY"}};
  for (int r = 1; r <= 3; ++r)
    for (const auto& [col, column] : columns)
      EXPECT_EQ(w.fgItem.TextMatrix(r, col), lines[size_t(r - 1)].at(column)) << r << " " << column;
  // ... the totals and the list row.
  EXPECT_EQ(w.txtTAmt.Text(), "1,525");
  EXPECT_EQ(w.txtTaxAmt.Text(), "76");
  EXPECT_EQ(w.txtAAmt.Text(), "1,601");
  QStringList row = listCells(w, 1);
  row[16] = "*";
  EXPECT_EQ(row, (QStringList{h.at("SINNO"), "2024/03/15", "A01001", "總店001", "S01", "大華食品行", "1", "進貨",
                              "AB12345678", "0.05", "01", "1,601", "7", "2024/03/14", "早班", "u1", "*", "", "",
                              "2024/03/18", "2024/03/19", "2024/04/10"}));
}

// Refreshing the row of a saved document sends as many statements for one
// line as for two hundred.
TEST_P(Refresh, StatementsDoNotGrowWithTheLines) {
  fmBVR640& w = window();
  auto statements = [&](int lines) {
    Doc d = doc(QStringLiteral("A01-240301-%1").arg(lines, 3, 10, QLatin1Char('0')), "2024/03/01");
    d.lines.clear();
    for (int i = 1; i <= lines; ++i) d.lines << Line(i, "M001", "4", "25", "100");
    w.SetADDNEWMODE();
    typeHeader(w, d);
    const QStringList rnos = store(d);
    w.txtSInNo.Text = d.sinNo;
    typeLines(w, d, rnos);
    const unsigned long long before = db::StatementsRun();
    w.RefreshFGListRow();
    EXPECT_EQ(w.fgItem.Rows(), lines + 1);
    return db::StatementsRun() - before;
  };
  EXPECT_EQ(statements(200), statements(1));
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

}  // namespace
