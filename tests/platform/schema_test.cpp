// The suite's schema, demo data, fixture and message database, and the
// script loader that builds them.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cmath>

#include "platform/sqlscript.h"
#include "support/test_db.h"

namespace {

using testdb::Options;

// Every work parameter the program reads.
const char* const kParamKeys[] = {
    "CUSTAPP",    "FixedPrice",   "VURLOCK",    "NoUpdatePrice", "PriceWarning", "NOBuyPrice",
    "POSMode",    "CalAmtMode",   "CLOSEDATE",  "SIN_DeadLine",  "mvUseSPO",     "StockTrans",
    "FontName",   "UseSOut",      "UseRcvWork", "SinBySubDept",  "HeadOffice",   "SinAmtLT",
    "ReportHeader", "SlipRemark", "SinRemark1", "SinRemark2",    "SinRemark3",   "SinSign1",
    "SinSign2",   "SinSign3",     "LogoFile",   "Kelpa773",      "StoreID",      "DefDeptNo",
    "LocalDAT",   "VURStore",     "UpdNoPrice", "ImageFilePath",
};

// Every message ID the program looks up.
const char* const kMessageIds[] = {
    "ProgStopRun", "Connect_QMMENU_Fail", "ErrorNoUserRec", "ErrorNoRunRight",
    "INITMODE",    "BROWSEMODE",          "ADDNEWMODE",     "UPDATEMODE",
    "PRINTCFGMODE", "ADDED",              "UPDATED",        "ErrorIO",
    "ConfirmDelete", "NoDataToDelete",    "ErrorDelRec",    "RecBOF",
    "RecEOF",      "PrintOK",             "ErrorPrint",     "CanNotEditThisCol",
};

// Compared as a whole list with the order "select *" returns, so a column that is moved, added or
// dropped fails the test. MinBuy, InTax and StoreID are the ones a database may lack; the test for
// that case removes them from this list.
const QStringList kVurColumns = {
    "RNo",       "VURNo",     "VURNo_S",   "LTYPE",     "VURName",   "VURDscp",   "Unit",
    "BuyPrice",  "LastQty",   "LastAmt",   "InQty",     "InAmt",     "OUTQty",    "OutAmt",
    "VURQty",    "Qty1",      "Qty2",      "Qty3",      "Qty4",      "Qty5",      "Qty6",
    "Qty7",      "Qty8",      "Qty9",      "Qty10",     "SafeQty",   "AvgPrice",  "SalePrice",
    "PriceRate", "BuyDate",   "BuySuppNo", "VURFlag",   "UUnit",     "SUnit",     "DUnit",
    "DSpec",     "UQty",      "PurPriceB", "PurPriceE", "PurQtyB",   "PurQtyE",   "MinBuy",
    "InTax",     "ImageFile", "Remark",    "UserID",    "UpdUserID", "FileDate",  "UpdDate",
    "StoreID"};

// Order counts here as well. The spelling of the names does not, since both sides are lowered
// before they are compared.
const QStringList kSinColumns = {
    "RNo",     "SPODate", "SInDate", "SinNo",  "DeptNo",   "SuppNo", "SlipType", "TaxRate",
    "Paid",    "ItemNo",  "VURNo",   "InQty",  "Unit",     "DUnit",  "DSpec",    "InPrice",
    "InAmt",   "InvNo",   "UQty",    "UUnit",  "VURFlag",  "LTYPE",  "QryQty",   "RcvQty",
    "Remark",  "UserID",  "UpdUserID", "SlipDate", "SendDate", "FileDate", "UpdDate"};

// SINNO, SuppNO and InvNO are written differently from the same columns of SIN. Queries join
// across the two spellings, which works because unquoted names ignore case.
const QStringList kSinHColumns = {
    "RNo",      "SPODate", "SinDate",  "SlipDate", "SendDate", "PayDate", "SINNO",
    "DeptNo",   "SuppNO",  "SlipType", "TaxRate",  "Paid",     "InvNO",   "SlipNo",
    "UpdUserID", "Remark", "UserID",   "FileDate", "UpdDate"};

// The condition is false for every row, so nothing is fetched, yet the record still describes the
// columns in table order. A query that fails, for instance on a missing table, gives an empty
// list, which matches none of the expected ones.
QStringList columnsOf(QSqlDatabase db, const QString& table) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("Select * from %1 where 1 <> 1").arg(table))) return {};
  QStringList names;
  const QSqlRecord r = q.record();
  for (int i = 0; i < r.count(); ++i) names << r.fieldName(i).toLower();
  return names;
}

// PostgreSQL folds unquoted names to lower case while SQLite reports them as they were declared.
// Lowering both sides lets one expected list serve both engines.
QStringList lower(const QStringList& names) {
  QStringList out;
  for (const QString& n : names) out << n.toLower();
  return out;
}

// Answers only whether the engine accepts the statement; rows it returns are dropped. An insert
// that succeeds stays in the database and is seen by later statements of the same test. The error
// text is set on failure only, so on success it keeps what the caller had in it.
bool runs(QSqlDatabase db, const QString& sql, QString* error = nullptr) {
  QSqlQuery q(db);
  const bool ok = q.exec(sql);
  if (!ok && error) *error = q.lastError().text();
  return ok;
}

