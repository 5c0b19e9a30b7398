/*
 * Opens a SQLite, PostgreSQL or ODBC database from an ADO-style connection string, runs statements
 * on it and returns their rows with ADO column types. Open lets connstr::Resolve read the string
 * and keeps the outcome in a Session, which owns the Qt connection. Statements pass through run,
 * which checks them, applies the timeout, executes, reads the rows to the end and converts each
 * value. Errors are stored in error_ and raised in vb::Err together, by way of fail. The session
 * also remembers the transaction flag and the timeout last sent, and the transaction calls must
 * keep both in step with the server.
 */
#include "platform/db.h"
#include "platform/db_internal.h"
#include "platform/decimal.h"
#include "platform/err.h"
#include "platform/vb.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <algorithm>
#include <atomic>
#include <utility>

namespace db {

using detail::Session;

// adDBTime is left out: a bare time is not a date here, although convertValue hands it out as a
// QDateTime.
bool IsDateType(long adType) {
  return adType == adDate || adType == adDBDate || adType == adDBTimeStamp;
}

namespace {
// Counts what run is about to execute, whether it then succeeds or not. Statements sent through
// simple, such as BEGIN, SET and savepoints, are not in it. Relaxed order is enough because no
// other data depends on the number.
std::atomic<unsigned long long> statementsRun{0};
}  // namespace

unsigned long long StatementsRun() { return statementsRun.load(std::memory_order_relaxed); }

// Walks the UTF-16 units and refuses a NUL or an unpaired surrogate. The units D83D DE00 pass as
// one character, while DE00 alone or D83D at the end of the text fails. Empty text passes.
bool IsSendableText(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A low surrogate met here has no high one before it, since the second half of a good pair is
    // skipped below.
    if (c.isNull() || c.isLowSurrogate()) return false;
    if (c.isHighSurrogate()) {
      if (i + 1 == text.size() || !text[i + 1].isLowSurrogate()) return false;
      ++i;  // the pair is one character
    }
  }
  return true;
}

namespace {
std::atomic<unsigned long long> roundTrips{0};

// SQLite runs inside the process, so its statements cost no trip to a server and are not counted.
// A caller passes n when one statement takes several exchanges.
void countRoundTrips(Connection::Engine engine, unsigned n = 1) {
  if (engine != Connection::Engine::SQLite) roundTrips.fetch_add(n, std::memory_order_relaxed);
}
}  // namespace

unsigned long long RoundTrips() { return roundTrips.load(std::memory_order_relaxed); }

namespace {
// A one-shot simulated loss of the answer to a commit. The flag committed says whether the COMMIT
// is still carried out before the connection drops, and dropped is called once the failure has
// been reported. There is one for the whole process, so the next CommitTrans with an active
// transaction uses it up, whichever connection makes it.
struct LostReply {
  bool armed = false;
  bool committed = false;
  std::function<void()> dropped;
};
LostReply& lostReply() {
  static LostReply lost;
  return lost;
}
}  // namespace

// Arming again before a commit replaces the earlier setting and its callback.
void LoseNextCommitReply(bool committed, std::function<void()> dropped) {
  lostReply() = {true, committed, std::move(dropped)};
}

bool Error::Transient() const {
  // PostgreSQL: serialization failure, deadlock, lock not available, query
  // cancelled by statement_timeout. SQLite: busy, locked.
  static const QStringList states = {QStringLiteral("40001"), QStringLiteral("40P01"),
                                     QStringLiteral("55P03"), QStringLiteral("57014")};
  if (states.contains(SQLState)) return true;
  bool ok = false;
  const int code = NativeError.toInt(&ok);
  // SQLite's extended codes keep the primary code in the low byte: 517 & 0xff is 5, so a special
  // form of busy counts as busy. The empty SQLState keeps PostgreSQL errors out of this numeric
  // test.
  return ok && SQLState.isEmpty() && ((code & 0xff) == 5 || (code & 0xff) == 6);
}

bool Error::DuplicateKey() const {
  // PostgreSQL: unique_violation. SQLite: the unique and primary-key kinds of
  // its constraint failure.
  if (SQLState == u"23505") return true;
  bool ok = false;
  const int code = NativeError.toInt(&ok);
  // The whole extended code is compared here, not its low byte: 2067 and 1555 both end in 19,
  // which they share with other constraint failures such as NOT NULL.
  return ok && SQLState.isEmpty() && (code == 2067 || code == 1555);
}

