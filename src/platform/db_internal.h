#pragma once
// What the parts of the database layer share; not for the program's code.

#include "platform/db.h"
#include "platform/db_connstring.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <vector>

namespace db::detail {

// The Qt connection behind one Connection object: its own connection name,
// used only from the thread that opened it.
struct Session {
  QString name;
  Connection::Engine engine = Connection::Engine::None;
  bool inTransaction = false;
  long appliedTimeout = -1;  // seconds in force on the connection; -1 unknown
  QString dbmsName;
  QString dbmsVersion;
  QString dataSource;
  QList<connstr::Pair> properties;  // the string's keywords, passwords left out

  QSqlDatabase db() const { return QSqlDatabase::database(name, false); }
  void close();
  ~Session();
};

// The value SQL NULL reads as.
QVariant nullValue();

// SQLite: the functions the program's statements call (now, concat) and the
// wait for a locked database.
bool sqliteRegisterFunctions(const QSqlDatabase& db);
bool sqliteBusyTimeout(const QSqlDatabase& db, long seconds);
// Declared types of the result columns of an executed query ("" for expressions).
std::vector<QString> sqliteDeclaredTypes(const QSqlQuery& query);
QString sqliteLibraryVersion();
long sqliteTypeFromDeclared(const QString& declared);

// ODBC: what Qt does not expose.
QString odbcInfo(const QSqlDatabase& db, int infoType);
int odbcDbmsNameInfo();
int odbcDbmsVersionInfo();
bool odbcQueryTimeout(const QSqlQuery& query, long seconds);
long adTypeFromOdbc(int sqlType);

struct ProcedureColumn {
  QString name;
  long direction = adParamInput;
  long type = adVarWChar;
  long size = 0;
};
bool odbcProcedureColumns(const QSqlDatabase& db, const QString& procedure,
                          std::vector<ProcedureColumn>& out, QString& error);

long adTypeFromPostgres(int oid);

}  // namespace db::detail
