// SQLite specifics: the functions the program's SQL needs, the lock wait, and
// the declared column types the field types are read from.

#include "platform/clock.h"
#include "platform/db_internal.h"

#include <QSqlDriver>
#include <QSqlResult>
#include <climits>
#include <sqlite3.h>

namespace db::detail {

namespace {

sqlite3* handleOf(const QSqlDatabase& db) {
  const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(v.constData());
}

QString textOf(sqlite3_value* v) {
  const void* p = sqlite3_value_text16(v);
  const int bytes = sqlite3_value_bytes16(v);
  return p ? QString(static_cast<const QChar*>(p), bytes / 2) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s) {
  sqlite3_result_text16(ctx, s.utf16(), static_cast<int>(s.size() * 2), SQLITE_TRANSIENT);
}

// now(): the workstation's time in the form the date literals use, so stored
// stamps compare as text with them. Read from the program's clock.
void fnNow(sqlite3_context* ctx, int, sqlite3_value**) {
  resultText(ctx, vb::Now().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));
}

// concat(a, b, ...): the texts joined, a NULL adding nothing.
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  QString out;
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) != SQLITE_NULL) out += textOf(argv[i]);
  resultText(ctx, out);
}

}  // namespace

bool sqliteRegisterFunctions(const QSqlDatabase& db) {
  sqlite3* h = handleOf(db);
  if (!h) return false;
  const int det = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
  // No left()/right(): SQLite reads LEFT and RIGHT as join keywords, so
  // such a call cannot be written unquoted; substr() does their work.
  return sqlite3_create_function_v2(h, "now", 0, SQLITE_UTF16, nullptr, fnNow, nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_create_function_v2(h, "concat", -1, det, nullptr, fnConcat, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool sqliteBusyTimeout(const QSqlDatabase& db, long seconds) {
  sqlite3* h = handleOf(db);
  if (!h) return false;
  // 0 means no limit, as for every other statement time-out.
  const long long ms = seconds <= 0 ? INT_MAX : static_cast<long long>(seconds) * 1000;
  return sqlite3_busy_timeout(h, ms > INT_MAX ? INT_MAX : static_cast<int>(ms)) == SQLITE_OK;
}

std::vector<QString> sqliteDeclaredTypes(const QSqlQuery& query) {
  std::vector<QString> out;
  const QVariant v = query.result() ? query.result()->handle() : QVariant();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3_stmt*") != 0) return out;
  sqlite3_stmt* stmt = *static_cast<sqlite3_stmt* const*>(v.constData());
  if (!stmt) return out;
  const int n = sqlite3_column_count(stmt);
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    const char* t = sqlite3_column_decltype(stmt, i);
    out.push_back(t ? QString::fromUtf8(t) : QString());
  }
  return out;
}

QString sqliteLibraryVersion() { return QString::fromLatin1(sqlite3_libversion()); }

// The declared type decides, as SQLite's own affinity rules read it, with the
// date names first: DATETIME and TIMESTAMP are time stamps, DATE a date.
long sqliteTypeFromDeclared(const QString& declared) {
  const QString t = declared.trimmed().toUpper();
  const QString base = t.left(t.indexOf(u'(') < 0 ? t.size() : t.indexOf(u'(')).trimmed();
  if (base.isEmpty()) return adEmpty;
  if (base == u"DATETIME" || base.startsWith(u"TIMESTAMP") || base == u"SMALLDATETIME" ||
      base == u"DATETIME2")
    return adDBTimeStamp;
  if (base == u"DATE") return adDBDate;
  if (base == u"TIME") return adDBTime;
  if (base == u"BIGINT" || base == u"INT8") return adBigInt;
  if (base == u"SMALLINT" || base == u"INT2") return adSmallInt;
  if (base == u"TINYINT") return adUnsignedTinyInt;
  if (base == u"BOOLEAN" || base == u"BOOL" || base == u"BIT") return adBoolean;
  if (base == u"MONEY" || base == u"SMALLMONEY" || base == u"CURRENCY") return adCurrency;
  if (base.contains(u"INT")) return adInteger;
  if (base == u"CHAR" || base == u"NCHAR" || base == u"CHARACTER") return adWChar;
  if (base == u"TEXT" || base == u"NTEXT" || base == u"CLOB") return adLongVarWChar;
  if (base.contains(u"CHAR") || base.contains(u"CLOB") || base.contains(u"TEXT")) return adVarWChar;
  if (base.contains(u"BLOB")) return adLongVarBinary;
  if (base.contains(u"REAL") || base.contains(u"FLOA") || base.contains(u"DOUB")) return adDouble;
  return adNumeric;  // NUMERIC, DECIMAL and the rest of SQLite's numeric affinity
}

}  // namespace db::detail
