#pragma once
// What the table writers share: how a record member becomes text of the one
// statement a writer builds, and how that statement runs on the caller's
// connection inside the caller's transaction. A writer never begins, commits
// or rolls back; its failure is reported under its own name and the caller
// rolls back.

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "foundation/dialect.h"

namespace db {
class Connection;
}

// The forms a value takes in a statement.
enum class ValueForm {
  Date,    // date literal of the dialect, or NULL when no date
  Text,    // text literal: trimmed, apostrophes doubled; unset gives ''
  Number,  // the leading number of the value as a plain decimal; none gives 0
  Now,     // the server's current time
  Kept,    // the column keeps its value (update only)
  None,    // the statement leaves the column out
};

// One column of a table, the record member it is written from, and its form
// in the insert and in the update.
template <class Rec>
struct WriterColumn {
  const char* name;
  QVariant Rec::*member;
  ValueForm insert;
  ValueForm update;
};

// The text of v in form; the column's own name for Kept.
QString WriterValue(ValueForm form, const QVariant& v, const char* column);

// "c1, c2, ..." of the insert.
template <class Rec>
QString WriterInsertColumns(std::initializer_list<WriterColumn<Rec>> columns) {
  QStringList names;
  for (const WriterColumn<Rec>& c : columns)
    if (c.insert != ValueForm::None) names << QString::fromLatin1(c.name);
  return names.join(QStringLiteral(", "));
}

// "v1, v2, ..." of rec in the insert.
template <class Rec>
QString WriterInsertValues(std::initializer_list<WriterColumn<Rec>> columns, const Rec& rec) {
  QStringList values;
  for (const WriterColumn<Rec>& c : columns)
    if (c.insert != ValueForm::None) values << WriterValue(c.insert, rec.*c.member, c.name);
  return values.join(QStringLiteral(", "));
}

// "INSERT INTO table ( c1, c2, ... ) VALUES ( v1, v2, ... ) ".
template <class Rec>
QString WriterInsertSql(const char* table, std::initializer_list<WriterColumn<Rec>> columns, const Rec& rec) {
  return QStringLiteral("INSERT INTO ") + QString::fromLatin1(table) + QStringLiteral(" ( ") +
         WriterInsertColumns(columns) + QStringLiteral(" ) VALUES ( ") + WriterInsertValues(columns, rec) +
         QStringLiteral(" ) ");
}

// "UPDATE table SET c1 = v1, ... WHERE RNo = n", n the numeric value of rno.
template <class Rec>
QString WriterUpdateSql(const char* table, std::initializer_list<WriterColumn<Rec>> columns, const Rec& rec,
                        const QVariant& rno) {
  QString sql = QStringLiteral("UPDATE ") + QString::fromLatin1(table) + QStringLiteral(" SET ");
  bool first = true;
  for (const WriterColumn<Rec>& c : columns) {
    if (c.update == ValueForm::None) continue;
    if (!first) sql += QStringLiteral(", ");
    first = false;
    sql += QString::fromLatin1(c.name) + QStringLiteral(" = ") + WriterValue(c.update, rec.*c.member, c.name);
  }
  return sql + QStringLiteral(" WHERE RNo = ") + WriterValue(ValueForm::Number, rno, "RNo");
}

// Runs the insert and reads the new row's identity back on the same
// connection. On success rno holds the identity as a number; on failure the
// error is reported as procName, rno is left alone and the result is false.
// With duplicate given, an insert refused because another row holds its
// unique key sets *duplicate and is only logged: the caller tries a new key.
bool WriterInsert(db::Connection& conn, const QString& table, const QString& sql, QVariant& rno,
                  const QString& procName, bool* duplicate = nullptr);

// Runs the update; whether a row matched is not asked. A failure is reported
// as procName.
bool WriterUpdate(db::Connection& conn, const QString& sql, const QString& procName);

// ---- Many records, one statement ---------------------------------------
// Where the dialect has the set forms (SqlSetForms), the multi-row forms
// send one statement for up to kRowsPerStatement records; elsewhere the
// writers' multi-row forms call their one-row forms record by record.

inline constexpr size_t kRowsPerStatement = 500;

// What tells a record's row among the rows its insert returns: the values of
// the columns named by match (insert forms Text or Number), as stored.
template <class Rec>
QStringList WriterMatchKey(std::initializer_list<WriterColumn<Rec>> columns, const Rec& rec, const QStringList& match);
QString WriterStoredKey(ValueForm form, const QVariant& v);

// Runs a multi-row insert returning RNo and then the match columns, and gives
// the record of keys[i] the identity of its row in ids[i]: by the match
// columns, not by the order of the rows, which the database does not promise.
// Rows alike in every match column are alike for every later use, so either
// takes either identity. A failure (an identity missing or below 1 among
// them) is reported as procName; duplicate as for WriterInsert.
bool WriterInsertReturning(db::Connection& conn, const QString& sql, const std::vector<QStringList>& keys,
                           std::vector<qlonglong>& ids, const QString& procName, bool* duplicate = nullptr);