namespace detail {

QVariant nullValue() { return vb::Null(); }

// Rolls back an open transaction, closes the database and forgets what was known about the
// server's state. A second call finds the database closed and only resets the two fields again.
void Session::close() {
  {
    QSqlDatabase d = db();
    if (d.isValid() && d.isOpen()) {
      if (inTransaction) {
        // SQLite transactions are begun with a plain BEGIN IMMEDIATE and not through the driver,
        // so they are ended with plain SQL too.
        if (engine == Connection::Engine::SQLite) {
          QSqlQuery(QStringLiteral("ROLLBACK"), d);
        } else {
          d.rollback();
        }
      }
      d.close();
    }
  }
  inTransaction = false;
  // No real timeout is negative after applyTimeout's clamp, so -1 never matches and the next
  // statement sends its timeout again.
  appliedTimeout = -1;
}

// The Qt connection is removed only after close has returned and its QSqlDatabase copy is gone. Qt
// complains and breaks the remaining handles when a connection is removed while still in use.
Session::~Session() {
  close();
  if (!name.isEmpty()) QSqlDatabase::removeDatabase(name);
}

// Maps PostgreSQL's built-in type OIDs to ADO types. Timestamps with and without a time zone share
// one type, and an OID not listed here, such as that of an array or a user type, is read as text.
long adTypeFromPostgres(int oid) {
  switch (oid) {
    case 16: return adBoolean;
    case 17: return adLongVarBinary;
    case 18: return adWChar;
    case 19: return adVarWChar;
    case 20: return adBigInt;
    case 21: return adSmallInt;
    case 23: return adInteger;
    case 25: return adLongVarWChar;
    case 26: return adUnsignedInt;
    case 700: return adSingle;
    case 701: return adDouble;
    case 790: return adCurrency;
    case 1042: return adWChar;
    case 1043: return adVarWChar;
    case 1082: return adDBDate;
    case 1083: return adDBTime;
    case 1114:
    case 1184: return adDBTimeStamp;
    case 1700: return adNumeric;
    case 2950: return adGUID;
    default: return adVarWChar;
  }
}

}  // namespace detail

