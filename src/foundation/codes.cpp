/*
 * Runs single statements on the main connection and turns their outcome into a bool. The lookup
 * and the two deletes get the connection from MainConn(), which raises an error but leaves the
 * reporting to them; the short WriteAPLog hands on G.gConn as it is, and the long one checks it.
 * Each entry point but MainConn() and that short form clears the error state first, so a report
 * tells of its own failure. Values go into the SQL through QuotStr, or as a checked whole number
 * in DelByRNo, and names through SqlName.
 */
#include "foundation/codes.h"

#include <QRegularExpression>

#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

// The whole number RNo holds: a number without a fraction, or a text of
// digits (blanks around, an optional sign). Empty and Null count as 0.
bool wholeNumber(const QVariant& v, qlonglong& n) {
  if (vb::IsEmpty(v) || vb::IsNull(v)) {
    n = 0;
    return true;
  }
  if (vb::IsNumber(v)) {
    bool ok = false;
    const double d = vb::CDbl(v, &ok);
    // Fix drops the fraction, so 12.5 compares with 12 and is refused. Within 9.0e15 a double
    // still holds every whole number exactly, so the cast loses nothing.
    if (!ok || d != vb::Fix(d) || d < -9.0e15 || d > 9.0e15) return false;
    n = static_cast<qlonglong>(d);
    return true;
  }
  // Eighteen digits at most keep toLongLong from overflowing, since a 64-bit integer holds any
  // number of that length.
  static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]{1,18}$"));
  const QString t = vb::Trim(vb::Text(v));
  if (t.isEmpty()) {
    n = 0;
    return true;
  }
  if (!digits.match(t).hasMatch()) return false;
  n = t.toLongLong();
  return true;
}

}  // namespace

db::Connection* MainConn() {
  if (G.gConn) return G.gConn.get();
  vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("The program has no main connection."));
  return nullptr;
}

bool getCodeDscp(const QString& CodeType, const QString& Code, QString& Dscp) {
  vb::Err().Clear();
  db::Connection* conn = MainConn();
  if (!conn) {
    ErrReport(QStringLiteral("getCodeDscp"));
    return false;
  }
  QString sql = QStringLiteral("Select * ") + QStringLiteral(" from xxCODE ");
  // Both sides of each comparison are folded by the database, so "ab" finds "AB" whichever of the
  // two is stored.
  if (LookupsFoldCase()) {
    sql += QStringLiteral(" WHERE ") + SqlUpper(QStringLiteral("CodeType")) + QStringLiteral(" = ") +
           SqlUpper(QuotStr(CodeType)) + QStringLiteral("   AND ") + SqlUpper(QStringLiteral("Code")) +
           QStringLiteral(" = ") + SqlUpper(QuotStr(Code));
  } else {
    sql += QStringLiteral(" WHERE CodeType = ") + QuotStr(CodeType) + QStringLiteral("   AND Code = ") +
           QuotStr(Code);
  }
  auto rs = conn->Execute(sql);
  if (!rs) {
    ErrReport(QStringLiteral("getCodeDscp"));
    return false;
  }
  // A code that is not there is an ordinary answer: no report is made and Dscp stays untouched.
  if (rs->EOF()) return false;
  Dscp = vb::Text(rs->Fields(QStringLiteral("Dscp")).Value());
  rs->Close();
  return true;
}

void WriteAPLog(const std::shared_ptr<db::Connection>& conn, const QString& ProgID, const QString& ActionID, const QString& LogMsg,
                const std::optional<QString>& Remark) {
  vb::Err().Clear();
  QString sql = QStringLiteral("INSERT INTO xxAPLOG (UserID, LoginWS, ProgID, ActionID, LogMsg");
  if (Remark) sql += QStringLiteral(", Remark");
  sql += QStringLiteral(", FileDate) VALUES (");
  // The values follow the order of the column list above, so Remark must sit between LogMsg and
  // FileDate in both. gsNowExpr goes in unquoted because it is an SQL expression that the database
  // evaluates.
  QStringList values{QuotStr(G.gsUserID), QuotStr(G.gsLoginWS), QuotStr(ProgID), QuotStr(ActionID),
                     QuotStr(LogMsg)};
  if (Remark) values << QuotStr(*Remark);
  values << G.gsNowExpr;
  sql += values.join(QStringLiteral(", ")) + QStringLiteral(")");
  // Under a savepoint inside the caller's transaction: a lost audit row must
  // not spoil the rest of it.
  if (!conn) {
    vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("The audit log has no open connection."));
    ErrReport(QStringLiteral("WriteAPLog"));
  } else if (!conn->ExecuteGuarded(sql)) {
    ErrReport(QStringLiteral("WriteAPLog"));
  }
}

void WriteAPLog(const QString& ProgID, const QString& ActionID, const QString& LogMsg,
                const std::optional<QString>& Remark) {
  WriteAPLog(G.gConn, ProgID, ActionID, LogMsg, Remark);
}

bool DelByKey(SqlName table, SqlName keyColumn, const QVariant& keyValue) {
  vb::Err().Clear();
  db::Connection* conn = MainConn();
  long long affected = 0;
  // A null connection and a failed statement share one report, as MainConn() has already raised
  // the cause in the first case.
  if (!conn || !conn->Execute(QStringLiteral("DELETE From ") + table.text() + QStringLiteral(" WHERE ") +
                                  keyColumn.text() + QStringLiteral(" = ") + QuotStr(keyValue),
                              affected)) {
    ErrReport(QStringLiteral("DelByKey"));
    return false;
  }
  return true;
}

bool DelByRNo(SqlName table, const QVariant& RNo) {
  vb::Err().Clear();
  qlonglong n = 0;
  if (!wholeNumber(RNo, n)) {
    vb::Err().Raise(13, QStringLiteral("The record number \"%1\" is no whole number.").arg(vb::Text(RNo)));
    ErrReport(QStringLiteral("DelByRNo"));
    return false;
  }
  // Empty, Null, a blank text, 0 and negative numbers end here, without a report and with
  // gvRecordsAffected as it was.
  if (n < 1) return false;
  db::Connection* conn = MainConn();
  long long affected = 0;
  if (!conn || !conn->Execute(QStringLiteral("DELETE FROM ") + table.text() + QStringLiteral(" WHERE RNo = ") +
                                  QString::number(n),
                              affected)) {
    ErrReport(QStringLiteral("DelByRNo"));
    return false;
  }
  G.gvRecordsAffected = affected;
  // No error is reported when the row was already gone: the count is then 0 and the answer false.
  return affected == 1;
}
