// Changing and deleting a stored receiving document from the window: lines
// rewritten, added and deleted by their row states with their stock and
// history, the header rewritten or removed, the accepted-document rule, a
// failure that changes nothing, a document saved again unchanged, and the
// delete's stock give-back and audit row, on every engine.
#include "foundation/gridbind.h"
#include "receiving/document_fixture.h"
#include "storage/stored_rows.h"

namespace {

const QString kNumber = QStringLiteral("A01-240302-001");

class UpdateDelete : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    program.writeParamFile({{"AmtFmt", "#,##0.00"}});
    db->exec("UPDATE VUR SET VURQty = 100");
  }

  // Cabbage 4 and eggs 6 into stock, rice 2 not, and the tax line.
  static Doc stored(const QString& number = kNumber) {
    Doc d;
    d.sinNo = number;
    d.sinDate = "2024/03/02";
    d.remark = "早上送達";
    d.spoDate = "2024/03/01";
    d.lines = {Line(1, "M001", "4", "25", "100"), Line(2, "M002", "6", "700", "4200", "箱"),
               Line(3, "M004", "2", "1150", "2300", "包", "N"), Line(4, "TAX", "1", "330", "330", "", "N", "")};
    return d;
  }
  // The document stored and opened for update in the window.
  fmBVR640& opened(const Doc& d = stored(), bool header = true) {
    store(d, header);
    fmBVR640& w = window();
    listAndUpdate(w, {d}, 1);
    return w;
  }
  static void deleteLine(fmBVR640& w, int r) {
    w.fgItem.Row = r;
    w.cmdDelItem_Click();
  }
  static int addLine(fmBVR640& w, const QString& code, const QString& qty, const QString& price,
                     const QString& amount) {
    FGAddItem(w.fgItem, 1);
    const int r = w.fgItem.Rows() - 1;
    for (auto [col, text] : {std::pair{3, code}, {6, QStringLiteral("箱")}, {7, qty}, {8, price}, {9, amount},
                             {10, QStringLiteral("Y")}, {11, QStringLiteral("05")}, {25, QStringLiteral("應稅")}})
      w.fgItem.TextMatrix(r, col) = text;
    return r;
  }
  static void change(fmBVR640& w, int r, int col, const QString& text) {
    w.fgItem.TextMatrix(r, col) = text;
    w.fgItem.RowData(r) = int(fgRowChanged);
  }

  std::vector<StoredRow> lines(const QString& number = kNumber) {
    return StoredRows("SELECT * FROM SIN WHERE SInNo = ? ORDER BY ItemNo", {number});
  }
  QString stock(const QString& code) {
    return Decimal::fromVariant(db->scalar(QStringLiteral("SELECT VURQty FROM VUR WHERE VURNo = '%1'").arg(code)))
        .toString();
  }
  int count(const QString& sql) { return db->scalar(sql).toInt(); }
};
BVR_ENGINES(UpdateDelete);

