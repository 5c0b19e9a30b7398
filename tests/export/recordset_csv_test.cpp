// The record-set CSV form: header and rows byte for byte in the code page,
// the four value classes, the leading RNo, new-file and append mode, an empty
// record set and a file that cannot be written.
#include "export/export_testing.h"
#include "export/recordset_csv.h"

namespace {

class RecordsetCsv : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    // The inserts below never give RNo, so the engine has to number the rows itself. The marks
    // between @ signs stand where the two engines need different type names.
    execScript(QStringLiteral(
        "CREATE TABLE csvt (RNo @ID@, VURNo varchar(20), VURName varchar(40), BuyPrice numeric(18,4),"
        " BuyDate @DATE@, Active boolean, Qty integer)"));
    file = program.dat() + QStringLiteral("/out.csv");
  }
  // EXPECT is used because a googletest ASSERT cannot stand in a function that returns a value.
  std::shared_ptr<db::Recordset> open(const QString& sql) {
    auto rs = G.gConn->Execute(sql);
    EXPECT_TRUE(rs && rs->State() == db::adStateOpen) << qPrintable(sql);
    return rs;
  }
  QString file;
};
BVR_ENGINES(RecordsetCsv);

const QByteArray kCRLF("\r\n");

TEST_P(RecordsetCsv, WritesHeaderAndRowsFromTheRecordSet) {
  db->exec("INSERT INTO csvt (VURNo, VURName, BuyPrice, BuyDate, Active) VALUES"
           " ('M01', '  O''Neil  ', 12.5000, '2024/01/31 13:45:00', true)");
  // The line break is put together in SQL, and PostgreSQL and SQLite name the character function
  // differently.
  const QString chr = isPostgres() ? "chr" : "char";
  db->exec("INSERT INTO csvt (VURNo, VURName, BuyPrice, BuyDate, Active) VALUES"
           " (NULL, 'a' || " + chr + "(13) || " + chr + "(10) || 'b', NULL, NULL, false)");
  WriteBytes(file, "old contents\r\n");  // a new file replaces it
  auto rs = open("SELECT RNo, VURNo, VURName, BuyPrice, BuyDate, Active FROM csvt ORDER BY RNo");
  ASSERT_TRUE(SaveRST2CSV(*rs, file));
  // The header carries the column names as the engine spells them, since PostgreSQL folds unquoted
  // names to lower case; the expected text has to go through reported() as well.
  const QString header = reported("VURNo,VURName,BuyPrice,BuyDate,Active");
  // Texts are trimmed, their quotes doubled and line breaks dropped, so a, CR, LF, b becomes 'ab'.
  // NULL depends on the class of the column: '' for a text, 0 for a number, and the bare word NULL
  // for a date.
  EXPECT_EQ(ReadBytes(file), header.toLatin1() + kCRLF + "'M01','O''Neil',12.5,'2024/01/31 13:45:00',True" + kCRLF +
                                 "'','ab',0,NULL,False" + kCRLF);
  // The writer reads the set to its end but leaves it open; closing it is up to the caller.
  EXPECT_EQ(rs->State(), db::adStateOpen);
  EXPECT_TRUE(rs->EOF());
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(RecordsetCsv, ValuesByTheirClassAndTheLeadingRNo) {
  struct Case {
    const char* name;
    QString insert;  // columns = values
    QString select;
    QString header;  // as written, before the engine's spelling
    QByteArray line;
  };
  // RNo is dropped from header and row only when it is the first column, whatever its case; in
  // second place it is written like another number. A date without a time gains 00:00:00, and 3.00
  // loses its zeros.
  const Case cases[] = {
      {"comma in a text", "VURName = 'a,b'", "VURName", "VURName", "'a,b'"},
      {"day without time", "BuyDate = '2024/01/31'", "BuyDate", "BuyDate", "'2024/01/31 00:00:00'"},
      {"trailing zeros", "BuyPrice = 3.00", "BuyPrice", "BuyPrice", "3"},
      {"zero", "BuyPrice = 0", "BuyPrice", "BuyPrice", "0"},
      {"negative integer", "Qty = -4", "Qty", "Qty", "-4"},
      {"fraction digits", "BuyPrice = 0.0125", "BuyPrice", "BuyPrice", "0.0125"},
      {"null integer", "Qty = NULL", "Qty", "Qty", "0"},
      {"rno first, any case", "VURNo = 'X'", "RNo AS rno, VURNo", "VURNo", "'X'"},
      {"RNo second", "VURNo = 'X'", "VURNo, RNo", "VURNo,RNo", "'X',1"},
      {"Chinese text", "VURName = '高麗菜'", "VURName", "VURName", ansi::encode("'高麗菜'")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec("DELETE FROM csvt");
    // DELETE does not reset the numbering, and the case with RNo second expects exactly 1, so the
    // counter starts again for each case.
    if (isPostgres()) db->exec("ALTER SEQUENCE csvt_rno_seq RESTART WITH 1");
    else db->exec("DELETE FROM sqlite_sequence WHERE name = 'csvt'");
    // The text is cut at its first equals sign; the second call takes everything after it, so a
    // value could hold further signs.
    const QString column = c.insert.section(u'=', 0, 0).trimmed();
    const QString value = c.insert.section(u'=', 1).trimmed();
    db->exec("INSERT INTO csvt (" + column + ") VALUES (" + value + ")");
    auto rs = open("SELECT " + c.select + " FROM csvt");
    ASSERT_TRUE(SaveRST2CSV(*rs, file));
    EXPECT_EQ(ReadBytes(file), reported(c.header).toLatin1() + kCRLF + c.line + kCRLF);
  }
}

TEST_P(RecordsetCsv, AnEmptyRecordSetLeavesTheFileAlone) {
  for (bool append : {false, true}) {
    SCOPED_TRACE(append ? "append" : "new file");
    WriteBytes(file, "X\r\n");
    auto rs = open("SELECT * FROM csvt");
    // False here means that there was nothing to write. It is not an error: no box appears and the
    // old contents survive, even in new-file mode.
    EXPECT_FALSE(SaveRST2CSV(*rs, file, append));
    EXPECT_EQ(ReadBytes(file), "X\r\n");
    EXPECT_EQ(rs->State(), db::adStateOpen);
  }
  auto rs = open("SELECT * FROM csvt");
  // With no earlier file, an empty set must not leave an empty one behind.
  EXPECT_FALSE(SaveRST2CSV(*rs, program.dat() + "/missing.csv"));
  EXPECT_FALSE(QFile::exists(program.dat() + "/missing.csv"));
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(RecordsetCsv, AppendModeCreatesOrExtendsTheFile) {
  db->exec("INSERT INTO csvt (VURNo) VALUES ('M01')");
  auto rs = open("SELECT VURNo FROM csvt");
  ASSERT_TRUE(SaveRST2CSV(*rs, file, true));
  // Appending repeats the header, so two calls give two complete sections one after the other. The
  // transfer file is built from such sections.
  const QByteArray section = reported("VURNo").toLatin1() + kCRLF + "'M01'" + kCRLF;
  EXPECT_EQ(ReadBytes(file), section);
  rs = open("SELECT VURNo FROM csvt");
  ASSERT_TRUE(SaveRST2CSV(*rs, file, true));
  EXPECT_EQ(ReadBytes(file), section + section);
}

TEST_P(RecordsetCsv, AFileThatCannotBeWrittenIsReported) {
  db->exec("INSERT INTO csvt (VURNo) VALUES ('M01')");
  for (bool append : {false, true}) {
    SCOPED_TRACE(append ? "append" : "new file");
    // The boxes are cleared for each pass, so one report is expected each time, while the error
    // file keeps growing and holds two entries after the loop.
    prompts.clear();
    auto rs = open("SELECT VURNo FROM csvt");
    EXPECT_FALSE(SaveRST2CSV(*rs, program.root() + "/no such folder/out.csv", append));
    EXPECT_EQ(reports("SaveRST2CSV"), 1);
  }
  EXPECT_EQ(errorFileEntries("SaveRST2CSV"), 2);
  auto closed = open("SELECT VURNo FROM csvt");
  // A closed record set is refused as an error, unlike an empty one: it adds the third entry to
  // the error file, and the output file is not created.
  closed->Close();
  EXPECT_FALSE(SaveRST2CSV(*closed, file));
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_EQ(errorFileEntries("SaveRST2CSV"), 3);
}

}  // namespace