// The day of a date column as either engine hands it back.
QDate dayOf(const QVariant& v) {
  // PostgreSQL returns typed dates and SQLite returns text, so the type of the value decides how
  // it is read. The time is dropped: "2026/12/31 23:59:59" gives 31 December 2026. Text in any
  // other form gives an invalid date, which equals none of the expected days.
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
  if (v.metaType().id() == QMetaType::QDate) return v.toDate();
  return QDateTime::fromString(v.toString(), QStringLiteral("yyyy/MM/dd hh:mm:ss")).date();
}

// Every call writes the same file name in the directory and truncates it, so a second script
// replaces the first and the path returned earlier stays good. The file is closed when f goes out
// of scope, before the caller hands the path to the loader.
QString writeScript(const QTemporaryDir& dir, const QString& text) {
  const QString path = dir.filePath(QStringLiteral("script.sql"));
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(text.toUtf8());
  return path;
}

// The count must be exactly 1. A missing parameter gives 0, and two rows whose names differ only
// in case give 2, which would make the program's lookup ambiguous.
void expectEveryWorkParameter(testdb::TestDatabase& db) {
  for (const char* key : kParamKeys) {
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from xxPARAM where upper(ParamID) = upper('%1')").arg(key))
                  .toInt(),
              1)
        << key;
  }
}

// The parameter is the database engine. Test bodies read it with GetParam() where the script
// dialect or the SQL has to differ.
class SchemaTest : public testdb::EngineTest {};

TEST_P(SchemaTest, EveryTableLoadsAndAnswersInAnyLetterCase) {
  auto db = create(Options{.withFixture = false});
  const char* const tables[] = {"Corp",   "Supp",    "xxCode",   "xxPARAM", "xxNO",    "xxAPLOG",
                                "UserRight", "QM_User", "QM_Right", "VUR",   "SIN",     "SIN_H",
                                "SUPP_S", "SUPP_PO", "SIN_PO",   "vurboma", "SOUT",    "STOCK",
                                "STOCK_C", "sale",   "VURStore"};
  for (const char* t : tables) {
    const QString name = QString::fromLatin1(t);
    // Three spellings are tried because a table created with a quoted mixed-case name would be
    // found on PostgreSQL only under that exact quoted spelling.
    for (const QString& spelled : {name, name.toLower(), name.toUpper()}) {
      QString error;
      EXPECT_TRUE(runs(db->qt(), "select count(*) from " + spelled, &error)) << spelled.toStdString() << ": "
                                                                              << error.toStdString();
    }
  }
  EXPECT_TRUE(runs(db->qt(), "select vurno, VURNO, VurName, minbuy, INTAX, storeid from vur"));
  EXPECT_TRUE(runs(db->qt(), "select sinno, SINNO, SInDate, sindate from sin_h"));

  // The control case: without the schema the same kind of query must fail, which shows that runs()
  // really notices a missing table.
  auto empty = create(Options{.schema = false});
  EXPECT_FALSE(runs(empty->qt(), "select count(*) from VUR"));
}

TEST_P(SchemaTest, ColumnOrderOfTheTablesReadByPosition) {
  auto db = create();
  EXPECT_EQ(columnsOf(db->qt(), "VUR"), lower(kVurColumns));
  EXPECT_EQ(columnsOf(db->qt(), "SIN"), lower(kSinColumns));
  EXPECT_EQ(columnsOf(db->qt(), "SIN_H"), lower(kSinHColumns));
}

TEST_P(SchemaTest, MaterialTableWithoutTheColumnsTheProgramAdds) {
  auto db = create(Options{.vurWithAddedColumns = false});
  QStringList expected = lower(kVurColumns);
  // Removing the names leaves the others in their order, so the test also shows that the shorter
  // table has not been rearranged.
  for (const char* added : {"minbuy", "intax", "storeid"}) expected.removeAll(added);
  EXPECT_EQ(columnsOf(db->qt(), "VUR"), expected);
  for (const char* added : {"InTax", "MinBuy", "StoreID"})
    EXPECT_FALSE(runs(db->qt(), QStringLiteral("select %1 from VUR where 1 <> 1 ").arg(added))) << added;
  // The fixture is there all the same.
  EXPECT_EQ(db->scalar("select count(*) from VUR").toInt(), 4);
  // The fixture is checked by value as well as by count, because rows inserted by position into
  // the shorter table could land in the wrong columns and still number four.
  EXPECT_EQ(db->scalar("select VURFlag from VUR where VURNo = 'M003'").toString(), "S");
}

