#include "foundation/numbering.h"

#include <QThread>
#include <vector>

#include "foundation/codes.h"
#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/save_keys.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

// A lock wait that ran out or a conflict the database reports is tried again
// this often before the numbering counts as failed.
constexpr int kAttempts = 8;

bool raise(long number, const QString& description, const char* source) {
  vb::Err().Raise(number, description, QString::fromLatin1(source));
  return false;
}

bool noConnection(const char* source) {
  return raise(db::adErrInvalidConnection, QStringLiteral("The numbering has no open connection."), source);
}

// One draw in a transaction of its own, where a statement cannot return what
// it changed. The row is created when missing
// (insert-if-absent under the primary key, so two first draws cannot both
// create it), then advanced: the UPDATE holds the row lock until the commit,
// and the SELECT after it reads the value this transaction wrote.
// transient: the failure was a conflict or lock wait worth another try (read
// before the rollback, which forgets the statement's error).
bool drawOnce(db::Connection& conn, const QString& code, const QString& by, long& n, bool& transient) {
  transient = false;
  const QDateTime now = vb::Now();
  const QString advance =
      QStringLiteral("UPDATE xxNO SET NoNext = NoNext + 1, UpdDate = ? WHERE NoCode = ? AND NoBy = ?");
  auto failed = [&conn, &transient]() {
    const db::Error e = conn.LastError();
    transient = e.Transient();
    if (conn.InTransaction()) conn.RollbackTrans();
    vb::Err().Raise(e.Number, e.Description, e.Source);
    return false;
  };
  auto refuse = [&conn](const QString& why) {
    conn.RollbackTrans();
    return raise(db::errStatementFailed, why, "getNoMDB");
  };

  if (!conn.BeginTrans()) {
    transient = conn.LastError().Transient();
    return false;
  }
  long long affected = 0;
  if (!conn.Execute(advance, affected, {now, code, by})) return failed();
  if (affected == 0) {
    long long inserted = 0;
    const QString insert =
        QStringLiteral("INSERT INTO xxNO (NoCode, NoBy, NoNext, FileDate, UpdDate) VALUES (?, ?, 2, ?, ?)") +
        SqlOnConflictDoNothing(QStringLiteral("NoCode, NoBy"));
    if (!conn.Execute(insert, inserted, {code, by, now, now})) return failed();
    if (inserted == 1) {
      n = 1;
      return conn.CommitTrans() || failed();
    }
    // Another workstation created the row meanwhile; it is committed now.
    if (!conn.Execute(advance, affected, {now, code, by})) return failed();
  }
  if (affected != 1)
    return refuse(QStringLiteral("xxNO holds %1 counter rows for NoCode \"%2\", NoBy \"%3\".").arg(affected).arg(code, by));
  auto rs = conn.Execute(QStringLiteral("SELECT NoNext FROM xxNO WHERE NoCode = ? AND NoBy = ?"), {code, by});
  if (!rs) return failed();
  bool ok = false;
  const double next = rs->EOF() ? 0 : vb::CDbl(rs->Fields(0).Value(), &ok);
  if (!ok || next < 2 || next > 2147483647.0 || next != vb::Fix(next))
    return refuse(QStringLiteral("The counter NoNext of xxNO for NoCode \"%1\", NoBy \"%2\" holds no valid number.")
                      .arg(code, by));
  n = static_cast<long>(next) - 1;
  return conn.CommitTrans() || failed();
}

// One draw where the database returns what a statement changed: the advance
// is a single statement, its own transaction, and hands back the number it
// took; the counter row is inserted only when the advance found none. A row
// whose counter is no number to go on from is left as it is and refused.
// Values go in as literals: a one-shot statement with bound values costs
// the driver a prepare and a deallocate around it.
bool drawReturning(db::Connection& conn, const QString& code, const QString& by, long& n, bool& transient) {
  transient = false;
  const QString now = QuotDate(vb::Now());
  const QString keys = QStringLiteral(" WHERE NoCode = ") + QuotStr(code) + QStringLiteral(" AND NoBy = ") + QuotStr(by);
  const QString advance = QStringLiteral("UPDATE xxNO SET NoNext = NoNext + 1, UpdDate = ") + now + keys +
                          QStringLiteral(" AND NoNext >= 1 AND NoNext < 2147483647") + SqlReturning(QStringLiteral("NoNext"));
  auto failed = [&conn, &transient]() {
    const db::Error e = conn.LastError();
    transient = e.Transient();
    vb::Err().Raise(e.Number, e.Description, e.Source);
    return false;
  };
  auto rs = conn.Execute(advance);
  if (!rs) return failed();
  if (rs->EOF()) {
    const QString insert = QStringLiteral("INSERT INTO xxNO (NoCode, NoBy, NoNext, FileDate, UpdDate) VALUES (") +
                           QuotStr(code) + QStringLiteral(", ") + QuotStr(by) + QStringLiteral(", 2, ") + now +
                           QStringLiteral(", ") + now + QStringLiteral(")") +
                           SqlOnConflictDoNothing(QStringLiteral("NoCode, NoBy")) + SqlReturning(QStringLiteral("NoNext"));
    auto added = conn.Execute(insert);
    if (!added) return failed();
    if (!added->EOF()) {
      n = 1;
      return true;
    }
    // Another workstation created the row meanwhile; it is committed now.
    rs = conn.Execute(advance);
    if (!rs) return failed();
  }
  std::vector<double> taken;
  for (; !rs->EOF(); rs->MoveNext()) {
    bool ok = false;
    const double next = vb::CDbl(rs->Fields(0).Value(), &ok);
    taken.push_back(ok && next == vb::Fix(next) ? next : 0);
  }
  if (taken.size() > 1)
    return raise(db::errStatementFailed,
                 QStringLiteral("xxNO holds %1 counter rows for NoCode \"%2\", NoBy \"%3\".").arg(taken.size()).arg(code, by),
                 "getNoMDB");
  if (taken.empty() || taken[0] < 2)
    return raise(db::errStatementFailed,
                 QStringLiteral("The counter NoNext of xxNO for NoCode \"%1\", NoBy \"%2\" holds no valid number.")
                     .arg(code, by),
                 "getNoMDB");
  n = static_cast<long>(taken[0]) - 1;
  return true;
}

}  // namespace