TEST_P(UpdateDelete, LinesAreRewrittenAddedAndDeletedWithTheirStockHistoryAndHeader) {
  setParam("UseSOut", "Y");
  fmBVR640& w = opened();
  // Transferred to a voucher meanwhile: the update keeps the mark.
  db->exec(QStringLiteral("UPDATE SIN_H SET SlipNo = 'V0001' WHERE SINNO = '%1'").arg(kNumber));
  ASSERT_EQ(w.fgItem.Rows(), 5);
  change(w, 1, 7, "10");
  change(w, 1, 8, "12.34567");
  deleteLine(w, 2);
  const int added = addLine(w, "M002", "3", "1,234.50", "");
  w.txtRemark.Text = "下午補送";
  G.gsUserID = "u2";

  Press(w.cmdExec);

  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
  const std::vector<StoredRow> rows = lines();
  ASSERT_EQ(rows.size(), 4u);
  ExpectColumns(rows[0], {{"VURNO", "M001"}, {"INQTY", "10"}, {"INPRICE", "12.3457"}, {"QRYQTY", "4"},
                          {"RCVQTY", "0"}, {"USERID", "u1"}, {"UPDUSERID", "u2"}, {"SPODATE", "NULL"},
                          {"REMARK", "下午補送"}});
  ExpectColumns(rows[1], {{"ITEMNO", "2"}, {"VURNO", "M004"}, {"INQTY", "2"}, {"UPDUSERID", "u2"}});
  ExpectColumns(rows[2], {{"ITEMNO", "3"}, {"VURNO", "TAX"}});
  ExpectColumns(rows[3], {{"ITEMNO", "4"}, {"VURNO", "M002"}, {"INQTY", "3"}, {"INPRICE", "1234.5"}, {"INAMT", "0"},
                          {"QRYQTY", "0"}, {"USERID", ""}, {"UPDUSERID", "u2"}});
  EXPECT_EQ(rows[3].at("RNO"), w.fgItem.TextMatrix(added - 1, 0));  // shown as stored after the refresh
  // Stock: cabbage by the difference, eggs out by the deleted 6 and in by the added 3, rice not kept in stock.
  EXPECT_EQ(stock("M001"), "106");
  EXPECT_EQ(stock("M002"), "97");
  EXPECT_EQ(stock("M004"), "100");
  // History for the added line only.
  const std::vector<StoredRow> history = StoredRows("SELECT * FROM SUPP_S ORDER BY VURNo");
  ASSERT_EQ(history.size(), 1u);
  ExpectColumns(history[0], {{"VURNO", "M002"}, {"INQTY", "3"}, {"BUYPRICE", "1234.5"}, {"SINNO", kNumber}});
  const std::vector<StoredRow> header = StoredRows("SELECT * FROM SIN_H");
  ASSERT_EQ(header.size(), 1u);
  ExpectColumns(header[0], {{"REMARK", "下午補送"}, {"SLIPNO", "V0001"}, {"UPDUSERID", "u2"}, {"USERID", "u1"},
                            {"SPODATE", "2024/03/01 00:00:00"}});
}

// Stock moves by what the lines stored: a line moved to another material or
// stock flag takes its stored quantity out of the stored material, also when
// it is deleted after the change; a second save right after posts nothing.
TEST_P(UpdateDelete, StockFollowsWhatTheLinesStoredAndASecondSavePostsNothing) {
  setParam("UseSOut", "Y");
  fmBVR640& w = opened();
  change(w, 1, 3, "M002");  // cabbage 4 becomes eggs 5
  change(w, 1, 7, "5");
  change(w, 2, 3, "M004");  // eggs 6 edited, then deleted
  change(w, 2, 10, "N");
  deleteLine(w, 2);
  change(w, 3, 10, "Y");  // rice 2 now kept in stock
  const int added = addLine(w, "M001", "1", "25", "25");
  ASSERT_TRUE(w.ExecUpdate());
  EXPECT_EQ(stock("M001"), "97");   // 100 - 4 + 1
  EXPECT_EQ(stock("M002"), "99");   // 100 + 5 - 6
  EXPECT_EQ(stock("M004"), "102");  // stored without stock: 2 in
  EXPECT_EQ(RowState(w.fgItem, added - 1), fgRowLoaded);

  const QStringList stamps{"UPDDATE", "UPDUSERID"};
  const QString once = Snapshot({"SIN", "SIN_H", "SUPP_S", "VUR"}, stamps);
  ASSERT_TRUE(w.ExecUpdate());
  EXPECT_EQ(Snapshot({"SIN", "SIN_H", "SUPP_S", "VUR"}, stamps), once);
}

// A stored line whose code was emptied is neither written nor posted: its
// row and the stock it brought stay as they were.
TEST_P(UpdateDelete, ALineWithoutAMaterialPostsNothing) {
  setParam("UseSOut", "Y");
  fmBVR640& w = opened();
  change(w, 1, 3, "");
  change(w, 2, 3, " ");
  deleteLine(w, 2);
  ASSERT_TRUE(w.ExecUpdate());
  EXPECT_EQ(stock("M001"), "100");
  EXPECT_EQ(stock("M002"), "100");
  EXPECT_EQ(lines().size(), 4u);
}