TEST_P(SchemaTest, KeysRefuseDuplicatesAndFilteredFlagsRefuseNull) {
  auto db = create();
  struct Case {
    const char* what;
    const char* setup;  // runs first and must succeed (may be empty)
    const char* sql;
    bool refused;
  };
  // The cases share one database and run in order, so rows accepted by one remain for the next. A
  // refused case with an empty setup relies on a row the fixture already holds, or tests a NULL.
  // The pairs that are accepted differ from a stored row in one half of the key, which shows that
  // the key covers both columns together.
  const Case cases[] = {
      {"VUR.VURNo", "", "INSERT INTO VUR (VURNo) VALUES ('M001')", true},
      {"SIN_H.SINNO", "INSERT INTO SIN_H (SINNO) VALUES ('A01-260301-001')",
       "INSERT INTO SIN_H (SINNO) VALUES ('A01-260301-001')", true},
      {"SUPP_S supplier and material", "INSERT INTO SUPP_S (SuppNo, VURNo) VALUES ('S01', 'M001')",
       "INSERT INTO SUPP_S (SuppNo, VURNo) VALUES ('S01', 'M001')", true},
      {"SUPP_S same supplier, other material", "", "INSERT INTO SUPP_S (SuppNo, VURNo) VALUES ('S01', 'M002')",
       false},
      {"SUPP_S other supplier, same material", "", "INSERT INTO SUPP_S (SuppNo, VURNo) VALUES ('S02', 'M001')",
       false},
      {"xxNO counter pair", "INSERT INTO xxNO (NoCode, NoBy, NoNext) VALUES ('A01', '260301', 2)",
       "INSERT INTO xxNO (NoCode, NoBy, NoNext) VALUES ('A01', '260301', 5)", true},
      {"xxNO other day", "", "INSERT INTO xxNO (NoCode, NoBy, NoNext) VALUES ('A01', '260302', 2)", false},
      {"xxPARAM.ParamID", "", "INSERT INTO xxPARAM (ParamID, ParamValue) VALUES ('FixedPrice', 'Y')", true},
      {"xxCode type and code", "", "INSERT INTO xxCode (CodeType, Code, Dscp) VALUES ('SlipType', '1', 'x')",
       true},
      {"QM_Right group and program", "", "INSERT INTO QM_Right (GrpID, ProgID) VALUES ('STAFF', 'BVR640')", true},
      {"VUR.VURFlag NULL", "", "INSERT INTO VUR (VURNo, VURFlag) VALUES ('M900', NULL)", true},
      {"SIN_PO.Remark NULL", "", "INSERT INTO SIN_PO (VURNo, Remark) VALUES ('M001', NULL)", true},
      {"Corp.Remark NULL", "", "INSERT INTO Corp (CompNo, Remark) VALUES ('B01', NULL)", true},
      {"SUPP_PO.DeptNo NULL means every company", "",
       "INSERT INTO SUPP_PO (SuppNo, VURNo, DeptNo) VALUES ('S01', 'M001', NULL)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Tests the first character, so an empty setup is skipped.
    if (*c.setup) db->exec(c.setup);
    QString error;
    // The outcome is compared with refused in both directions: a duplicate that gets in fails, and
    // so does a valid row that is turned away. In the second case the message carries the engine's
    // reason.
    EXPECT_EQ(!runs(db->qt(), c.sql, &error), c.refused) << error.toStdString();
  }
  // Defaults fill what a writer leaves out.
  db->exec("INSERT INTO SIN_PO (VURNo) VALUES ('M002')");
  EXPECT_EQ(db->scalar("select Remark from SIN_PO where VURNo = 'M002'").toString(), "");
  db->exec("INSERT INTO VUR (VURNo) VALUES ('M901')");
  // Comparing NULL with 'S' is neither true nor false, so a row with a NULL flag would drop out of
  // this count. The program's filters have the same form, which is why these columns need a
  // default and must refuse NULL.
  EXPECT_EQ(db->scalar("select count(*) from VUR where VURNo = 'M901' and VURFlag <> 'S'").toInt(), 1);
}

TEST_P(SchemaTest, IdentityIsReadBackAfterAnInsert) {
  auto db = create();
  // Both functions report the last identity generated on the current connection, so the insert and
  // the read must go through the same one. Here a single query object does both.
  const QString readBack = GetParam() == testdb::Engine::SQLite ? "select last_insert_rowid()"
                                                                : "SELECT lastval() AS NewRNo";
  QSqlQuery q(db->qt());
  ASSERT_TRUE(q.exec("INSERT INTO SIN (SinNo, DeptNo, ItemNo) VALUES ('A01-260301-001', 'A01001', 1)"));
  ASSERT_TRUE(q.exec(readBack));
  ASSERT_TRUE(q.next());
  const int first = q.value(0).toInt();
  ASSERT_TRUE(q.exec("INSERT INTO SIN (SinNo, DeptNo, ItemNo) VALUES ('A01-260301-001', 'A01001', 2)"));
  ASSERT_TRUE(q.exec(readBack));
  ASSERT_TRUE(q.next());
  // The second insert must get the next number, and the row found under that number must be the
  // second line. Together they show that the value read back belongs to RNo and to the row just
  // written.
  EXPECT_EQ(q.value(0).toInt(), first + 1);
  EXPECT_EQ(db->scalar(QStringLiteral("select ItemNo from SIN where RNo = %1").arg(first + 1)).toInt(), 2);
}

TEST_P(SchemaTest, DateLiteralsReadBackAsTheSameDay) {
  auto db = create();
  // The days sit where a conversion would slip: the end of February, the last second of a year,
  // and a leap day. The Remark letters only serve to find each row again.
  db->exec("INSERT INTO SIN_PO (SPODate, VURNo, Remark) VALUES ('2026/02/28 00:00:00', 'M001', 'a')");
  db->exec("INSERT INTO SIN_PO (SPODate, VURNo, Remark) VALUES ('2026/12/31 23:59:59', 'M001', 'b')");
  db->exec("INSERT INTO SIN_PO (SPODate, VURNo, Remark) VALUES ('2024/02/29 00:00:00', 'M001', 'c')");
  EXPECT_EQ(dayOf(db->scalar("select SPODate from SIN_PO where Remark = 'a'")), QDate(2026, 2, 28));
  EXPECT_EQ(dayOf(db->scalar("select SPODate from SIN_PO where Remark = 'b'")), QDate(2026, 12, 31));
  EXPECT_EQ(dayOf(db->scalar("select SPODate from SIN_PO where Remark = 'c'")), QDate(2024, 2, 29));
  // A day compares equal to the midnight literal, and ranges bound by it work.
  EXPECT_EQ(db->scalar("select count(*) from SIN_PO where SPODate = '2026/02/28 00:00:00'").toInt(), 1);
  EXPECT_EQ(db->scalar("select count(*) from SIN_PO where SPODate >= '2026/03/02 00:00:00'"
                       " and SPODate <= '2026/12/31 00:00:00'")
                .toInt(),
            1);  // the fixture's open order line; 23:59:59 lies after the bound

  // A column left to its default holds the server's time in the same form.
  db->exec("INSERT INTO xxAPLOG (UserID) VALUES ('u1')");
  const QVariant stamp = db->scalar("select FileDate from xxAPLOG where UserID = 'u1'");
  const QDate today = QDate::currentDate();
  // Yesterday is accepted too, since midnight may pass between the insert and the call to
  // currentDate(), or the server's clock may run in a zone that is behind.
  EXPECT_TRUE(dayOf(stamp) == today || dayOf(stamp) == today.addDays(-1)) << stamp.toString().toStdString();
  // SQLite keeps these dates as text and compares them as text. That gives the right order only
  // while each value has the same width, year first, with leading zeros: '2026/03/02' sorts before
  // '2026/12/31', but '2026/3/2' would sort after it.
  if (GetParam() == testdb::Engine::SQLite) {
    EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(stamp.toString()).hasMatch())
        << stamp.toString().toStdString();
  }
}

