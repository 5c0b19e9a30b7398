/*
 * Limits a user to the companies listed for them in UserRight. A three-way look at the catalogue
 * comes first, because a missing table lifts the limit while a failed look must refuse. From there
 * one path appends a filter to a query and the other tests a single company code. Both take the
 * user from G.gsUserID, which must be set before, and both clear vb::Err() first so that a report
 * shows their own error.
 */
#include "foundation/rights.h"

#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

enum class Table { Exists, Missing, Unknown };

Table userRightTable(const std::shared_ptr<db::Connection>& conn) {
  if (!conn) {
    vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("No connection was given for the company rights."));
    return Table::Unknown;
  }
  auto rs = conn->Execute(SqlTableExists(QStringLiteral("UserRight")));
  if (!rs) return Table::Unknown;
  // The answer is read as a number, 0 meaning missing. No row at all is therefore a failed look
  // and must not pass for a missing table, which would open every company.
  if (rs->EOF()) {
    vb::Err().Raise(db::errStatementFailed, QStringLiteral("The database catalogue gave no answer for UserRight."));
    return Table::Unknown;
  }
  return vb::Val(rs->Fields(0).Value()) > 0 ? Table::Exists : Table::Missing;
}

bool exemptEverywhere(const QString& user) { return user == u"QMSA" || user == u"QMLOR"; }

}  // namespace

bool CheckTableUserRight(const std::shared_ptr<db::Connection>& conn, bool* failed) {
  const Table t = userRightTable(conn);
  if (failed) *failed = t == Table::Unknown;
  return t == Table::Exists;
}

QString GetUserRight(const QString& sqlHead, SqlName fieldName, const std::shared_ptr<db::Connection>& conn) {
  // The neutral condition lets each later one be added with "and"; sqlHead must come without a
  // WHERE of its own.
  QString result = sqlHead + QStringLiteral(" where 1 = 1 ");
  vb::Err().Clear();
  const QString user = G.gsUserID;
  const Table t = userRightTable(conn);
  if (t == Table::Missing) return result;
  // The exemption counts only once the table is known to exist: after a failed look even an exempt
  // user gets the refusing condition.
  if (t == Table::Exists &&
      (exemptEverywhere(user) || user.compare(u"ADMINISTRATOR", Qt::CaseInsensitive) == 0))
    return result;
  // Stays null when the look itself failed, so that case and a failed list query share one
  // refusal.
  std::shared_ptr<db::Recordset> rs;
  if (t == Table::Exists)
    rs = conn->Execute(QStringLiteral("select compno from UserRight ") + QStringLiteral(" where userid = ") +
                       QuotStr(user));
  if (!rs) {
    // No list of companies is no right to any of them.
    ErrReport(QStringLiteral("fdUserRight_GetUserRight"));
    return result + QStringLiteral(" and 1 <> 1 ");
  }
  QStringList codes;
  for (; !rs->EOF(); rs->MoveNext()) codes << QuotStr(vb::Text(rs->Fields(0).Value()));
  if (codes.isEmpty()) return result + QStringLiteral(" and 1 <> 1 ");
  // For the companies A01 and B02 the list reads in ( 'A01','B02'), compared with the first three
  // characters of the field.
  return result + QStringLiteral(" and  ") + SqlLeft(fieldName.text(), 3) + QStringLiteral(" in ( ") +
         codes.join(u',') + QStringLiteral(")");
}

bool CheckUserRight(QString& CompNo, const std::shared_ptr<db::Connection>& conn) {
  vb::Err().Clear();
  const QString user = G.gsUserID;
  const Table t = userRightTable(conn);
  if (t == Table::Missing || (t == Table::Exists && exemptEverywhere(user))) return true;
  if (t == Table::Unknown) {
    ErrReport(QStringLiteral("fdUserRight_CheckUserRight"));
    return false;
  }
  // The early return above leaves CompNo uncut when the table is missing or the user exempt. From
  // here on "A01-55" goes back to the caller as "A01", even when the answer is no.
  if (vb::Len(CompNo) > 3) CompNo = vb::Left(CompNo, 3);
  if (vb::Len(CompNo) < 3) return false;
  auto rs = conn->Execute(QStringLiteral("Select rno from UserRight ") + QStringLiteral(" where userid = ") +
                          QuotStr(user) + QStringLiteral("   and compno = ") + QuotStr(CompNo));
  if (!rs) {
    ErrReport(QStringLiteral("fdUserRight_CheckUserRight"));
    return false;
  }
  return !rs->EOF();
}