// Inserts every record of recs, as the one-row insert of columns does, in
// statements of kRowsPerStatement rows that return the new identities; each
// record's RNo holds its row's identity once all went in, and stays as it was
// after a failure (reported as procName).
template <class Rec>
bool WriterInsertRows(db::Connection& conn, const char* table, std::initializer_list<WriterColumn<Rec>> columns,
                      std::vector<Rec>& recs, const QStringList& match, const QString& procName,
                      bool* duplicate = nullptr) {
  std::vector<qlonglong> all;
  const QString head = QStringLiteral("INSERT INTO ") + QString::fromLatin1(table) + QStringLiteral(" ( ") +
                       WriterInsertColumns(columns) + QStringLiteral(" ) VALUES ");
  const QString returning = SqlReturning((QStringList{QStringLiteral("RNo")} + match).join(QStringLiteral(", ")));
  for (size_t from = 0; from < recs.size(); from += kRowsPerStatement) {
    const size_t to = std::min(recs.size(), from + kRowsPerStatement);
    QStringList rows;
    std::vector<QStringList> keys;
    for (size_t i = from; i < to; ++i) {
      rows << QStringLiteral("( ") + WriterInsertValues(columns, recs[i]) + QStringLiteral(" )");
      keys.push_back(WriterMatchKey(columns, recs[i], match));
    }
    std::vector<qlonglong> ids;
    if (!WriterInsertReturning(conn, head + rows.join(QStringLiteral(", ")) + returning, keys, ids, procName, duplicate))
      return false;
    all.insert(all.end(), ids.begin(), ids.end());
  }
  for (size_t i = 0; i < recs.size(); ++i) recs[i].RNo = all[i];
  return true;
}

// Rewrites the row of every record (by the numeric value of its RNo) as the
// one-row update of columns does, in statements of kRowsPerStatement rows
// joined with a VALUES list; found holds the identities of the rows
// rewritten. A failure is reported as procName.
template <class Rec>
bool WriterUpdateRows(db::Connection& conn, const char* table, std::initializer_list<WriterColumn<Rec>> columns,
                      const std::vector<Rec>& recs, QSet<qlonglong>& found, const QString& procName);
bool WriterRunReturningIds(db::Connection& conn, const QString& sql, QSet<qlonglong>& ids, const QString& procName);

// Deletes the rows of table with the identities rnos (whole numbers of at
// least 1); found holds those that were there. A failure is reported as
// procName.
bool WriterDeleteRows(db::Connection& conn, const QString& table, const std::vector<qlonglong>& rnos,
                      QSet<qlonglong>& found, const QString& procName);

// Locks the rows of table whose keyColumn holds one of keys (literals), in
// key order, where the database needs a statement for it
// (SqlLockInKeyOrder); found, when given, then holds the keys locked
// (trimmed) and *locked is set. False after a failure, which the caller
// reports.
bool WriterLockInKeyOrder(db::Connection& conn, const QString& table, const QString& keyColumn, const QStringList& keys,
                          QSet<QString>* found = nullptr, bool* locked = nullptr);
// The keys (trimmed) among keys (literals) that table holds, added to found
// (SqlKeysInKeyOrder). False after a failure, which the caller reports.
bool WriterKeysFound(db::Connection& conn, const QString& table, const QString& keyColumn, const QStringList& keys,
                     QSet<QString>& found);

// "UPDATE table SET assignments FROM (VALUES (k, a, b ...), ...) AS v WHERE
// table.keyColumn = v.column1" over rows (their values as literals, the key
// first), in statements of kRowsPerStatement rows; the assignments read the
// values as v.column2, v.column3 ... With updated given, the statements
// return the keys of the rows they changed, added to it (trimmed). False
// after a failure, which the caller reports.
bool WriterUpdateFromValues(db::Connection& conn, const QString& table, const QString& keyColumn,
                            const QString& assignments, const std::vector<QStringList>& rows,
                            QSet<QString>* updated = nullptr);

template <class Rec>
QStringList WriterMatchKey(std::initializer_list<WriterColumn<Rec>> columns, const Rec& rec, const QStringList& match) {
  QStringList key;
  for (const QString& name : match)
    for (const WriterColumn<Rec>& c : columns)
      if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) key << WriterStoredKey(c.insert, rec.*c.member);
  return key;
}

template <class Rec>
bool WriterUpdateRows(db::Connection& conn, const char* table, std::initializer_list<WriterColumn<Rec>> columns,
                      const std::vector<Rec>& recs, QSet<qlonglong>& found, const QString& procName) {
  found.clear();
  const QString name = QString::fromLatin1(table);
  QStringList sets;
  int position = 1;  // v.column1 is the identity
  for (const WriterColumn<Rec>& c : columns) {
    if (c.update == ValueForm::None) continue;
    QString value = WriterValue(c.update, QVariant(), c.name);  // Now and Kept
    if (c.update == ValueForm::Date || c.update == ValueForm::Text || c.update == ValueForm::Number) {
      value = QStringLiteral("v.column") + QString::number(++position);
      if (c.update == ValueForm::Date) value = SqlAsDate(value);
    }
    sets << QString::fromLatin1(c.name) + QStringLiteral(" = ") + value;
  }
  for (size_t from = 0; from < recs.size(); from += kRowsPerStatement) {
    const size_t to = std::min(recs.size(), from + kRowsPerStatement);
    QStringList rows;
    for (size_t i = from; i < to; ++i) {
      QStringList values{WriterValue(ValueForm::Number, recs[i].RNo, "RNo")};
      for (const WriterColumn<Rec>& c : columns)
        if (c.update == ValueForm::Date || c.update == ValueForm::Text || c.update == ValueForm::Number)
          values << WriterValue(c.update, recs[i].*c.member, c.name);
      rows << QStringLiteral("(") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    QSet<qlonglong> ids;
    if (!WriterRunReturningIds(conn,
                               QStringLiteral("UPDATE ") + name + QStringLiteral(" SET ") +
                                   sets.join(QStringLiteral(", ")) + QStringLiteral(" FROM (VALUES ") +
                                   rows.join(QStringLiteral(", ")) + QStringLiteral(") AS v WHERE ") + name +
                                   QStringLiteral(".RNo = v.column1") + SqlReturning(QStringLiteral("RNo")),
                               ids, procName))
      return false;
    found.unite(ids);
  }
  return true;
}