TEST_P(SchemaTest, WorkParametersAreFoundWithoutRegardToCase) {
  auto db = create();
  expectEveryWorkParameter(*db);
  // The lookup the program makes on PostgreSQL, and the plain one elsewhere.
  EXPECT_EQ(db->scalar("select ParamValue from xxPARAM where ParamID = 'FIXEDPRICE'"
                       " or upper(ParamID) = upper('FIXEDPRICE')")
                .toString(),
            "N");
  // SQLite compares text by case unless the column has another collation, so this bare lookup in
  // lower case depends on how ParamID is declared.
  if (GetParam() == testdb::Engine::SQLite) {
    EXPECT_EQ(db->scalar("select ParamValue from xxPARAM where ParamID = 'fixedprice'").toString(), "N");
  }
}

TEST_P(SchemaTest, FixtureHoldsWhatTheTestsRelyOn) {
  auto db = create();
  EXPECT_EQ(db->scalar("select StockNo from Corp where CompNo = 'A01001'").toInt(), 1);
  EXPECT_EQ(db->scalar("select StockNo from Corp where CompNo = 'A01002'").toInt(), 2);
  EXPECT_EQ(db->scalar("select MiscInfo from Supp where SuppNo = 'S01'").toString(), "50000");
  EXPECT_DOUBLE_EQ(db->scalar("select TaxRate from Supp where SuppNo = 'S01'").toDouble(), 0.05);
  EXPECT_EQ(db->scalar("select Unit from VUR where VURNo = 'M001'").toString(), "斤");
  EXPECT_EQ(db->scalar("select Unit from VUR where VURNo = 'M002'").toString(), "箱");
  EXPECT_DOUBLE_EQ(db->scalar("select MinBuy from VUR where VURNo = 'M002'").toDouble(), 2);
  EXPECT_EQ(db->scalar("select InTax from VUR where VURNo = 'M004'").toString(), "免稅");
  EXPECT_EQ(db->scalar("select VURFlag from VUR where VURNo = 'M003'").toString(), "S");
  // 'TAX' is the material number that tax lines carry in SIN. It must not exist as a real
  // material, or those lines could no longer be told from goods.
  EXPECT_EQ(db->scalar("select count(*) from VUR where VURNo = 'TAX'").toInt(), 0);
  EXPECT_EQ(db->scalar("select Dscp from xxCode where CodeType = 'SlipType' and Code = '1'").toString(), "進貨");
  EXPECT_EQ(db->scalar("select CompNo from UserRight where UserID = 'u1'").toString(), "A01");
  EXPECT_EQ(db->scalar("select RFlag from QM_Right where GrpID = 'STAFF' and ProgID = 'BVR640'").toString(), "Y");
  // Both bounds are tested against the same day, so the count is 1 only if exactly one best-buy
  // quotation for M002 is valid on 1 June 2026.
  EXPECT_EQ(db->scalar("select count(*) from SUPP_PO where VURNo = 'M002' and BestBuy = 'Y'"
                       " and PODateB <= '2026/06/01 00:00:00' and PODateE >= '2026/06/01 00:00:00'")
                .toInt(),
            1);
  // Only open order lines are added up; a Remark of 'Y' marks a line as received. Changing the
  // fixture's quantities means changing this 30 as well.
  EXPECT_EQ(db->scalar("select sum(Qty) from SIN_PO where SPODate = '2026/03/02 00:00:00'"
                       " and DeptNo = 'A01001' and SuppNo = 'S01' and remark <> 'Y'")
                .toDouble(),
            30);
  // Tests build on these tables starting empty. The duplicate-key cases above, for example, insert
  // their first SIN_H, SUPP_S and xxNO rows themselves and need those inserts to succeed.
  for (const char* t : {"SIN", "SIN_H", "SUPP_S", "xxNO", "xxAPLOG"})
    EXPECT_EQ(db->scalar(QStringLiteral("select count(*) from %1").arg(t)).toInt(), 0) << t;
}

