// The material table writer, the column upgrade and the VURStore test, on
// every engine and on both variants of the material table.
#include "material/fdVUR.h"

#include "support/data_fixture.h"
#include "foundation/errors.h"
#include "material/fmBVR380.h"
#include "material/material_testing.h"
#include <QFile>

#include "platform/err.h"
#include "platform/text.h"
#include "platform/vb.h"

namespace {

// Tests of the writer against a real database: a record goes in through ADD_VUR or UPD_VUR and is
// read back with ReadVUR, so the comparison is with what the table holds, not with the SQL text.
class VURWriter : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // Points the log into the test's own directory. The upgrade tests inherit this and read the
    // file back through logLines().
    G.gsLogFile = program.log() + QStringLiteral("/BVR640.LOG");
  }
};

// Every field of the record filled, each column with a value of its own.
udtVUR fullRecord() {
  udtVUR r;
  // Not a usable number: a successful ADD_VUR replaces it with the number of the new row.
  r.RNo = 0;
  r.VURNo = "N100";
  r.VURNo_S = "S-100";
  r.LTYPE = "01";
  r.VURName = "青江菜";
  r.VURDscp = "每把300克";
  // Given as text on purpose, as the window's boxes hold text, so the writer has to convert them.
  // The two arrays are matched by position: "1" goes to LastQty and "7" to VURQty.
  const char* numbers[] = {"1", "2.5", "3", "4.25", "5", "6.75", "7"};
  QVariant* numberFields[] = {&r.LastQty, &r.LastAmt, &r.InQty, &r.InAmt, &r.OUTQty, &r.OutAmt, &r.VURQty};
  for (int i = 0; i < 7; ++i) *numberFields[i] = numbers[i];
  QVariant* qty[] = {&r.Qty1, &r.Qty2, &r.Qty3, &r.Qty4, &r.Qty5, &r.Qty6, &r.Qty7, &r.Qty8, &r.Qty9, &r.Qty10};
  // Qty1 gets 11 and Qty10 gets 20, so two swapped columns would show up.
  for (int i = 0; i < 10; ++i) *qty[i] = 11 + i;
  r.SafeQty = 21;
  r.AvgPrice = 22.5;
  r.SalePrice = 23;
  r.PriceRate = 1.5;
  r.BuyPrice = 24.75;
  r.BuyDate = "2024/02/29";
  r.BuySuppNo = "S01";
  r.VURFlag = "Y";
  r.Unit = "斤";
  r.UUnit = "把";
  r.SUnit = "包";
  r.DUnit = "箱";
  r.DSpec = "POS";
  r.UQty = 12;
  r.PurPriceB = 10;
  r.PurPriceE = 40;
  r.PurQtyB = 1;
  r.PurQtyE = 99;
  r.ImageFile = "a.jpg";
  r.Remark = "冷藏";
  r.UserID = "u1";
  r.UpdUserID = "u2";
  r.FileDate = "1999/01/01";  // carried, never written
  r.UpdDate = "1999/01/02";
  r.InTax = "應稅";
  r.MinBuy = 6;
  r.StoreID = "001";
  return r;
}

// Each column of the full record as the database holds it.
const std::pair<const char*, const char*> kFullRow[] = {
    {"VURNo", "N100"},   {"VURNo_S", "S-100"}, {"LTYPE", "01"},     {"VURName", "青江菜"}, {"VURDscp", "每把300克"},
    {"LastQty", "1"},    {"LastAmt", "2.5"},   {"InQty", "3"},      {"InAmt", "4.25"},    {"OUTQty", "5"},
    {"OutAmt", "6.75"},  {"VURQty", "7"},      {"Qty1", "11"},      {"Qty2", "12"},       {"Qty3", "13"},
    {"Qty4", "14"},      {"Qty5", "15"},       {"Qty6", "16"},      {"Qty7", "17"},       {"Qty8", "18"},
    {"Qty9", "19"},      {"Qty10", "20"},      {"SafeQty", "21"},   {"AvgPrice", "22.5"}, {"SalePrice", "23"},
    {"PriceRate", "1.5"}, {"BuyPrice", "24.75"}, {"BuyDate", "2024/02/29"}, {"BuySuppNo", "S01"},
    {"VURFlag", "Y"},    {"Unit", "斤"},       {"UUnit", "把"},     {"SUnit", "包"},      {"DUnit", "箱"},
    {"DSpec", "POS"},    {"UQty", "12"},       {"PurPriceB", "10"}, {"PurPriceE", "40"},  {"PurQtyB", "1"},
    {"PurQtyE", "99"},   {"ImageFile", "a.jpg"}, {"Remark", "冷藏"}, {"UserID", "u1"},    {"UpdUserID", "u2"},
    {"InTax", "應稅"},   {"MinBuy", "6"},      {"StoreID", "001"},
};

