// Saving a new receiving document from the window: the rows written to every
// table, the document number and its reservation, the amount limit, each
// refusal, a failure in the middle of the transaction, and the postings'
// rules, on every engine.
#include "dialogs/frmSure.h"
#include "foundation/gridbind.h"
#include "foundation/messages.h"
#include "platform/settings.h"
#include "receiving/receiving_testing.h"
#include "storage/stored_rows.h"

namespace {

// The day as it stands inside a document number, which is also the settings section where that
// day's reserved number is kept.
const QString kDay = QStringLiteral("240315");
const QString kReservation = QStringLiteral("SInNO");

// Most tests fill the window through adding() and addLine(), save with the button or ExecAddNew(),
// and read the tables back. The reservation is kept in the settings and not in the database, so a
// rollback does not touch it.
class AddNew : public ReceivingTest {
 protected:
  // The window in add mode with a document's header typed in.
  fmBVR640& adding() {
    fmBVR640& w = window();
    Press(w.cmdAddnew);
    typeHeader(w);
    return w;
  }
  static void typeHeader(fmBVR640& w) {
    w.txtSInDate.Text = "2024/03/15";
    w.txtDeptNo.Text = "A01001";
    w.txtSuppNo.Text = "S01";
    w.txtSlipType.Text = "1";
    w.txtTaxRate.Text = "0.05";
    w.txtPaid.Text = "01";
    w.txtRemark.Text = "早班";
  }
  // A line as line entry leaves it: numbered, added, its cells filled.
  static int addLine(fmBVR640& w, const QString& code, const QString& qty, const QString& price,
                     const QString& amount, const QString& flag = "Y") {
    // The columns set here are 3 code, 7 quantity, 8 price, 9 amount and 10 stock-in flag. The
    // amount is taken as given and not computed. The returned row index lets the caller fill
    // further cells or change the row's state.
    FGAddItem(w.fgItem, 1);
    const int r = w.fgItem.Rows() - 1;
    w.fgItem.TextMatrix(r, 3) = code;
    w.fgItem.TextMatrix(r, 7) = qty;
    w.fgItem.TextMatrix(r, 8) = price;
    w.fgItem.TextMatrix(r, 9) = amount;
    w.fgItem.TextMatrix(r, 10) = flag;
    return r;
  }

  static QString reservation(const QString& day = kDay) {
    // An absent entry reads as an empty string, so a dropped reservation compares equal to "".
    return GetSetting(sys::ExeName(), day, kReservation, QString(""));
  }
  static void reserve(const QString& number, const QString& day = kDay) {
    ASSERT_TRUE(SaveSetting(sys::ExeName(), day, kReservation, number));
  }

  std::vector<StoredRow> rowsOf(const QString& sql) { return StoredRows(sql); }
  int count(const QString& sql) { return db->scalar(sql).toInt(); }