// The demo data must be what the program itself would have left: documents
// with their headers, history, counters and postings, and no dangling codes.
TEST_P(SchemaTest, DemoDataLoadsAndHoldsTogether) {
  // The demo script has to fit both forms of the material table, so everything is loaded and
  // checked twice, each time in a new database. SCOPED_TRACE adds the form to every failure
  // message.
  for (const bool added : {true, false}) {
    SCOPED_TRACE(added ? "material table with the added columns" : "without the added columns");
    auto db = create(Options{.withFixture = false, .vurWithAddedColumns = added});
    QSqlDatabase qt = db->qt();
    QString error;
    // A script that does not load ends the whole test, because the checks below would only report
    // the consequences. Without the added columns the loader gets a substitution map, so that the
    // same script fits the shorter table.
    ASSERT_TRUE(RunSqlScript(qt, SchemaDir() + "/demo.sql", testdb::Dialect(GetParam()), &error,
                             added ? QMap<QString, QString>() : VurWithoutAddedColumns()))
        << error.toStdString();

    // Each query counts the offending rows, so 0 passes. An empty table has no offenders either,
    // which is why minimum row counts are checked further down.
    struct Check {
      const char* what;
      const char* violations;  // counts the rows that break the rule
    };
    // Document numbers are cut by position: 'A01-260301-001' gives code 'A01', day '260301' and
    // number 001, and the counter for that pair must already stand above 1. Stock must equal the
    // received quantities of lines flagged 'Y' whose department uses stock 1. Tax lines are
    // excused from having a material, but not from the other rules: they too need a supplier
    // history row and an amount equal to quantity times price.
    const Check checks[] = {
        {"line without material",
         "select count(*) from SIN s where s.VURNo <> 'TAX' and not exists"
         " (select 1 from VUR v where v.VURNo = s.VURNo)"},
        {"line of unknown department, supplier, slip type or payment",
         "select count(*) from SIN s where not exists (select 1 from Corp c where c.CompNo = s.DeptNo)"
         " or not exists (select 1 from Supp p where p.SuppNo = s.SuppNo)"
         " or not exists (select 1 from xxCode k where k.CodeType = 'SlipType' and k.Code = s.SlipType)"
         " or not exists (select 1 from xxCode k where k.CodeType = 'PaidMode' and k.Code = s.Paid)"},
        {"document without header",
         "select count(*) from SIN s where not exists (select 1 from SIN_H h where h.SINNO = s.SinNo)"},
        {"header without lines",
         "select count(*) from SIN_H h where not exists (select 1 from SIN s where s.SinNo = h.SINNO)"},
        {"line differs from its header",
         "select count(*) from SIN s join SIN_H h on h.SINNO = s.SinNo where s.DeptNo <> h.DeptNo"
         " or s.SuppNo <> h.SuppNO or s.SInDate <> h.SinDate or s.TaxRate <> h.TaxRate or s.Paid <> h.Paid"
         " or s.SlipType <> h.SlipType or s.Remark <> h.Remark or s.UserID <> h.UserID"},
        {"line amount is not quantity times price", "select count(*) from SIN where InAmt <> InQty * InPrice"},
        {"line number repeated within a document",
         "select count(*) from SIN a join SIN b on a.SinNo = b.SinNo and a.ItemNo = b.ItemNo and a.RNo < b.RNo"},
        {"purchase without history row",
         "select count(*) from SIN s where not exists"
         " (select 1 from SUPP_S p where p.SuppNo = s.SuppNo and p.VURNo = s.VURNo)"},
        {"history row without purchase",
         "select count(*) from SUPP_S p where not exists"
         " (select 1 from SIN s where s.SuppNo = p.SuppNo and s.VURNo = p.VURNo)"},
        {"history row not from the last document",
         "select count(*) from SUPP_S p where p.SInNo <>"
         " (select max(s.SinNo) from SIN s where s.SuppNo = p.SuppNo and s.VURNo = p.VURNo)"},
        {"history row differs from its line",
         "select count(*) from SUPP_S p join SIN s on s.SinNo = p.SInNo and s.VURNo = p.VURNo"
         " where s.InQty <> p.INQty or s.InPrice <> p.BUYPRICE or s.SInDate <> p.BuyDate"},
        {"stock is not what the documents posted",
         "select count(*) from VUR v where v.VURQty <> (select coalesce(sum(s.InQty), 0) from SIN s"
         " join Corp c on c.CompNo = s.DeptNo where s.VURNo = v.VURNo and c.StockNo = 1 and s.VURFlag = 'Y')"},
        {"last purchase is not the last document",
         "select count(*) from VUR v where exists (select 1 from SIN s where s.VURNo = v.VURNo) and ("
         " v.BuyPrice <> (select s.InPrice from SIN s where s.VURNo = v.VURNo order by s.SInDate desc, s.RNo desc"
         " limit 1) or v.BuySuppNo <> (select s.SuppNo from SIN s where s.VURNo = v.VURNo"
         " order by s.SInDate desc, s.RNo desc limit 1)"
         " or v.BuyDate <> (select max(s.SInDate) from SIN s where s.VURNo = v.VURNo))"},
        {"document number not behind its counter",
         "select count(*) from SIN_H h where not exists (select 1 from xxNO n where n.NoCode = substr(h.SINNO, 1, 3)"
         " and n.NoBy = substr(h.SINNO, 5, 6) and n.NoNext > cast(substr(h.SINNO, 12, 3) as integer))"},
        {"received order line without document",
         "select count(*) from SIN_PO o where o.Remark = 'Y' and not exists (select 1 from SIN_H h"
         " where h.SPODate = o.SPODate and h.SuppNO = o.SuppNo and h.DeptNo = o.DeptNo)"},
        {"order line, quotation or component of an unknown material",
         "select (select count(*) from SIN_PO o where not exists (select 1 from VUR v where v.VURNo = o.VURNo))"
         " + (select count(*) from SUPP_PO q where not exists (select 1 from VUR v where v.VURNo = q.VURNo))"
         " + (select count(*) from vurboma b where not exists (select 1 from VUR v where v.VURNo = b.VURNo)"
         " or not exists (select 1 from VUR v where v.VURNo = b.ItemNo))"
         " + (select count(*) from VURStore s where not exists (select 1 from VUR v where v.VURNo = s.VURNo))"},
        {"material of unknown unit or category",
         "select count(*) from VUR v where not exists (select 1 from xxCode k where k.CodeType = 'SUNIT'"
         " and k.Code = v.Unit) or not exists (select 1 from xxCode k where k.CodeType = 'LTYPE'"
         " and k.Code = v.LTYPE)"},
        {"user of a group without rights",
         "select count(*) from QM_User u where not exists (select 1 from QM_Right r where r.GrpID = u.GrpID"
         " and r.ProgID = 'BVR640')"},
        {"company right of an unknown user or company",
         "select count(*) from UserRight r where not exists (select 1 from QM_User u where u.UserID = r.UserID)"
         " or not exists (select 1 from Corp c where c.CompNo = r.CompNo)"},
        {"department outside its company",
         "select count(*) from Corp d where length(d.CompNo) > 3 and not exists"
         " (select 1 from Corp c where c.CompNo = substr(d.CompNo, 1, 3))"},
    };
    // EXPECT rather than ASSERT, so one run lists every broken rule by its name.
    for (const Check& c : checks) {
      EXPECT_EQ(db->scalar(c.violations).toInt(), 0) << c.what;
    }

    // The tax line is what the tax button computes from the taxable goods.
    QSqlQuery q(qt);
    ASSERT_TRUE(q.exec("select SinNo, VURNo, InAmt, InvNo, TaxRate from SIN order by SinNo, ItemNo"));
    // All three maps are keyed by document number. The rate is simply overwritten by each line,
    // which loses nothing because the header check above requires the lines of a document to share
    // one rate.
    QMap<QString, double> taxable, taxLine, rate;
    while (q.next()) {
      const QString doc = q.value(0).toString();
      rate[doc] = q.value(4).toDouble();
      // InvNo holds the tax kind of a goods line. Lines marked zero-rated or exempt are added to
      // neither sum; all others, including those with no kind, count as taxable.
      const QString kind = q.value(3).toString();
      if (q.value(1).toString() == "TAX")
        taxLine[doc] += q.value(2).toDouble();
      else if (!kind.startsWith("零稅") && !kind.startsWith("免稅"))
        taxable[doc] += q.value(2).toDouble();
    }
    // Pins the number of documents that carry a tax line. Without it, demo data with no tax lines
    // would pass the loop below unchecked.
    EXPECT_EQ(taxLine.size(), 2);
    // Adding 0.5 before floor rounds halves up to a whole amount: 1230 taxable at 0.05 is 61.5, so
    // the tax line must be 62. A document with a tax line but no taxable goods is expected to have
    // 0.
    for (auto it = taxLine.constBegin(); it != taxLine.constEnd(); ++it)
      EXPECT_EQ(it.value(), std::floor(rate[it.key()] * taxable[it.key()] + 0.5)) << it.key().toStdString();

    // What a new user needs to find: at least so many rows of each.
    struct Need {
      // The text shown when too few rows are found; rows is the query that counts them and atLeast
      // the smallest acceptable answer. Demo data may grow without touching this list.
      // withAddedColumns marks queries that make sense only when the material table has InTax and
      // MinBuy.
      const char* what;
      const char* rows;
      int atLeast;
      bool withAddedColumns;
    };
    const Need needs[] = {
        {"materials", "select count(*) from VUR", 50, false},
        {"weighed in catties", "select count(*) from VUR where Unit = '斤'", 1, false},
        {"weighed in taels", "select count(*) from VUR where Unit = '兩'", 1, false},
        {"bought by the box", "select count(*) from VUR where Unit = '箱'", 1, false},
        {"a stopped material", "select count(*) from VUR where VURFlag = 'S'", 1, false},
        {"quantity limits", "select count(*) from VUR where PurQtyE > 0", 1, false},
        {"price limits", "select count(*) from VUR where PurPriceE > 0", 1, false},
        {"two departments of one company", "select count(*) from Corp where CompNo like 'A01%' and length(CompNo) = 6",
         2, false},
        {"a taxed supplier with an amount limit", "select count(*) from Supp where MiscInfo <> '' and TaxRate > 0", 1,
         false},
        {"slip type 1", "select count(*) from xxCode where CodeType = 'SlipType' and Code = '1'", 1, false},
        {"payment codes", "select count(*) from xxCode where CodeType = 'PaidMode'", 2, false},
        {"open order lines", "select count(*) from SIN_PO where Remark <> 'Y'", 1, false},
        {"quotations valid through 2026 and 2027",
         "select count(*) from SUPP_PO where BestBuy = 'Y' and PODateB <= '2026/01/01 00:00:00'"
         " and PODateE >= '2027/12/31 00:00:00'",
         1, false},
        {"a group with every right",
         "select count(*) from QM_Right where ProgID = 'BVR640' and RFlag = 'Y' and AFlag = 'Y'"
         " and QFlag = 'Y' and UFlag = 'Y' and DFlag = 'Y' and PFlag = 'Y'",
         1, false},
        {"a group with rights missing",
         "select count(*) from QM_Right where ProgID = 'BVR640' and RFlag = 'Y'"
         " and (AFlag <> 'Y' or UFlag <> 'Y' or DFlag <> 'Y')",
         1, false},
        {"combination items", "select count(distinct ItemNo) from vurboma", 1, false},
        {"taxed materials", "select count(*) from VUR where InTax = '應稅'", 1, true},
        {"zero-rated materials", "select count(*) from VUR where InTax = '零稅率'", 1, true},
        {"exempt materials", "select count(*) from VUR where InTax = '免稅'", 1, true},
        {"pack sizes", "select count(*) from VUR where MinBuy > 0 and DUnit <> ''", 1, true},
    };
    for (const Need& n : needs) {
      // The marked queries name columns that do not exist in the second pass and would fail there
      // as SQL errors.
      if (n.withAddedColumns && !added) continue;
      EXPECT_GE(db->scalar(n.rows).toInt(), n.atLeast) << n.what;
    }
    expectEveryWorkParameter(*db);
    if (added) {
      // Kept apart from the main list because both rules read VUR.InTax. Lines with an empty InvNo
      // are left out of the second one: they state no tax kind that could disagree with the
      // material's.
      const Check taxKinds[] = {
          {"material of unknown tax kind",
           "select count(*) from VUR v where not exists (select 1 from xxCode k"
           " where k.CodeType = 'VURTAX' and k.Code = v.InTax)"},
          {"line of another tax kind than its material",
           "select count(*) from SIN s join VUR v on v.VURNo = s.VURNo where s.InvNo <> '' and s.InvNo <> v.InTax"},
      };
      for (const Check& c : taxKinds) EXPECT_EQ(db->scalar(c.violations).toInt(), 0) << c.what;
    }
  }
}

