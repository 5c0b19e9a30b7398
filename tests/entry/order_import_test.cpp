// "帶入訂購單" on the receiving window where receiving follows purchase
// orders: the open order lines of the header's order date, department and
// supplier come in as fixed-price lines, one per material and price; a
// second import in the same editing is refused; the save marks the imported
// order lines received, on every engine.
#include "entry/entry_testing.h"
#include "foundation/gridbind.h"
#include "receiving/receiving_testing.h"
#include "storage/stored_rows.h"

namespace {

const QString kOrderDay = QStringLiteral("2026/03/02");

class OrderImport : public ReceivingTest {
 protected:
  void SetUp() override {
    ReceivingTest::SetUp();
    program.writeParamFile({{"AmtFmt", "#,##0.00"}});
    clock.set(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    setParam("FixedPrice", "Y");
    db->exec("DELETE FROM SIN_PO");
  }

  // Another program may leave the remark of an order line NULL.
  void allowNullRemarks() {
    if (isPostgres()) {
      db->exec("ALTER TABLE SIN_PO ALTER COLUMN Remark DROP NOT NULL");
      return;
    }
    db->exec("ALTER TABLE SIN_PO RENAME TO SIN_PO_OLD");
    db->exec("CREATE TABLE SIN_PO AS SELECT * FROM SIN_PO_OLD");
    db->exec("DROP TABLE SIN_PO_OLD");
  }
  void order(const QString& code, const QString& qty, const QString& price, const QString& remark = "''",
             const QString& day = kOrderDay, const QString& supplier = "S01") {
    db->exec(QStringLiteral("INSERT INTO SIN_PO (SPODate, DeptNo, SuppNo, VURNo, Price, Qty, Remark, FileDate) "
                            "VALUES ('%1 00:00:00', 'A01001', '%2', '%3', %4, %5, %6, '2026/03/01 00:00:00')")
                 .arg(day, supplier, code, price, qty, remark));
  }
  // The order of the day: A at 10 twice, B at two prices, C received
  // already, D with a NULL remark, E not a material; beside it orders of
  // another day and another supplier.
  void orders() {
    allowNullRemarks();
    db->exec("INSERT INTO VUR (VURNo, VURNo_S, VURName, Unit, BuyPrice, VURFlag, UQty) "
             "VALUES ('M005', '', '紅蘿蔔', '斤', 0, 'Y', 1)");
    order("M001", "5", "10");
    order("M001", "3", "10");
    order("M002", "2", "7.5");
    order("M002", "1", "8");
    order("M004", "4", "5", "'Y'");
    order("M005", "6", "2.5", "NULL");
    order("M999", "1", "1");
    order("M001", "7", "10", "''", "2026/03/03");
    order("M001", "9", "10", "''", kOrderDay, "S02");
  }

  // The window in add mode with the header of the order.
  fmBVR640& adding(const QString& orderDay = kOrderDay) {
    fmBVR640& w = window();
    Press(w.cmdAddnew);
    w.txtSuppNo.Text = "S01";
    w.txtDeptNo.Text = "A01001";
    w.txtTaxRate.Text = "0.05";
    w.txtSpoDate.Text = orderDay;
    return w;
  }
  // Columns 2 to 14 and 21 to 25 of a line.
  static QStringList line(fmBVR640& w, int r) {
    QStringList cells;
    for (int c : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 21, 22, 23, 24, 25}) cells << w.fgItem.TextMatrix(r, c);
    return cells;
  }
  static QStringList lines(fmBVR640& w) {
    QStringList out;
    for (int r = 1; r < w.fgItem.Rows(); ++r) out << line(w, r).join('|');
    return out;
  }
  static QStringList key(fmBVR640& w) { return {w.mvImportSPODate, w.mvImportDeptNo, w.mvImportSuppNo}; }
  static QStringList totals(fmBVR640& w) { return {w.txtTAmt.Text, w.txtTaxAmt.Text, w.txtAAmt.Text}; }
};
BVR_ENGINES(OrderImport);

TEST_P(OrderImport, TheOpenOrderLinesComeInOncePerMaterialAndPrice) {
  orders();
  fmBVR640& w = adding();
  ASSERT_TRUE(w.cmdAddSIN_PO.Visible());
  const unsigned long long before = db::StatementsRun();
  Press(w.cmdAddSIN_PO);
  EXPECT_EQ(db::StatementsRun() - before, 1u);  // the materials are read with the order lines

  const QStringList imported = {
      "S01-001|M001|高麗菜||斤|8|10|80.00|Y|01||1|斤|Y|1|8||",
      "S01-002|M002|雞蛋|每箱15台斤|箱|2|7.5|15.00|Y|05||1|箱|Y|1|2||",
      "S01-002|M002|雞蛋|每箱15台斤|箱|1|8|8.00|Y|05||1|箱|Y|1|1||",
      "|M005|紅蘿蔔||斤|6|2.5|15.00|Y|||1||Y|1|6||",
  };
  EXPECT_EQ(lines(w), imported);
  EXPECT_EQ(w.fgItem.TextMatrix(4, 1), "4");
  EXPECT_EQ(totals(w), QStringList({"118.00", "6.00", "118.00"}));
  EXPECT_EQ(key(w), QStringList({kOrderDay, "A01001", "S01"}));
  EXPECT_EQ(w.elaMsg.Caption(), "");

  // Once per editing, whatever the header holds now.
  for (const char* day : {"2026/03/02", "2026/03/03"}) {
    w.txtSpoDate.Text = day;
    Press(w.cmdAddSIN_PO);
    EXPECT_EQ(w.elaMsg.Caption(), "己帶入訂購單了，不要再重新帶入");
    EXPECT_EQ(lines(w), imported);
  }

  // A new document may import again.
  Press(w.cmdCancel);
  adding();
  EXPECT_EQ(key(w), QStringList({"", "", ""}));
  Press(w.cmdAddSIN_PO);
  EXPECT_EQ(lines(w), imported);
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
}

TEST_P(OrderImport, ABlankLastLineIsFilledFirstAndTheAmountIsRoundedAsTyped) {
  program.writeParamFile({{"AmtFmt", "#,##0"}});
  order("M002", "3", "10.5");
  fmBVR640& w = adding();
  w.mvCalAmtMode = "1";
  w.cmdAddItem_Click();
  ASSERT_EQ(w.fgItem.Rows(), 2);
  Press(w.cmdAddSIN_PO);
  // The price and the quantities keep their decimals; the amount is cut to a whole number in mode "1".
  EXPECT_EQ(lines(w), QStringList({"S01-002|M002|雞蛋|每箱15台斤|箱|3|10.5|31|Y|05||1|箱|Y|1|3||"}));
  EXPECT_EQ(RowState(w.fgItem, 1), int(fgRowAdded));
}

TEST_P(OrderImport, TheKeyIsRememberedOnlyWhenOrderLinesWereFound) {
  order("M999", "1", "1");
  fmBVR640& w = adding("2026/03/09");

  // No order that day (or no date at all): nothing, not remembered, nothing said.
  for (const char* day : {"2026/03/09", ""}) {
    w.txtSpoDate.Text = day;
    Press(w.cmdAddSIN_PO);
    EXPECT_EQ(key(w), QStringList({"", "", ""}));
    EXPECT_EQ(w.elaMsg.Caption(), "");
  }
  // Order lines of materials not on file: no line, yet remembered.
  w.txtSpoDate.Text = kOrderDay;
  Press(w.cmdAddSIN_PO);
  EXPECT_EQ(w.fgItem.Rows(), 1);
  EXPECT_EQ(key(w), QStringList({kOrderDay, "A01001", "S01"}));
  Press(w.cmdAddSIN_PO);
  EXPECT_EQ(w.elaMsg.Caption(), "己帶入訂購單了，不要再重新帶入");

  // A header without its supplier: the line rule's message, nothing read.
  Press(w.cmdCancel);
  adding();
  w.txtSuppNo.Text = "";
  Press(w.cmdAddSIN_PO);
  EXPECT_EQ(w.elaMsg.Caption(), "請先選擇廠商");
  EXPECT_EQ(key(w), QStringList({"", "", ""}));

  // Order lines that cannot be read: reported, nothing taken or remembered.
  db->exec("ALTER TABLE SIN_PO RENAME TO SIN_PO_GONE");
  w.txtSuppNo.Text = "S01";
  Press(w.cmdAddSIN_PO);
  EXPECT_EQ(reports("fmBVR640_cmdAddSIN_PO_Click"), 1);
  EXPECT_EQ(w.fgItem.Rows(), 1);
  EXPECT_EQ(key(w), QStringList({"", "", ""}));
}

TEST_P(OrderImport, SavingMarksTheImportedOrderLinesReceived) {
  orders();
  fmBVR640& w = adding();
  w.txtPaid.Text = "01";
  Press(w.cmdAddSIN_PO);
  Press(w.cmdExec);
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));

  QStringList stored;
  for (const StoredRow& r : StoredRows("SELECT VURNo, InQty, InPrice, InAmt, QryQty FROM SIN ORDER BY ItemNo"))
    stored << QStringList({r.at("VURNO"), r.at("INQTY"), r.at("INPRICE"), r.at("INAMT"), r.at("QRYQTY")}).join('|');
  EXPECT_EQ(stored, QStringList({"M001|8|10|80|8", "M002|2|7.5|15|2", "M002|1|8|8|1", "M005|6|2.5|15|6"}));
  QStringList marks;
  for (const StoredRow& r : StoredRows("SELECT SuppNo, SPODate, VURNo, Qty, Remark FROM SIN_PO "
                                       "ORDER BY SuppNo, SPODate, VURNo, Qty"))
    marks << QStringList({r.at("SUPPNO"), vb::Left(r.at("SPODATE"), 10), r.at("VURNO"), r.at("QTY"), r.at("REMARK")})
                 .join('|');
  EXPECT_EQ(marks, QStringList({"S01|2026/03/02|M001|3|Y", "S01|2026/03/02|M001|5|Y", "S01|2026/03/02|M002|1|Y",
                                "S01|2026/03/02|M002|2|Y", "S01|2026/03/02|M004|4|Y", "S01|2026/03/02|M005|6|Y",
                                "S01|2026/03/02|M999|1|", "S01|2026/03/03|M001|7|", "S02|2026/03/02|M001|9|"}));
}

}  // namespace