namespace {

// Gives each session its own Qt connection name. Qt replaces an existing connection when a name is
// used twice, so the number must not repeat within the process.
std::atomic<unsigned long long> connectionCounter{0};

// Becomes the Source of an error. Before a session exists the engine is None, and the error
// carries the ADO object's name instead.
QString engineSource(Connection::Engine e) {
  switch (e) {
    case Connection::Engine::SQLite: return QStringLiteral("SQLite");
    case Connection::Engine::PostgreSQL: return QStringLiteral("PostgreSQL");
    case Connection::Engine::ODBC: return QStringLiteral("ODBC");
    default: return QStringLiteral("ADODB.Connection");
  }
}

// Decimal columns read as their exact decimal text without trailing zeros
// (12.5000 -> "12.5"); a value too long for Decimal keeps the server's text.
QString decimalText(const QString& text) {
  bool ok = false;
  const Decimal d = Decimal::fromText(text, &ok);
  return ok ? d.toString() : text.trimmed();
}

// Goes through Decimal so that a double reads as short decimal text. A value that Decimal does not
// take falls back on Qt's default number format.
QString doubleText(double v) {
  bool ok = false;
  const Decimal d = Decimal::fromDouble(v, &ok);
  return ok ? d.toString() : QString::number(v);
}

// The parts of a stored date "yyyy/MM/dd[ HH:mm[:ss[.zzz]]]", also with "-"
// between the date parts and "T" before the time. Hand-written: a list of a
// hundred thousand rows reads every date cell through here.
struct DateParts {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  // Packs the parts into one number, each base larger than the greatest value of its part (13 for
  // months up to 12, 32 for days up to 31), so two different valid dates never share a key. For
  // 2024/01/02 the date part is (2024 * 13 + 1) * 32 + 2 = 842018. Even year 9999 stays far inside
  // 64 bits.
  qint64 key() const {
    return ((((((qint64(y) * 13 + mo) * 32 + d) * 24 + h) * 60 + mi) * 60 + s) * 1000) + ms;
  }
};

// Reads from left to right with pos as the cursor and returns false at the first thing that does
// not fit. The parts may be half filled by then, so p is only meaningful after true.
bool parseDateParts(const QString& text, DateParts& p) {
  const QStringView t = QStringView(text).trimmed();
  const qsizetype n = t.size();
  qsizetype pos = 0;
  // Takes exactly the given count of digits and moves pos only on success, so "2024/7/01" is
  // refused for its one-digit month.
  auto number = [&](int digits, int& out) {
    if (pos + digits > n) return false;
    int v = 0;
    for (int i = 0; i < digits; ++i) {
      const QChar c = t[pos + i];
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
      v = v * 10 + (c.unicode() - '0');
    }
    pos += digits;
    out = v;
    return true;
  };
  // Moves on only when the character matches, which lets a caller try one separator after another
  // at the same place.
  auto sep = [&](QChar c) {
    if (pos < n && t[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  };
  if (!number(4, p.y)) return false;
  // The first separator found must also stand between month and day: "2024/01-02" is refused.
  const QChar ds = pos < n ? t[pos] : QChar();
  if (ds != QLatin1Char('/') && ds != QLatin1Char('-')) return false;
  ++pos;
  if (!number(2, p.mo) || !sep(ds) || !number(2, p.d)) return false;
  if (pos < n) {
    // After a date with "-" either "T" or a space may follow; after one with "/" only a space.
    if (!sep(ds == QLatin1Char('-') ? QLatin1Char('T') : QLatin1Char(' ')) && !sep(QLatin1Char(' '))) return false;
    if (!number(2, p.h) || !sep(QLatin1Char(':')) || !number(2, p.mi)) return false;
    if (sep(QLatin1Char(':'))) {
      if (!number(2, p.s)) return false;
      // A dot must be followed by exactly three digits. With two the number fails, and with four
      // the check for the end of the text does.
      if (sep(QLatin1Char('.')) && !number(3, p.ms)) return false;
    }
    if (pos != n) return false;
  }
  // Digits in the right places may still be no date, as in 2023/02/30. Time parts that were absent
  // are zero, so a date alone means midnight.
  return QDate::isValid(p.y, p.mo, p.d) && QTime::isValid(p.h, p.mi, p.s, p.ms);
}

// What one statement's reading keeps between its values: the dates made
// from stored texts, each distinct one made once (a local time is built
// through the C library's time conversion, which costs more than the rest
// of a row).
struct Conversions {
  QHash<qint64, QDateTime> dates;
};

// Gives an invalid QVariant when the text is no date, and convertValue then keeps the stored text.
// Otherwise the packed key finds a QDateTime made earlier for this statement, or a new one is made
// and kept.
QVariant dateFromText(const QString& text, Conversions& made) {
  DateParts p;
  if (!parseDateParts(text, p)) return QVariant();
  const qint64 key = p.key();
  auto it = made.dates.constFind(key);
  if (it == made.dates.constEnd())
    it = made.dates.insert(key, QDateTime(QDate(p.y, p.mo, p.d), QTime(p.h, p.mi, p.s, p.ms)));
  return *it;
}

// The value of one field in the form the program reads it.
QVariant convertValue(const QVariant& raw, long type, Conversions& made) {
  // Null is settled before any conversion; otherwise the branches below would turn it into 0,
  // False or an empty text.
  if (!raw.isValid() || raw.isNull()) return detail::nullValue();
  switch (type) {
    case adDate:
    case adDBDate:
    case adDBTimeStamp: {
      if (raw.typeId() == QMetaType::QDateTime) return raw.toDateTime();
      if (raw.typeId() == QMetaType::QDate) return QDateTime(raw.toDate(), QTime(0, 0));
      if (raw.typeId() == QMetaType::QString) {
        const QVariant dt = dateFromText(raw.toString(), made);
        return dt.isValid() ? dt : raw;
      }
      return raw;
    }
    case adDBTime: {
      const QTime t = raw.typeId() == QMetaType::QTime ? raw.toTime() : QTime::fromString(raw.toString(), Qt::ISODate);
      // 1899-12-30 is day zero of OLE Automation dates, so a time on that day is a pure fraction
      // of a day: 14:30 becomes 1899-12-30 14:30.
      return t.isValid() ? QVariant(QDateTime(QDate(1899, 12, 30), t)) : raw;
    }
    case adNumeric:
    case adDecimal:
    case adCurrency:
      // Decimal kinds leave here as text, so that no later step rounds them through a binary
      // double.
      if (raw.typeId() == QMetaType::Double || raw.typeId() == QMetaType::Float)
        return doubleText(raw.toDouble());
      // A whole number (SQLite's integer storage) is its own exact text.
      if (raw.typeId() == QMetaType::LongLong) return QString::number(raw.toLongLong());
      return decimalText(raw.toString());
    case adSingle:
    case adDouble: {
      bool ok = false;
      const double d = raw.toDouble(&ok);
      return ok ? QVariant(d) : raw;
    }
    case adSmallInt:
    case adInteger:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adUnsignedSmallInt: {
      bool ok = false;
      const qlonglong v = raw.toLongLong(&ok);
      if (!ok) return raw;
      // The usual case is an int, as the program expects of an integer column. A value beyond 32
      // bits, such as 3000000000, keeps its full size as a 64-bit number instead of wrapping
      // round.
      if (v >= INT_MIN && v <= INT_MAX) return QVariant(static_cast<int>(v));
      return QVariant(v);
    }
    case adUnsignedInt:
    case adBigInt:
    case adUnsignedBigInt: {
      bool ok = false;
      const qlonglong v = raw.toLongLong(&ok);
      // These types stay 64-bit even for small values, so a column does not change its variant
      // type from row to row.
      return ok ? QVariant(v) : raw;
    }
    case adBoolean:
      // Text is compared by hand because QVariant::toBool takes any text but "", "0" and "false"
      // as true, so "f" or "n" would read as True.
      if (raw.typeId() == QMetaType::QString) {
        const QString s = raw.toString().trimmed().toLower();
        return QVariant(s == u"1" || s == u"t" || s == u"true" || s == u"y" || s == u"yes");
      }
      return QVariant(raw.toBool());
    case adBinary:
    case adVarBinary:
    case adLongVarBinary:
      return raw.toByteArray();
    default:
      return raw.typeId() == QMetaType::QString ? raw : QVariant(raw.toString());
  }
}

// An expression column without a declared type (SQLite) takes its type from
// the values it holds.
long typeFromValues(const std::vector<QVariantList>& rows, int column) {
  // The first value that is not null decides for the whole column. With 5 in the first row and
  // "abc" in the second, the column is adBigInt and convertValue leaves "abc" as text. With no
  // rows, or nothing but nulls, it is text.
  for (const QVariantList& row : rows) {
    const QVariant& v = row[column];
    if (!v.isValid() || v.isNull()) continue;
    switch (v.typeId()) {
      case QMetaType::LongLong:
      case QMetaType::Int:
        return adBigInt;
      case QMetaType::Double:
        return adDouble;
      case QMetaType::QByteArray:
        return adLongVarBinary;
      default:
        return adVarWChar;
    }
  }
  return adVarWChar;
}

// A bound value as the engine should receive it: dates as the text the
// program stores and compares on SQLite and PostgreSQL.
QVariant bindValue(const QVariant& v, Connection::Engine engine) {
  // Invalid, null and nullptr values are all bound as a null of string type, before the branches
  // below look at the type.
  if (!v.isValid() || v.isNull() || v.typeId() == QMetaType::Nullptr)
    return QVariant(QMetaType::fromType<QString>());
  if (engine == Connection::Engine::ODBC) return v;
  // The parts have a fixed width, largest first, so comparing the texts compares the dates.
  // Seconds are the smallest part sent: 14:07:09.250 goes out as 14:07:09.
  if (v.typeId() == QMetaType::QDateTime)
    return v.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
  // A plain date gets 00:00:00, so it equals the text of a QDateTime at midnight of that day.
  if (v.typeId() == QMetaType::QDate)
    return QDateTime(v.toDate(), QTime(0, 0)).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
  if (v.typeId() == QMetaType::Bool && engine == Connection::Engine::SQLite) return v.toBool() ? 1 : 0;
  return v;
}

// Prefers the database's own message to the driver's and ends with a fixed sentence, so an error
// never has an empty description.
QString errorText(const QSqlError& e) {
  QString text = e.databaseText().trimmed();
  if (text.isEmpty()) text = e.driverText().trimmed();
  if (text.isEmpty()) text = QStringLiteral("The database reported an error without a description.");
  return text;
}

}  // namespace

std::shared_ptr<Connection> Connection::Create() {
  return std::shared_ptr<Connection>(new Connection());
}

// Letting go of the last reference runs Session's destructor, which rolls back an open
// transaction, closes the database and removes the Qt connection.
Connection::~Connection() { session_.reset(); }

Connection::Engine Connection::engine() const {
  return session_ ? session_->engine : Engine::None;
}

// Stores the error for this connection and raises the same one in vb::Err. The result is always
// false, so callers can report and leave in one return statement.
bool Connection::fail(long number, const QString& description, const QString& sqlState,
                      const QString& native) {
  error_.Number = number;
  error_.Description = description;
  error_.Source = engineSource(engine());
  error_.SQLState = sqlState;
  error_.NativeError = native;
  vb::Err().Raise(number, description, error_.Source);
  return false;
}

bool Connection::failQt(const QSqlError& e, long number) {
  // PostgreSQL's code is a SQLSTATE; SQLite's and ODBC's are the driver's own.
  const bool isState = engine() == Engine::PostgreSQL;
  // Only one of the two codes is filled. Error::Transient and Error::DuplicateKey rely on this: an
  // empty SQLState is what sends them to the numeric code.
  return fail(number, errorText(e), isState ? e.nativeErrorCode() : QString(),
              isState ? QString() : e.nativeErrorCode());
}

// A session can exist and still be closed, as after loseCommitReply, so the database itself is
// asked.
long Connection::State() const {
  if (!session_) return adStateClosed;
  return session_->db().isOpen() ? adStateOpen : adStateClosed;
}

QString Connection::Provider() const { return provider_; }

QString Connection::ConnectionString() const { return connectionString_; }

// Password keys are answered with an empty text before anything else is looked up. The fixed names
// come before the pairs of the connection string, so a pair of the same name cannot hide them.
QVariant Connection::Properties(const QString& name) const {
  if (connstr::IsPasswordKey(name)) return QString();
  if (name.compare(u"Provider", Qt::CaseInsensitive) == 0) return provider_;
  if (!session_) return QString();
  if (name.compare(u"Data Source", Qt::CaseInsensitive) == 0) return session_->dataSource;
  if (name.compare(u"DBMS Name", Qt::CaseInsensitive) == 0) return session_->dbmsName;
  if (name.compare(u"DBMS Version", Qt::CaseInsensitive) == 0) return session_->dbmsVersion;
  // Searched from the end, so the last of several equal keys wins, as in Parsed::value.
  for (auto it = session_->properties.crbegin(); it != session_->properties.crend(); ++it)
    if (it->key.compare(name, Qt::CaseInsensitive) == 0) return it->value;
  return QString();
}

bool Connection::Open(const QString& connectionString, const QString& userID, const QString& password) {
  error_ = Error();
  if (State() == adStateOpen)
    return fail(adErrObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
  // What may still be here is a session that is already closed; its Qt connection is removed
  // before a new one is made.
  session_.reset();
  connectionString_ = connstr::WithoutPasswords(connectionString);
  const bool ok = openSession(connectionString, userID, password);
  // openSession sets session_ before it has succeeded, so a failure must clear it again.
  // ConnectionString and Provider keep the values of the failed attempt.
  if (!ok) session_.reset();
  return ok;
}

bool Connection::openSession(const QString& connectionString, const QString& userID,
                             const QString& password) {
  const connstr::Endpoint endpoint = connstr::Resolve(connectionString);
  provider_ = endpoint.provider;
  if (endpoint.target == connstr::Target::Invalid) return fail(endpoint.errorNumber, endpoint.error);

  // The arguments of Open win over the user and password named in the string; an empty argument
  // means the string decides.
  const QString pw = password.isEmpty() ? endpoint.password : password;
  const QString user = userID.isEmpty() ? endpoint.user : userID;

  auto session = std::make_shared<Session>();
  session->name = QStringLiteral("bvr_db_%1").arg(++connectionCounter);
  session->dataSource = endpoint.dataSource;
  // Each pair is copied because its value is rewritten. A value can itself be a whole connection
  // string, as in Extended Properties, so passwords are also removed inside it.
  for (connstr::Pair p : connstr::Parse(connectionString).pairs) {
    if (connstr::IsPasswordKey(p.key)) continue;
    p.value = connstr::WithoutPasswords(p.value);
    session->properties.append(p);
  }

  QString driver;
  switch (endpoint.target) {
    case connstr::Target::SQLite:
      session->engine = Engine::SQLite;
      driver = QStringLiteral("QSQLITE");
      break;
    case connstr::Target::PostgreSQL:
      session->engine = Engine::PostgreSQL;
      driver = QStringLiteral("QPSQL");
      break;
    default:
      session->engine = Engine::ODBC;
      driver = QStringLiteral("QODBC");
      break;
  }
  // Set before the driver is even looked for, so that fail can name the engine as the Source and
  // simple has a session to work on.
  session_ = session;
  if (!QSqlDatabase::isDriverAvailable(driver))
    return fail(adErrProviderNotFound,
                QStringLiteral("The database driver %1 is not installed on this workstation.").arg(driver));

  bool opened = false;
  QSqlError openError;
  {
    // This handle ends with the block, so none is left when Open drops a failed session and the Qt
    // connection is removed.
    QSqlDatabase d = QSqlDatabase::addDatabase(driver, session->name);
    const long timeout = ConnectionTimeout < 0 ? 0 : ConnectionTimeout;
    switch (session->engine) {
      case Engine::SQLite: {
        // SQLite creates an empty database when the file is not there, so a mistyped path would
        // open without complaint. The file is checked first.
        const QFileInfo file(endpoint.file);
        if (!file.exists() || !file.isFile())
          return fail(errProviderFailed,
                      QStringLiteral("The database file \"%1\" does not exist.").arg(endpoint.file));
        d.setDatabaseName(endpoint.file);
        break;
      }
      case Engine::PostgreSQL: {
        if (!endpoint.host.isEmpty()) d.setHostName(endpoint.host);
        if (endpoint.port > 0) d.setPort(endpoint.port);
        d.setDatabaseName(endpoint.database);
        d.setUserName(user);
        d.setPassword(pw);
        // libpq waits at least 2 seconds; 0 waits without limit.
        d.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(timeout == 0 ? 0 : qMax(2L, timeout)));
        break;
      }
      default: {
        QString odbc = endpoint.odbc;
        // Only a user passed to Open is added here; one named in the string is already part of
        // endpoint.odbc where the builder wants it.
        if (!userID.isEmpty()) odbc += QStringLiteral(";UID=") + connstr::OdbcValue(userID);
        d.setDatabaseName(connstr::QtOdbcName(odbc));
        // Qt appends ";PWD=" and the password to the string it hands the
        // driver manager; a brace-quoted value keeps ';' and '}' inside it.
        if (!pw.isEmpty()) {
          // A password with a separator, a brace or a blank at either end is put in braces with
          // '}' doubled: a;b} becomes {a;b}}}.
          const bool plain = !pw.contains(u';') && !pw.contains(u'{') && !pw.contains(u'}') &&
                             pw.trimmed() == pw;
          d.setPassword(plain ? pw : u'{' + QString(pw).replace(QStringLiteral("}"), QStringLiteral("}}")) + u'}');
        }
        d.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(timeout));
        break;
      }
    }
    opened = d.open();
    // Copied out now, because the handle that holds the error is gone after the block.
    if (!opened) openError = d.lastError();
  }
  if (!opened) {
    QString text = errorText(openError);
    // Drivers may repeat the password in their message, so it is masked. One of fewer than three
    // characters is left alone, since it would match inside ordinary words, and an empty one would
    // match everywhere.
    if (pw.size() >= 3) text.replace(pw, QStringLiteral("***"));
    // failQt would read the driver's text afresh and lose the masking, so the code is split into
    // SQLState and NativeError here in the same way.
    const bool isState = session->engine == Engine::PostgreSQL;
    return fail(errProviderFailed, text, isState ? openError.nativeErrorCode() : QString(),
                isState ? QString() : openError.nativeErrorCode());
  }

  QSqlDatabase d = session->db();
  switch (session->engine) {
    case Engine::SQLite:
      // Functions added to SQLite belong to one connection, so they are registered at each open.
      if (!detail::sqliteRegisterFunctions(d))
        return fail(errProviderFailed, QStringLiteral("The SQLite functions could not be registered."));
      session->dbmsName = QStringLiteral("SQLite");
      session->dbmsVersion = detail::sqliteLibraryVersion();
      break;
    case Engine::PostgreSQL: {
      // With this setting a backslash inside '...' is an ordinary character, so a doubled quote is
      // the only escape in a literal whatever the server's default is. Open fails if it cannot be
      // set.
      if (!simple(QStringLiteral("SET standard_conforming_strings = on"))) return false;
      session->dbmsName = QStringLiteral("PostgreSQL");
      QSqlQuery q(d);
      // The version is only informative: when the query fails it stays empty and the connection
      // opens all the same.
      if (q.exec(QStringLiteral("SHOW server_version")) && q.next()) session->dbmsVersion = q.value(0).toString();
      break;
    }
    default:
      session->dbmsName = detail::odbcInfo(d, detail::odbcDbmsNameInfo());
      session->dbmsVersion = detail::odbcInfo(d, detail::odbcDbmsVersionInfo());
      // PostgreSQL reached through ODBC needs the same rule for literals; only the reported name
      // tells that it is there.
      if (session->dbmsName.contains(u"PostgreSQL", Qt::CaseInsensitive) &&
          !simple(QStringLiteral("SET standard_conforming_strings = on")))
        return false;
      break;
  }
  return true;
}

void Connection::Close() {
  error_ = Error();
  // Closed explicitly before the pointer is dropped, so the database closes even if something else
  // still holds the session.
  if (session_) session_->close();
  session_.reset();
}

// Runs one statement of the connection's own, without touching statementsRun. It needs a session,
// and it changes error_ only on failure, which callers with an earlier error to report must allow
// for.
bool Connection::simple(const QString& sql) {
  countRoundTrips(session_->engine);
  QSqlQuery q(session_->db());
  if (q.exec(sql)) return true;
  return failQt(q.lastError());
}

bool Connection::applyTimeout(long seconds) {
  if (seconds < 0) seconds = 0;
  // The setting lasts for the session, so it is sent only when it changes, and repeated statements
  // save a round trip.
  if (session_->appliedTimeout == seconds) return true;
  switch (session_->engine) {
    case Engine::SQLite:
      if (!detail::sqliteBusyTimeout(session_->db(), seconds))
        return fail(errProviderFailed, QStringLiteral("The SQLite lock wait could not be set."));
      break;
    case Engine::PostgreSQL:
      // PostgreSQL counts in milliseconds, so 30 becomes 30000, and 0 turns the limit off. The
      // cast widens before multiplying, since long can be 32 bits.
      if (!simple(QStringLiteral("SET statement_timeout = %1").arg(static_cast<long long>(seconds) * 1000)))
        return false;
      break;
    default:
      break;  // per statement, see run()
  }
  // Remembered only after success, so a failed attempt is repeated by the next statement.
  session_->appliedTimeout = seconds;
  return true;
}

// The one path for the program's statements. It returns null on failure with error_ filled, and a
// Recordset on success even when the statement gives no rows. All rows are read into memory before
// it returns, so nothing stays open on the connection. recordsAffected is written only on success.
std::shared_ptr<Recordset> Connection::run(const QString& sql, const Params& params, long timeout,
                                           long long* recordsAffected) {
  error_ = Error();
  if (!session_ || !session_->db().isOpen()) {
    fail(adErrInvalidConnection,
         QStringLiteral("The connection cannot be used to perform this operation. It is either closed or invalid in this context."));
    return nullptr;
  }
  if (sql.trimmed().isEmpty()) {
    fail(adErrInvalidArgument, QStringLiteral("The statement is empty."));
    return nullptr;
  }
  // Only string parameters are checked; binary data may hold any bytes.
  const auto sendable = [](const QVariant& p) {
    return p.typeId() != QMetaType::QString || IsSendableText(p.toString());
  };
  if (!IsSendableText(sql) || !std::all_of(params.begin(), params.end(), sendable)) {
    fail(adErrInvalidArgument, QStringLiteral("The statement holds a NUL or half of a surrogate pair, which no database "
                                              "stores as it is; it was not sent."));
    return nullptr;
  }
  if (!applyTimeout(timeout)) return nullptr;
  statementsRun.fetch_add(1, std::memory_order_relaxed);

  const Engine eng = session_->engine;
  QSqlQuery q(session_->db());
  // Must be set before the statement runs. The rows are copied out in one pass, so the driver need
  // not support going back.
  q.setForwardOnly(true);
  // High precision lets exact numerics arrive as text, which decimalText can then read without
  // loss.
  q.setNumericalPrecisionPolicy(eng == Engine::SQLite ? QSql::LowPrecisionDouble : QSql::HighPrecision);
  bool ok;
  // Without parameters one exchange does it. ODBC always prepares, because its timeout is set on
  // the statement between prepare and exec.
  if (params.isEmpty() && eng != Engine::ODBC) {
    countRoundTrips(eng);
    ok = q.exec(sql);
  } else {
    // Qt's PostgreSQL driver sends PREPARE, EXECUTE and later DEALLOCATE, so a statement with
    // parameters counts as three.
    countRoundTrips(eng, eng == Engine::PostgreSQL ? 3 : 1);
    ok = q.prepare(sql);
    if (ok) {
      for (const QVariant& p : params) q.addBindValue(bindValue(p, eng));
      if (eng == Engine::ODBC) detail::odbcQueryTimeout(q, timeout);
      ok = q.exec();
    }
  }
  if (!ok) {
    failQt(q.lastError());
    return nullptr;
  }

  auto rs = std::make_shared<Recordset>();
  if (q.isSelect()) {
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    std::vector<QString> declared;
    if (eng == Engine::SQLite) declared = detail::sqliteDeclaredTypes(q);
    std::vector<Recordset::Column> columns(n);
    for (int i = 0; i < n; ++i) {
      const QSqlField f = rec.field(i);
      columns[i].name = f.name();
      switch (eng) {
        case Engine::SQLite:
          // adEmpty marks a column whose type is settled from its values once all rows are read.
          columns[i].type = i < static_cast<int>(declared.size()) ? detail::sqliteTypeFromDeclared(declared[i]) : adEmpty;
          break;
        case Engine::PostgreSQL:
          columns[i].type = detail::adTypeFromPostgres(f.typeID());
          break;
        default:
          columns[i].type = detail::adTypeFromOdbc(f.typeID());
          break;
      }
    }
    std::vector<QVariantList> rows;
    while (q.next()) {
      QVariantList row;
      row.reserve(n);
      for (int i = 0; i < n; ++i) row.append(q.value(i));
      rows.push_back(std::move(row));
    }
    // next() returns false both at the end and on an error, so the error has to be asked for. Rows
    // read up to then are thrown away, as a shortened result would look complete.
    if (q.lastError().isValid()) {
      failQt(q.lastError());
      return nullptr;
    }
    // This runs on the raw values and before any conversion, because convertValue needs the final
    // type of each column.
    for (int i = 0; i < n; ++i)
      if (columns[i].type == adEmpty) columns[i].type = typeFromValues(rows, i);
    // Shared by all rows and columns of this one result, so a date that occurs often is built
    // once.
    Conversions made;
    for (QVariantList& row : rows)
      for (int i = 0; i < n; ++i) row[i] = convertValue(row[i], columns[i].type, made);
    rs->setResult(std::move(columns), std::move(rows));
  }
  // A statement that returns rows reports -1, as ADO does, not the number of rows.
  if (recordsAffected) *recordsAffected = q.isSelect() ? -1 : q.numRowsAffected();
  return rs;
}

std::shared_ptr<Recordset> Connection::Execute(const QString& sql, const Params& params) {
  return run(sql, params, CommandTimeout, nullptr);
}

// The count goes through a local variable, so the caller's own stays unchanged when the statement
// fails.
bool Connection::Execute(const QString& sql, long long& recordsAffected, const Params& params) {
  long long affected = 0;
  if (!run(sql, params, CommandTimeout, &affected)) return false;
  recordsAffected = affected;
  return true;
}

// Inside a transaction the statement runs behind a savepoint, so its failure undoes only itself.
// PostgreSQL would otherwise refuse everything after a failed statement until the whole
// transaction is rolled back. Outside a transaction it is an ordinary run.
bool Connection::ExecuteGuarded(const QString& sql, const Params& params, long long* recordsAffected) {
  if (!InTransaction()) return run(sql, params, CommandTimeout, recordsAffected) != nullptr;
  // SQL Server names the savepoint with SAVE TRANSACTION and has no release;
  // Oracle has no release either.
  const QString dbms = session_->dbmsName;
  const bool sqlServer = dbms.contains(u"SQL Server", Qt::CaseInsensitive);
  const bool oracle = dbms.contains(u"Oracle", Qt::CaseInsensitive);
  const QString name = QStringLiteral("bvr_guard");
  // Without the savepoint the statement is not tried at all.
  if (!simple(sqlServer ? QStringLiteral("SAVE TRANSACTION ") + name : QStringLiteral("SAVEPOINT ") + name)) return false;
  const bool ok = run(sql, params, CommandTimeout, recordsAffected) != nullptr;
  // Kept because the clean-up below can fail too and would then replace the error the caller needs
  // to see.
  const Error failure = error_;
  if (!ok) simple(sqlServer ? QStringLiteral("ROLLBACK TRANSACTION ") + name : QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
  // Rolling back to a savepoint does not remove it, so it is released after success and failure
  // alike; otherwise they would pile up within the transaction.
  if (!sqlServer && !oracle) simple(QStringLiteral("RELEASE SAVEPOINT ") + name);
  if (!ok) {
    // Both places that hold the error are put back to the statement's own failure.
    error_ = failure;
    vb::Err().Raise(failure.Number, failure.Description, failure.Source);
  }
  return ok;
}

bool Connection::InTransaction() const { return session_ && session_->inTransaction; }

bool Connection::BeginTrans() {
  error_ = Error();
  if (State() != adStateOpen)
    return fail(adErrInvalidConnection, QStringLiteral("The connection is not open."));
  if (session_->inTransaction)
    return fail(errTransactionExists, QStringLiteral("Only one transaction can be active on this session."));
  // Sent before the transaction begins, so that the setting is not part of it and the first
  // statements need not send it again.
  if (!applyTimeout(CommandTimeout)) return false;
  if (session_->engine == Engine::SQLite) {
    // IMMEDIATE takes SQLite's write lock at once. A busy database is then reported here and not
    // at the first write, when work has already been done.
    if (!simple(QStringLiteral("BEGIN IMMEDIATE"))) return false;
  } else {
    countRoundTrips(session_->engine);
    QSqlDatabase d = session_->db();
    if (!d.transaction()) return failQt(d.lastError());
  }
  session_->inTransaction = true;
  return true;
}

// Whatever the outcome, no transaction is active afterwards: a failed commit is followed by a
// rollback.
bool Connection::CommitTrans() {
  error_ = Error();
  if (!InTransaction()) return fail(errNoTransaction, QStringLiteral("No transaction is active."));
  if (lostReply().armed) return loseCommitReply();
  bool ok;
  if (session_->engine == Engine::SQLite) {
    ok = simple(QStringLiteral("COMMIT"));
    if (!ok) {
      const Error failure = error_;
      // A COMMIT refused by SQLite, for example because the database is busy, leaves the
      // transaction open, so it is ended here to match the flag cleared below.
      QSqlQuery(QStringLiteral("ROLLBACK"), session_->db());
      error_ = failure;
    }
  } else {
    countRoundTrips(session_->engine);
    QSqlDatabase d = session_->db();
    ok = d.commit();
    if (!ok) {
      // Read before the rollback, which may replace the driver's last error.
      const QSqlError e = d.lastError();
      d.rollback();
      failQt(e);
    }
  }
  session_->inTransaction = false;
  // A timeout set inside the failed transaction was undone with it, so it must be sent again.
  // SQLite's lock wait is no part of a transaction and stays.
  if (!ok && session_->engine != Engine::SQLite) session_->appliedTimeout = -1;
  return ok;
}

bool Connection::loseCommitReply() {
  // Taken and disarmed in one step, so only this commit is affected.
  const LostReply lost = std::exchange(lostReply(), LostReply());
  // Committed or not, the caller gets the same error, just as a real broken connection leaves the
  // outcome unknown.
  if (lost.committed) {
    countRoundTrips(session_->engine);
    QSqlDatabase d = session_->db();
    if (session_->engine == Engine::SQLite)
      QSqlQuery(QStringLiteral("COMMIT"), d);
    else
      d.commit();
  }
  // Dropped as a broken socket drops it: nothing more reaches the server,
  // which rolls back what was not committed.
  session_->inTransaction = false;
  // With the flag already cleared, close sends no ROLLBACK. The session object stays, so State
  // reports closed and fail can still name the engine.
  session_->close();
  fail(errStatementFailed, QStringLiteral("server closed the connection unexpectedly"));
  // Called last and from the local copy, so the callback finds the connection closed and may arm
  // the next loss itself.
  if (lost.dropped) lost.dropped();
  return false;
}

// The transaction counts as over even when the rollback reports an error, so the caller can begin
// a new one or close.
bool Connection::RollbackTrans() {
  error_ = Error();
  if (!InTransaction()) return fail(errNoTransaction, QStringLiteral("No transaction is active."));
  bool ok;
  if (session_->engine == Engine::SQLite) {
    ok = simple(QStringLiteral("ROLLBACK"));
  } else {
    countRoundTrips(session_->engine);
    QSqlDatabase d = session_->db();
    ok = d.rollback();
    if (!ok) failQt(d.lastError());
  }
  session_->inTransaction = false;
  // A SET made inside the transaction went with it.
  if (session_->engine != Engine::SQLite) session_->appliedTimeout = -1;
  return ok;
}

}  // namespace db
