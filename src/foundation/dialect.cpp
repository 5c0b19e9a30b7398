/*
 * Builds the pieces of SQL that differ between databases. DialectKey shortens a provider to a key
 * and DialectRowOf finds its row, from which SetDBType fills the globals; nearly all other
 * functions here then choose their text by G.gsDBType, so that must be set before they are called.
 * SqlUniqueKeyColumns instead goes by the engine of the connection it is given, and InsertReadRNo
 * is the one function that runs statements. Names and expressions are put in as they come, so
 * quoting values is up to the caller.
 */
#include "foundation/dialect.h"

#include "foundation/globals.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

// The rows SetDBType chooses from; the last one serves every other key.
const QList<DialectRow>& rows() {
  // Keys are upper case and at most seven characters, as DialectKey cuts them; a longer one would
  // not be matched by a provider name.
  static const QList<DialectRow> table = {
      {"SQLOLED", "getDate()", "'", " SELECT SCOPE_IDENTITY() AS 'NewRNo' ", kMS_SQL},
      {"MSDAORA", "SYSDATE", "TO_DATE", " SELECT @@IDENTITY AS 'NewRNo' ", kORACLE},
      // The ODBC bridge is taken as PostgreSQL whatever stands behind it.
      {"MSDASQL", "now()", "'", " SELECT lastval() AS NewRNo ", kPG_SQL},
      {"MICROSO", "now()", "#", " SELECT @@IDENTITY AS 'NewRNo' ", kACCESS},
      {"POSTGRE", "now()", "'", " SELECT lastval() AS NewRNo ", kPG_SQL},
      {"SQLITE", "now()", "'", " SELECT last_insert_rowid() AS NewRNo ", kSQLITE},
      {QString(), "getDate()", "'", " SELECT SCOPE_IDENTITY() AS 'NewRNo' ", kSQL_DB},
  };
  return table;
}

// While gsDBType is empty no tag matches, but sqlServer() answers true, so the SQL Server forms
// are the ones given.
bool is(const char* tag) { return G.gsDBType == QLatin1String(tag); }

// SQL Server under either tag.
bool sqlServer() { return is(kMS_SQL) || is(kSQL_DB) || G.gsDBType.isEmpty(); }

}  // namespace

QString DialectKey(const QString& provider, const QString& connectionString) {
  // The connection string is looked at before the provider, so an ODBC string naming a PostgreSQL
  // driver gets the PostgreSQL key. InStr counts from 1, so the word at the very start does not
  // count.
  if (vb::InStr(vb::UCase(connectionString), QStringLiteral("POSTGRESQL")) > 1) return QStringLiteral("POSTGRE");
  // "SQLOLEDB.1" gives "SQLOLED".
  return vb::UCase(vb::Left(provider, 7));
}

DialectRow DialectRowOf(const QString& key) {
  for (const DialectRow& r : rows())
    if (!r.key.isEmpty() && r.key == key) return r;
  // The catch-all must stay last in the table; its own key is empty and is skipped by the search
  // above.
  return rows().last();
}

bool NumbersByCounterTable() { return is(kPG_SQL) || is(kACCESS) || is(kSQLITE); }

bool LookupsFoldCase() { return is(kPG_SQL) || is(kSQLITE); }

QString SqlUpper(const QString& expr) {
  return (is(kACCESS) ? QStringLiteral("UCase(") : QStringLiteral("upper(")) + expr + QStringLiteral(")");
}

QString SqlConcat(const QStringList& exprs) {
  // The empty literal keeps the result a valid expression when there is nothing to join.
  if (exprs.isEmpty()) return QStringLiteral("''");
  if (is(kPG_SQL) || is(kSQLITE)) return QStringLiteral("concat(") + exprs.join(QStringLiteral(", ")) + u')';
  if (is(kACCESS)) return u'(' + exprs.join(QStringLiteral(" & ")) + u')';
  // Oracle reads a null text as the empty one.
  if (is(kORACLE)) return u'(' + exprs.join(QStringLiteral(" || ")) + u')';
  // In SQL Server one null makes a whole + sum null, so each part is wrapped: a and b give
  // (isnull(a, '') + isnull(b, '')).
  QStringList parts;
  for (const QString& e : exprs) parts << QStringLiteral("isnull(") + e + QStringLiteral(", '')");
  return u'(' + parts.join(QStringLiteral(" + ")) + u')';
}