TEST_P(SchemaTest, AFailingScriptLeavesNothingAndNamesItsLine) {
  auto db = create(Options{.schema = false});
  QTemporaryDir dir;
  const QString path = writeScript(dir,
                                   "CREATE TABLE t1 (a integer, b varchar(10));\n"
                                   "INSERT INTO t1 VALUES (1, 'x;y');\n"
                                   "INSERT INTO no_such_table VALUES (2);\n");
  QSqlDatabase qt = db->qt();
  QString error;
  EXPECT_FALSE(RunSqlScript(qt, path, testdb::Dialect(GetParam()), &error));
  EXPECT_TRUE(error.contains("line 3")) << error.toStdString();
  EXPECT_TRUE(error.contains("no_such_table")) << error.toStdString();
  // Creating t1 had succeeded before the failure, so the table can be gone only if the script is
  // undone as a whole, table definitions included.
  EXPECT_FALSE(runs(qt, "select count(*) from t1"));

  // The connection is usable afterwards, and a sound script runs.
  writeScript(dir, "CREATE TABLE t2 (RNo @ID@, d @DATE@ DEFAULT @NOW@, s varchar(10));\n"
                   "INSERT INTO t2 (s) VALUES ('a;b');\nINSERT INTO t2 (s) VALUES ('it''s');\n");
  // The path is unchanged because writeScript replaced the file's contents. This script also uses
  // the tokens for identity, date type and current time, which the loader must turn into words the
  // engine in use understands.
  EXPECT_TRUE(RunSqlScript(qt, path, testdb::Dialect(GetParam()), &error)) << error.toStdString();
  // Finds both rows only if the semicolon stayed inside its literal and the doubled quote was
  // stored as a single one.
  EXPECT_EQ(db->scalar("select count(*) from t2 where s = 'a;b' or s = 'it''s'").toInt(), 2);
}

