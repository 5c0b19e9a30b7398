// Text and date literals of the SQL dialects.
#include <gtest/gtest.h>

#include <QLocale>

#include "foundation/connection.h"
#include "foundation/foundation_testing.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "platform/err.h"
#include "platform/vb.h"
#include "support/qt_print.h"
#include "support/workstation_fixture.h"

namespace {

class Literals : public WorkstationTest {};

TEST_F(Literals, TextLiterals) {
  const QList<std::pair<QVariant, QString>> cases = {
      {QStringLiteral("A01"), "'A01'"},
      {QStringLiteral("O'Neil"), "'O''Neil'"},
      {QStringLiteral("'"), "''''"},
      {QStringLiteral("  two  words  "), "'two  words'"},
      {QStringLiteral("end'   "), "'end'''"},            // doubled, then the blanks go
      {QStringLiteral("a\r\nb,c\td"), "'a\r\nb,c\td'"},    // nothing else changes
      {QStringLiteral("\t x \t"), "'\t x \t'"},            // blanks only, not tabs
      {QStringLiteral("高麗菜"), "'高麗菜'"},
      {QString(), "''"},
      {QStringLiteral(""), "''"},
      {vb::Empty(), "''"},
      {vb::Null(), "''"},
      {QVariant(12.5), "'12.5'"},
      {QVariant(-3), "'-3'"},
  };
  for (const auto& [value, literal] : cases) {
    EXPECT_EQ(QuotStr(value), literal) << value.toString().toStdString();
    EXPECT_EQ(Quot(value).toString(), literal);
    EXPECT_EQ(Quot(value).typeId(), QMetaType::QString);
  }
}

// Text no database takes as it is: a NUL cuts the statement at the driver,
// an unpaired surrogate is changed on the way (and made SQLite swallow the
// apostrophe after it). The literal is refused with an error and the
// statement holding it is not sent; a character made of a surrogate pair
// goes in and comes back whole.
class LiteralsSent : public FoundationTest, public ::testing::WithParamInterface<DbKind> {};
BVR_DB_KINDS(LiteralsSent);

TEST_P(LiteralsSent, TextThatCannotReachTheDatabaseIntactIsRefusedAndNothingIsSent) {
  KindDatabase k(GetParam());
  ASSERT_TRUE(ConnectADO(k.connectionString + (k.password.isEmpty() ? "" : ";Password=" + k.password), G.gConn));
  const QString stored = k.db->scalar("SELECT SuppName FROM Supp WHERE SuppNo = 'S01'").toString();
  const QChar high(0xD834), low(0xDD1E);
  const QString refused[] = {
      QString("ab") + QChar(0) + "cd",
      QString("ab") + high + "' OR SuppNo <> 'S01",
      QString("ab") + high,
      QString("ab") + low + "cd",
      QString(low) + high,  // the halves in the wrong order
  };
  for (const QString& text : refused) {
    SCOPED_TRACE(text.toUtf8().toHex().toStdString());
    vb::Err().Clear();
    const QString literal = QuotStr(text);
    EXPECT_NE(vb::Err().Number, 0);
    EXPECT_FALSE(vb::Err().Description.isEmpty());
    EXPECT_NE(Quot(text).toString(), QString());
    const unsigned long long sent = db::StatementsRun();
    long long n = -1;
    EXPECT_FALSE(G.gConn->Execute("UPDATE Supp SET SuppName = " + literal + " WHERE SuppNo = 'S01'", n));
    EXPECT_EQ(db::StatementsRun(), sent);
    EXPECT_EQ(k.db->scalar("SELECT count(*) FROM Supp WHERE SuppName = '" + stored + "'").toInt(), 1);
  }
  const QString pair = QString("G clef ") + high + low;
  vb::Err().Clear();
  long long n = 0;
  ASSERT_TRUE(G.gConn->Execute("UPDATE Supp SET SuppName = " + QuotStr(pair) + " WHERE SuppNo = 'S01'", n));
  EXPECT_EQ(vb::Err().Number, 0);
  EXPECT_EQ(k.db->scalar("SELECT SuppName FROM Supp WHERE SuppNo = 'S01'").toString(), pair);
  G.gConn.reset();
}

TEST_F(Literals, NumbersAreWrittenInTheCLocale) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(QuotStr(QVariant(1234.5)), "'1234.5'");
  EXPECT_EQ(QuotStr(QVariant(0.05)), "'0.05'");
  QLocale::setDefault(saved);
}

TEST_F(Literals, DateLiteralsPerDialect) {
  const QDateTime withTime(QDate(2024, 3, 5), QTime(14, 7, 9));
  struct Case {
    QString quote;
    QVariant value;
    QString provider;
    QString literal;
  };
  const QList<Case> cases = {
      {"'", QStringLiteral("2024/03/05"), "", "'2024/03/05 00:00:00'"},
      {"'", QStringLiteral("2024-3-5"), "", "'2024/03/05 00:00:00'"},
      {"'", withTime, "", "'2024/03/05 14:07:09'"},
      {"'", QDate(2024, 3, 5), "", "'2024/03/05 00:00:00'"},
      {"#", withTime, "", "#2024/03/05 14:07:09#"},
      {"TO_DATE", withTime, "", "TO_DATE('2024/03/05 14:07:09','YYYY/MM/DD HH24:MI:SS')"},
      {"TO_DATE", QStringLiteral("2024/03/05"), "", "TO_DATE('2024/03/05 00:00:00','YYYY/MM/DD HH24:MI:SS')"},
      // The provider argument MSDAORA asks for the Oracle form whatever the dialect.
      {"'", withTime, "MSDAORA", "TO_DATE('2024/03/05 14:07:09','YYYY/MM/DD HH24:MI:SS')"},
      {"#", withTime, "MSDASQL", "#2024/03/05 14:07:09#"},
      {"'", withTime, "msdaora", "'2024/03/05 14:07:09'"},
      // No date: an unquoted NULL.
      {"'", QStringLiteral(""), "", "NULL"},
      {"#", vb::Null(), "", "NULL"},
      {"TO_DATE", vb::Empty(), "", "NULL"},
      {"'", QStringLiteral("2024/02/30"), "", "NULL"},
      {"'", QStringLiteral("113/03/05"), "", "NULL"},
      {"'", QStringLiteral("tomorrow"), "", "NULL"},
  };
  for (const Case& c : cases) {
    G.gsDateQuote = c.quote;
    EXPECT_EQ(QuotDate(c.value, c.provider), c.literal) << c.quote.toStdString() << " " << c.value.toString().toStdString();
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

}  // namespace
