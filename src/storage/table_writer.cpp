/*
 * Turns record values into SQL text and runs insert, update, delete and lock statements on the
 * connection the caller passes in. The writers that take a procName deal with a failure under that
 * name, while the lock, the key lookup and the VALUES update just return false. Identities read
 * back from an insert must be at least 1, and returned keys show which rows were touched. Large
 * sets go out in batches, so a failure can follow batches that already ran, which the caller's
 * rollback has to undo.
 */
#include "storage/table_writer.h"

#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/decimal.h"
#include "platform/err.h"
#include "platform/vb.h"

// The column name is read for Kept alone, and the value is ignored for Now and Kept. None yields
// an empty string, so columns of that form have to be skipped before the call.
QString WriterValue(ValueForm form, const QVariant& v, const char* column) {
  switch (form) {
    case ValueForm::Date: return QuotDate(v);
    case ValueForm::Text: return QuotStr(v);
    case ValueForm::Number: return vb::PlainNumber(vb::Val(v));
    case ValueForm::Now: return G.gsNowExpr;
    case ValueForm::Kept: return QString::fromLatin1(column);
    case ValueForm::None: break;
  }
  return QString();
}

bool WriterInsert(db::Connection& conn, const QString& table, const QString& sql, QVariant& rno,
                  const QString& procName, bool* duplicate) {
  vb::Err().Clear();
  // Reset first, so a caller that retries with a new key does not see the flag of the previous
  // attempt.
  if (duplicate) *duplicate = false;
  QVariant readBack;
  if (!InsertReadRNo(conn, table, sql, readBack)) {
    if (duplicate && conn.LastError().DuplicateKey()) {
      *duplicate = true;
      ErrLog(procName);
    } else {
      ErrReport(procName);
    }
    return false;
  }
  // Text without a leading number counts as 0 and is refused below, before rno is touched.
  const qlonglong id = static_cast<qlonglong>(vb::Val(vb::Text(readBack)));
  if (id < 1) {
    // A row nobody can find again by its identity would be changed by no
    // later update: the caller rolls the insert back instead.
    vb::Err().Raise(db::adErrNoCurrentRecord, table + QStringLiteral(" 新增的資料讀不到記錄序號"));
    ErrReport(procName);
    return false;
  }
  rno = id;
  return true;
}

bool WriterUpdate(db::Connection& conn, const QString& sql, const QString& procName) {
  vb::Err().Clear();
  long long affected = 0;
  if (!conn.Execute(sql, affected)) {
    ErrReport(procName);
    return false;
  }
  return true;
}

QString WriterStoredKey(ValueForm form, const QVariant& v) {
  // The number is cut down to its insert literal and then spelled by Decimal, as returnedKey
  // spells the column read back, so both sides use one format.
  if (form == ValueForm::Number) return Decimal::fromText(WriterValue(form, v, "")).toString();
  return vb::Trim(vb::Text(v));
}

namespace {

// A returned column's value in the form WriterStoredKey gives the record's.
QString returnedKey(const QVariant& v) {
  if (vb::IsNumber(v)) {
    const Decimal d = Decimal::fromVariant(v);
    if (d.isValid()) return d.toString();
  }
  return vb::Text(v);
}

bool missingIdentity(const QString& what, const QString& procName) {
  vb::Err().Raise(db::adErrNoCurrentRecord, what);
  ErrReport(procName);
  return false;
}

}  // namespace

bool WriterInsertReturning(db::Connection& conn, const QString& sql, const std::vector<QStringList>& keys,
                           std::vector<qlonglong>& ids, const QString& procName, bool* duplicate) {
  vb::Err().Clear();
  if (duplicate) *duplicate = false;
  auto rs = conn.Execute(sql);
  if (!rs) {
    if (duplicate && conn.LastError().DuplicateKey()) {
      *duplicate = true;
      ErrLog(procName);
    } else {
      ErrReport(procName);
    }
    return false;
  }
  struct Row {
    qlonglong id;
    QStringList key;
    bool taken = false;
  };
  std::vector<Row> rows;
  for (; !rs->EOF(); rs->MoveNext()) {
    Row row{static_cast<qlonglong>(vb::Val(vb::Text(rs->Fields(0).Value()))), {}};
    // Field 0 is the identity. The match columns must come back in the order the entries of keys
    // hold them, as the comparison goes by position.
    for (int i = 1; i < rs->Fields().Count(); ++i) row.key << returnedKey(rs->Fields(i).Value());
    if (row.id < 1) return missingIdentity(QStringLiteral("新增的資料讀不到記錄序號"), procName);
    rows.push_back(row);
  }
  // Equal counts let the last pass find a free row for every key still open, so no id stays 0.
  if (rows.size() != keys.size())
    return missingIdentity(QStringLiteral("新增了 %1 筆資料, 讀回 %2 個記錄序號").arg(keys.size()).arg(rows.size()),
                           procName);
  // Every match column first, then the first one alone (a value the column
  // stores rounded), then whatever is left.
  ids.assign(keys.size(), 0);
  // Gives each open key the first free row that same accepts; 0 can mean open because ids below 1
  // were refused above. Example: keys (A, 1.2) and (A, 2) come back as id 12 (A, 2) and id 11 (A,
  // 1). The full comparison gives 12 to the second key, then the first column alone gives 11 to
  // the first. With the looser test first, the first key would have taken 12.
  const auto pass = [&](auto same) {
    for (size_t k = 0; k < keys.size(); ++k) {
      if (ids[k]) continue;
      for (Row& row : rows)
        if (!row.taken && same(row.key, keys[k])) {
          row.taken = true;
          ids[k] = row.id;
          break;
        }
    }
  };
  pass([](const QStringList& a, const QStringList& b) { return a == b; });
  pass([](const QStringList& a, const QStringList& b) { return a.value(0) == b.value(0); });
  pass([](const QStringList&, const QStringList&) { return true; });
  return true;
}