TEST_P(UpdateDelete, ADocumentSavedShownAndSavedAgainUnchangedStaysAsItWas) {
  setParam("UseSOut", "Y");
  fmBVR640& w = window();
  Press(w.cmdAddnew);
  w.txtSInDate.Text = "2024/03/15";
  w.txtDeptNo.Text = "A01001";
  w.txtSuppNo.Text = "S01";
  w.txtSlipType.Text = "1";
  w.txtTaxRate.Text = "0.05";
  w.txtPaid.Text = "01";
  addLine(w, "M001", "2.5", "25", "62.50");
  addLine(w, "M002", "6", "700.1234", "4,200.74");
  w.fgItem.TextMatrix(2, 13) = "15";
  w.fgItem.TextMatrix(2, 14) = "斤";
  Press(w.cmdExec);
  ASSERT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  // Only the stamps of who changed it and when may move.
  const QStringList stamps{"UPDDATE", "UPDUSERID"};
  const QString saved = Snapshot({"SIN", "SIN_H", "SUPP_S", "VUR", "SIN_PO"}, stamps);
  // The window's lines, but who changed them and when.
  const auto shown = [&w](int r) {
    QStringList cells = itemRow(w, r);
    cells[16] = cells[18] = QString();
    return cells;
  };
  const QStringList firstLine = shown(1), secondLine = shown(2);

  w.DataDisp();
  w.cmdUpdate_Click();
  ASSERT_EQ(fmBVR640Probe::mode(w), "UPDATEMODE");
  Press(w.cmdExec);
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
  EXPECT_EQ(Snapshot({"SIN", "SIN_H", "SUPP_S", "VUR", "SIN_PO"}, stamps), saved);
  EXPECT_EQ(shown(1), firstLine);
  EXPECT_EQ(shown(2), secondLine);
  EXPECT_EQ(stock("M001"), "102.5");
  EXPECT_EQ(stock("M002"), "106");
}

TEST_P(UpdateDelete, WithEveryLineDeletedTheDocumentIsGoneAndTheTaxLineAloneKeepsIt) {
  for (bool keepTax : {false, true}) {
    SCOPED_TRACE(keepTax);
    db->exec("DELETE FROM SIN");
    db->exec("DELETE FROM SIN_H");
    fmBVR640& w = opened();
    for (int r = 1; r <= (keepTax ? 3 : 4); ++r) deleteLine(w, r);
    EXPECT_TRUE(w.ExecUpdate());
    EXPECT_EQ(count("SELECT count(*) FROM SIN"), keepTax ? 1 : 0);
    EXPECT_EQ(count("SELECT count(*) FROM SIN_H"), keepTax ? 1 : 0);
    DestroyDefaultInstances();
  }
}

TEST_P(UpdateDelete, AnAcceptedDocumentIsChangedByTheManagersOnlyUnderFixedPrices) {
  struct Case {
    const char* number;
    const char* fixedPrice;
    const char* group;
    bool saved;
  };
  const Case cases[] = {
      {"A01B240302-001", "Y", "QMLOR", false}, {"A01b240302-001", "Y", "STAFF", false},
      {"A01B240302-001", "Y", "admin", true},  {"A01B240302-001", "Y", "Super", true},
      {"A01B240302-001", "N", "STAFF", true},  {"A01-240302-001", "Y", "STAFF", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " " + c.fixedPrice + " " + c.group);
    db->exec("DELETE FROM SIN");
    db->exec("DELETE FROM SIN_H");
    setParam("FixedPrice", c.fixedPrice);
    G.gsGrpID = "STAFF";
    fmBVR640& w = opened(stored(c.number));
    change(w, 1, 7, "5");
    G.gsGrpID = c.group;
    EXPECT_EQ(w.ExecUpdate(), c.saved);
    EXPECT_EQ(lines(c.number).at(0).at("INQTY"), c.saved ? "5" : "4");
    EXPECT_EQ(w.elaMsg.Caption(), c.saved ? "" : "此進貨單已驗收,不可再重複驗收");
    DestroyDefaultInstances();
  }
}