TEST_P(VURWriter, InsertWritesEveryColumnAndReadsBackItsNumber) {
  udtVUR r = fullRecord();
  // The caller owns the transaction; ADD_VUR neither needs one nor ends it. Other tests here call
  // it without.
  ASSERT_TRUE(G.gConn->BeginTrans());
  ASSERT_TRUE(ADD_VUR(r, *G.gConn));
  ASSERT_TRUE(G.gConn->CommitTrans());
  const VurRow row = ReadVUR("N100");
  ASSERT_FALSE(row.isEmpty());
  EXPECT_EQ(vb::Val(r.RNo), vb::Val(row.value("RNo")));
  EXPECT_GT(vb::Val(r.RNo), 4);  // after the fixture's four materials
  for (const auto& [column, expected] : kFullRow)
    EXPECT_EQ(CellText(row.value(column)), QString::fromUtf8(expected)) << column;
  // The server stamps the creation; the record's own dates are not written.
  EXPECT_TRUE(vb::IsDateValue(row.value("FileDate")));
  // The record carries a 1999 date, so this year in the table would mean the writer had copied it.
  EXPECT_NE(vb::Year(row.value("FileDate")), 1999);
  EXPECT_TRUE(vb::IsNull(row.value("UpdDate")));
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(VURWriter, ValuesAreConvertedByTheirKind) {
  // Each case names the column and the matching record member, so one loop can set any field. Text
  // is trimmed, a comma becomes a blank and line breaks vanish. Numbers take what can be read from
  // the front: "12abc" gives 12 and "abc" gives 0. A date that does not exist, such as 2024/02/30,
  // is stored as null.
  const struct {
    const char* column;
    QVariant udtVUR::*field;
    QVariant value;
    const char* stored;  // "NULL" for a null
  } cases[] = {
      {"VURName", &udtVUR::VURName, "O'Brien 醬", "O'Brien 醬"},
      {"VURName", &udtVUR::VURName, "  左右空白  ", "左右空白"},
      {"VURDscp", &udtVUR::VURDscp, "每箱,12包", "每箱 12包"},
      {"VURDscp", &udtVUR::VURDscp, "第一行\r\n第二行\n第三行\r", "第一行第二行第三行"},
      {"Remark", &udtVUR::Remark, "", ""},
      {"Remark", &udtVUR::Remark, QVariant(), ""},
      {"SafeQty", &udtVUR::SafeQty, "abc", "0"},
      {"SafeQty", &udtVUR::SafeQty, "12abc", "12"},
      {"SafeQty", &udtVUR::SafeQty, " -3.5 ", "-3.5"},
      {"SafeQty", &udtVUR::SafeQty, "", "0"},
      {"BuyPrice", &udtVUR::BuyPrice, 0.0005, "0.0005"},
      {"BuyDate", &udtVUR::BuyDate, "", "NULL"},
      {"BuyDate", &udtVUR::BuyDate, "2024/02/30", "NULL"},
      {"BuyDate", &udtVUR::BuyDate, "2024/03/01", "2024/03/01"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A new record each time, so no value is carried over from the case before. The numbers K1, K2
    // and so on differ because the table refuses a second row with the same VURNo.
    udtVUR r;
    r.VURNo = QStringLiteral("K%1").arg(++n);
    r.*c.field = c.value;
    ASSERT_TRUE(ADD_VUR(r, *G.gConn)) << c.column;
    const VurRow row = ReadVUR(r.VURNo.toString());
    const QVariant v = row.value(c.column);
    // Keeps a null apart from an empty text, which would otherwise compare equal here.
    const QString got = vb::IsNull(v) ? QStringLiteral("NULL") : CellText(v);
    EXPECT_EQ(got, QString::fromUtf8(c.stored)) << c.column << " " << c.value.toString().toStdString();
  }
}

TEST_P(VURWriter, UpdateRewritesTheRowAndKeepsItsCreation) {
  udtVUR r = fullRecord();
  ASSERT_TRUE(ADD_VUR(r, *G.gConn));
  // Read before the update, to show later that the creation date was left alone.
  const QVariant created = ReadVUR("N100").value("FileDate");

  udtVUR changed;
  // RNo finds the row. VURNo cannot, because the update itself changes it from N100 to N101.
  changed.RNo = r.RNo;
  changed.VURNo = "N101";
  changed.VURName = "新名稱";
  changed.BuyDate = "";
  changed.StoreID = "002";
  ASSERT_TRUE(UPD_VUR(changed, *G.gConn));
  EXPECT_TRUE(ReadVUR("N100").isEmpty());
  const VurRow row = ReadVUR("N101");
  EXPECT_EQ(CellText(row.value("VURName")), "新名稱");
  EXPECT_EQ(CellText(row.value("StoreID")), "002");
  // Members left unset overwrite what was stored: InTax goes from its text to empty and Qty10 from
  // 20 to 0. A caller must therefore fill the whole record before an update, not just the changed
  // fields.
  EXPECT_EQ(CellText(row.value("InTax")), "");  // every column is rewritten
  EXPECT_EQ(CellText(row.value("Qty10")), "0");
  EXPECT_TRUE(vb::IsNull(row.value("BuyDate")));
  EXPECT_EQ(row.value("FileDate"), created);
  EXPECT_TRUE(vb::IsDateValue(row.value("UpdDate")));
}

// An UPDATE that matches no row is no error to the database, so the writer has to notice it and
// report failure itself.
TEST_P(VURWriter, AnUpdateThatFindsNoRowFails) {
  udtVUR r = fullRecord();
  r.RNo = 9999;
  EXPECT_FALSE(UPD_VUR(r, *G.gConn));
  EXPECT_EQ(reports("UPD_VUR"), 1);
  EXPECT_TRUE(ReadVUR("N100").isEmpty());
}

TEST_P(VURWriter, AFailedInsertKeepsTheRecordNumber) {
  udtVUR r = fullRecord();
  r.VURNo = "M001";  // the table's key refuses a second row
  // A number other than 0, so that a reset by the failed insert would be seen as well as an
  // overwrite.
  r.RNo = 7;
  ASSERT_TRUE(G.gConn->BeginTrans());
  EXPECT_FALSE(ADD_VUR(r, *G.gConn));
  // PostgreSQL refuses further statements in a failed transaction until it is rolled back, and the
  // count below needs a working connection.
  G.gConn->RollbackTrans();
  EXPECT_EQ(r.RNo, QVariant(7));
  EXPECT_EQ(reports("ADD_VUR"), 1);
  EXPECT_EQ(CountVUR(), 4);
}

TEST_P(VURWriter, AMissingIdentityFailsTheInsert) {
  // Replaces the query for the new row's number with one that yields null. The insert may already
  // have succeeded by then, so it is the caller's rollback that makes sure N100 is gone.
  G.gsNewRNoSQL = QStringLiteral(" SELECT NULL AS NewRNo ");
  udtVUR r = fullRecord();
  ASSERT_TRUE(G.gConn->BeginTrans());
  EXPECT_FALSE(ADD_VUR(r, *G.gConn));
  G.gConn->RollbackTrans();
  EXPECT_EQ(r.RNo, QVariant(0));
  EXPECT_EQ(reports("ADD_VUR"), 1);
  EXPECT_TRUE(ReadVUR("N100").isEmpty());
}

TEST_P(VURWriter, TheStoreTableIsOptional) {
  EXPECT_TRUE(CheckVuRStore());
  db->exec(QStringLiteral("DROP TABLE VURStore"));
  EXPECT_FALSE(CheckVuRStore());
  // Inside a transaction the failed probe leaves it usable.
  ASSERT_TRUE(G.gConn->BeginTrans());
  // On PostgreSQL a failed statement blocks the rest of its transaction. The insert and commit
  // that follow succeed only if the probe has not left it in that state.
  EXPECT_FALSE(CheckVuRStore());
  udtVUR r = fullRecord();
  EXPECT_TRUE(ADD_VUR(r, *G.gConn));
  EXPECT_TRUE(G.gConn->CommitTrans());
  EXPECT_TRUE(prompts.boxes().isEmpty());
  // A missing table is an ordinary answer, so the probe must leave no error behind for later code
  // to find.
  EXPECT_EQ(vb::Err().Number, 0);
}

BVR_ENGINES(VURWriter);

// The material table as older databases of the suite have it.
class VURUpgrade : public VURWriter {
 protected:
  // Has the fixture build VUR without InTax, MinBuy and StoreID, the three columns that UpdateDB
  // is expected to add.
  testdb::Options options() const override {
    testdb::Options o;
    o.vurWithAddedColumns = false;
    return o;
  }
  // Returns the text after the first " => " of each line, so what stands before it does not matter
  // to the comparison. With no log file the list is empty.
  QStringList logLines() const {
    QStringList out;
    QFile file(G.gsLogFile);
    if (!file.open(QIODevice::ReadOnly)) return out;
    for (const QString& line : ansi::decode(file.readAll()).split(QStringLiteral("\r\n")))
      if (!line.isEmpty()) out << line.section(QStringLiteral(" => "), 1);
    return out;
  }
};

TEST_P(VURUpgrade, TheAddedColumnsAreCreatedOnce) {
  udtVUR r = fullRecord();
  EXPECT_FALSE(ADD_VUR(r, *G.gConn));  // the writer needs them
  // Drops what the failed insert reported, so the check at the end covers only the upgrade and the
  // second insert.
  prompts.clear();

  // The window is created but never shown; UpdateDB must work without loading it, as checked
  // below.
  fmBVR380 window;
  window.UpdateDB();
  EXPECT_EQ(logLines(), QStringList({"更新VUR-新增欄位:(InTAX)", "更新VUR-新增欄位:(MinBuy)", "更新VUR-新增欄位:(StoreID)"}));
  window.UpdateDB();  // the probes find them now
  // Still three lines: a second run finds the columns and logs nothing, so it can be repeated on
  // an upgraded database.
  EXPECT_EQ(logLines().size(), 3);
  EXPECT_FALSE(window.IsLoaded());

  // Nullable, and written like the others.
  EXPECT_TRUE(vb::IsNull(ReadVUR("M001").value("MinBuy")));
  r = fullRecord();
  // A fraction given as text, to show that the added column does not round to whole numbers.
  r.MinBuy = "2.5";
  ASSERT_TRUE(ADD_VUR(r, *G.gConn));
  const VurRow row = ReadVUR("N100");
  EXPECT_EQ(CellText(row.value("InTax")), "應稅");
  EXPECT_EQ(CellText(row.value("MinBuy")), "2.5");
  EXPECT_EQ(CellText(row.value("StoreID")), "001");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(VURUpgrade, ARefusedColumnIsLoggedAndTheProgramGoesOn) {
  // With the table gone, adding any column fails. Three logged failures show that one refusal does
  // not keep the next column from being tried.
  db->exec(QStringLiteral("DROP TABLE VUR"));
  fmBVR380 window;
  window.UpdateDB();
  EXPECT_EQ(logLines(), QStringList({"更新VUR-新增欄位失敗:(InTAX)", "更新VUR-新增欄位失敗:(MinBuy)",
                                     "更新VUR-新增欄位失敗:(StoreID)"}));
  EXPECT_TRUE(prompts.boxes().isEmpty());
  EXPECT_EQ(vb::Err().Number, 0);
}

BVR_ENGINES(VURUpgrade);

}  // namespace