bool WriterRunReturningIds(db::Connection& conn, const QString& sql, QSet<qlonglong>& ids, const QString& procName) {
  vb::Err().Clear();
  auto rs = conn.Execute(sql);
  if (!rs) {
    ErrReport(procName);
    return false;
  }
  for (; !rs->EOF(); rs->MoveNext()) ids.insert(static_cast<qlonglong>(vb::Val(vb::Text(rs->Fields(0).Value()))));
  return true;
}

bool WriterDeleteRows(db::Connection& conn, const QString& table, const std::vector<qlonglong>& rnos,
                      QSet<qlonglong>& found, const QString& procName) {
  found.clear();
  // 1200 identities go out as entries 0 to 499, 500 to 999 and 1000 to 1199; an empty list sends
  // nothing and succeeds. After a failure found still holds the identities of earlier batches.
  for (size_t from = 0; from < rnos.size(); from += kRowsPerStatement) {
    QStringList list;
    for (size_t i = from; i < std::min(rnos.size(), from + kRowsPerStatement); ++i) list << QString::number(rnos[i]);
    QSet<qlonglong> ids;
    if (!WriterRunReturningIds(conn,
                               QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE RNo IN (") +
                                   list.join(QStringLiteral(", ")) + QStringLiteral(")") +
                                   SqlReturning(QStringLiteral("RNo")),
                               ids, procName))
      return false;
    found.unite(ids);
  }
  return true;
}

namespace {

// The first column of every row of sql, trimmed, added to keys.
bool readKeys(db::Connection& conn, const QString& sql, QSet<QString>& keys) {
  auto rs = conn.Execute(sql);
  if (!rs) return false;
  for (; !rs->EOF(); rs->MoveNext()) keys.insert(vb::Trim(vb::Text(rs->Fields(0).Value())));
  return true;
}

}  // namespace

bool WriterLockInKeyOrder(db::Connection& conn, const QString& table, const QString& keyColumn, const QStringList& keys,
                          QSet<QString>* found, bool* locked) {
  const QString sql = SqlLockInKeyOrder(table, keyColumn, keys);
  // No statement to run counts as success and leaves found and *locked as they were, so a caller
  // that asks for *locked has to set it to false beforehand.
  if (sql.isEmpty()) return true;
  QSet<QString> rows;
  if (!readKeys(conn, sql, rows)) return false;
  if (found) *found = rows;
  if (locked) *locked = true;
  return true;
}

bool WriterKeysFound(db::Connection& conn, const QString& table, const QString& keyColumn, const QStringList& keys,
                     QSet<QString>& found) {
  const QString sql = SqlKeysInKeyOrder(table, keyColumn, keys);
  return sql.isEmpty() || readKeys(conn, sql, found);
}

bool WriterUpdateFromValues(db::Connection& conn, const QString& table, const QString& keyColumn,
                            const QString& assignments, const std::vector<QStringList>& rows, QSet<QString>* updated) {
  // The first literal of each entry becomes v.column1, the join key. Keys should be distinct
  // within a batch, since SQL does not settle which tuple applies when several join one table row.
  for (size_t from = 0; from < rows.size(); from += kRowsPerStatement) {
    QStringList values;
    for (size_t i = from; i < std::min(rows.size(), from + kRowsPerStatement); ++i)
      values << QStringLiteral("(") + rows[i].join(QStringLiteral(", ")) + QStringLiteral(")");
    const QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + assignments +
                        QStringLiteral(" FROM (VALUES ") + values.join(QStringLiteral(", ")) +
                        QStringLiteral(") AS v WHERE ") + table + QStringLiteral(".") + keyColumn +
                        QStringLiteral(" = v.column1");
    long long changed = 0;
    // Without updated the count is not looked at, so a key that matches no row is not a failure.
    if (updated ? !readKeys(conn, sql + SqlReturning(keyColumn), *updated)
                : !conn.Execute(sql, changed))
      return false;
  }
  return true;
}
