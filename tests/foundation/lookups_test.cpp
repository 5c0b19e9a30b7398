/*
 * Runs the material, department and supplier lookups on known rows, checking the texts and numbers
 * they write to their output arguments, the flag they return and the error reports they raise.
 * Where a test needs other data, it changes the tables through db first and then calls the lookup,
 * which works on the program's connection in G.gConn. The three kinds of lookup treat a missing
 * row differently, so the outputs are filled with marker values beforehand to show what was really
 * written.
 */
#include "foundation/lookups.h"

#include "support/data_fixture.h"
#include "platform/vb.h"

namespace {

class Lookups : public DataTest {};

TEST_P(Lookups, MaterialNameUnitAndUnitQuantity) {
  QString name = QStringLiteral("x"), unit = QStringLiteral("x");
  double qty = 0;
  ASSERT_TRUE(GetVURDscp(QStringLiteral("M001"), name, &unit, &qty));
  EXPECT_EQ(name, QStringLiteral("高麗菜"));
  EXPECT_EQ(unit, QStringLiteral("斤"));
  EXPECT_EQ(qty, 1);

  // UQty is pasted into the UPDATE as SQL text, so "NULL" stores a null and not a word. 12 and 2.5
  // come back as stored, while 0, 0.5, -3 and null are all replaced by 1.
  const struct {
    const char* uqty;
    double expected;
  } cases[] = {{"12", 12}, {"2.5", 2.5}, {"0", 1}, {"0.5", 1}, {"NULL", 1}, {"-3", 1}};
  for (const auto& c : cases) {
    db->exec(QStringLiteral("UPDATE VUR SET UQty = %1 WHERE VURNo = 'M002'").arg(QString::fromLatin1(c.uqty)));
    ASSERT_TRUE(GetVURDscp(QStringLiteral("M002"), name, &unit, &qty));
    EXPECT_EQ(qty, c.expected) << c.uqty;
  }

  // A missing material (an apostrophe in the code included) is no failure.
  for (const char* code : {"M999", "M'1"}) {
    // The outputs are spoiled before each call, so the empty texts and the 1 must come from this
    // lookup and not from the one before. If the code went into the statement with its apostrophe
    // unescaped, M'1 would give a failed query where a row not found is expected.
    name = unit = QStringLiteral("x");
    qty = 0;
    EXPECT_TRUE(GetVURDscp(QString::fromLatin1(code), name, &unit, &qty)) << code;
    EXPECT_EQ(name, QString());
    EXPECT_EQ(unit, QString());
    EXPECT_EQ(qty, 1);
  }
  name = QStringLiteral("x");
  EXPECT_TRUE(GetVURDscp(QStringLiteral("M004"), name));
  EXPECT_EQ(name, QStringLiteral("白米"));
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Lookups, MaterialInfoForTheReceivingLine) {
  QString name, dscp, itemNo, unit;
  QVariant price, minBuy, inTax, dUnit;
  ASSERT_TRUE(GetVURInfo(QStringLiteral("M002"), name, dscp, itemNo, &unit, &price, &minBuy, &inTax, &dUnit));
  EXPECT_EQ(name, QStringLiteral("雞蛋"));
  EXPECT_EQ(dscp, QStringLiteral("每箱15台斤"));
  EXPECT_EQ(itemNo, QStringLiteral("S01-002"));
  EXPECT_EQ(unit, QStringLiteral("箱"));
  // The price is expected as text but MinBuy as a number, so callers get different kinds of values
  // from one row.
  EXPECT_EQ(price, QVariant(QStringLiteral("700")));
  EXPECT_EQ(minBuy, QVariant(2.0));
  EXPECT_EQ(inTax, QVariant(QStringLiteral("應稅")));
  EXPECT_EQ(dUnit, QVariant(QStringLiteral("件")));

  // Nulls read as empty texts; an empty MinBuy as 0.
  db->exec(QStringLiteral("UPDATE VUR SET VURDscp = NULL, DUnit = NULL, MinBuy = NULL WHERE VURNo = 'M002'"));
  ASSERT_TRUE(GetVURInfo(QStringLiteral("M002"), name, dscp, itemNo, &unit, &price, &minBuy, &inTax, &dUnit));
  EXPECT_EQ(dscp, QString());
  EXPECT_EQ(dUnit, QVariant(QString()));
  EXPECT_EQ(minBuy, QVariant(0.0));

  // A missing material: empty texts, and 0 for the four numbers.
  name = dscp = itemNo = unit = QStringLiteral("x");
  EXPECT_TRUE(GetVURInfo(QStringLiteral("M999"), name, dscp, itemNo, &unit, &price, &minBuy, &inTax, &dUnit));
  EXPECT_EQ(QStringList({name, dscp, itemNo, unit}), QStringList({"", "", "", ""}));
  // When the material exists, inTax and dUnit hold texts such as 應稅 and 件; when it is missing they
  // hold 0. A caller must be ready for both.
  for (const QVariant& v : {price, minBuy, inTax, dUnit}) EXPECT_EQ(v, QVariant(0));
  // Without the optional outputs.
  EXPECT_TRUE(GetVURInfo(QStringLiteral("M001"), name, dscp, itemNo));
  EXPECT_EQ(name, QStringLiteral("高麗菜"));
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Lookups, DepartmentName) {
  // The name is CompSName followed by DeptNo, and a null part counts as empty: A01 without a
  // DeptNo gives 測試, and B02001 without a CompSName gives just 001.
  db->exec(QStringLiteral("UPDATE Corp SET DeptNo = NULL WHERE CompNo = 'A01'"));
  db->exec(QStringLiteral("INSERT INTO Corp (CompNo, CompSName, DeptNo, Remark) VALUES ('B02001', NULL, '001', '')"));
  const struct {
    const char* code;
    bool found;
    const char* name;
  } cases[] = {
      {"A01001", true, "總店001"}, {"A01", true, "測試"},      // a null DeptNo adds nothing
      {"B02001", true, "001"},     {"a01002", true, "分店002"},  // letter case ignored on PostgreSQL and SQLite
      {"Z99", false, ""},          {"A'1", false, ""},
  };
  for (const auto& c : cases) {
    // For a code not found the expected name is empty, so the lookup must clear "before" as well
    // as return false.
    QString name = QStringLiteral("before");
    EXPECT_EQ(GetDeptName(QString::fromLatin1(c.code), name), c.found) << c.code;
    EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.code;
  }
  // Only the dialect tag changes here, not the connected database. The code a01002, found above,
  // is now missed, so the tag alone decides whether letter case is ignored.
  G.gsDBType = QStringLiteral("MS_SQL");  // elsewhere the database's comparison decides
  QString name;
  EXPECT_FALSE(GetDeptName(QStringLiteral("a01002"), name));
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Lookups, SupplierName) {
  QString name = QStringLiteral("before");
  EXPECT_TRUE(GetSuppName(QStringLiteral("S01"), name));
  EXPECT_EQ(name, QStringLiteral("大華食品行"));
  name = QStringLiteral("before");
  EXPECT_FALSE(GetSuppName(QStringLiteral("S99"), name));
  // A supplier not found leaves the caller's name as it was, unlike the department lookup, which
  // clears it.
  EXPECT_EQ(name, QStringLiteral("before"));
  EXPECT_FALSE(GetSuppName(QStringLiteral("s01"), name));  // compared as stored
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Lookups, FailuresAreReportedUnderTheirNames) {
  // Without the tables the query itself fails, which is not the same as finding no row: even the
  // department lookup must then leave the name alone, and each failure is reported once.
  db->exec(QStringLiteral("DROP TABLE Corp"));
  db->exec(QStringLiteral("DROP TABLE Supp"));
  QString name = QStringLiteral("before");
  EXPECT_FALSE(GetDeptName(QStringLiteral("A01001"), name));
  EXPECT_EQ(name, QStringLiteral("before"));
  EXPECT_EQ(reports(QStringLiteral("fmBVR640_GetDeptName")), 1);
  EXPECT_FALSE(GetSuppName(QStringLiteral("S01"), name));
  EXPECT_EQ(reports(QStringLiteral("fmBVR640_GetSuppName")), 1);
  // With no connection object at all, the lookup must still return false with a report.
  G.gConn.reset();
  EXPECT_FALSE(GetVURDscp(QStringLiteral("M001"), name));
  EXPECT_EQ(reports(QStringLiteral("fmBVR640_GetVURDscp")), 1);
}

BVR_ENGINES(Lookups);

// A material table still without the columns the program adds itself.
class LookupsOldMaterialTable : public DataTest {
 protected:
  testdb::Options options() const override {
    testdb::Options o;
    o.vurWithAddedColumns = false;
    return o;
  }
};

// GetVURInfo needs the added columns, and its failure is reported under GetVURDscp's name, so that
// name in a report does not tell which of the two failed.
TEST_P(LookupsOldMaterialTable, MaterialInfoFailsUnderTheMaterialName) {
  QString name = QStringLiteral("before"), dscp, itemNo;
  EXPECT_FALSE(GetVURInfo(QStringLiteral("M001"), name, dscp, itemNo));
  EXPECT_EQ(name, QStringLiteral("before"));
  EXPECT_EQ(reports(QStringLiteral("fmBVR640_GetVURDscp")), 1);
  EXPECT_TRUE(GetVURDscp(QStringLiteral("M001"), name));  // it reads no added column
}

BVR_ENGINES(LookupsOldMaterialTable);

}  // namespace