BVR_ENGINES(SchemaTest);

TEST(SqlScript, SplitsOnlyOnSemicolonsOutsideQuotesAndComments) {
  // Replacing a token with "--" turns the rest of its line into a comment. That is how one script
  // can carry columns or statements that some databases leave out.
  const QMap<QString, QString> tokens = {{"@ID@", "IDENTITY"}, {"@VUR_ADDED@", "--"}};
  struct Case {
    const char* text;
    QStringList statements;
  };
  // The expected texts show the finer rules. Comments vanish but their line break stays, so
  // 'select 1 -- trailing; note' followed by ', 2' keeps a space and a newline. Tokens inside
  // quotes are left alone, and an unknown one inside a comment is no error. A lone @ as in a@b is
  // ordinary text. The last statement needs no semicolon, and pieces with nothing but white space
  // are dropped.
  const Case cases[] = {
      {"a; b;", {"a", "b"}},
      {"insert 'x;y'; b", {"insert 'x;y'", "b"}},
      {"select 'it''s; fine'", {"select 'it''s; fine'"}},
      {"select \"a;b\" from t", {"select \"a;b\" from t"}},
      {"-- note; not a statement\nselect 1;", {"select 1"}},
      {"/* a; b */ select 2", {"select 2"}},
      {"select 1 -- trailing; note\n, 2", {"select 1 \n, 2"}},
      {"create t (r @ID@)", {"create t (r IDENTITY)"}},
      {"select '@ID@', x -- @NOPE@ in a comment", {"select '@ID@', x"}},
      {"create t (a int,\n @VUR_ADDED@ b int,\n c int)", {"create t (a int,\n \n c int)"}},
      {"@VUR_ADDED@ update t set b = 1;\nselect 3;", {"select 3"}},
      {"select a@b from t", {"select a@b from t"}},
      {" ;; \n ; ", {}},
  };
  for (const Case& c : cases) {
    QStringList got;
    QString error;
    EXPECT_TRUE(SplitSqlScript(QString::fromUtf8(c.text), tokens, &got, &error)) << c.text << error.toStdString();
    EXPECT_EQ(got, c.statements) << c.text;
  }

  QStringList got;
  QList<int> lines;
  QString error;
  ASSERT_TRUE(SplitSqlScript("\n-- head\nselect 1;\n\n  select\n 2;", tokens, &got, &error, &lines));
  EXPECT_EQ(lines, (QList<int>{3, 5}));
}