QString NoText(const QString& NoBy, long n) {
  return NoBy + vb::Format(static_cast<double>(n), n <= 999 ? QStringLiteral("-000") : QStringLiteral("0000"));
}

bool getNoMDB(const std::shared_ptr<db::Connection>& conn, const QString& NoCode, const QString& NoBy, long& NoNext,
              QString* NoStr) {
  vb::Err().Clear();
  bool ok = false;
  long n = 0;
  if (!conn || conn->State() != db::adStateOpen) {
    noConnection("getNoMDB");
  } else if (G.gvMissingKeys.contains(QString::fromLatin1(kXXNOKey))) {
    raise(db::errStatementFailed, MissingKeysMessage(), "getNoMDB");
  } else if (conn->InTransaction()) {
    raise(db::errTransactionExists,
          QStringLiteral("A document number is drawn outside any open transaction, so that a number once taken "
                         "stays taken."),
          "getNoMDB");
  } else {
    // The keys as their literals were: trimmed.
    const QString code = vb::Trim(NoCode), by = vb::Trim(NoBy);
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
      bool transient = false;
      ok = SqlSetForms() ? drawReturning(*conn, code, by, n, transient) : drawOnce(*conn, code, by, n, transient);
      if (ok || !transient) break;
      QThread::msleep(5 * attempt);
    }
  }
  if (!ok) {
    ErrReport(QStringLiteral("getNoMDB"));
    return false;
  }
  NoNext = n;
  if (NoStr) *NoStr = NoText(NoBy, n);
  return true;
}

bool getNoMDB(const QString& NoCode, const QString& NoBy, long& NoNext, QString* NoStr) {
  return getNoMDB(G.gConn, NoCode, NoBy, NoNext, NoStr);
}

bool getNoNext(const std::shared_ptr<db::Connection>& conn, const QString& NoCode, const QString& NoBy,
               QString& NoStr, long* NoNext) {
  vb::Err().Clear();
  auto report = []() {
    ErrReport(QStringLiteral("getNoNext"));
    return false;
  };
  if (!conn) return noConnection("getNoNext") || report();
  db::Command cmd;
  cmd.ActiveConnection = conn;
  cmd.CommandType = db::adCmdStoredProc;
  cmd.CommandText = QStringLiteral("getNoNext");
  if (!cmd.Parameters().Refresh()) return report();
  if (cmd.Parameters().Count() < 3)
    return raise(db::adErrItemNotFound, QStringLiteral("The procedure getNoNext takes fewer parameters than NoCode and NoBy."),
                 "getNoNext") ||
           report();
  cmd.Parameters(1).Value = NoCode;
  cmd.Parameters(2).Value = NoBy;
  if (!cmd.Execute()) return report();
  vb::Err().Clear();
  const QVariant text = cmd.Parameters(QStringLiteral("@pNoStr")).Value;
  if (vb::Err().Number != 0) return report();
  NoStr = vb::Text(text);
  if (NoNext) {
    const QVariant next = cmd.Parameters(QStringLiteral("@pNoNext")).Value;
    if (vb::Err().Number != 0) return report();
    bool ok = false;
    const qint32 n = vb::CLng(next, &ok);
    if (!ok) return raise(13, QStringLiteral("The procedure getNoNext gave no number in @pNoNext."), "getNoNext") || report();
    *NoNext = n;
  }
  return true;
}

bool getNoNext(const QString& NoCode, const QString& NoBy, QString& NoStr, long* NoNext) {
  return getNoNext(G.gConn, NoCode, NoBy, NoStr, NoNext);
}

bool getXXNo(const std::shared_ptr<db::Connection>& conn, const QString& NoCode, const QString& NoBy, long& NoNext,
             QString& NoStr) {
  const bool ok = NumbersByCounterTable() ? getNoMDB(conn, NoCode, NoBy, NoNext, &NoStr)
                                          : getNoNext(conn, NoCode, NoBy, NoStr, &NoNext);
  if (ok) return true;
  WriteAPLog(conn, QStringLiteral("BASADODB"),
             QStringLiteral("編號程序錯誤-") + QStringLiteral("NoCode:") + NoCode + QStringLiteral("/NoBy:") + NoBy,
             QString());
  return false;
}

bool getXXNo(const QString& NoCode, const QString& NoBy, long& NoNext, QString& NoStr) {
  return getXXNo(G.gConn, NoCode, NoBy, NoNext, NoStr);
}
