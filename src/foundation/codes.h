#pragma once
// The code table, the audit log and the two delete helpers, each one
// statement on the main connection gConn (inside the caller's transaction,
// when one is open).

#include <QString>
#include <memory>
#include <QVariant>
#include <optional>

namespace db {
class Connection;
}

// A table or column name for a statement. It can only be made from a literal
// the program itself holds, checked when the program is compiled, so no text
// typed, read or received ever becomes part of a statement as a name.
class SqlName {
 public:
  template <size_t N>
  consteval SqlName(const char (&name)[N]) : text_(name), size_(N - 1) {
    if (N < 2) invalidName();
    for (size_t i = 0; i + 1 < N; ++i) {
      const char c = name[i];
      const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
      const bool digit = c >= '0' && c <= '9';
      if (!letter && !(digit && i > 0)) invalidName();
    }
  }
  QString text() const { return QString::fromLatin1(text_, static_cast<qsizetype>(size_)); }

 private:
  // Not constant: reaching it makes the compiler refuse the name.
  static void invalidName() {}
  const char* text_;
  size_t size_;
};

// gConn, or null (error 3709 raised) when the program has no main connection.
db::Connection* MainConn();

// The description of a code of the code table xxCODE. True when found; the
// description is left as it was when not. On PG_SQL (and SQLite) the type and
// the code are compared without regard to letter case.
bool getCodeDscp(const QString& CodeType, const QString& Code, QString& Dscp);

// One row of the audit table xxAPLOG: the user, the workstation, the caller's
// program, action and message, the remark when one is given, and the
// database's time. A failure is reported; the caller goes on.
void WriteAPLog(const QString& ProgID, const QString& ActionID, const QString& LogMsg,
                const std::optional<QString>& Remark = std::nullopt);
void WriteAPLog(const std::shared_ptr<db::Connection>& conn, const QString& ProgID, const QString& ActionID,
                const QString& LogMsg, const std::optional<QString>& Remark = std::nullopt);

// Deletes every row whose key column holds the key value. True when the
// statement ran, whatever it deleted.
bool DelByKey(SqlName table, SqlName keyColumn, const QVariant& keyValue);

// Deletes the row of the record number RNo, a whole number (a number, or a
// text of digits): below 1 runs nothing; anything else is refused with an
// error report. True only when exactly one row went; the count is left in
// gvRecordsAffected.
bool DelByRNo(SqlName table, const QVariant& RNo);