TEST(SqlScript, RefusesBrokenScripts) {
  // The real token set of the SQLite dialect, so the unknown token below is judged against the
  // names that scripts may actually use.
  const QMap<QString, QString> tokens = SqlScriptTokens("SQLITE");
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"select 1;\nselect 'abc", "line 2"},
      {"select 1;\nselect \"abc", "line 2"},
      {"select 1 /* never closed", "line 1"},
      {"\ncreate t (a @DATETIME@)", "@DATETIME@"},
  };
  for (const Case& c : cases) {
    QStringList got;
    QString error;
    EXPECT_FALSE(SplitSqlScript(c.text, tokens, &got, &error)) << c.text;
    EXPECT_TRUE(error.contains(c.expected)) << c.text << " -> " << error.toStdString();
  }

  QStringList statements;
  QString error;
  // The two failures of the reader are told apart by their message: a file that cannot be read is
  // reported by its path, an unknown dialect by its name.
  EXPECT_FALSE(ReadSqlScript("/no/such/dir/x.sql", "SQLITE", &statements, &error));
  EXPECT_TRUE(error.contains("/no/such/dir/x.sql")) << error.toStdString();
  EXPECT_FALSE(ReadSqlScript(SchemaDir() + "/tables.sql", "ACCESS", &statements, &error));
  EXPECT_TRUE(error.contains("ACCESS")) << error.toStdString();
}

TEST(MessageDatabase, HoldsATextForEveryMessageId) {
  QTemporaryDir dir;
  const QString path = dir.filePath("QMMSG.MDB");
  QString error;
  ASSERT_TRUE(testdb::CreateMessageDatabase(path, &error)) << error.toStdString();
  {
    // The connection has a name of its own, so it does not replace the default one. The enclosing
    // braces matter: db and both queries must be destroyed before removeDatabase is called, or Qt
    // warns that the connection is still in use. Despite its extension, the file is opened as an
    // SQLite database.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "schema_test_msg");
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    // The program's own lookup: one bound text parameter.
    QSqlQuery q(db);
    // Prepared once and run for each ID. After exec(), the next addBindValue starts again at the
    // first placeholder, so each round replaces the previous ID.
    ASSERT_TRUE(q.prepare("Select * From Msg Where MsgID = ?"));
    int found = 0;
    for (const char* id : kMessageIds) {
      q.addBindValue(QString::fromLatin1(id));
      ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
      // Records the failure and goes on, so that one run names every missing ID. The check of
      // found below then fails as well.
      if (!q.next()) {
        ADD_FAILURE() << "no text for " << id;
        continue;
      }
      ++found;
      const QString text = q.value("MsgText").toString();
      EXPECT_FALSE(text.trimmed().isEmpty()) << id;
      // A "%%" in a text marks a place for a value. These lookups supply none, so the user would
      // see the marks themselves.
      EXPECT_FALSE(text.contains("%%")) << id << ": nothing is passed for a placeholder";
      EXPECT_LE(QString::fromLatin1(id).size(), 30) << id;
    }
    EXPECT_EQ(found, int(std::size(kMessageIds)));
    QSqlQuery count(db);
    ASSERT_TRUE(count.exec("select count(*) from Msg"));
    ASSERT_TRUE(count.next());
    // All listed IDs were found above, so an equal row count means the table holds these messages
    // and no others. A new message therefore has to be added to kMessageIds as well.
    EXPECT_EQ(count.value(0).toInt(), int(std::size(kMessageIds))) << "a message ID the program never asks for";
    db.close();
  }
  QSqlDatabase::removeDatabase("schema_test_msg");
}

}  // namespace
