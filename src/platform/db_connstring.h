#pragma once
// ADO connection strings: parsing, the provider table, and the driver strings
// built from them. Pure text work, so it can be tested without a database.

#include <QList>
#include <QString>

namespace db::connstr {

struct Pair {
  QString key;    // as written, trimmed
  QString value;  // unquoted
  int start = 0;  // span of the whole "key=value" part in the text
  int end = 0;
  int valueStart = 0;  // where the value (its opening quote, if any) begins
  QChar quote;         // the quote the value was written in; null when unquoted
};

struct Parsed {
  bool ok = false;
  QString error;  // says where, never repeats the text
  QList<Pair> pairs;

  // The last value of a keyword (case-insensitive); empty when absent.
  QString value(const QString& key) const;
  bool has(const QString& key) const;
};

Parsed Parse(const QString& text);

// Password keywords: PWD and anything ending in "Password" (Password=,
// Jet OLEDB:Database Password=...), in any letter case.
bool IsPasswordKey(const QString& key);

// The text with every password part removed (keyword and value), also inside
// nested "Extended Properties=" values, which keep the quotes they were
// written in: the result is never longer than the text.
QString WithoutPasswords(const QString& text);

// An ODBC attribute value, braced when it could otherwise be misread.
QString OdbcValue(const QString& value);

enum class Target { Invalid, SQLite, PostgreSQL, ODBC };

// What the provider of a connection string asks for.
struct Endpoint {
  Target target = Target::Invalid;
  long errorNumber = 0;
  QString error;      // never holds a password
  QString provider;   // as ADO reports it
  QString dataSource;
  QString user;
  QString password;   // from the string, if it had one
  // SQLite
  QString file;
  // PostgreSQL
  QString host;
  int port = 0;
  QString database;
  // ODBC: the driver string without any password
  QString odbc;
};

Endpoint Resolve(const QString& connectionString);

// What to hand Qt's ODBC driver for an ODBC string: Qt takes a string that
// names no driver and no server for a DSN name and puts "DSN=" before it.
QString QtOdbcName(const QString& odbc);

// Drivers the SQL Server and Oracle providers are mapped to, unless the
// string names one with Driver=.
inline constexpr const char* kSqlServerDriver = "ODBC Driver 18 for SQL Server";
inline constexpr const char* kOracleDriver = "Oracle ODBC Driver";

}  // namespace db::connstr
