#pragma once
// SQL scripts of the schema folder (tables, demo data, fixture, messages):
// written once for SQLite and PostgreSQL, with a few tokens that differ per
// engine, and run as one transaction.
//
// Tokens (outside quotes and comments only):
//   @ID@         identity primary key
//   @DATE@       date-and-time column type
//   @NOW@        the server's current date and time, for column defaults
//   @NOCASE@     a text column compared without regard to letter case
//   @VUR_ADDED@  marks the lines of the three material columns the program
//                adds itself (InTax, MinBuy, StoreID); kept by default, turned
//                into a comment by VurWithoutAddedColumns()
// An unknown token is an error, so a misspelt one never reaches the server.

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The schema folder: the source tree's "schema", or BVR_SCHEMA_DIR when set.
QString SchemaDir();

// Token values that leave out the material columns the program adds itself.
QMap<QString, QString> VurWithoutAddedColumns();

// Reads a UTF-8 script and returns its statements with the tokens of the
// dialect ("SQLITE" or "PG_SQL") replaced and the comments removed.
// extraTokens override or add token values ("@NAME@" -> text).
bool ReadSqlScript(const QString& path, const QString& dialect, QStringList* statements,
                   QString* error, const QMap<QString, QString>& extraTokens = {});

// Splits script text into statements: semicolons inside quotes or comments do
// not end a statement; comments are dropped; empty statements are skipped.
// Tokens are replaced as in ReadSqlScript. firstLines (optional) receives the
// line on which each statement starts.
bool SplitSqlScript(const QString& text, const QMap<QString, QString>& tokens,
                    QStringList* statements, QString* error,
                    QList<int>* firstLines = nullptr);

// Token values of a dialect; empty for an unknown dialect.
QMap<QString, QString> SqlScriptTokens(const QString& dialect);

// Runs a script on an open database in one transaction. On failure nothing of
// it stays, and error names the file, the line and the failing statement.
bool RunSqlScript(QSqlDatabase& db, const QString& path, const QString& dialect, QString* error,
                  const QMap<QString, QString>& extraTokens = {});
