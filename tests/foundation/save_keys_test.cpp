// The start-up looks whether the database holds the unique keys the saves
// and the numbering rely on, and tells once which are missing and how they
// are made; a missing counter key refuses the numbering before it sends a
// statement.
#include <QString>

#include "foundation/connection.h"
#include "foundation/numbering.h"
#include "foundation/save_keys.h"
#include "foundation_testing.h"
#include "platform/prompter.h"
#include "schema_keys.h"

namespace {

// Runs each test once for each database kind, with GetParam() choosing the database that
// KindDatabase makes.
class SaveKeys : public FoundationTest, public ::testing::WithParamInterface<DbKind> {};
BVR_DB_KINDS(SaveKeys);

TEST_P(SaveKeys, TheStartUpNamesEachMissingKeyOnce) {
  struct Case {
    const char* name;
    QString table, key;  // the key left out of the table's CREATE TABLE
    QStringList extra;   // statements after it
    QStringList missing;
  };
  // Each case removes at most one key and may then run a further statement. A replacement index
  // counts when it is unique over exactly the two columns, in either order; a plain, partial or
  // wider index leaves the key missing. A table that does not exist is not reported.
  const Case cases[] = {
      {"as the schema makes them", {}, {}, {}, {}},
      {"history", "SUPP_S", "UNIQUE (SuppNo, VURNo)", {}, {"SUPP_S"}},
      {"counters", "xxNO", "PRIMARY KEY (NoCode, NoBy)", {}, {"xxNO"}},
      {"headers", "SIN_H", "UNIQUE", {}, {"SIN_H"}},
      {"a unique index of its own, columns turned round",
       "SUPP_S", "UNIQUE (SuppNo, VURNo)", {"CREATE UNIQUE INDEX ux_pair ON SUPP_S (VURNo, SuppNo)"}, {}},
      {"an index that is not unique",
       "SUPP_S", "UNIQUE (SuppNo, VURNo)", {"CREATE INDEX ix_pair ON SUPP_S (SuppNo, VURNo)"}, {"SUPP_S"}},
      {"unique where a condition holds",
       "SUPP_S", "UNIQUE (SuppNo, VURNo)", {"CREATE UNIQUE INDEX ux_pair ON SUPP_S (SuppNo, VURNo) WHERE SuppNo <> ''"},
       {"SUPP_S"}},
      {"unique with another column",
       "SUPP_S", "UNIQUE (SuppNo, VURNo)", {"CREATE UNIQUE INDEX ux_pair ON SUPP_S (SuppNo, VURNo, SInNo)"}, {"SUPP_S"}},
      {"no header table at all", {}, {}, {"DROP TABLE SIN_H"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new database for each case keeps a dropped table or an added index out of the next one.
    KindDatabase k(GetParam());
    // An empty table name means the schema is left as it was made.
    if (!c.table.isEmpty()) RecreateWithout(*k.db, c.table, c.key);
    for (const QString& sql : c.extra) k.db->exec(sql);
    ASSERT_TRUE(ConnectADO(k.connectionString + (k.password.isEmpty() ? QString() : ";Password=" + k.password), G.gConn));
    SetDBType();
    prompts.clear();
    CheckSaveKeys();
    // The ODBC bridge is not looked through.
    const QStringList missing = GetParam() == DbKind::ODBC ? QStringList() : c.missing;
    // The check leaves its result in G.gvMissingKeys, which the later refusals go by.
    EXPECT_EQ(G.gvMissingKeys, missing);
    if (missing.isEmpty()) {
      EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
      EXPECT_TRUE(SaveKeysPresent({kSUPP_SKey, kXXNOKey, kSIN_HKey}));
      continue;
    }
    ASSERT_EQ(prompts.boxes().size(), 1);
    const QString box = prompts.boxPrompts().at(0);
    // Each line of the box begins with its table's name, so startsWith picks the one line that
    // must be there. With SUPP_S missing, the SUPP_S text has to appear and the xxNO and SIN_H
    // texts must not.
    for (const char* made : {"SUPP_S (SuppNo, VURNo)：schema/tables.sql 的 CREATE TABLE SUPP_S … UNIQUE (SuppNo, VURNo)",
                             "xxNO (NoCode, NoBy)：schema/tables.sql 的 CREATE TABLE xxNO … PRIMARY KEY (NoCode, NoBy)",
                             "SIN_H (SINNO)：schema/tables.sql 的 CREATE TABLE SIN_H … SINNO varchar(20) NOT NULL UNIQUE"})
      EXPECT_EQ(box.contains(QString::fromUtf8(made)), QString::fromUtf8(made).startsWith(missing.at(0))) << made;
    EXPECT_EQ(MissingKeysMessage(), box);

    // A save that relies on it is refused with the same box; one that does not goes on.
    prompts.clear();
    EXPECT_FALSE(SaveKeysPresent({kSUPP_SKey, kXXNOKey, kSIN_HKey}));
    EXPECT_EQ(prompts.boxPrompts(), QStringList({box}));
    prompts.clear();
    // Picks a key that is present in this case: the counter key when SUPP_S is the missing one,
    // otherwise the SUPP_S key.
    const QString other = missing.at(0) == u"SUPP_S" ? QString::fromLatin1(kXXNOKey) : QString::fromLatin1(kSUPP_SKey);
    EXPECT_TRUE(SaveKeysPresent({other}));
    EXPECT_TRUE(prompts.boxes().isEmpty());
  }
}

TEST_P(SaveKeys, WithoutTheCounterKeyTheNumberingSendsNothing) {
  KindDatabase k(GetParam());
  RecreateWithout(*k.db, "xxNO", "PRIMARY KEY (NoCode, NoBy)");
  ASSERT_TRUE(ConnectADO(k.connectionString + (k.password.isEmpty() ? QString() : ";Password=" + k.password), G.gConn));
  SetDBType();
  CheckSaveKeys();
  // For this kind the check reports nothing missing, so the numbering would not be refused and the
  // rest does not apply.
  if (GetParam() == DbKind::ODBC) GTEST_SKIP() << "not looked at through the bridge";
  prompts.clear();
  long next = 0;
  QString text;
  // Taken after connecting and checking, so the difference covers the numbering call alone.
  const unsigned long long before = db::StatementsRun();
  EXPECT_FALSE(getNoMDB(QStringLiteral("A01"), QStringLiteral("240315"), next, &text));
  EXPECT_EQ(db::StatementsRun(), before);
  ASSERT_EQ(prompts.boxes().size(), 1);
  // Only containment is asked for, since the numbering may put text of its own around the message.
  EXPECT_TRUE(prompts.boxPrompts().at(0).contains(MissingKeysMessage()));
  // RecreateWithout left the table empty, so a count of zero confirms that no counter row was
  // written.
  EXPECT_EQ(k.db->scalar("SELECT count(*) FROM xxNO").toInt(), 0);
}

}  // namespace