TEST_P(UpdateDelete, AFailureOnTheWayChangesNothing) {
  setParam("UseSOut", "Y");
  // A line deleted here that another workstation removed meanwhile.
  {
    fmBVR640& w = opened();
    change(w, 1, 7, "9");
    deleteLine(w, 2);
    db->exec(QStringLiteral("DELETE FROM SIN WHERE RNo = %1").arg(w.fgItem.TextMatrix(2, 0)));
    const QString before = Snapshot();
    EXPECT_FALSE(w.ExecUpdate());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(reports("ExecUpdate"), 1);
    DestroyDefaultInstances();
  }
  // The whole document deleted by another workstation meanwhile.
  {
    db->exec("DELETE FROM SIN");
    db->exec("DELETE FROM SIN_H");
    fmBVR640& w = opened();
    change(w, 1, 7, "9");
    addLine(w, "M002", "3", "700", "2100");
    db->exec("DELETE FROM SIN");
    db->exec("DELETE FROM SIN_H");
    const QString before = Snapshot();
    EXPECT_FALSE(w.ExecUpdate());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(reports("ExecUpdate"), 2);
    DestroyDefaultInstances();
  }
  // An added line the database refuses, after the other lines were rewritten.
  db->exec("DELETE FROM SIN");
  db->exec("DELETE FROM SIN_H");
  if (isPostgres())
    db->exec("ALTER TABLE SIN ADD CONSTRAINT refuse_line CHECK (InQty <> 77)");
  else
    db->exec("CREATE TRIGGER refuse_line BEFORE INSERT ON SIN WHEN NEW.InQty = 77 "
             "BEGIN SELECT RAISE(ABORT, 'line refused'); END");
  fmBVR640& w = opened();
  change(w, 1, 7, "9");
  addLine(w, "M002", "77", "700", "53900");
  const QString before = Snapshot();
  EXPECT_FALSE(w.ExecUpdate());
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(reports("ADD_SIN"), 1);
}

TEST_P(UpdateDelete, TheHeadOfficeWritesTheReceivedQuantityAndAnImportMarksItsOrderLines) {
  setParam("HeadOffice", "Y");
  db->exec("INSERT INTO SIN_PO (SPODate, DeptNo, SuppNo, VURNo, Price, Qty, Remark) VALUES "
           "('2026/03/02 00:00:00', 'A01001', 'S01', 'M002', 700, 5, '')");
  fmBVR640& w = opened();
  const int imported = addLine(w, "M001", "30", "25", "750");
  w.fgItem.TextMatrix(imported, 22) = "1";
  w.mvImportSPODate = "2026/03/02";
  w.mvImportSuppNo = "S01";
  w.mvImportDeptNo = "A01001";
  ASSERT_TRUE(w.ExecUpdate());
  for (const StoredRow& row : lines()) EXPECT_EQ(row.at("RCVQTY"), row.at("INQTY")) << qPrintable(row.at("VURNO"));
  // The imported material's order line is received, the other one stays open.
  const std::vector<StoredRow> order = StoredRows("SELECT VURNo, Remark FROM SIN_PO ORDER BY VURNo");
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].at("REMARK"), "Y");
  EXPECT_EQ(order[1].at("REMARK"), "");
}

TEST_P(UpdateDelete, WithoutTheHeaderTableOnlyTheLinesAreWritten) {
  db->exec("DROP TABLE SIN_H");
  fmBVR640& w = opened(stored(), false);
  ASSERT_FALSE(w.mbHaveSIN_H);
  change(w, 1, 7, "8");
  ASSERT_TRUE(w.ExecUpdate());
  EXPECT_EQ(lines().at(0).at("INQTY"), "8");
  for (int r = 1; r <= 4; ++r) deleteLine(w, r);
  EXPECT_TRUE(w.ExecUpdate());
  EXPECT_EQ(count("SELECT count(*) FROM SIN"), 0);
}