// start counts from 1 in all dialects. For Code, 2, 3 Access gets Mid(Code, 2, 3), SQL Server
// substring(Code, 2, 3) and the others substr(Code, 2, 3).
QString SqlSubstr(const QString& expr, int start, int length) {
  QString fn = QStringLiteral("substr");
  if (is(kACCESS)) fn = QStringLiteral("Mid");
  else if (sqlServer()) fn = QStringLiteral("substring");
  return fn + u'(' + expr + QStringLiteral(", ") + QString::number(start) + QStringLiteral(", ") +
         QString::number(length) + u')';
}

QString SqlLeft(const QString& expr, int n) {
  // Oracle and SQLite have no left() function, so the remaining dialects take the first n
  // characters with substr.
  if (is(kACCESS) || sqlServer()) return QStringLiteral("left(") + expr + u',' + QString::number(n) + u')';
  return SqlSubstr(expr, 1, n);
}

// SQL Server's len leaves trailing blanks out of the count, so 'ab ' is 2 there but 3 with
// PostgreSQL's length.
QString SqlLength(const QString& expr) {
  return (is(kACCESS) || sqlServer() ? QStringLiteral("len(") : QStringLiteral("length(")) + expr + u')';
}

namespace {
// Shared by SqlLikeLiteral, which writes it, and SqlLikeEscape, which declares it to the database;
// the two must agree.
constexpr QChar kLikeEscape = u'!';
}

// Makes text match itself inside a LIKE pattern: "50%" becomes "50!%", or "50[%]" on Access. The
// caller adds its own wildcards outside the result, follows the pattern with SqlLikeEscape(), and
// still has to quote the whole, since quotes are not touched here.
QString SqlLikeLiteral(const QString& text) {
  QString out;
  out.reserve(text.size());
  const bool brackets = is(kACCESS);
  // SQL Server reads "[" as the start of a character list; Oracle refuses an
  // escape before any character but the wildcards and itself.
  const bool listChar = brackets || sqlServer();
  for (QChar ch : text) {
    // The escape character must itself be escaped, "a!b" becoming "a!!b"; Access uses brackets
    // instead, so "!" is an ordinary character there.
    const bool special = ch == u'%' || ch == u'_' || (listChar && ch == u'[') || (!brackets && ch == kLikeEscape);
    if (!special) out += ch;
    else if (brackets) out += u'[' + QString(ch) + u']';
    else out += QString(kLikeEscape) + ch;
  }
  return out;
}

QString SqlLikeEscape() {
  if (is(kACCESS)) return QString();
  return QStringLiteral(" ESCAPE '") + kLikeEscape + QStringLiteral("'");
}

// Oracle stores an empty text as null, and a comparison with '' is never true there. Elsewhere <>
// '' drops null rows as well, so both forms keep only rows with text.
QString SqlHasText(const QString& expr) {
  return expr + (is(kORACLE) ? QStringLiteral(" is not null") : QStringLiteral(" <> ''"));
}

// Other dialects get an empty text, so the insert stays a plain one there and a duplicate key
// still fails; callers must be ready for that.
QString SqlOnConflictDoNothing(const QString& keyColumns) {
  if (is(kPG_SQL) || is(kSQLITE)) return QStringLiteral(" ON CONFLICT (") + keyColumns + QStringLiteral(") DO NOTHING");
  return QString();
}

// Each form returns one row with one number, 0 when the table is not found. The kinds of object
// counted differ, several forms taking views as well.
QString SqlTableExists(const QString& table) {
  const QString name = u'\'' + table + u'\'';
  if (is(kPG_SQL))  // to_regclass needs no right on the table, and follows the search path
    return QStringLiteral("SELECT CASE WHEN to_regclass(") + name + QStringLiteral(") IS NULL THEN 0 ELSE 1 END");
  if (is(kSQLITE))
    return QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table', 'view') AND name = ") + name +
           QStringLiteral(" COLLATE NOCASE");
  if (is(kACCESS))
    return QStringLiteral("SELECT count(*) FROM MSysObjects WHERE Type IN (1, 4, 6) AND Name = ") + name;
  // Oracle's dictionary holds unquoted names in upper case, hence toUpper() on the name.
  if (is(kORACLE))
    return QStringLiteral("SELECT count(*) FROM all_objects WHERE object_type IN ('TABLE', 'VIEW', 'SYNONYM') "
                          "AND object_name = ") +
           u'\'' + table.toUpper() + u'\'';
  return QStringLiteral("SELECT count(*) FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = ") + name;
}

