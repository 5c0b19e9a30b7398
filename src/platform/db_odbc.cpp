// ODBC specifics that Qt does not expose: the DBMS behind a connection, the
// statement time-out and the parameter list of a stored procedure.

#include "platform/db_internal.h"

#include <QSqlDriver>
#include <QSqlResult>
#include <sql.h>
#include <sqlext.h>

namespace db::detail {

namespace {

// Returns null when the driver's handle has another type, so a foreign pointer is turned away
// before the cast. The name has to be tested first because the cast below reads the variant's raw
// bytes as they are.
SQLHANDLE handleOf(const QVariant& v) {
  // Qt hands the handle out as its typedef's underlying void*.
  if (!v.isValid() || (qstrcmp(v.typeName(), "SQLHANDLE") != 0 && qstrcmp(v.typeName(), "void*") != 0))
    return nullptr;
  return *static_cast<const SQLHANDLE*>(v.constData());
}

QString fromWide(const SQLWCHAR* s, qsizetype chars) {
  // unixODBC's SQLWCHAR is UTF-16.
  static_assert(sizeof(SQLWCHAR) == 2, "SQLWCHAR is expected to be UTF-16");
  return QString(reinterpret_cast<const QChar*>(s), chars);
}

}  // namespace

int odbcDbmsNameInfo() { return SQL_DBMS_NAME; }
int odbcDbmsVersionInfo() { return SQL_DBMS_VER; }

QString odbcInfo(const QSqlDatabase& db, int infoType) {
  SQLHANDLE hdbc = db.driver() ? handleOf(db.driver()->handle()) : nullptr;
  if (!hdbc) return QString();
  SQLWCHAR buf[256] = {};
  SQLSMALLINT len = 0;
  const SQLRETURN r = SQLGetInfoW(hdbc, static_cast<SQLUSMALLINT>(infoType), buf, sizeof(buf), &len);
  if (!SQL_SUCCEEDED(r)) return QString();
  // SQLGetInfoW counts bytes, not characters, and gives the full length even when it had to cut
  // the text. Halving gives characters, and the cap keeps the read inside buf: 20 bytes become 10
  // characters, while 600 bytes become 255 and not 300.
  return fromWide(buf, qMin<qsizetype>(len / 2, 255));
}

bool odbcQueryTimeout(const QSqlQuery& query, long seconds) {
  SQLHANDLE hstmt = query.result() ? handleOf(query.result()->handle()) : nullptr;
  if (!hstmt) return false;
  // ODBC takes this integer attribute in the pointer argument itself, so the number is cast and
  // not passed by address. 0 means no time-out, and negative seconds are turned into it.
  const SQLRETURN r = SQLSetStmtAttr(hstmt, SQL_ATTR_QUERY_TIMEOUT,
                                     reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds < 0 ? 0 : seconds)), 0);
  return SQL_SUCCEEDED(r);
}

long adTypeFromOdbc(int sqlType) {
  switch (sqlType) {
    case SQL_CHAR: return adChar;
    case SQL_VARCHAR: return adVarChar;
    case SQL_LONGVARCHAR: return adLongVarChar;
    case SQL_WCHAR: return adWChar;
    case SQL_WVARCHAR: return adVarWChar;
    case SQL_WLONGVARCHAR: return adLongVarWChar;
    case SQL_DECIMAL:
    case SQL_NUMERIC: return adNumeric;
    case SQL_SMALLINT: return adSmallInt;
    case SQL_INTEGER: return adInteger;
    case SQL_REAL: return adSingle;
    case SQL_FLOAT:
    case SQL_DOUBLE: return adDouble;
    case SQL_BIT: return adBoolean;
    case SQL_TINYINT: return adUnsignedTinyInt;
    case SQL_BIGINT: return adBigInt;
    case SQL_BINARY: return adBinary;
    case SQL_VARBINARY: return adVarBinary;
    case SQL_LONGVARBINARY: return adLongVarBinary;
    // ODBC 2 and ODBC 3 number the date and time types differently, so both codes are listed.
    case SQL_TYPE_DATE:
    case SQL_DATE: return adDBDate;
    case SQL_TYPE_TIME:
    case SQL_TIME: return adDBTime;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return adDBTimeStamp;
    case SQL_GUID: return adGUID;
    // Unlisted types fall back to wide text, the same default a ProcedureColumn starts with.
    default: return adVarWChar;
  }
}