TEST_P(UpdateDelete, ADeleteGivesTheStockBackAndRemovesLinesAndHeaderWithAnAuditRow) {
  // The give-back follows the shown stock flags alone, also where the save posted nothing.
  setParam("UseSOut", "Y");
  setParam("UseRcvWork", "Y");
  store(stored("A01-240302-002"));
  fmBVR640& w = opened();
  const int logs = count("SELECT count(*) FROM xxAPLOG");
  ASSERT_TRUE(fmBVR640Probe::execDelete(w));
  EXPECT_EQ(stock("M001"), "96");
  EXPECT_EQ(stock("M002"), "94");
  EXPECT_EQ(stock("M004"), "100");
  EXPECT_EQ(lines().size(), 0u);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SIN_H WHERE SINNO = '%1'").arg(kNumber)), 0);
  EXPECT_EQ(lines("A01-240302-002").size(), 4u);  // another document stays
  const std::vector<StoredRow> log = StoredRows("SELECT * FROM xxAPLOG ORDER BY FileDate");
  ASSERT_EQ(int(log.size()), logs + 1);
  ExpectColumns(log.back(), {{"ACTIONID", "Delete"}, {"LOGMSG", kNumber}, {"USERID", "u1"}});
  EXPECT_EQ(w.fgItem.Rows(), 5);  // the window is emptied by the delete command
}

TEST_P(UpdateDelete, ADeleteThatCannotGiveTheStockBackDeletesNothing) {
  setParam("UseSOut", "Y");
  fmBVR640& w = opened();
  w.fgItem.TextMatrix(2, 7) = "";
  const QString before = Snapshot({"SIN", "SIN_H", "VUR", "xxAPLOG"});
  EXPECT_FALSE(fmBVR640Probe::execDelete(w));
  EXPECT_EQ(reports("ExecDelete"), 1);
  EXPECT_EQ(Snapshot({"SIN", "SIN_H", "VUR", "xxAPLOG"}), before);

  w.fgItem.TextMatrix(2, 7) = "6";
  w.txtSInNo.Text = "  ";
  EXPECT_FALSE(fmBVR640Probe::execDelete(w));
  EXPECT_EQ(Snapshot({"SIN", "SIN_H", "VUR", "xxAPLOG"}), before);
}

// The delete command on listed documents: the next one shown, the last one
// leaving the window empty, the refusals, No to the question, a failure.
TEST_P(UpdateDelete, TheDeleteCommandShowsTheNextDocumentOrEmptiesTheWindow) {
  const QString numbers[] = {"A01-240302-001", "A01-240302-002", "A01-240302-003"};
  for (const QString& n : numbers) store(stored(n));
  fmBVR640& w = window();
  w.fgList.Rows = 1;
  for (const QString& n : numbers) w.fgList.AddItem(listRow(stored(n), "100", "4"));
  const auto show = [&w](int row) {
    w.fgList.Row = row;
    w.SetBrowseMode();
    w.DataDisp();
  };
  struct Step {
    int row;             // the document deleted
    QString shownAfter;  // empty: nothing is shown, the window is in initial mode
    QString bar;         // the shown document's counter
  };
  // The middle one, then the last one, then the one left.
  const Step steps[] = {{2, numbers[2], "第2/2筆資料"}, {2, numbers[0], "第1/1筆資料"}, {1, "", ""}};
  for (const Step& step : steps) {
    show(step.row);
    const QString number = w.txtSInNo.Text;
    prompts.answerBox(vbYes);
    Press(w.cmdDelete);
    EXPECT_EQ(lines(number).size(), 0u) << qPrintable(number);
    EXPECT_EQ(w.elaMsg.Caption(), step.bar);
    EXPECT_EQ(w.txtSInNo.Text(), step.shownAfter);
    EXPECT_EQ(fmBVR640Probe::mode(w), step.shownAfter.isEmpty() ? "INITMODE" : "BROWSEMODE");
    EXPECT_EQ(w.cmdDelete.Enabled(), !step.shownAfter.isEmpty());
  }
  EXPECT_EQ(w.fgList.Rows(), 1);
  EXPECT_EQ(prompts.boxPrompts(), QStringList(3, "確定要刪除這筆資料嗎？"));
}

