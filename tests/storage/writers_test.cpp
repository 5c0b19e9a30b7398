/*
 * Drives the insert, update and save functions for the SIN, SIN_H and SUPP_S tables with
 * typed-looking values and compares the stored rows, read back as text, with literal expectations.
 * The writers take a record by reference and a connection; a successful insert puts the new
 * identity into the record's RNo, which the tests then use to fetch the row. Later tests cover
 * what callers rely on around those functions: failures inside a transaction, the identity
 * read-back and two connections competing for one key. Creation and update stamps are checked
 * apart from the other columns, because their source depends on the engine.
 */
#include <QDateTime>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "support/data_fixture.h"
#include "foundation/globals.h"
#include "platform/db.h"
#include "platform/decimal.h"
#include "platform/vb.h"
#include "storage/fdSIN.h"
#include "storage/fdSIN_H.h"
#include "storage/fdSUPP_S.h"
#include "storage/stored_rows.h"
#include "support/qt_print.h"

namespace {

using Row = StoredRow;

// Shared helpers for the writer tests. They read through StoredRows and db, not through the
// writers under test, so a writer's mistake cannot hide itself in the comparison.
class Writers : public DataTest {
 protected:
  // Every column of the row of table with identity rno, by upper-cased name.
  Row row(const QString& table, const QVariant& rno) {
    // The identity is bound as a parameter, while the table name is pasted into the text because
    // SQL cannot bind names. With no match the expectation fails and an empty Row is returned, so
    // the caller goes on without touching a missing element.
    const std::vector<Row> rows =
        StoredRows(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE RNo = ?"), {rno});
    EXPECT_EQ(rows.size(), 1u) << table.toStdString() << " has no row " << vb::Text(rno).toStdString();
    return rows.empty() ? Row() : rows.front();
  }
  // The argument lands directly after FROM, so a caller may append a condition, as the
  // two-workstation test does with "SUPP_S WHERE VURNo = 'M777'".
  int count(const QString& table) { return db->scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
  // Identifies the newest row only while identities grow, so call it straight after the insert
  // being checked. An empty table gives NULL, which converts to 0.
  long long maxRNo(const QString& table) {
    return db->scalar(QStringLiteral("SELECT max(RNo) FROM ") + table).toLongLong();
  }
  // Expected names are spelled as in the record, whereas direct lookups with at() need the
  // upper-cased name. Callers leave the stamp columns out of the list where these need
  // expectStamp.
  static void expectColumns(const Row& actual, const Row& expected) { ExpectColumns(actual, expected); }
  // The server's time of a stamp: the fixed clock on SQLite, the real one on
  // PostgreSQL (checked to be of this minute).
  void expectStamp(const QString& stamp, const QDateTime& fixed) {
    // With the fixed clock the text must match to the second, so an advance of the clock between
    // insert and update is visible here.
    if (!isPostgres()) {
      EXPECT_EQ(stamp, fixed.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
      return;
    }
    const QDateTime at = QDateTime::fromString(stamp, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    // A fatal assertion in a void helper leaves only the helper; the calling test continues with
    // its next check.
    ASSERT_TRUE(at.isValid()) << stamp.toStdString();
    // The difference may run either way but must stay under 120 seconds. On PostgreSQL the fixed
    // argument plays no part, so advancing the test clock is not noticed there.
    EXPECT_LT(std::abs(at.secsTo(QDateTime::currentDateTime())), 120) << stamp.toStdString();
  }

  // The smallest line the tests need: number, item and material vary, the rest is constant. RNo
  // and the other members stay unset, so a test that cares about them sets them itself.
  static udtSIN line(const QString& sinNo, int itemNo, const QString& vurNo) {
    udtSIN r;
    r.SInDate = QStringLiteral("2024/03/15");
    r.SinNo = sinNo;
    r.DeptNo = QStringLiteral("A01001");
    r.SuppNo = QStringLiteral("S001");
    r.ItemNo = itemNo;
    r.VURNo = vurNo;
    r.InQty = 1;
    return r;
  }
};

// The starting time expected of the fixed clock. Later stamps are written as an offset from it,
// matching the clock.advance calls made in the same test.
const QDateTime kT0(QDate(2024, 3, 15), QTime(10, 30, 0));

// Each value is chosen for a conversion: blanks around text, trailing zeros, text after a number,
// unset members and an impossible date. The expected list further down shows what each becomes.
TEST_P(Writers, LineInsertWritesEachMemberInItsFormAndReadsTheIdentityBack) {
  udtSIN r;
  r.RNo = 999;  // replaced by the new row's identity
  // SPODate unset: NULL
  r.SInDate = QStringLiteral("2024/03/15");
  // Outer blanks are dropped on writing, so the stored number is "A01-240315-001" and can be
  // matched by an equality search.
  r.SinNo = QStringLiteral("  A01-240315-001 ");
  r.DeptNo = QStringLiteral("A01001");
  r.SuppNo = QStringLiteral("S001");
  r.SlipType = QStringLiteral("01");
  r.TaxRate = QStringLiteral("0.05");
  r.Paid = QStringLiteral("1");
  r.ItemNo = 3;
  r.VURNo = QStringLiteral("M001");
  r.InQty = QStringLiteral("12.5000");
  r.Unit = QStringLiteral("公斤");
  // A null string in a text column is stored as '', unlike an unset date, which becomes NULL.
  r.DUnit = QString();
  // Only the outer blanks go. The apostrophe, comma and line break inside must arrive unchanged,
  // which would fail if the value were pasted unescaped into a statement.
  r.DSpec = QStringLiteral("  O'Brien, 1\r\nkg  ");
  r.InPrice = QStringLiteral("1,234.5");  // the leading number stops at the separator
  r.InAmt = QStringLiteral("12345678.1234");
  r.InvNo = QStringLiteral("T1");
  // A number given as a double rather than text; it must read back as 2.5 just the same.
  r.UQty = 2.5;
  r.UUnit = QStringLiteral("箱");
  r.VURFlag = QStringLiteral("Y");
  r.LTYPE = QStringLiteral("A");
  // A leading blank and a trailing unit do not matter: the number in front is taken, sign
  // included, giving -3.25.
  r.QryQty = QStringLiteral(" -3.25kg");
  // No number at the start counts as 0, not as NULL and not as a failed insert.
  r.RcvQty = QStringLiteral("abc");
  r.Remark = QStringLiteral("急件");
  r.UserID = QStringLiteral("u1");
  // UpdUserID unset: ''
  r.SlipDate = QStringLiteral("2024/13/01");  // no date: NULL
  r.SendDate = QStringLiteral("2024/03/20");

  ASSERT_TRUE(ADD_SIN(r, *G.gConn));
  // The preset 999 must be gone: RNo now equals the highest identity in the table, which is the
  // row just inserted.
  EXPECT_EQ(r.RNo.toLongLong(), maxRNo(QStringLiteral("SIN")));
  const Row got = row(QStringLiteral("SIN"), r.RNo);
  expectColumns(got, {{"SPODate", "NULL"},
                      {"SInDate", "2024/03/15 00:00:00"},
                      {"SinNo", "A01-240315-001"},
                      {"DeptNo", "A01001"},
                      {"SuppNo", "S001"},
                      {"SlipType", "01"},
                      {"TaxRate", "0.05"},
                      {"Paid", "1"},
                      {"ItemNo", "3"},
                      {"VURNo", "M001"},
                      {"InQty", "12.5"},
                      {"Unit", "公斤"},
                      {"DUnit", ""},
                      {"DSpec", "O'Brien, 1\r\nkg"},
                      {"InPrice", "1"},
                      {"InAmt", "12345678.1234"},
                      {"InvNo", "T1"},
                      {"UQty", "2.5"},
                      {"UUnit", "箱"},
                      {"VURFlag", "Y"},
                      {"LTYPE", "A"},
                      {"QryQty", "-3.25"},
                      {"RcvQty", "0"},
                      {"Remark", "急件"},
                      {"UserID", "u1"},
                      {"UpdUserID", ""},
                      {"SlipDate", "NULL"},
                      {"SendDate", "2024/03/20 00:00:00"},
                      {"UpdDate", "NULL"}});
  // The insert stamps FILEDATE itself; no member of the record was set for it. UpdDate stays NULL
  // until the first update.
  expectStamp(got.at(QStringLiteral("FILEDATE")), kT0);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// Two lines of one document are stored and the first is rewritten. The second shares its document
// number, so it would change too if the update matched on anything wider than RNo.
TEST_P(Writers, LineUpdateRewritesTheRowButKeepsRequestCreatorAndCreationTime) {
  udtSIN a = line(QStringLiteral("A01-240315-001"), 1, QStringLiteral("M001"));
  a.QryQty = 5;
  a.UserID = QStringLiteral("u1");
  a.SPODate = QStringLiteral("2024/03/14");
  a.SlipDate = QStringLiteral("2024/03/16");
  udtSIN b = line(QStringLiteral("A01-240315-001"), 2, QStringLiteral("M002"));
  ASSERT_TRUE(ADD_SIN(a, *G.gConn));
  ASSERT_TRUE(ADD_SIN(b, *G.gConn));
  // Taken before the update, so the kept creation time can be compared with what was really
  // stored, on either engine.
  const Row before = row(QStringLiteral("SIN"), a.RNo);
  const Row otherBefore = row(QStringLiteral("SIN"), b.RNo);

  // Moves the fixed clock an hour on, so the update stamp (11:30:00) cannot be mistaken for the
  // creation stamp (10:30:00).
  clock.advance(3600);
  udtSIN u;
  u.RNo = vb::Text(a.RNo);  // the grid hands the identity over as text
  u.SInDate = QStringLiteral("2024/03/16");
  u.SinNo = QStringLiteral("A01-240316-002");
  u.DeptNo = QStringLiteral("A01002");
  u.SuppNo = QStringLiteral("S002");
  u.ItemNo = QStringLiteral("7");
  u.VURNo = QStringLiteral("M003");
  u.InQty = QStringLiteral("7.25");
  u.InPrice = QStringLiteral("12.3457");
  u.QryQty = 99;                   // not written by the update
  u.UserID = QStringLiteral("u9");  // not written by the update
  u.UpdUserID = QStringLiteral("u2");
  u.RcvQty = QStringLiteral("7.25");
  // SPODate and SlipDate unset: back to NULL
  ASSERT_TRUE(UPD_SIN(u, *G.gConn));

  const Row got = row(QStringLiteral("SIN"), a.RNo);
  // QryQty stays 5 although the record says 99, and UserID stays u1 although it says u9. The dates
  // left unset are cleared, so an update must be given the full record, not just the changed
  // members.
  expectColumns(got, {{"SPODate", "NULL"},
                      {"SInDate", "2024/03/16 00:00:00"},
                      {"SinNo", "A01-240316-002"},
                      {"DeptNo", "A01002"},
                      {"SuppNo", "S002"},
                      {"ItemNo", "7"},
                      {"VURNo", "M003"},
                      {"InQty", "7.25"},
                      {"InPrice", "12.3457"},
                      {"RcvQty", "7.25"},
                      {"UpdUserID", "u2"},
                      {"SlipDate", "NULL"},
                      {"QryQty", "5"},
                      {"UserID", "u1"},
                      {"FileDate", before.at(QStringLiteral("FILEDATE"))}});
  expectStamp(got.at(QStringLiteral("UPDDATE")), kT0.addSecs(3600));
  // Compares the whole row, stamps included, so even a touched UPDDATE on the neighbouring line
  // would show.
  EXPECT_EQ(row(QStringLiteral("SIN"), b.RNo), otherBefore);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// An update whose identity matches no row is no error: nothing changes.
TEST_P(Writers, UpdatesOfNoRowSucceedAndChangeNothing) {
  udtSIN a = line(QStringLiteral("A01-240315-001"), 1, QStringLiteral("M001"));
  ASSERT_TRUE(ADD_SIN(a, *G.gConn));
  udtSIN_H h;
  h.SINNO = QStringLiteral("A01-240315-001");
  ASSERT_TRUE(ADD_SIN_H(h, *G.gConn));
  udtSUPP_S s;
  s.SuppNo = QStringLiteral("S001");
  s.VURNo = QStringLiteral("M001");
  ASSERT_TRUE(ADD_SUPP_S(s, *G.gConn));
  // One complete row per table serves as the reference; nothing below may alter them.
  const Row sin = row(QStringLiteral("SIN"), a.RNo), sinH = row(QStringLiteral("SIN_H"), h.RNo),
            suppS = row(QStringLiteral("SUPP_S"), s.RNo);

  // The four identities are unset, null text, text that is no number, and a number no row has.
  // None may raise an error or fall back to some existing row.
  for (const QVariant& rno : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("x")), QVariant(987654)}) {
    // Every update carries values different from the stored ones, so a wrongly matched row would
    // differ from its reference.
    udtSIN u = line(QStringLiteral("CHANGED"), 9, QStringLiteral("M009"));
    u.RNo = rno;
    EXPECT_TRUE(UPD_SIN(u, *G.gConn)) << vb::Text(rno).toStdString();
    udtSIN_H uh;
    uh.RNo = rno;
    uh.SINNO = QStringLiteral("CHANGED");
    EXPECT_TRUE(UPD_SIN_H(uh, *G.gConn));
    udtSUPP_S us;
    us.RNo = rno;
    us.SuppNo = QStringLiteral("S009");
    EXPECT_TRUE(UPD_SUPP_S(us, *G.gConn));
  }
  EXPECT_EQ(row(QStringLiteral("SIN"), a.RNo), sin);
  EXPECT_EQ(row(QStringLiteral("SIN_H"), h.RNo), sinH);
  EXPECT_EQ(row(QStringLiteral("SUPP_S"), s.RNo), suppS);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// The header goes through an insert and then an update by RNo. The update replaces most columns
// but must leave SlipNo, UserID and FILEDATE as the insert wrote them.
TEST_P(Writers, HeaderInsertWritesEveryColumnAndTheUpdateKeepsSlipNumberAndCreator) {
  udtSIN_H h;
  h.SPODate = QString();  // empty: NULL
  h.SinDate = QStringLiteral("2024/03/15");
  h.SlipDate = QStringLiteral("2024/03/18");
  // SendDate unset: NULL
  h.PayDate = QStringLiteral("2024/04/30");
  h.SINNO = QStringLiteral(" A01-240315-001 ");
  h.DeptNo = QStringLiteral("A01001");
  h.SuppNO = QStringLiteral("S001");
  h.SlipType = QStringLiteral("01");
  h.TaxRate = QStringLiteral("0.0500");
  h.Paid = QStringLiteral("2");
  h.InvNO = QStringLiteral("AB12345678");
  h.SlipNo = QStringLiteral("V001");
  h.Remark = QStringLiteral("it's, urgent");
  h.UserID = QStringLiteral("u1");
  ASSERT_TRUE(ADD_SIN_H(h, *G.gConn));
  EXPECT_EQ(h.RNo.toLongLong(), maxRNo(QStringLiteral("SIN_H")));
  Row got = row(QStringLiteral("SIN_H"), h.RNo);
  expectColumns(got, {{"SPODate", "NULL"},
                      {"SinDate", "2024/03/15 00:00:00"},
                      {"SlipDate", "2024/03/18 00:00:00"},
                      {"SendDate", "NULL"},
                      {"PayDate", "2024/04/30 00:00:00"},
                      {"SINNO", "A01-240315-001"},
                      {"DeptNo", "A01001"},
                      {"SuppNO", "S001"},
                      {"SlipType", "01"},
                      {"TaxRate", "0.05"},
                      {"Paid", "2"},
                      {"InvNO", "AB12345678"},
                      {"SlipNo", "V001"},
                      {"UpdUserID", ""},
                      {"Remark", "it's, urgent"},
                      {"UserID", "u1"},
                      {"UpdDate", "NULL"}});
  expectStamp(got.at(QStringLiteral("FILEDATE")), kT0);
  // Keeps the creation time as stored, since got is overwritten with the updated row below.
  const QString created = got.at(QStringLiteral("FILEDATE"));

  clock.advance(60);
  udtSIN_H u;
  u.RNo = h.RNo;
  u.SPODate = QStringLiteral("2024/03/14");
  u.SinDate = QStringLiteral("2024/03/16");
  u.SINNO = QStringLiteral("A01-240316-001");
  u.DeptNo = QStringLiteral("A01002");
  u.SuppNO = QStringLiteral("S002");
  u.TaxRate = 0;
  u.InvNO = QStringLiteral("CD87654321");
  u.SlipNo = QStringLiteral("V999");  // the voucher transfer's: kept
  u.UserID = QStringLiteral("u9");    // the creator: kept
  u.UpdUserID = QStringLiteral("u2");
  ASSERT_TRUE(UPD_SIN_H(u, *G.gConn));
  got = row(QStringLiteral("SIN_H"), h.RNo);
  // Members left unset in u erase what was stored: SlipType, Paid and Remark become '', SlipDate
  // and PayDate become NULL. A caller that wants to keep them must load them into the record
  // first.
  expectColumns(got, {{"SPODate", "2024/03/14 00:00:00"},
                      {"SinDate", "2024/03/16 00:00:00"},
                      {"SlipDate", "NULL"},
                      {"PayDate", "NULL"},
                      {"SINNO", "A01-240316-001"},
                      {"DeptNo", "A01002"},
                      {"SuppNO", "S002"},
                      {"SlipType", ""},
                      {"TaxRate", "0"},
                      {"Paid", ""},
                      {"InvNO", "CD87654321"},
                      {"SlipNo", "V001"},
                      {"UpdUserID", "u2"},
                      {"Remark", ""},
                      {"UserID", "u1"},
                      {"FileDate", created}});
  expectStamp(got.at(QStringLiteral("UPDDATE")), kT0.addSecs(60));
}

// SAVE_SUPP_S decides between insert and update by supplier and material, ADD_SUPP_S only inserts,
// and UPD_SUPP_S goes by RNo. The test takes one pair through all three.
TEST_P(Writers, PurchaseHistoryIsOneRowPerSupplierAndMaterial) {
  udtSUPP_S s;
  s.SInNo = QStringLiteral("A01-240315-001");
  s.SuppNo = QStringLiteral("S001");
  s.VURNo = QStringLiteral("M001");
  s.INQty = QStringLiteral("10");
  s.BUYPRICE = QString();  // empty: 0
  // BuyDate unset: NULL
  s.Remark = QStringLiteral("SUP-01");
  ASSERT_TRUE(SAVE_SUPP_S(s, *G.gConn));
  // Remembered because the later saves and the plain update are all judged against this row.
  const QVariant first = s.RNo;
  EXPECT_EQ(first.toLongLong(), maxRNo(QStringLiteral("SUPP_S")));
  Row got = row(QStringLiteral("SUPP_S"), first);
  expectColumns(got, {{"SInNo", "A01-240315-001"},
                      {"SuppNo", "S001"},
                      {"VURNo", "M001"},
                      {"INQty", "10"},
                      {"BUYPRICE", "0"},
                      {"BuyDate", "NULL"},
                      {"Remark", "SUP-01"},
                      {"UpdDate", "NULL"}});
  expectStamp(got.at(QStringLiteral("FILEDATE")), kT0);

  // The same pair again (as typed, with blanks): the row is rewritten.
  clock.advance(60);
  // RNo is left unset on purpose: the save has to find the row by the pair and hand its identity
  // back in the record.
  udtSUPP_S again;
  again.SInNo = QStringLiteral("A01-240316-004");
  // The blanks must be trimmed before the lookup as well as before writing; otherwise " S001"
  // would miss the stored "S001" and the row count would become 2.
  again.SuppNo = QStringLiteral(" S001");
  again.VURNo = QStringLiteral("M001 ");
  again.INQty = QStringLiteral("4.5");
  again.BUYPRICE = QStringLiteral("12.3457");
  again.BuyDate = QStringLiteral("2024/03/16");
  again.Remark = QStringLiteral("SUP-01B");
  ASSERT_TRUE(SAVE_SUPP_S(again, *G.gConn));
  EXPECT_EQ(again.RNo.toLongLong(), first.toLongLong());
  EXPECT_EQ(count(QStringLiteral("SUPP_S")), 1);
  got = row(QStringLiteral("SUPP_S"), first);
  expectColumns(got, {{"SInNo", "A01-240316-004"},
                      {"SuppNo", "S001"},
                      {"VURNo", "M001"},
                      {"INQty", "4.5"},
                      {"BUYPRICE", "12.3457"},
                      {"BuyDate", "2024/03/16 00:00:00"},
                      {"Remark", "SUP-01B"}});
  // Rewriting the pair keeps the first creation time, and only UPDDATE moves, to 10:31:00 on the
  // fixed clock.
  expectStamp(got.at(QStringLiteral("FILEDATE")), kT0);
  expectStamp(got.at(QStringLiteral("UPDDATE")), kT0.addSecs(60));

  // Another material of the supplier has a row of its own.
  udtSUPP_S other = s;
  // The copy still carries the RNo of the first row. With the material changed, the save must
  // ignore that identity, add a row and replace RNo.
  other.VURNo = QStringLiteral("M002");
  ASSERT_TRUE(SAVE_SUPP_S(other, *G.gConn));
  EXPECT_NE(other.RNo.toLongLong(), first.toLongLong());
  EXPECT_EQ(count(QStringLiteral("SUPP_S")), 2);

  // A second insert of a pair is refused by the key, reported, and leaves the record alone.
  udtSUPP_S dup = s;
  // A marker value: after the refused insert RNo must still be 42, so a caller never sees an
  // identity for a row that was not stored.
  dup.RNo = 42;
  EXPECT_FALSE(ADD_SUPP_S(dup, *G.gConn));
  EXPECT_EQ(dup.RNo.toInt(), 42);
  EXPECT_EQ(reports(QStringLiteral("ADD_SUPP_S")), 1);
  EXPECT_EQ(count(QStringLiteral("SUPP_S")), 2);

  // The plain update rewrites supplier and material too.
  udtSUPP_S moved = again;
  // No row exists yet for S002 with M001, so changing the supplier does not run into the key on
  // the pair.
  moved.RNo = first;
  moved.SuppNo = QStringLiteral("S002");
  ASSERT_TRUE(UPD_SUPP_S(moved, *G.gConn));
  EXPECT_EQ(row(QStringLiteral("SUPP_S"), first).at(QStringLiteral("SUPPNO")), QStringLiteral("S002"));
}

// A statement that fails inside the caller's transaction: the writer reports
// it under its own name and returns false; the caller's rollback leaves no
// row of the transaction, and the connection serves the next transaction.
TEST_P(Writers, AFailureInsideTheTransactionRollsBackCleanly) {
  // Gives the test a way to make a line insert fail on demand: a second line with the same
  // document and item number breaks this index.
  db->exec(QStringLiteral("CREATE UNIQUE INDEX ux_test_line ON SIN (SinNo, ItemNo)"));
  const int historyBefore = count(QStringLiteral("SUPP_S"));
  ASSERT_TRUE(G.gConn->BeginTrans());
  udtSIN l1 = line(QStringLiteral("A01-240315-001"), 1, QStringLiteral("M001"));
  udtSIN l2 = line(QStringLiteral("A01-240315-001"), 2, QStringLiteral("M002"));
  ASSERT_TRUE(ADD_SIN(l1, *G.gConn));
  ASSERT_TRUE(ADD_SIN(l2, *G.gConn));
  udtSUPP_S s;
  s.SuppNo = QStringLiteral("S001");
  s.VURNo = QStringLiteral("M001");
  ASSERT_TRUE(SAVE_SUPP_S(s, *G.gConn));
  // Fails after two lines and a history row have succeeded, so the rollback has work from both
  // tables to undo.
  udtSIN l3 = line(QStringLiteral("A01-240315-001"), 2, QStringLiteral("M003"));  // item 2 again
  l3.RNo = 77;
  EXPECT_FALSE(ADD_SIN(l3, *G.gConn));
  EXPECT_EQ(l3.RNo.toInt(), 77);
  EXPECT_EQ(reports(QStringLiteral("ADD_SIN")), 1);
  // The writer does not end the transaction on failure; that is left to the caller. PostgreSQL
  // also refuses further statements in a failed transaction until it is rolled back.
  ASSERT_TRUE(G.gConn->RollbackTrans());
  EXPECT_EQ(count(QStringLiteral("SIN")), 0);
  EXPECT_EQ(count(QStringLiteral("SUPP_S")), historyBefore);

  ASSERT_TRUE(G.gConn->BeginTrans());
  // Reuses the record whose row was rolled back. Its old RNo does no harm, since an insert
  // replaces it with the new identity.
  ASSERT_TRUE(ADD_SIN(l1, *G.gConn));
  udtSIN_H h;
  h.SINNO = QStringLiteral("A01-240315-001");
  ASSERT_TRUE(ADD_SIN_H(h, *G.gConn));
  ASSERT_TRUE(G.gConn->CommitTrans());
  EXPECT_EQ(count(QStringLiteral("SIN")), 1);

  // A document number stored once cannot be stored again.
  prompts.clear();
  ASSERT_TRUE(G.gConn->BeginTrans());
  // A copy with the same document number; its RNo must come out equal to the stored header's,
  // because a refused insert leaves it alone.
  udtSIN_H dup = h;
  EXPECT_FALSE(ADD_SIN_H(dup, *G.gConn));
  EXPECT_EQ(dup.RNo, h.RNo);
  EXPECT_EQ(reports(QStringLiteral("ADD_SIN_H")), 1);
  ASSERT_TRUE(G.gConn->RollbackTrans());
  EXPECT_EQ(count(QStringLiteral("SIN_H")), 1);

  // A save that asks is told so, without a box, and tries a new number;
  // another failure is still reported.
  prompts.clear();
  // Passing the optional flag changes how a duplicate number is reported: it comes back in taken
  // and no box is shown, though the return value is still false.
  bool taken = false;
  // Each failing attempt gets its own transaction, as the one before was ended by the rollback.
  ASSERT_TRUE(G.gConn->BeginTrans());
  EXPECT_FALSE(ADD_SIN_H(dup, *G.gConn, &taken));
  EXPECT_TRUE(taken);
  EXPECT_TRUE(prompts.boxes().isEmpty());
  ASSERT_TRUE(G.gConn->RollbackTrans());
  if (isPostgres()) {  // SQLite keeps a text longer than its column
    ASSERT_TRUE(G.gConn->BeginTrans());
    udtSIN_H tooLong = h;
    // Thirty digits overflow the column, a failure that has nothing to do with a duplicate. The
    // flag enters as true from the attempt above, so the writer must reset it and show its report.
    tooLong.SINNO = QString(30, QLatin1Char('9'));
    EXPECT_FALSE(ADD_SIN_H(tooLong, *G.gConn, &taken));
    EXPECT_FALSE(taken);
    EXPECT_EQ(reports(QStringLiteral("ADD_SIN_H")), 1);
    ASSERT_TRUE(G.gConn->RollbackTrans());
  }
}

// The identity comes from the insert's own connection, whatever other
// workstations insert meanwhile; a read-back that fails or gives no
// identity is a failure, so no row is left that nobody can find again.
TEST_P(Writers, TheIdentityIsReadBackOnTheInsertsOwnConnection) {
  // A second connection to the same database, standing in for another workstation.
  auto other = openAnother();
  ASSERT_TRUE(other);
  // Inserts alternate between the connections, and the row each RNo leads to must bear its own
  // writer's mark. An identity picked up from the other side would fetch the wrong text.
  for (int i = 1; i <= 3; ++i) {
    udtSIN mine = line(QStringLiteral("MINE"), i, QStringLiteral("M001"));
    ASSERT_TRUE(ADD_SIN(mine, *G.gConn));
    udtSIN theirs = line(QStringLiteral("THEIRS"), i, QStringLiteral("M001"));
    ASSERT_TRUE(ADD_SIN(theirs, *other));
    udtSUPP_S history;
    history.SuppNo = QStringLiteral("S00") + QString::number(i);
    history.VURNo = QStringLiteral("M001");
    ASSERT_TRUE(ADD_SUPP_S(history, *other));
    EXPECT_EQ(row(QStringLiteral("SIN"), mine.RNo).at(QStringLiteral("SINNO")), QStringLiteral("MINE"));
    EXPECT_EQ(row(QStringLiteral("SIN"), theirs.RNo).at(QStringLiteral("SINNO")), QStringLiteral("THEIRS"));
    EXPECT_EQ(row(QStringLiteral("SUPP_S"), history.RNo).at(QStringLiteral("SUPPNO")), history.SuppNo.toString());
  }

  // The read-back query is a global setting, so the working text is saved here and put back at the
  // end of each pass.
  const QString readBack = G.gsNewRNoSQL;
  // The first query runs but yields no identity; the second cannot run at all. Both must make the
  // insert return false.
  for (const QString& broken : {QStringLiteral(" SELECT NULL AS NewRNo "), QStringLiteral(" SELECT no_such_function() ")}) {
    prompts.clear();
    G.gsNewRNoSQL = broken;
    ASSERT_TRUE(G.gConn->BeginTrans());
    udtSIN l = line(QStringLiteral("LOST"), 1, QStringLiteral("M001"));
    l.RNo = 5;
    // The row itself can be inserted here; what fails is the query after it. The false result
    // tells the caller to roll back, which removes the row again.
    EXPECT_FALSE(ADD_SIN(l, *G.gConn)) << broken.toStdString();
    EXPECT_EQ(l.RNo.toInt(), 5);
    EXPECT_EQ(reports(QStringLiteral("ADD_SIN")), 1);
    ASSERT_TRUE(G.gConn->RollbackTrans());
    G.gsNewRNoSQL = readBack;
  }
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM SIN WHERE SinNo = 'LOST'")).toInt(), 0);
}

// Two workstations save the history of the same new pair at once: the second
// waits for the first and then rewrites its row instead of adding one.
TEST_P(Writers, TwoWorkstationsSavingOnePairAtOnceMakeOneRow) {
  // Left open until the second save is under way, so the new pair exists but is not yet committed.
  ASSERT_TRUE(G.gConn->BeginTrans());
  udtSUPP_S first;
  first.SInNo = QStringLiteral("DOC-1");
  first.SuppNo = QStringLiteral("S001");
  first.VURNo = QStringLiteral("M777");
  first.INQty = 1;
  ASSERT_TRUE(SAVE_SUPP_S(first, *G.gConn));

  // Atomic because it is read while the worker may still be running. The plain flags saved and
  // committed, and the record second, are read only after the join.
  std::atomic<bool> done{false};
  bool saved = false, committed = false;
  udtSUPP_S second;
  second.SInNo = QStringLiteral("DOC-2");
  second.SuppNo = QStringLiteral("S001");
  second.VURNo = QStringLiteral("M777");
  second.INQty = 2;
  std::thread worker([&] {
    auto conn = openAnother();
    if (conn && conn->BeginTrans()) {
      saved = SAVE_SUPP_S(second, *conn);
      // The conditional binds more loosely than &&, so a failed save still performs the rollback
      // and then yields false whatever the rollback returned.
      committed = saved ? conn->CommitTrans() : conn->RollbackTrans() && false;
    }
    done = true;
  });
  // Gives the worker time to connect and reach the save. Had it not been held up, it would
  // normally have finished by now and done would be true.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(done.load());  // held up by the first workstation's row
  // Must come before the join: the worker is waiting for this transaction, so joining first would
  // leave both sides waiting.
  ASSERT_TRUE(G.gConn->CommitTrans());
  worker.join();
  EXPECT_TRUE(saved);
  EXPECT_TRUE(committed);
  EXPECT_EQ(count(QStringLiteral("SUPP_S WHERE VURNo = 'M777'")), 1);
  // Both records end with one identity, which shows that the second save found the first one's row
  // instead of failing on the key.
  EXPECT_EQ(second.RNo.toLongLong(), first.RNo.toLongLong());
  const Row got = row(QStringLiteral("SUPP_S"), first.RNo);
  // The later save wins: document DOC-2 and quantity 2 replace DOC-1 and 1, and the quantities are
  // not added up.
  EXPECT_EQ(got.at(QStringLiteral("SINNO")), QStringLiteral("DOC-2"));
  EXPECT_EQ(got.at(QStringLiteral("INQTY")), QStringLiteral("2"));
}

// The TEST_P bodies above take their engine as a parameter and run only through an instantiation
// of the suite.
BVR_ENGINES(Writers);

}  // namespace
