/*
 * Finds out which tables lack the unique key that saving depends on, and stops saves to them. The
 * check reads the key columns from the database once and leaves its findings in G.gvMissingKeys.
 * The message and the gate before a save work from that list without asking the database again, so
 * a key created meanwhile is noticed only when the check next runs.
 */
#include "foundation/save_keys.h"

#include <QHash>
#include <QSet>

#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "platform/vb.h"

namespace {

struct SaveKey {
  const char* table;
  QStringList columns;  // as the statements name them
  const char* made;     // where schema/tables.sql makes it
};

const QList<SaveKey>& keys() {
  static const QList<SaveKey> table = {
      {kSUPP_SKey, {QStringLiteral("SuppNo"), QStringLiteral("VURNo")}, "CREATE TABLE SUPP_S … UNIQUE (SuppNo, VURNo)"},
      {kXXNOKey, {QStringLiteral("NoCode"), QStringLiteral("NoBy")}, "CREATE TABLE xxNO … PRIMARY KEY (NoCode, NoBy)"},
      {kSIN_HKey, {QStringLiteral("SINNO")}, "CREATE TABLE SIN_H … SINNO varchar(20) NOT NULL UNIQUE"},
  };
  return table;
}

// Sets in upper case make the comparison of keys blind to letter case and to the order of the
// columns.
QSet<QString> upperSet(const QStringList& names) {
  QSet<QString> out;
  for (const QString& n : names) out.insert(n.toUpper());
  return out;
}

}  // namespace

void CheckSaveKeys() {
  // Emptied before anything can fail, so every early return below leaves no key counted as
  // missing.
  G.gvMissingKeys.clear();
  if (!G.gConn) return;
  QStringList tables;
  for (const SaveKey& k : keys()) tables << QString::fromLatin1(k.table);
  const QString sql = SqlUniqueKeyColumns(*G.gConn, tables);
  if (sql.isEmpty()) return;
  vb::Err().Clear();
  auto rs = G.gConn->Execute(sql);
  if (!rs) {
    ErrLog(QStringLiteral("CheckSaveKeys"));
    return;
  }
  // The columns of each unique key, by table.
  QHash<QString, QHash<QString, QSet<QString>>> found;
  for (; !rs->EOF(); rs->MoveNext()) {
    // The lookup creates the table's entry even when the row names no key. That is how a table
    // without any unique key is told from one that does not exist.
    QHash<QString, QSet<QString>>& ofTable = found[vb::Text(rs->Fields(0).Value()).toUpper()];
    const QVariant key = rs->Fields(1).Value();
    if (!vb::IsNull(key)) ofTable[vb::Text(key)].insert(vb::Text(rs->Fields(2).Value()).toUpper());
  }
  rs->Close();
  for (const SaveKey& k : keys()) {
    const QString table = QString::fromLatin1(k.table);
    const auto of = found.constFind(table.toUpper());
    if (of == found.constEnd()) continue;  // no such table here: nothing of it is saved
    const QSet<QString> wanted = upperSet(k.columns);
    bool held = false;
    // The sets must be equal. A key on NoCode alone would forbid valid pairs of xxNO, and one with
    // a third column would let the same pair in twice.
    for (const QSet<QString>& columns : *of) held = held || columns == wanted;
    // Stored in the spelling of keys(), not the catalogue's, because the later lookups in this
    // list compare letter case.
    if (!held) G.gvMissingKeys << table;
  }
  if (!G.gvMissingKeys.isEmpty()) MsgBox(MissingKeysMessage(), vbExclamation, sys::AppTitle());
}

QString MissingKeysMessage() {
  if (G.gvMissingKeys.isEmpty()) return QString();
  QString text = QStringLiteral("資料庫缺少存檔所需的唯一鍵，單據無法存檔（查詢與列印照常）：");
  for (const SaveKey& k : keys()) {
    const QString table = QString::fromLatin1(k.table);
    if (!G.gvMissingKeys.contains(table)) continue;
    text += QStringLiteral("\r\n") + table + QStringLiteral(" (") + k.columns.join(QStringLiteral(", ")) +
            QStringLiteral(")：schema/tables.sql 的 ") + QString::fromUtf8(k.made);
  }
  return text + QStringLiteral("\r\n請資料庫管理員建立後，重新啟動程式。");
}

// Names must be spelled as in the constants of the header. A table that the check does not cover
// passes as present, and so does an empty list.
bool SaveKeysPresent(const QStringList& tables) {
  for (const QString& t : tables) {
    if (!G.gvMissingKeys.contains(t)) continue;
    MsgBox(MissingKeysMessage(), vbCritical, sys::AppTitle());
    return false;
  }
  return true;
}
