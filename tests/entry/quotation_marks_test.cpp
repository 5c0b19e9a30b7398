// The quotation marks of a shown document's lines, read for all its
// materials at once, are the marks the check of each line leaves: for every
// supplier, company, date and workstation setting, on a table of quotations
// that holds the company's own, general ones (empty and NULL company), other
// suppliers', expired ones, ones not chosen for buying, and stopped materials.
#include "entry/quotation_marks.h"

#include "platform/db.h"
#include "platform/err.h"
#include "support/data_fixture.h"

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

class QuotationMarks : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec("DELETE FROM SUPP_PO");
    db->exec("INSERT INTO VUR (VURNo, VURName, VURFlag) VALUES ('M005', 'general only', 'Y'), "
             "('M006', 'null company', 'Y'), ('M007', 'not chosen', 'Y'), ('M008', 'expired', 'Y'), "
             "('M009', 'other company', 'Y')");
    // M001: the company A01's own quotation of S01, a general one of S02.
    quote("S01", "M001", "'A01'", "2026/03/01", "2026/03/31");
    quote("S02", "M001", "''", "2026/03/01", "2026/03/31");
    // M002: S01 for A01, S02 for A01 too; a general one of S03.
    quote("S01", "M002", "'A01'", "2026/03/15", "2026/12/31");
    quote("S02", "M002", "'A01'", "2026/01/01", "2026/03/15");
    quote("S03", "M002", "''", "2026/01/01", "2026/12/31");
    // M003 is stopped: its quotation never counts.
    quote("S01", "M003", "'A01'", "2026/01/01", "2026/12/31");
    quote("S01", "M005", "''", "2026/01/01", "2026/12/31");
    quote("S02", "M006", "NULL", "2026/01/01", "2026/12/31");
    quote("S01", "M007", "'A01'", "2026/01/01", "2026/12/31", "N");
    quote("S01", "M008", "'A01'", "2025/01/01", "2025/12/31");
    quote("S01", "M009", "'B02'", "2026/01/01", "2026/12/31");
  }

  void quote(const char* supp, const char* vur, const char* dept, const char* from, const char* to,
             const char* bestBuy = "Y") {
    db->exec(QStringLiteral("INSERT INTO SUPP_PO (SuppNo, VURNo, DeptNo, PODateB, PODateE, POPrice, BestBuy) "
                            "VALUES ('%1', '%2', %3, '%4 00:00:00', '%5 00:00:00', 10, '%6')")
                 .arg(S(supp), S(vur), S(dept), S(from), S(to), S(bestBuy)));
  }
};
BVR_ENGINES(QuotationMarks);

TEST_P(QuotationMarks, EveryMarkIsTheMarkTheLinesCheckLeaves) {
  // The lines of a document: every material, one of them twice and with
  // blanks around, the tax line and a code VUR lacks.
  const QStringList lines = {"M001", "M002", " M002 ", "M003", "M004", "M005", "M006",
                             "M007", "M008", "M009", "TAX",    "NOPE", ""};
  const char* const suppliers[] = {"S01", "S02", "S03"};
  const char* const departments[] = {"A01001", "A01", "B02001", ""};
  // The validity's first and last days, a day outside every quotation, a date that is none.
  const char* const dates[] = {"2026/03/15", "2026/03/31", "2024/06/01", ""};
  // FixedPrice, VURLOCK and NoUpdatePrice: the last two decide only for a
  // material without any valid quotation.
  const char* const workstations[][3] = {{"Y", "N", "N"}, {"Y", "N", "Y"}, {"Y", "Y", "Y"}, {"Y", "S", "Y"},
                                         {"N", "N", "Y"}};
  int documents = 0, compared = 0;
  for (const auto& [fixedPrice, lock, noUpdate] : workstations) {
        QuotationSettings settings;
        settings.FixedPrice = S(fixedPrice);
        settings.VURLock = S(lock);
        settings.NoUpdatePrice = S(noUpdate);
        settings.SlipType = S("1");
        settings.GrpID = S("ADMIN");
        for (const char* supp : suppliers)
          for (const char* dept : departments)
            for (const char* date : dates) {
              SCOPED_TRACE(QStringLiteral("FixedPrice %1 VURLOCK %2 NoUpdatePrice %3, %4 %5 %6")
                               .arg(S(fixedPrice), S(lock), S(noUpdate), S(supp), S(dept), S(date))
                               .toStdString());
              QHash<QString, QString> marks;
              const unsigned long long before = db::StatementsRun();
              ASSERT_TRUE(ReadQuotationMarks(*G.gConn, settings, S(date), S(supp), S(dept), lines, marks));
              EXPECT_EQ(db::StatementsRun() - before, settings.FixedPrice == "N" ? 0u : 1u);
              ++documents;
              for (const QString& vur : lines) {
                QString fixed;
                Decimal price;
                CheckInuptVUR(*G.gConn, settings, S(date), S(supp), S(dept), vur, price, fixed, false,
                              [](const QString&, const QString&, const QString&) { return true; });
                EXPECT_EQ(MarkOf(settings, marks, vur), fixed) << qPrintable(vur);
                compared += !fixed.isEmpty();
              }
            }
      }
  EXPECT_GT(compared, documents);  // marks were set, not only left empty
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(QuotationMarks, AFailureIsLeftToTheCaller) {
  db->exec("DROP TABLE SUPP_PO");
  QuotationSettings settings;
  settings.FixedPrice = S("Y");
  QHash<QString, QString> marks;
  EXPECT_FALSE(ReadQuotationMarks(*G.gConn, settings, S("2026/03/15"), S("S01"), S("A01001"), {"M001"}, marks));
  EXPECT_NE(vb::Err().Number, 0);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

}  // namespace