// Asks the driver's catalogue for the parameters and keeps them in the order of its rows. On true,
// out holds at least one entry and error is left as it was; on false, error holds the reason.
bool odbcProcedureColumns(const QSqlDatabase& db, const QString& procedure,
                          std::vector<ProcedureColumn>& out, QString& error) {
  out.clear();
  SQLHANDLE hdbc = db.driver() ? handleOf(db.driver()->handle()) : nullptr;
  if (!hdbc) {
    error = QStringLiteral("The connection has no ODBC handle.");
    return false;
  }
  SQLHSTMT stmt = nullptr;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &stmt))) {
    error = QStringLiteral("The ODBC driver could not allocate a statement.");
    return false;
  }
  std::u16string name = procedure.toStdU16String();
  SQLRETURN r = SQLProcedureColumnsW(stmt, nullptr, 0, nullptr, 0,
                                     reinterpret_cast<SQLWCHAR*>(name.data()),
                                     static_cast<SQLSMALLINT>(name.size()), nullptr, 0);
  if (!SQL_SUCCEEDED(r)) {
    SQLWCHAR state[6] = {}, text[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    // The diagnostics belong to the statement, so they must be read before it is freed. This
    // length counts characters, unlike the one in odbcInfo, so it is capped but not halved.
    SQLGetDiagRecW(SQL_HANDLE_STMT, stmt, 1, state, &native, text, 511, &len);
    error = fromWide(text, qMin<qsizetype>(len, 511));
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return false;
  }
  while (SQL_SUCCEEDED(SQLFetch(stmt))) {
    SQLWCHAR colName[256] = {};
    SQLLEN ind = 0;
    SQLSMALLINT columnType = 0, dataType = 0;
    SQLINTEGER columnSize = 0;
    SQLLEN ind2 = 0, ind3 = 0, ind4 = 0;
    // Places in the result are fixed by ODBC: 4 is the name, 5 the kind, 6 the data type, 8 the
    // size. They are read in ascending order because a driver need not let SQLGetData go back to
    // an earlier column.
    SQLGetData(stmt, 4, SQL_C_WCHAR, colName, sizeof(colName), &ind);
    SQLGetData(stmt, 5, SQL_C_SSHORT, &columnType, 0, &ind2);
    SQLGetData(stmt, 6, SQL_C_SSHORT, &dataType, 0, &ind3);
    SQLGetData(stmt, 8, SQL_C_SLONG, &columnSize, 0, &ind4);
    ProcedureColumn col;
    col.name = ind > 0 ? fromWide(colName, qMin<qsizetype>(ind / 2, 255)) : QString();
    switch (columnType) {
      case SQL_PARAM_INPUT: col.direction = adParamInput; break;
      case SQL_PARAM_INPUT_OUTPUT: col.direction = adParamInputOutput; break;
      case SQL_PARAM_OUTPUT: col.direction = adParamOutput; break;
      case SQL_RETURN_VALUE: col.direction = adParamReturnValue; break;
      // This continues the while loop, so the row is skipped before anything is pushed.
      default: continue;  // result set columns are no parameters
    }
    col.type = adTypeFromOdbc(dataType);
    col.size = ind4 == SQL_NULL_DATA ? 0 : columnSize;
    out.push_back(col);
  }
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  if (out.empty()) {
    error = QStringLiteral("The stored procedure \"%1\" was not found on the server.").arg(procedure);
    return false;
  }
  return true;
}

}  // namespace db::detail