// Gives rows of table, index and column, one for each column of a unique index, so a caller groups
// them by the index. The left joins keep a table without such an index as a row with nulls, which
// tells it from a table that does not exist. No tables, or another engine, gives an empty text
// that must not be run.
QString SqlUniqueKeyColumns(const db::Connection& conn, const QStringList& tables) {
  QStringList names;
  for (const QString& t : tables) names << u'\'' + t.toUpper() + u'\'';
  if (names.isEmpty()) return QString();
  // Partial, expression, deferrable and invalid indexes are left out, as they do not guarantee at
  // each statement that the bare columns are unique over the whole table.
  if (conn.engine() == db::Connection::Engine::PostgreSQL) {
    QStringList rows;
    for (const QString& n : names) rows << u'(' + n + u')';
    // to_regclass folds the name as an unquoted one and follows the search path.
    return QStringLiteral("SELECT t.name, i.indexrelid, a.attname FROM (VALUES ") + rows.join(QStringLiteral(", ")) +
           QStringLiteral(") AS t (name) JOIN pg_class c ON c.oid = to_regclass(t.name) "
                          "LEFT JOIN pg_index i ON i.indrelid = c.oid AND i.indisunique AND i.indimmediate "
                          "AND i.indisvalid AND i.indpred IS NULL AND i.indexprs IS NULL "
                          "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = ANY (i.indkey)");
  }
  if (conn.engine() == db::Connection::Engine::SQLite)
    return QStringLiteral("SELECT m.name, il.name, ii.name FROM sqlite_master AS m "
                          "LEFT JOIN pragma_index_list(m.name) AS il ON il.\"unique\" = 1 AND il.partial = 0 "
                          "LEFT JOIN pragma_index_info(il.name) AS ii "
                          "WHERE m.type = 'table' AND upper(m.name) IN (") +
           names.join(QStringLiteral(", ")) + u')';
  return QString();
}

// size counts only for text columns; the other kind has a fixed money or decimal type. The new
// column allows nulls, which existing rows need as no default is given.
QString SqlAddColumn(const QString& table, const QString& column, ColumnKind kind, int size) {
  const QString n = QString::number(size);
  const QString head = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ");
  const bool text = kind == ColumnKind::Text;
  if (is(kACCESS))
    return head + QStringLiteral("COLUMN [") + column + QStringLiteral("] ") +
           (text ? QStringLiteral("TEXT(") + n + u')' : QStringLiteral("CURRENCY"));
  if (is(kORACLE))
    return head + column + u' ' + (text ? QStringLiteral("NVARCHAR2(") + n + u')' : QStringLiteral("NUMBER(18,4)")) +
           QStringLiteral(" NULL");
  if (is(kPG_SQL) || is(kSQLITE))
    return head + column + u' ' + (text ? QStringLiteral("varchar(") + n + u')' : QStringLiteral("numeric(18,4)")) +
           QStringLiteral(" NULL");
  return head + u'[' + column + QStringLiteral("] ") +
         (text ? QStringLiteral("nvarChar(") + n + QStringLiteral(")  null") : QStringLiteral("Money null"));
}

bool InsertReadRNo(db::Connection& conn, const QString& table, const QString& insertSql, QVariant& rno,
                   const db::Params& params) {
  std::shared_ptr<db::Recordset> rs;
  // Insert and read-back travel as one batch here, whereas the other dialects send two statements.
  if (sqlServer()) {
    // SCOPE_IDENTITY() sees only the batch it runs in. NOCOUNT is switched
    // back off at its end: it holds for the session, and later statements'
    // row counts are checked.
    rs = conn.Execute(QStringLiteral("SET NOCOUNT ON; ") + insertSql + QStringLiteral("; ") + G.gsNewRNoSQL +
                          QStringLiteral("; SET NOCOUNT OFF"),
                      params);
  } else {
    long long affected = 0;
    if (!conn.Execute(insertSql, affected, params)) return false;
    // These read-backs answer for the current session, so they must run on the same connection,
    // straight after the insert. Oracle does not use the text from the dialect table but a
    // sequence named after the table: ORD reads ORD_SEQ.CURRVAL.
    const QString readBack = is(kORACLE)
                                 ? QStringLiteral(" SELECT ") + table + QStringLiteral("_SEQ.CURRVAL AS NewRNo FROM DUAL ")
                                 : G.gsNewRNoSQL;
    rs = conn.Execute(readBack);
  }
  // The error is left unreported for the caller.
  if (!rs) return false;
  // The insert has run but no number came back: the result is true with a Null rno, so callers
  // that need the number must test for it.
  if (rs->State() != db::adStateOpen || rs->EOF()) {
    rno = vb::Null();
    return true;
  }
  rno = rs->Fields(0).Value();
  return true;
}

