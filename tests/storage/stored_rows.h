#pragma once
// Rows as the database stores them, for tests that check what a save wrote
// column by column.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <map>
#include <vector>

#include "foundation/globals.h"
#include "platform/db.h"
#include "platform/decimal.h"
#include "platform/vb.h"

// Column (upper-cased name) to value.
using StoredRow = std::map<QString, QString>;

// A stored value as text: NULL, dates as "YYYY/MM/DD hh:mm:ss", numbers as
// their plain decimal (12.5 whatever the column's scale), texts as they are.
inline QString Shown(const db::Field& f) {
  const QVariant v = f.Value();
  if (vb::IsNull(v)) return QStringLiteral("NULL");
  if (vb::IsDateValue(v)) return vb::CDate(v).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
  switch (f.Type()) {
    case db::adNumeric:
    case db::adDecimal:
    case db::adDouble:
    case db::adSingle:
    case db::adInteger:
    case db::adBigInt:
    case db::adSmallInt: {
      const Decimal d = Decimal::fromVariant(v);
      return d.isValid() ? d.toString() : vb::Text(v);
    }
    default: return vb::Text(v);
  }
}

// Every row the query gives on the main connection.
inline std::vector<StoredRow> StoredRows(const QString& sql, const db::Params& params = {}) {
  std::vector<StoredRow> out;
  auto rs = G.gConn->Execute(sql, params);
  EXPECT_TRUE(rs) << sql.toStdString() << ": " << G.gConn->LastError().Description.toStdString();
  for (; rs && !rs->EOF(); rs->MoveNext()) {
    StoredRow row;
    for (int i = 0; i < rs->Fields().Count(); ++i) row[rs->Fields(i).Name().toUpper()] = Shown(rs->Fields(i));
    out.push_back(row);
  }
  return out;
}

// The columns of expected, compared one by one so a failure names its column.
inline void ExpectColumns(const StoredRow& actual, const StoredRow& expected) {
  for (const auto& [column, value] : expected) {
    auto it = actual.find(column.toUpper());
    if (it == actual.end()) {
      ADD_FAILURE() << "no column " << column.toStdString();
      continue;
    }
    EXPECT_EQ(it->second, value) << column.toStdString();
  }
}

// Every row of the tables a save writes, as text, but the columns left out
// (upper-cased names): equal before and after means nothing was written.
inline QString Snapshot(std::initializer_list<const char*> tables = {"SIN", "SIN_H", "SUPP_S", "VUR", "SIN_PO"},
                        const QStringList& leftOut = {}) {
  QString out;
  for (const char* table : tables) {
    out += QString::fromLatin1(table) + ":\n";
    for (const StoredRow& row : StoredRows(QStringLiteral("SELECT * FROM %1 ORDER BY RNo").arg(table))) {
      for (const auto& [column, value] : row)
        if (!leftOut.contains(column)) out += column + "=" + value + " ";
      out += "\n";
    }
  }
  return out;
}