// A row chosen while the list print picks columns is the document shown
// afterwards, so the delete removes the document its row stands for.
TEST_P(UpdateDelete, AfterAListPrintTheCurrentRowIsTheShownDocument) {
  const QString numbers[] = {"A01-240302-001", "A01-240302-002"};
  for (const QString& n : numbers) store(stored(n));
  fmBVR640& w = window();
  w.fgList.Rows = 1;
  for (const QString& n : numbers) w.fgList.AddItem(listRow(stored(n), "100", "4"));
  w.fgList.Row = 1;
  w.SetBrowseMode();
  w.DataDisp();
  prompts.answerBox(vbYes);
  Press(w.cmdPrint);
  w.fgList.Row = 2;
  PressKey(w, Qt::Key_F4);
  ASSERT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_EQ(w.txtSInNo.Text(), w.fgList.TextMatrix(w.fgList.Row(), 0));
  prompts.answerBox(vbYes);
  Press(w.cmdDelete);
  EXPECT_EQ(w.fgList.Rows(), 2);
  EXPECT_EQ(w.fgList.TextMatrix(1, 0) == numbers[0], lines(numbers[0]).size() == 4u);
}

TEST_P(UpdateDelete, TheDeleteCommandRefusesAsksAndReportsAFailure) {
  store(stored("A01B240302-001"));
  fmBVR640& w = opened(stored());
  PressKey(w, Qt::Key_F4);  // back to browse mode, the document shown
  ASSERT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  const auto stays = [&](const QString& number) { EXPECT_EQ(lines(number).size(), 4u) << qPrintable(number); };

  // The company right: group VUR is not exempt here.
  G.gsGrpID = "VUR";
  w.txtDeptNo.Text = "B01001";
  Press(w.cmdDelete);
  EXPECT_EQ(w.elaMsg.Caption(), "無該公司店別權限");
  w.txtDeptNo.Text = "A01001";
  G.gsGrpID = "STAFF";

  // No to the question.
  prompts.answerBox(vbNo);
  Press(w.cmdDelete);
  EXPECT_EQ(w.elaMsg.Caption(), "確定要刪除此進貨單號 : " + kNumber);
  stays(kNumber);
  EXPECT_TRUE(w.cmdDelete.Enabled());

  // A voucher of edition VASKELD9.
  db->exec(QStringLiteral("UPDATE SIN_H SET SlipNo = 'V0001' WHERE SINNO = '%1'").arg(kNumber));
  G.gvCustApp = "VASKELD9";
  Press(w.cmdDelete);
  EXPECT_EQ(boxesSaying("已轉過傳票,無法刪除進貨單"), 1);
  stays(kNumber);
  G.gvCustApp = "";

  // A failed delete (a stock line without a quantity): told so, the document
  // stays listed and shown.
  setParam("UseSOut", "Y");
  DestroyDefaultInstances();
  fmBVR640& again = opened(stored("A01-240302-009"));
  PressKey(again, Qt::Key_F4);
  again.fgItem.TextMatrix(1, 7) = "";
  prompts.answerBox(vbYes);
  Press(again.cmdDelete);
  EXPECT_EQ(boxesSaying("資料刪除失敗。"), 1);
  EXPECT_EQ(again.elaMsg.Caption(), "");
  EXPECT_EQ(again.txtSInNo.Text(), "A01-240302-009");
  EXPECT_EQ(again.fgList.Rows(), 2);
  EXPECT_TRUE(again.cmdDelete.Enabled());
  stays("A01-240302-009");

  // An accepted document: only the managers delete it, whatever the prices.
  DestroyDefaultInstances();
  Doc accepted = stored("A01B240302-001");
  fmBVR640& third = window();
  listAndUpdate(third, {accepted}, 1);
  PressKey(third, Qt::Key_F4);
  Press(third.cmdDelete);
  EXPECT_EQ(third.elaMsg.Caption(), "此進貨單已驗收,不得刪除");
  stays(accepted.sinNo);
  G.gsGrpID = "super";
  prompts.answerBox(vbYes);
  Press(third.cmdDelete);
  EXPECT_EQ(lines(accepted.sinNo).size(), 0u);
}

}  // namespace