// ---- The set forms of the saves ----------------------------------------

bool SqlSetForms() { return is(kPG_SQL) || is(kSQLITE); }

// Where this is empty the statement returns no rows, and the caller has to fetch the values by a
// separate read.
QString SqlReturning(const QString& columns) {
  return SqlSetForms() ? QStringLiteral(" RETURNING ") + columns : QString();
}

QString SqlForUpdate() { return is(kPG_SQL) ? QStringLiteral(" FOR UPDATE") : QString(); }

// Two transactions that lock the same rows in the same order wait for each other instead of
// deadlocking. The locks last until the transaction ends, so this is of use only inside one.
QString SqlLockInKeyOrder(const QString& table, const QString& keyColumn, const QStringList& keyLiterals) {
  if (!is(kPG_SQL)) return QString();
  return SqlKeysInKeyOrder(table, keyColumn, keyLiterals);
}

// Works in every dialect, but only PostgreSQL also locks the rows it reads. Without keys the text
// is empty, since "IN ()" is not valid SQL there.
QString SqlKeysInKeyOrder(const QString& table, const QString& keyColumn, const QStringList& keyLiterals) {
  if (keyLiterals.isEmpty()) return QString();
  return QStringLiteral("SELECT ") + keyColumn + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") +
         keyColumn + QStringLiteral(" IN (") + keyLiterals.join(QStringLiteral(", ")) + QStringLiteral(") ORDER BY ") +
         keyColumn + SqlForUpdate();
}

// PostgreSQL does not compare or store a text expression as a timestamp without a cast.
QString SqlAsDate(const QString& expr) {
  return is(kPG_SQL) ? QStringLiteral("CAST(") + expr + QStringLiteral(" AS timestamp)") : expr;
}

// Unlike SqlOnConflictDoNothing this does not look at the dialect, so ask SqlSetForms() first. An
// assignment such as "Qty = excluded.Qty", its right side from SqlInserted, takes the value the
// conflicting insert carried.
QString SqlOnConflictUpdate(const QString& keyColumns, const QStringList& assignments) {
  return QStringLiteral(" ON CONFLICT (") + keyColumns + QStringLiteral(") DO UPDATE SET ") +
         assignments.join(QStringLiteral(", "));
}

QString SqlInserted(const QString& column) { return QStringLiteral("excluded.") + column; }

// An UPDATE or DELETE visits rows in no promised order, so on PostgreSQL a sub-select first locks
// them in the order of orderColumns, and the outer statement finds them by RNo. The table must
// therefore have an RNo column.
QString SqlWhereInKeyOrder(const QString& table, const QString& condition, const QString& orderColumns) {
  if (SqlForUpdate().isEmpty()) return QStringLiteral(" Where ") + condition;
  return QStringLiteral(" Where RNo IN (SELECT RNo FROM ") + table + QStringLiteral(" Where ") + condition +
         QStringLiteral(" ORDER BY ") + orderColumns + SqlForUpdate() + QStringLiteral(")");
}

bool SetBasedReads() { return !is(kACCESS); }

// SQLite has no decimal type and keeps fractions as floating point, so the value is handed over as
// text there.
QString SqlDecimalText(const QString& expr) {
  if (is(kSQLITE)) return QStringLiteral("CAST(") + expr + QStringLiteral(" AS TEXT)");
  return expr;
}

// The nested form also works on SQL Servers that have no trim function.
QString SqlTrim(const QString& expr) {
  if (sqlServer()) return QStringLiteral("ltrim(rtrim(") + expr + QStringLiteral("))");
  return QStringLiteral("trim(") + expr + u')';
}

QString SqlTopRows(int n) {
  if (!sqlServer()) return QString();
  return QStringLiteral(" TOP ") + QString::number(n) + u' ';
}

// For any tag exactly one of SqlTopRows and this gives text, so a query can hold both: the first
// right after SELECT, this one at its end. For 5 rows SQL Server gets " TOP 5 " and PostgreSQL "
// LIMIT 5 ".
QString SqlLimitRows(int n) {
  if (sqlServer()) return QString();
  if (is(kORACLE)) return QStringLiteral(" FETCH FIRST ") + QString::number(n) + QStringLiteral(" ROWS ONLY ");
  return QStringLiteral(" LIMIT ") + QString::number(n) + u' ';
}
