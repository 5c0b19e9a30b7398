#include "storage/table_writer.h"

#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

QString WriterValue(ValueForm form, const QVariant& v, const char* column) {
  switch (form) {
    case ValueForm::Date: return QuotDate(v);
    case ValueForm::Text: return QuotStr(v);
    case ValueForm::Number: return vb::PlainNumber(vb::Val(v));
    case ValueForm::Now: return G.gsNowExpr;
    case ValueForm::Kept: return QString::fromLatin1(column);
    case ValueForm::None: break;
  }
  return QString();
}

bool WriterInsert(db::Connection& conn, const QString& table, const QString& sql, QVariant& rno,
                  const QString& procName, bool* duplicate) {
  vb::Err().Clear();
  if (duplicate) *duplicate = false;
  QVariant readBack;
  if (!InsertReadRNo(conn, table, sql, readBack)) {
    if (duplicate && conn.LastError().DuplicateKey()) {
      *duplicate = true;
      ErrLog(procName);
    } else {
      ErrReport(procName);
    }
    return false;
  }
  const qlonglong id = static_cast<qlonglong>(vb::Val(vb::Text(readBack)));
  if (id < 1) {
    // A row nobody can find again by its identity would be changed by no
    // later update: the caller rolls the insert back instead.
    vb::Err().Raise(db::adErrNoCurrentRecord, table + QStringLiteral(" 新增的資料讀不到記錄序號"));
    ErrReport(procName);
    return false;
  }
  rno = id;
  return true;
}

bool WriterUpdate(db::Connection& conn, const QString& sql, const QString& procName) {
  vb::Err().Clear();
  long long affected = 0;
  if (!conn.Execute(sql, affected)) {
    ErrReport(procName);
    return false;
  }
  return true;
}