  // A statement that fails for the lines of one material, as a constraint
  // another program's schema adds would.
  void refuseLinesOf(const QString& code) {
    // PostgreSQL gets a CHECK constraint, which also tests rows already stored, so the table must
    // not hold a line of this material yet. The other engine gets a trigger whose ABORT undoes
    // only the failing statement and leaves the transaction open, so the save has to roll back by
    // itself.
    if (isPostgres())
      db->exec(QStringLiteral("ALTER TABLE SIN ADD CONSTRAINT refuse_line CHECK (VURNo <> '%1')").arg(code));
    else
      db->exec(QStringLiteral("CREATE TRIGGER refuse_line BEFORE INSERT ON SIN WHEN NEW.VURNo = '%1' "
                              "BEGIN SELECT RAISE(ABORT, 'line refused'); END")
                   .arg(code));
  }
  void acceptLinesAgain() {
    db->exec(isPostgres() ? QStringLiteral("ALTER TABLE SIN DROP CONSTRAINT refuse_line")
                          : QStringLiteral("DROP TRIGGER refuse_line"));
  }
};
BVR_ENGINES(AddNew);

TEST_P(AddNew, ADocumentIsStoredWithItsLinesPostingsHistoryHeaderAndMarks) {
  setParam("UseSOut", "Y");
  // The history row of the supplier and cabbage exists: it is rewritten.
  db->exec("INSERT INTO SUPP_S (SInNo, SuppNo, VURNo, INQty, BUYPRICE, Remark) VALUES ('OLD', 'S01', 'M001', 1, 20, '')");
  // Remembered to prove later that the existing history row was updated in place and not replaced
  // by a new one.
  const long long historyRNo = db->scalar("SELECT RNo FROM SUPP_S").toLongLong();
  fmBVR640& w = adding();
  w.txtSlipDate.Text = "2024/03/20";
  w.txtPayDate.Text = "2024/04/10";
  w.txtInvNo.Text = "AB12345678";
  // The purchase order the cabbage was imported from.
  w.mvImportSPODate = "2026/03/02";
  w.mvImportSuppNo = "S01";
  w.mvImportDeptNo = "A01001";
  // 5 times 25.1234 is 125.617, entered here as the rounded amount 125.62. The price keeps its
  // four decimals in the line and in the history.
  const int cabbage = addLine(w, "M001", "5", "25.1234", "125.62");
  // Column 22 marks the line as imported from an order. Column 25, the tax text, is stored in the
  // line's InvNo, and column 2 ends up as the remark of the history row.
  for (auto [col, text] : {std::pair{2, "S01-001"}, {4, "高麗菜"}, {6, "斤"}, {11, "01"}, {12, "湯用"}, {13, "1"},
                           {14, "斤"}, {22, "1"}, {25, "應稅"}})
    w.fgItem.TextMatrix(cabbage, col) = QString::fromUtf8(text);
  const int rice = addLine(w, "M004", "2", "1150", "2,300", "N");  // the amount as the amount format shows it
  w.fgItem.TextMatrix(rice, 25) = "免稅";
  const int eggs = addLine(w, "M002", "2", "12.34567", "24.69");
  w.fgItem.TextMatrix(eggs, 19) = "9";  // remembered from a copied document: not what is stored
  addLine(w, "   ", "0", "", "");  // blank: not stored
  const int tax = addLine(w, "TAX", "1", "0", "107", "");
  w.fgItem.TextMatrix(tax, 25) = "應稅";

  Press(w.cmdExec);

  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_EQ(prompts.boxes().size(), 0) << qPrintable(prompts.boxPrompts().join("\n"));
  const QString number = "A01-240315-001";
  // A01 is the start of the department code A01001, the hyphen stands where a head office gets an
  // A, 240315 is the receiving date and 001 the first serial.
  EXPECT_EQ(w.txtSInNo.Text(), number);
  EXPECT_EQ(w.txtSpoDate.Text(), "2024/03/15");  // the empty order date took the receiving date
  EXPECT_EQ(reservation(), "");

  const std::vector<StoredRow> lines = rowsOf("SELECT * FROM SIN ORDER BY ItemNo");
  ASSERT_EQ(lines.size(), 4u);
  // Shared by all four lines. The order date and the slip date are NULL here although the window
  // has both: they are stored only in the header row.
  const StoredRow common = {{"SPODate", "NULL"},  {"SInDate", "2024/03/15 00:00:00"}, {"SinNo", number},
                            {"DeptNo", "A01001"}, {"SuppNo", "S01"},    {"SlipType", "1"},
                            {"TaxRate", "0.05"},  {"Paid", "01"},       {"DUnit", ""},
                            {"RcvQty", "0"},      {"Remark", "早班"},   {"UserID", "u1"},
                            {"UpdUserID", ""},    {"SlipDate", "NULL"}, {"SendDate", "NULL"},
                            {"UpdDate", "NULL"}};
  for (const StoredRow& line : lines) ExpectColumns(line, common);
  ExpectColumns(lines[0], {{"ItemNo", "1"}, {"VURNo", "M001"}, {"InQty", "5"}, {"Unit", "斤"}, {"DSpec", "湯用"},
                           {"InPrice", "25.1234"}, {"InAmt", "125.62"}, {"InvNo", "應稅"}, {"UQty", "1"},
                           {"UUnit", "斤"}, {"VURFlag", "Y"}, {"LTYPE", "01"}, {"QryQty", "5"}});
  ExpectColumns(lines[1], {{"ItemNo", "2"}, {"VURNo", "M004"}, {"InQty", "2"}, {"InPrice", "1150"},
                           {"InAmt", "2300"}, {"InvNo", "免稅"}, {"VURFlag", "N"}, {"UQty", "0"}});
  // One typed price, 12.34567, is rounded separately for each table: 12.3457 in the line and
  // 12.346 in the material.
  ExpectColumns(lines[2], {{"ItemNo", "3"}, {"VURNo", "M002"}, {"InPrice", "12.3457"}, {"InAmt", "24.69"}});
  // The skipped blank line was the fourth row and its number is not reused, so the tax line keeps
  // ItemNo 5.
  ExpectColumns(lines[3], {{"ItemNo", "5"}, {"VURNo", "TAX"}, {"InQty", "1"}, {"InPrice", "0"}, {"InAmt", "107"}});
  // Direct lookups with at() use upper-case column names, while the lists given to ExpectColumns
  // use mixed case.
  for (const StoredRow& line : lines) EXPECT_NE(line.at("FILEDATE"), "NULL");

  // The grid shows what is stored, as the list-row refresh reloads it:
  // identities, stored quantities, loaded rows, and no blank line.
  ASSERT_EQ(w.fgItem.Rows(), 5);
  // The blank line is gone from the grid, so row r matches the stored line r - 1, even for the tax
  // line with its ItemNo 5. For the eggs, column 19 must have changed from the remembered 9 to the
  // stored 2.
  for (int r = 1; r <= 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(w.fgItem.TextMatrix(r, 0)(), lines[size_t(r - 1)].at("RNO"));
    EXPECT_EQ(w.fgItem.TextMatrix(r, 19)(), w.fgItem.TextMatrix(r, 7)());
    EXPECT_EQ(RowState(w.fgItem, r), fgRowLoaded);
  }

  const std::vector<StoredRow> heads = rowsOf("SELECT * FROM SIN_H");
  ASSERT_EQ(heads.size(), 1u);
  ExpectColumns(heads[0], {{"SPODate", "2024/03/15 00:00:00"}, {"SinDate", "2024/03/15 00:00:00"},
                           {"SlipDate", "2024/03/20 00:00:00"}, {"SendDate", "NULL"},
                           {"PayDate", "2024/04/10 00:00:00"}, {"SINNO", number}, {"DeptNo", "A01001"},
                           {"SuppNO", "S01"}, {"SlipType", "1"}, {"TaxRate", "0.05"}, {"Paid", "01"},
                           {"InvNO", "AB12345678"}, {"SlipNo", ""}, {"UpdUserID", ""}, {"Remark", "早班"},
                           {"UserID", "u1"}, {"UpdDate", "NULL"}});

  // Stock of the stock-in lines, the whole quantity of each new line; buy
  // prices to three decimals; the tax line touches no material.
  const std::vector<StoredRow> vur = rowsOf("SELECT VURNo, VURQty, BuyPrice, BuyDate, BuySuppNo FROM VUR ORDER BY VURNo");
  ASSERT_EQ(vur.size(), 4u);
  ExpectColumns(vur[0], {{"VURQty", "5"}, {"BuyPrice", "25.123"}, {"BuyDate", "2024/03/15 00:00:00"},
                         {"BuySuppNo", "S01"}});
  ExpectColumns(vur[1], {{"VURQty", "2"}, {"BuyPrice", "12.346"}, {"BuyDate", "2024/03/15 00:00:00"}});
  // The material without a line keeps its old price and its empty purchase date.
  ExpectColumns(vur[2], {{"VURQty", "0"}, {"BuyPrice", "80"}, {"BuyDate", "NULL"}, {"BuySuppNo", "NULL"}});
  // The rice line has the flag N: its quantity is not added to stock, but its price and purchase
  // date are still taken over.
  ExpectColumns(vur[3], {{"VURQty", "0"}, {"BuyPrice", "1150"}, {"BuyDate", "2024/03/15 00:00:00"}});

  // One history row per material of the supplier, the cabbage's rewritten.
  const std::vector<StoredRow> history = rowsOf("SELECT * FROM SUPP_S ORDER BY VURNo");
  ASSERT_EQ(history.size(), 4u);
  // The same RNo now carries the new document number in place of 'OLD', with the price at four
  // decimals where the material keeps three.
  ExpectColumns(history[0], {{"RNo", QString::number(historyRNo)}, {"SInNo", number}, {"SuppNo", "S01"},
                             {"VURNo", "M001"}, {"INQty", "5"}, {"BUYPRICE", "25.1234"},
                             {"BuyDate", "2024/03/15 00:00:00"}, {"Remark", "S01-001"}});
  // The update date tells the two paths apart: it is set on the rewritten row and stays NULL on
  // the inserted ones.
  EXPECT_NE(history[0].at("UPDDATE"), "NULL");
  ExpectColumns(history[1], {{"VURNo", "M002"}, {"INQty", "2"}, {"Remark", ""}, {"UpdDate", "NULL"}});
  ExpectColumns(history[2], {{"VURNo", "M004"}, {"BUYPRICE", "1150"}});
  ExpectColumns(history[3], {{"VURNo", "TAX"}, {"INQty", "1"}});

  EXPECT_EQ(rowsOf("SELECT Remark FROM SIN_PO")[0].at("REMARK"), "Y");

  // Posting again right away posts nothing twice.
  const QString stored = Snapshot();
  // The save left the rows in the loaded state, and the posting skips loaded rows, so a second
  // call changes nothing.
  EXPECT_TRUE(w.UpdateVUR());
  EXPECT_EQ(Snapshot(), stored);
}

TEST_P(AddNew, TheNumberIsTheCompanyTheOfficeAndTheDaysFirstFreeSerial) {
  // With this setting the fourth character of the number is A instead of the hyphen, so numbers of
  // the two kinds of office never match each other's reservation.
  setParam("HeadOffice", "y");
  fmBVR640& w = window();
  const auto save = [&](const QString& date) {
    Press(w.cmdAddnew);
    typeHeader(w);
    w.txtSInDate.Text = date;
    addLine(w, "M001", "1", "25", "25");
    Press(w.cmdExec);
    EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE") << qPrintable(prompts.boxPrompts().join("\n"));
    return w.txtSInNo.Text();
  };
  EXPECT_EQ(save("2024/03/15"), "A01A240315-001");
  reserve("A01A240315-007");  // left by a failed save, and free: taken without a draw
  EXPECT_EQ(save("2024/03/15"), "A01A240315-007");
  EXPECT_EQ(reservation(), "");
  // Using the reserved 007 did not move the counter, so the next draw continues with 002.
  EXPECT_EQ(save("2024/03/15"), "A01A240315-002");
  reserve("A01A240315-001");  // stored meanwhile: given up
  EXPECT_EQ(save("2024/03/15"), "A01A240315-003");
  reserve("B01A240315-050");  // another company's
  EXPECT_EQ(save("2024/03/15"), "A01A240315-004");
  reserve("A01-240315-060");  // the same company at another office
  // The company matches but the fourth character does not, so the reservation is not used and the
  // counter gives 005.
  EXPECT_EQ(save("2024/03/15"), "A01A240315-005");
  // Documents the counter does not know of: their serials are passed over.
  db->exec("INSERT INTO SIN (SinNo, DeptNo, VURNo) VALUES ('A01A240315-006', 'A01001', 'M001')");
  // The counter would give 006, which now exists in SIN, and then 007, which was saved from the
  // reservation earlier, so the first free serial is 008.
  EXPECT_EQ(save("2024/03/15"), "A01A240315-008");
  EXPECT_EQ(save("2024/03/16"), "A01A240316-001");
  // Eight saves so far, seven on the 15th and one on the 16th. The line inserted by hand as 006
  // has no header and is not counted.
  EXPECT_EQ(count("SELECT count(*) FROM SIN_H"), 8);

  // Continuous adding goes back to a new document.
  w.ckBVR655ADDContinue.Value = vbChecked;
  Press(w.cmdAddnew);
  typeHeader(w);
  addLine(w, "M001", "1", "25", "25");
  Press(w.cmdExec);
  EXPECT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
  EXPECT_EQ(w.fgItem.Rows(), 1);
  // The window already shows the next new document, so the saved one is looked up in the table.
  // The serials 001 to 008 of the 15th are all taken, which gives 009 even after a save on another
  // day.
  EXPECT_EQ(count("SELECT count(*) FROM SIN_H WHERE SINNO = 'A01A240315-009'"), 1);
}

TEST_P(AddNew, ANumberStoredByAnotherWorkstationMeanwhileIsReplacedByANewOne) {
  // The header of the next number exists, its lines not yet: the check
  // before the transaction passes, the header insert meets it.
  db->exec("INSERT INTO SIN_H (SINNO, DeptNo) VALUES ('A01-240315-001', 'A01001')");
  fmBVR640& w = adding();
  addLine(w, "M001", "5", "25", "125");
  addLine(w, "M002", "1", "700", "700");
  Press(w.cmdExec);
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
  // The duplicate header makes the save start over with the next serial, without a box or a second
  // press by the user.
  EXPECT_EQ(w.txtSInNo.Text(), "A01-240315-002");
  EXPECT_EQ(count("SELECT count(*) FROM SIN WHERE SinNo = 'A01-240315-002'"), 2);
  // No line may be left under the number of the first attempt, and the two headers counted below
  // are the planted one and the new one.
  EXPECT_EQ(count("SELECT count(*) FROM SIN WHERE SinNo <> 'A01-240315-002'"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM SUPP_S WHERE SInNo = 'A01-240315-002'"), 2);
  EXPECT_EQ(count("SELECT count(*) FROM SIN_H"), 2);
  EXPECT_EQ(reservation(), "");
}

TEST_P(AddNew, AFailingLineRollsEverythingBackKeepsTheNumberAndTheNextConfirmSavesOnce) {
  setParam("UseSOut", "Y");
  refuseLinesOf("M004");
  fmBVR640& w = adding();
  w.mvImportSPODate = "2026/03/02";
  w.mvImportSuppNo = "S01";
  w.mvImportDeptNo = "A01001";
  // addLine() returns the row, so the import mark can be set in the same statement. Together with
  // the three import fields it makes the save mark an order, which must be undone too when a later
  // line fails.
  w.fgItem.TextMatrix(addLine(w, "M001", "5", "25", "125"), 22) = "1";
  addLine(w, "M002", "2", "700", "1400");
  addLine(w, "M004", "1", "1150", "1150", "N");  // the third line fails
  addLine(w, "TAX", "1", "0", "134", "");
  // Taken once the line refusal is in place and the window is filled, so that only the failed save
  // lies between the two snapshots.
  const QString before = Snapshot();

  Press(w.cmdExec);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(reports("ADD_SIN"), 1);
  EXPECT_EQ(prompts.boxes().size(), 1);
  EXPECT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
  EXPECT_EQ(w.elaMsg.Caption(), LocalMsg("ErrorIO"));
  EXPECT_TRUE(w.cmdExec.Enabled);
  const QString number = w.txtSInNo.Text();
  EXPECT_EQ(number, "A01-240315-001");
  // The number was drawn before the transaction failed. It stays in the window and in the settings
  // so that the next confirm can use it again.
  EXPECT_EQ(reservation(), number);
  ASSERT_EQ(w.fgItem.Rows(), 5);
  // The first two lines had been inserted before the third failed. Were they marked as loaded now,
  // the next confirm would skip them and store an incomplete document.
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(RowState(w.fgItem, r), fgRowAdded);

  acceptLinesAgain();
  prompts.clear();
  Press(w.cmdExec);
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
  EXPECT_EQ(w.txtSInNo.Text(), number);
  EXPECT_EQ(count("SELECT count(*) FROM SIN"), 4);
  EXPECT_EQ(count("SELECT count(*) FROM SIN WHERE SinNo = 'A01-240315-001'"), 4);
  EXPECT_EQ(count("SELECT count(*) FROM SIN_H"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM SUPP_S"), 4);
  // 5 and not 10: the stock posted by the failed attempt was rolled back, and only the second one
  // counts.
  EXPECT_EQ(rowsOf("SELECT VURQty FROM VUR WHERE VURNo = 'M001'")[0].at("VURQTY"), "5");
  EXPECT_EQ(rowsOf("SELECT VURQty FROM VUR WHERE VURNo = 'M002'")[0].at("VURQTY"), "2");
  EXPECT_EQ(rowsOf("SELECT Remark FROM SIN_PO")[0].at("REMARK"), "Y");
  // The counter moved from 1 to 2 once, so the second confirm took the reservation instead of
  // drawing again.
  EXPECT_EQ(count("SELECT NoNext FROM xxNO WHERE NoCode = 'A01'"), 2);  // one number drawn
  EXPECT_EQ(reservation(), "");
}

TEST_P(AddNew, EachRefusalSaysWhyAndWritesNothing) {
  struct Case {
    const char* name;
    std::function<void(fmBVR640&)> prepare;
    QString message;       // the one box shown ("" for none)
    bool reservationKept;  // the day's earlier reservation survives: only a committed save drops it
  };
  // The last two cases leave something behind, a changed setting and a dropped numbering table
  // that nothing restores, so new cases belong before them.
  const Case cases[] = {
      {"no date", [](fmBVR640& w) { w.txtSInDate.Text = ""; }, "必需輸入日期!", true},
      {"month 13", [](fmBVR640& w) { w.txtSInDate.Text = "2024/13/15"; }, "必需輸入日期!", true},
      {"short department", [](fmBVR640& w) { w.txtDeptNo.Text = "A0"; }, "部門別代碼不可少於3碼", true},
      {"no supplier", [](fmBVR640& w) { w.txtSuppNo.Text = "   "; }, "需輸入廠商代號", true},
      {"no lines", [](fmBVR640& w) { w.fgItem.Rows = 1; }, "", true},
      {"lines of blanks only",
       [](fmBVR640& w) {
         // Both lines have an amount or a quantity but no material code, so the document counts as
         // having no lines and no box is shown.
         w.fgItem.TextMatrix(1, 3) = "  ";
         addLine(w, "", "1", "25", "25");
       },
       "", true},
      {"zero quantity",
       [](fmBVR640& w) {
         // M001 is row 1, M002 row 2 and M004 row 3. The empty quantity is treated as zero, so the
         // message names item 3.
         addLine(w, "M002", "1", "700", "700");
         addLine(w, "M004", "", "1150", "0", "N");
       },
       "第3項的進貨數量為零，請檢查.....", true},
      {"department without its company row",
       [this](fmBVR640&) {
         setParam("SinBySubDept", "Y");
         // The window is rebuilt after the setting changed, which destroys the one the loop passed
         // in. The lambda must work on the new window, and its own parameter is left unnamed.
         DestroyDefaultInstances();
         fmBVR640& again = adding();
         addLine(again, "M001", "1", "25", "25");
         again.txtDeptNo.Text = "A01009";
       },
       "此部門未建檔", true},
      {"no numbering",
       [this](fmBVR640&) {
         DeleteSetting(sys::ExeName(), kDay);  // a reservation would need no draw
         db->exec("DROP TABLE xxNO");
       },
       "無法取得進貨單號，單據沒有存檔。", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fmBVR640& first = adding();
    addLine(first, "M001", "5", "25", "125");
    // Gives each case a number it could use, to show that a refusal does not consume it.
    reserve("A01-240315-009");
    const QString before = Snapshot();
    prompts.clear();
    c.prepare(first);
    // Fetched again because prepare() may have replaced the window; first may no longer refer to a
    // living one.
    fmBVR640& w = DefaultInstance<fmBVR640>();
    // Cleared so that the check at the end can tell whether the save got far enough to fill the
    // order date from the receiving date.
    w.txtSpoDate.Text = "";
    EXPECT_FALSE(w.ExecAddNew());
    EXPECT_EQ(Snapshot(), before);
    const QStringList shown = prompts.boxPrompts();
    if (c.message.isEmpty())
      EXPECT_TRUE(shown.isEmpty()) << qPrintable(shown.join("\n"));
    else
      EXPECT_EQ(shown.isEmpty() ? QString() : shown.last(), c.message) << qPrintable(shown.join("\n"));
    EXPECT_EQ(reservation(), c.reservationKept ? "A01-240315-009" : "");
    if (QString::fromLatin1(c.name) == "zero quantity") {
      // The grid moves to the line at fault, so the user lands on the row the message names.
      EXPECT_EQ(w.fgItem.Row(), 3);
    }
    // The order date is filled once the date and the department passed.
    if (QString::fromLatin1(c.name) == "no date" || QString::fromLatin1(c.name) == "month 13" ||
        c.message == "部門別代碼不可少於3碼")
      EXPECT_EQ(w.txtSpoDate.Text(), "");
    else
      EXPECT_EQ(w.txtSpoDate.Text(), w.txtSInDate.Text());
    DestroyDefaultInstances();
  }
}

// A save refused once its number was drawn leaves the number to the next
// save of the company and day, also after the document was given up: the
// day's numbers have no gap.
TEST_P(AddNew, ASaveRefusedAfterItsNumberWasDrawnLeavesTheNumberToTheNextSave) {
  // spoil makes the filled document fail its checks, and mend corrects the same field in the same
  // window, so the second confirm continues the same document.
  struct Case {
    const char* name;
    std::function<void(fmBVR640&)> spoil, mend;
    QString message;  // "" for none
  };
  // The wrong department A01009 and the right one A01001 begin with the same A01, so the number
  // drawn for the first still fits after the correction.
  const Case cases[] = {
      {"no supplier", [](fmBVR640& w) { w.txtSuppNo.Text = ""; }, [](fmBVR640& w) { w.txtSuppNo.Text = "S01"; },
       "需輸入廠商代號"},
      {"zero quantity", [](fmBVR640& w) { w.fgItem.TextMatrix(1, 7) = "0"; },
       [](fmBVR640& w) { w.fgItem.TextMatrix(1, 7) = "5"; }, "第1項的進貨數量為零，請檢查....."},
      {"no lines", [](fmBVR640& w) { w.fgItem.TextMatrix(1, 3) = ""; },
       [](fmBVR640& w) { w.fgItem.TextMatrix(1, 3) = "M001"; }, ""},
      {"department without its company row",
       [](fmBVR640& w) { w.txtDeptNo.Text = "A01009"; }, [](fmBVR640& w) { w.txtDeptNo.Text = "A01001"; },
       "此部門未建檔"},
  };
  setParam("SinBySubDept", "Y");
  fmBVR640& w = window();
  int saved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Press(w.cmdAddnew);
    typeHeader(w);
    addLine(w, "M001", "5", "25", "125");
    c.spoil(w);
    prompts.clear();
    Press(w.cmdExec);
    EXPECT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
    const QStringList shown = prompts.boxPrompts();
    EXPECT_EQ(shown.isEmpty() ? QString() : shown.last(), c.message) << qPrintable(shown.join("\n"));
    const QString number = w.txtSInNo.Text;
    // The fixed "00" allows for one-digit serials only, which is enough for the five documents
    // saved here.
    EXPECT_EQ(number, QStringLiteral("A01-240315-00%1").arg(saved + 1));
    // The number shown in the window and the one reserved in the settings have to be the same, or
    // the next save would take another.
    EXPECT_EQ(reservation(), number);

    c.mend(w);
    Press(w.cmdExec);
    ASSERT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE") << qPrintable(prompts.boxPrompts().join("\n"));
    EXPECT_EQ(w.txtSInNo.Text(), number);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SIN_H WHERE SINNO = '%1'").arg(number)), 1);
    EXPECT_EQ(reservation(), "");
    ++saved;
  }

  // Refused, then given up: the next document takes the number.
  Press(w.cmdAddnew);
  typeHeader(w);
  addLine(w, "M001", "0", "25", "0");
  Press(w.cmdExec);
  // A copy, taken before Cancel gives the document up, to compare with the number of the next one.
  const QString number = w.txtSInNo.Text;
  Press(w.cmdCancel);
  Press(w.cmdAddnew);
  typeHeader(w);
  addLine(w, "M002", "1", "700", "700");
  // A different document, with another material, must now take the number of the cancelled one
  // from the reservation.
  Press(w.cmdExec);
  ASSERT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE") << qPrintable(prompts.boxPrompts().join("\n"));
  EXPECT_EQ(w.txtSInNo.Text(), number);
  ++saved;

  QStringList numbers;
  for (const StoredRow& r : rowsOf("SELECT SINNO FROM SIN_H ORDER BY SINNO")) numbers << r.at("SINNO");
  QStringList expected;
  for (int i = 1; i <= saved; ++i) expected << QStringLiteral("A01-240315-00%1").arg(i);
  EXPECT_EQ(numbers, expected);
  // Five documents need five draws, so the counter stands at 6. A higher value would mean that a
  // refused save had used up a number.
  EXPECT_EQ(count("SELECT NoNext FROM xxNO WHERE NoCode = 'A01'"), saved + 1);
}

TEST_P(AddNew, TheSuppliersAmountLimitRefusesALargerDocumentUnlessTheGroupIsAdmin) {
  setParam("SinAmtLT", "y");
  // Two decimals, so that the half above the limit is visible in the refusal text.
  program.writeParamFile({{"AmtFmt", "#,##0.00"}});
  struct Case {
    const char* name;
    QString secondAmount, group, miscInfo;
    bool saved;
  };
  // The first line is 30,000, so a second of 20000 makes exactly the limit of 50000 and is saved,
  // while 20000.5 makes 50,000.50 and is refused. An empty limit or one that is no number puts no
  // limit on the amount.
  const Case cases[] = {
      {"at the limit", "20000", "STAFF", "50000", true},
      {"above the limit", "20000.5", "STAFF", "50000", false},
      {"above, as admin", "20000.5", "admin", "50000", true},
      {"no limit", "90000", "STAFF", "", true},
      {"a limit that is no number", "90000", "STAFF", "abc", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec("UPDATE Supp SET MiscInfo = " + QuotStr(c.miscInfo) + " WHERE SuppNo = 'S01'");
    G.gsGrpID = c.group;
    fmBVR640& w = adding();
    addLine(w, "M002", "40", "750", "30,000");
    addLine(w, "M002", "1", c.secondAmount, c.secondAmount);
    reserve("A01-240315-009");
    // Lines saved by earlier cases stay in the table, so the difference is compared and not the
    // total.
    const int before = count("SELECT count(*) FROM SIN");
    ModalDriver driver;
    QString shown;
    if (!c.saved)
      driver.OnForm("frmSure", [&](Form& f) {
        auto& sure = static_cast<frmSure&>(f);
        shown = sure.elaMsg.Caption();
        EXPECT_EQ(sure.Caption(), "訊息視窗");
        EXPECT_FALSE(sure.cmdCancel.Visible);
        Press(sure.cmdOK);
      });
    EXPECT_EQ(w.ExecAddNew(), c.saved);
    EXPECT_EQ(count("SELECT count(*) FROM SIN") - before, c.saved ? 2 : 0);
    if (!c.saved) {
      EXPECT_EQ(shown, "此採購單超過限額，無法存檔\r\n採購單金額:50,000.50\r\n廠商限額:50,000.00");
      EXPECT_EQ(reservation(), "A01-240315-009");  // kept for the next save
    }
    DestroyDefaultInstances();
  }
}

TEST_P(AddNew, WithoutTheHeaderTableTheLinesPostingsAndHistoryAreSavedAlone) {
  // Dropped before the window is created, since the window notes in mbHaveSIN_H whether the header
  // table exists.
  db->exec("DROP TABLE SIN_H");
  fmBVR640& w = adding();
  ASSERT_FALSE(w.mbHaveSIN_H);
  w.mvImportSPODate = "2026/03/02";
  w.mvImportSuppNo = "S01";
  w.mvImportDeptNo = "A01001";
  w.fgItem.TextMatrix(addLine(w, "M001", "5", "25", "125"), 22) = "1";
  Press(w.cmdExec);
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_EQ(count("SELECT count(*) FROM SIN"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM SUPP_S"), 1);
  EXPECT_EQ(rowsOf("SELECT BuyDate FROM VUR WHERE VURNo = 'M001'")[0].at("BUYDATE"), "2024/03/15 00:00:00");
  // The line is marked as imported and the import key is complete, yet the order stays unmarked:
  // without the header table the save leaves the orders alone.
  EXPECT_EQ(rowsOf("SELECT Remark FROM SIN_PO")[0].at("REMARK"), "");
}

TEST_P(AddNew, OnlyImportedLinesOfACompleteImportKeyMarkTheirOrderReceived) {
  // Each extra order tests one condition: M002 is imported and must be marked, M004 is typed by
  // hand, and the M001 order of A01002 belongs to another department.
  db->exec("INSERT INTO SIN_PO (SPODate, DeptNo, SuppNo, VURNo, Qty, Remark) VALUES "
           "('2026/03/02 00:00:00', 'A01001', 'S01', 'M002', 5, ''), "
           "('2026/03/02 00:00:00', 'A01001', 'S01', 'M004', 5, ''), "
           "('2026/03/02 00:00:00', 'A01002', 'S01', 'M001', 5, '')");
  struct Case {
    const char* name;
    QString dept;
    QString marked;  // the materials of order lines marked, in RNo order
  };
  const Case cases[] = {{"whole key", "A01001", "M001 M002"}, {"no department", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the marks of the case before, so that the second case starts with no order marked.
    db->exec("UPDATE SIN_PO SET Remark = ''");
    fmBVR640& w = adding();
    w.mvImportSPODate = "2026/03/02";
    w.mvImportSuppNo = "S01";
    w.mvImportDeptNo = c.dept;
    // M002 is entered before M001, but the expected text follows the RNo order of the orders, not
    // that of the lines.
    w.fgItem.TextMatrix(addLine(w, "M002", "1", "700", "700"), 22) = "1";
    w.fgItem.TextMatrix(addLine(w, "M001", "5", "25", "125"), 22) = "1";
    w.fgItem.TextMatrix(addLine(w, "M004", "1", "1150", "1150", "N"), 22) = "0";  // typed, not imported
    w.fgItem.TextMatrix(addLine(w, "", "1", "0", "0"), 22) = "1";                 // imported, then cleared
    ASSERT_TRUE(w.ExecAddNew()) << qPrintable(prompts.boxPrompts().join("\n"));
    QStringList marked;
    for (const StoredRow& r : rowsOf("SELECT VURNo FROM SIN_PO WHERE Remark = 'Y' ORDER BY RNo"))
      marked << r.at("VURNO");
    // M001 appears once, so the order of department A01002 was left alone. With an empty import
    // department nothing is marked, although the other two key fields match.
    EXPECT_EQ(marked.join(" "), c.marked);
    DestroyDefaultInstances();
  }
}

// The stock posting by the workstation's settings, from what each line
// stored before the save.
TEST_P(AddNew, StockIsPostedWhereTheSettingsSayFromWhatTheLineStored) {
  struct Case {
    const char* name;
    QString useSOut, useRcvWork, subDept, dept, flag;
    bool posted;
  };
  // Stock is posted only with UseSOut on, UseRcvWork off and a flag of Y or y on the line. When
  // stock is kept by sub-department, the department must also belong to stock 1.
  const Case cases[] = {
      {"stock-in line", "Y", "N", "N", "A01001", "y", true},
      {"no stock-in flag", "Y", "N", "N", "A01001", "N", false},
      {"no stock posting", "N", "N", "N", "A01001", "Y", false},
      {"receiving work posts", "Y", "Y", "N", "A01001", "Y", false},
      {"sub-department stock 1", "Y", "N", "Y", "A01001", "Y", true},
      {"sub-department stock 2", "Y", "N", "Y", "A01002", "Y", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setParam("UseSOut", c.useSOut);
    setParam("UseRcvWork", c.useRcvWork);
    setParam("SinBySubDept", c.subDept);
    // Quantity and price are set back for each case, so 108 always means that this case's 8 were
    // added to 100.
    db->exec("UPDATE VUR SET VURQty = 100, BuyPrice = 25 WHERE VURNo = 'M001'");
    fmBVR640& w = adding();
    w.txtDeptNo.Text = c.dept;
    addLine(w, "M001", "8", "26", "208", c.flag);
    ASSERT_TRUE(w.ExecAddNew()) << qPrintable(prompts.boxPrompts().join("\n"));
    if (c.subDept == "Y") {
      // The stock number follows from the department typed in, and it decides whether the
      // sub-department cases post.
      EXPECT_EQ(w.txtStockNo.Text(), c.dept == "A01001" ? "1" : "2");
    }
    // The price becomes 26 in every case: the settings and the flag hold back the quantity only.
    ExpectColumns(rowsOf("SELECT VURQty, BuyPrice FROM VUR WHERE VURNo = 'M001'")[0],
                  {{"VURQty", c.posted ? "108" : "100"}, {"BuyPrice", "26"}});
    DestroyDefaultInstances();
  }

  // A changed line posts the difference to its stored quantity, not to the
  // quantity the window remembers in column 19.
  setParam("SinBySubDept", "N");
  db->exec("UPDATE VUR SET VURQty = 100 WHERE VURNo = 'M001'");
  db->exec("INSERT INTO SIN (SinNo, DeptNo, VURNo, InQty, VURFlag) VALUES ('A01-240301-001', 'A01001', 'M001', 10, 'Y')");
  const QString rno = db->scalar("SELECT RNo FROM SIN WHERE SinNo = 'A01-240301-001'").toString();
  fmBVR640& w = adding();
  w.txtSInNo.Text = "A01-240301-001";
  const int changed = addLine(w, "M001", "7", "0", "0");
  w.fgItem.TextMatrix(changed, 0) = rno;
  // A misleading value on purpose. The stored quantity is 10, so changing the line to 7 must post
  // -3; counting from this 3 would post +4.
  w.fgItem.TextMatrix(changed, 19) = "3";
  w.fgItem.RowData(changed) = int(fgRowChanged);
  const int added = addLine(w, "M001", "2", "0", "0");
  // An added row is posted whole, as +2. If this leftover key were believed, the stored 10 would
  // be subtracted and the row would post -8.
  w.fgItem.TextMatrix(added, 0) = rno;  // left by a rolled-back save: not stored
  w.fgItem.TextMatrix(added, 19) = "2";
  const int loaded = addLine(w, "M001", "50", "0", "0");
  // A loaded row and a deleted row, each with quantity 50, must both be skipped; either one would
  // shift the result far from 99.
  w.fgItem.RowData(loaded) = int(fgRowLoaded);
  const int deleted = addLine(w, "M001", "50", "0", "0");
  w.fgItem.RowData(deleted) = int(fgRowDeleted);
  ASSERT_TRUE(G.gConn->BeginTrans());
  // Reads the stored quantities that UpdateVUR() subtracts, so it has to run first, and both
  // belong to one transaction.
  EXPECT_TRUE(w.ReadStoredLines());
  EXPECT_TRUE(w.UpdateVUR());
  ASSERT_TRUE(G.gConn->CommitTrans());
  EXPECT_EQ(rowsOf("SELECT VURQty FROM VUR WHERE VURNo = 'M001'")[0].at("VURQTY"), "99");  // 100 - 3 + 2
}

TEST_P(AddNew, TheChecksAndPostingsOnTheirOwn) {
  fmBVR640& w = adding();
  addLine(w, "M001", "5", "25", "125");

  // A document without its number.
  w.txtSInNo.Text = "";
  EXPECT_FALSE(fmBVR640Probe::dataCheck(w));
  EXPECT_EQ(prompts.boxPrompts(), QStringList{"請先輸入訂貨單號..."});
  EXPECT_EQ(prompts.boxes()[0].buttons, vbOKOnly);
  // A loaded line of quantity 0 the user did not change passes.
  w.txtSInNo.Text = "A01P240315-001";
  // An added line without a quantity is refused, but this one is set to loaded, and the quantity
  // check leaves such rows alone.
  const int loaded = addLine(w, "M002", "0", "700", "0");
  w.fgItem.RowData(loaded) = int(fgRowLoaded);
  EXPECT_TRUE(fmBVR640Probe::dataCheck(w));

  // A document whose fourth character is P posts nothing to the materials,
  // and still keeps the purchase history.
  const QString materials = Snapshot({"VUR"});
  // Returning true without a posting matters: the save takes false for a failure.
  EXPECT_TRUE(w.UpdateVUR());
  EXPECT_EQ(Snapshot({"VUR"}), materials);
  EXPECT_TRUE(fmBVR640Probe::updSuppS(w));
  EXPECT_EQ(count("SELECT count(*) FROM SUPP_S WHERE SInNo = 'A01P240315-001'"), 1);  // the added line only

  // Every line deleted: no history at all.
  for (int r = 1; r < w.fgItem.Rows(); ++r) w.fgItem.RowData(r) = int(fgRowDeleted);
  // A fresh number, so the history row written for the document before cannot be counted here.
  w.txtSInNo.Text = "A01P240315-002";
  EXPECT_TRUE(fmBVR640Probe::updSuppS(w));
  EXPECT_EQ(count("SELECT count(*) FROM SUPP_S WHERE SInNo = 'A01P240315-002'"), 0);
}

}  // namespace
