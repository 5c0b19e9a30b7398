#pragma once
// The SQL dialect of the main connection: the table SetDBType picks its row
// from, and the few statement pieces that differ between the databases. Every
// difference the program's statements need is made here, by gsDBType.

#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/db.h"

struct DialectRow {
  QString key;        // first 7 letters of the provider, upper-cased, or "POSTGRE"
  QString nowExpr;    // gsNowExpr
  QString dateQuote;  // gsDateQuote
  QString newRNoSQL;  // gsNewRNoSQL
  QString dbType;     // gsDBType
};

// The key SetDBType looks up: "POSTGRE" when the connection string holds
// "PostgreSQL" (any case) after its first character, else the first seven
// characters of the provider name, upper-cased.
QString DialectKey(const QString& provider, const QString& connectionString);
// The row of key; the last row (SQL_DB) when no row has it.
DialectRow DialectRowOf(const QString& key);

// The dialect tags.
inline constexpr char kMS_SQL[] = "MS_SQL";
inline constexpr char kORACLE[] = "ORACLE";
inline constexpr char kPG_SQL[] = "PG_SQL";
inline constexpr char kACCESS[] = "ACCESS";
inline constexpr char kSQL_DB[] = "SQL_DB";
inline constexpr char kSQLITE[] = "SQLITE";

// Documents are numbered from the counter table xxNO (true) or by the
// server's procedure getNoNext (false).
bool NumbersByCounterTable();
// Lookups that must ignore letter case compare upper-cased on this database.
bool LookupsFoldCase();
// upper(expr).
QString SqlUpper(const QString& expr);
// The texts of the expressions joined; a null part adds nothing.
QString SqlConcat(const QStringList& exprs);
// length characters of expr from position start (1-based).
QString SqlSubstr(const QString& expr, int start, int length);
// The first n characters of expr.
QString SqlLeft(const QString& expr, int n);
// The number of characters of expr.
QString SqlLength(const QString& expr);

// Typed text made literal inside a LIKE pattern: the wildcard characters it
// holds (and the escape character) escaped as this database reads them, so a
// search never widens by accident. The pattern is followed by SqlLikeEscape().
QString SqlLikeLiteral(const QString& text);
// What follows such a pattern: " ESCAPE '!'", or nothing where brackets escape.
QString SqlLikeEscape();

// expr holds a text: "expr <> ''"; on Oracle, which stores '' as NULL,
// "expr is not null".
QString SqlHasText(const QString& expr);

// The clause that makes an INSERT add nothing where a row with the same
// values of keyColumns (a unique key) exists; empty where the database has
// none, and such an INSERT then fails on the key.
QString SqlOnConflictDoNothing(const QString& keyColumns);
// A query of the database's catalogue whose one row holds a number above 0
// when the table (or a view of that name) exists, whatever rights the user
// has on it. table is one of the program's own names.
QString SqlTableExists(const QString& table);

// A query of the catalogue of conn's engine about the unique keys of tables
// (the program's own names): one row per column of each unique key that
// holds in every row and at once (no partial, deferred or expression
// index), as table, key, column; a table without such a key gives one row
// with the key and the column NULL, a missing table none. Empty where the
// engine does not let the program look (only PostgreSQL and SQLite do; the
// ODBC bridge is not looked through).
QString SqlUniqueKeyColumns(const db::Connection& conn, const QStringList& tables);

// Column types the program adds to a table of the suite.
enum class ColumnKind { Text, Money };
// "ALTER TABLE table ADD column <type> NULL" in the dialect; size for Text.
QString SqlAddColumn(const QString& table, const QString& column, ColumnKind kind, int size = 0);

// Runs an INSERT on conn and reads back the identity (RNo) of the row it
// made, as the dialect does it right: on SQL Server in the same batch as the
// insert, on Oracle from the table's sequence (<table>_SEQ), elsewhere by
// gsNewRNoSQL right after it. rno is the first column of the one row (Null
// when the database gave none). False when either step failed (vb::Err()).
bool InsertReadRNo(db::Connection& conn, const QString& table, const QString& insertSql, QVariant& rno,
                   const db::Params& params = db::Params());

// ---- The set forms of the saves ----------------------------------------

// True where a statement returns the rows it inserted or changed
// (RETURNING), an update joins a VALUES list (UPDATE ... FROM) and an insert
// turns into an update under a unique key (ON CONFLICT ... DO UPDATE):
// PostgreSQL and SQLite. A save then sends the same number of statements
// whatever its lines; elsewhere (SQL Server, Oracle, Access) it keeps one
// statement per line.
bool SqlSetForms();
// " RETURNING columns" where SqlSetForms(), else nothing.
QString SqlReturning(const QString& columns);
// " FOR UPDATE" where a read can lock the rows it returns (PostgreSQL); on
// SQLite a writing transaction holds the whole database already.
QString SqlForUpdate();
// The statement that locks the rows of table whose keyColumn is one of
// keyLiterals, in key order, so that workstations locking overlapping sets
// queue instead of deadlocking; empty where no such statement is needed.
// Its rows are the keys it found.
QString SqlLockInKeyOrder(const QString& table, const QString& keyColumn, const QStringList& keyLiterals);
// The keys among keyLiterals that table holds in keyColumn, in key order:
// the lock statement where there is one; elsewhere a plain read, which inside
// a writing transaction on SQLite stands until the commit (the transaction
// holds the whole database from its begin).
QString SqlKeysInKeyOrder(const QString& table, const QString& keyColumn, const QStringList& keyLiterals);
// A date literal (or NULL) taken from a VALUES list of an update, as a date:
// there such a literal reads as text on PostgreSQL.
QString SqlAsDate(const QString& expr);
// The clause that turns an INSERT meeting a row with the same keyColumns into
// an update of that row by assignments ("col = " + SqlInserted("col") ...).
QString SqlOnConflictUpdate(const QString& keyColumns, const QStringList& assignments);
// The value the INSERT would have written into column, inside such an update.
QString SqlInserted(const QString& column);
// " Where condition", or where rows are locked that way, the rows of table
// meeting it locked in the order of orderColumns first: the WHERE clause of
// an update that locks in one order on every workstation.
QString SqlWhereInKeyOrder(const QString& table, const QString& condition, const QString& orderColumns);

// --- The set-based reads of the document list and of a shown document.
// They read their rows in one joined and grouped statement where the
// database's SQL can say it (common table expressions, CASE); false for
// Access, which then reads document by document and line by line.
bool SetBasedReads();
// A decimal expression (a sum) as its exact text: SQLite hands its numbers
// over as binary doubles, so there it travels as SQLite's own 15-digit text;
// elsewhere the driver hands numeric values over as decimal text already.
QString SqlDecimalText(const QString& expr);
// expr without its leading and trailing blanks, as the literal helpers trim.
QString SqlTrim(const QString& expr);
// The first n rows of an ordered SELECT: SqlTopRows goes right after SELECT
// [DISTINCT] (SQL Server), SqlLimitRows after the ORDER BY (the others); each
// is empty where the other one does the work.
QString SqlTopRows(int n);
QString SqlLimitRows(int n);
