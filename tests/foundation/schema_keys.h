#pragma once
// A table of the suite's schema made again without one of its keys, as an
// installation's database may hold it.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "platform/sqlscript.h"
#include "support/test_db.h"

// The table made empty by its CREATE TABLE of schema/tables.sql with the
// first occurrence of key (the key's text there) left out.
inline void RecreateWithout(testdb::TestDatabase& db, const QString& table, const QString& key) {
  QStringList statements;
  QString error;
  ASSERT_TRUE(ReadSqlScript(SchemaDir() + QStringLiteral("/tables.sql"), testdb::Dialect(db.engine), &statements,
                            &error))
      << error.toStdString();
  for (QString sql : statements) {
    if (!sql.trimmed().startsWith(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" ("))) continue;
    const int at = sql.indexOf(key);
    ASSERT_GE(at, 0) << key.toStdString();
    sql.remove(at, key.size());
    sql.replace(QRegularExpression(QStringLiteral(",\\s*\\)\\s*$")), QStringLiteral(")"));
    db.exec(QStringLiteral("DROP TABLE ") + table);
    db.exec(sql);
    return;
  }
  FAIL() << "schema/tables.sql makes no table " << table.toStdString();
}
