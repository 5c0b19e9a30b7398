#pragma once
// What the table writers share: how a record member becomes text of the one
// statement a writer builds, and how that statement runs on the caller's
// connection inside the caller's transaction. A writer never begins, commits
// or rolls back; its failure is reported under its own name and the caller
// rolls back.

#include <QString>
#include <QVariant>
#include <initializer_list>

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

// "INSERT INTO table ( c1, c2, ... ) VALUES ( v1, v2, ... ) ".
template <class Rec>
QString WriterInsertSql(const char* table, std::initializer_list<WriterColumn<Rec>> columns, const Rec& rec) {
  QString names, values;
  bool first = true;
  for (const WriterColumn<Rec>& c : columns) {
    if (c.insert == ValueForm::None) continue;
    if (!first) {
      names += QStringLiteral(", ");
      values += QStringLiteral(", ");
    }
    first = false;
    names += QString::fromLatin1(c.name);
    values += WriterValue(c.insert, rec.*c.member, c.name);
  }
  return QStringLiteral("INSERT INTO ") + QString::fromLatin1(table) + QStringLiteral(" ( ") + names +
         QStringLiteral(" ) VALUES ( ") + values + QStringLiteral(" ) ");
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
