#pragma once
// The program's database access, shaped like the ADO objects it was written
// against (Connection, Recordset, Field, Command) and carried by Qt SQL.
//
// - A connection is opened from an ADO connection string; its provider picks
//   the engine: SQLite, PostgreSQL, or ODBC (the ODBC bridge and the SQL Server
//   and Oracle providers). Access files are refused with a clear error.
// - A password never travels inside a string we build: it is taken out of the
//   connection string and handed to the driver on its own.
// - Nothing throws. A failing operation returns false or a null pointer and
//   leaves its error (number and description) in LastError() and in vb::Err().
// - Result sets are read into memory when the statement runs, so a record set
//   holds no lock and no cursor on the server; it is forward-only.
// - A connection belongs to the thread that opened it.

#include <cstdio>
#ifdef EOF
#undef EOF  // Recordset::EOF is the name the program reads; the C macro would eat it
#endif

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class QSqlError;

namespace db {

// ---- ADO constants the program uses -------------------------------------

enum ObjectState : long { adStateClosed = 0, adStateOpen = 1 };

enum CommandType : long { adCmdText = 1, adCmdTable = 2, adCmdStoredProc = 4, adCmdUnknown = 8 };

enum ExecuteOption : long { adExecuteNoRecords = 128 };

enum ParameterDirection : long {
  adParamUnknown = 0,
  adParamInput = 1,
  adParamOutput = 2,
  adParamInputOutput = 3,
  adParamReturnValue = 4,
};

enum DataType : long {
  adEmpty = 0,
  adSmallInt = 2,
  adInteger = 3,
  adSingle = 4,
  adDouble = 5,
  adCurrency = 6,
  adDate = 7,
  adBSTR = 8,
  adBoolean = 11,
  adVariant = 12,
  adDecimal = 14,
  adTinyInt = 16,
  adUnsignedTinyInt = 17,
  adUnsignedSmallInt = 18,
  adUnsignedInt = 19,
  adBigInt = 20,
  adUnsignedBigInt = 21,
  adGUID = 72,
  adBinary = 128,
  adChar = 129,
  adWChar = 130,
  adNumeric = 131,
  adDBDate = 133,
  adDBTime = 134,
  adDBTimeStamp = 135,
  adVarChar = 200,
  adLongVarChar = 201,
  adVarWChar = 202,
  adLongVarWChar = 203,
  adVarBinary = 204,
  adLongVarBinary = 205,
};

// Error numbers as the program's error reports show them.
enum ErrorNumber : long {
  adErrInvalidArgument = 3001,
  adErrNoCurrentRecord = 3021,
  adErrFeatureNotAvailable = 3251,
  adErrItemNotFound = 3265,
  adErrObjectClosed = 3704,
  adErrObjectOpen = 3705,
  adErrProviderNotFound = 3706,
  adErrInvalidConnection = 3709,
  errProviderFailed = -2147467259,     // 0x80004005: the provider could not connect
  errStatementFailed = -2147217900,    // 0x80040E14: the database refused a statement
  errNoTransaction = -2147168242,      // 0x8004D00E
  errTransactionExists = -2147168237,  // 0x8004D013: transactions are one level deep
};

// True when a date column type (the types the grid loaders format as dates).
bool IsDateType(long adType);

// False for text no database stores as it is: a NUL (drivers cut the
// statement there) or half of a UTF-16 surrogate pair (changed on the way).
// A statement or bound text holding it is refused and not sent.
bool IsSendableText(const QString& text);

// Statements sent to a database by this process so far, on any connection
// (transaction begin and end not counted): benchmarks report it per operation.
unsigned long long StatementsRun();
// Messages sent to a database server and waited for, on any connection: each
// statement (one with bound values three times on PostgreSQL, whose driver
// prepares, executes and deallocates it), transaction begin and end, session
// settings and savepoints. SQLite, in the process, adds none.
unsigned long long RoundTrips();

// Test seam, like the clock's: the next commit on any connection of this
// process loses its reply with the connection, as when the server goes away
// while it commits. committed: the commit is carried out first (so on SQLite
// it succeeds and is reported lost); otherwise the connection is dropped
// before it and the transaction is rolled back. Either way the connection is
// closed, the commit returns false with a lost-connection error, and then
// dropped (when given) runs, where a test keeps the server away.
void LoseNextCommitReply(bool committed, std::function<void()> dropped = {});

struct Error {
  long Number = 0;
  QString Description;
  QString Source;
  QString SQLState;     // PostgreSQL / ODBC SQLSTATE, when the driver gave one
  QString NativeError;  // the driver's own code (SQLite result code, ODBC native code)

  bool failed() const { return Number != 0; }
  // A lock wait that ran out, a deadlock or a serialisation conflict: the same
  // work may succeed when tried again.
  bool Transient() const;
  // A second row with the values of a unique or primary key: the statement
  // is refused, and a new key (a new document number) may be tried.
  bool DuplicateKey() const;
};

// Positional values for the "?" placeholders of a statement, in order.
// A null or invalid QVariant binds SQL NULL; dates bind as dates.
using Params = QVariantList;

class Recordset;
class Connection;
namespace detail {
struct Session;
}

// ---- Field ---------------------------------------------------------------

class Field {
 public:
  QString Name() const;   // as the database reports it
  long Type() const;      // ADO type code
  // The value of the current record: vb Null for SQL NULL, numbers as numbers
  // (decimal columns as their exact decimal text, e.g. "12.5"), dates as
  // QDateTime, texts as QString.
  QVariant Value() const;

 private:
  friend class Recordset;
  const Recordset* rs_ = nullptr;
  int index_ = -1;  // -1: no such field
};

class FieldCollection {
 public:
  int Count() const;
  Field& Item(int index);
  Field& Item(const QString& name);  // case-insensitive
  Field& operator()(int index) { return Item(index); }
  Field& operator()(const QString& name) { return Item(name); }

 private:
  friend class Recordset;
  Recordset* rs_ = nullptr;
};

// ---- Recordset -----------------------------------------------------------

class Recordset {
 public:
  Recordset();  // a new, closed record set
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  long State() const;
  bool EOF() const;  // no current record (also true when closed)
  bool BOF() const;
  bool MoveNext();   // false (error 3021) when already at the end
  void Close();
  // The records the statement returned (all of them are held); -1 when closed.
  long RecordCount() const;

  FieldCollection& Fields() { return fields_; }
  Field& Fields(int index) { return fields_.Item(index); }
  Field& Fields(const QString& name) { return fields_.Item(name); }

  // What the last failed operation on this record set left.
  const Error& LastError() const { return error_; }

  // Filled by the connection when a statement has run.
  struct Column {
    QString name;
    long type = adVarWChar;
  };
  void setResult(std::vector<Column> columns, std::vector<QVariantList> rows);

 private:
  friend class Field;
  friend class FieldCollection;
  bool fail(long number, const QString& description) const;

  bool open_ = false;
  std::vector<Column> columns_;
  std::vector<QVariantList> rows_;
  size_t pos_ = 0;
  std::vector<Field> fieldObjects_;
  Field missing_;
  FieldCollection fields_;
  mutable Error error_;
};

// ---- Connection ----------------------------------------------------------

class Connection {
 public:
  static std::shared_ptr<Connection> Create();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Seconds; 0 means no limit. Read when the connection opens and when a
  // statement runs, so they may be changed at any time.
  long ConnectionTimeout = 15;
  long CommandTimeout = 30;

  // Opens with an ADO connection string. A password may come in the string
  // (Password=, PWD=, ...) or apart from it; either way it goes to the driver
  // separately. False on failure (LastError tells why; never the password).
  bool Open(const QString& connectionString, const QString& userID = QString(),
            const QString& password = QString());
  // Rolls back an open transaction, then closes.
  void Close();

  long State() const;
  // The provider as ADO names it once open ("SQLOLEDB.1", "MSDASQL.1",
  // "Microsoft.Jet.OLEDB.4.0", "SQLite", "PostgreSQL"...).
  QString Provider() const;
  // The string as given to Open, without its password.
  QString ConnectionString() const;
  // "Data Source" (server or file), "DBMS Name", "DBMS Version", or another
  // keyword of the connection string. Never a password.
  QVariant Properties(const QString& name) const;

  // Runs a statement. Returns a record set (open when the statement returned
  // rows, closed otherwise), or null when the statement failed.
  std::shared_ptr<Recordset> Execute(const QString& sql, const Params& params = Params());
  // Runs a statement without rows and reports how many rows it changed.
  bool Execute(const QString& sql, long long& recordsAffected, const Params& params = Params());

  // For a statement whose failure the caller ignores: inside a transaction it
  // runs under a savepoint, so that a failure leaves the transaction usable
  // (PostgreSQL would otherwise refuse every later statement).
  bool ExecuteGuarded(const QString& sql, const Params& params = Params(),
                      long long* recordsAffected = nullptr);

  // One level deep. On SQLite the transaction takes the write lock at once
  // (BEGIN IMMEDIATE), so two writers queue instead of deadlocking. A commit
  // that fails rolls the transaction back.
  bool BeginTrans();
  bool CommitTrans();
  bool RollbackTrans();
  bool InTransaction() const;

  const Error& LastError() const { return error_; }

  // For the Command object and the tests.
  enum class Engine { None, SQLite, PostgreSQL, ODBC };
  Engine engine() const;
  std::shared_ptr<detail::Session> session() const { return session_; }
  // Runs on the connection with a given timeout (seconds, 0 = none); the
  // command object's own entry point. Null result on failure.
  std::shared_ptr<Recordset> run(const QString& sql, const Params& params, long timeout,
                                 long long* recordsAffected);
  bool fail(long number, const QString& description, const QString& sqlState = QString(),
            const QString& native = QString());
  bool failQt(const QSqlError& error, long number = errStatementFailed);

 private:
  Connection() = default;
  bool openSession(const QString& connectionString, const QString& userID,
                   const QString& password);
  bool applyTimeout(long seconds);
  bool simple(const QString& sql);
  bool loseCommitReply();

  std::shared_ptr<detail::Session> session_;
  QString connectionString_;  // without passwords
  QString provider_;
  Error error_;
};

// ---- Command -------------------------------------------------------------

struct Parameter {
  QString Name;
  long Type = adVarWChar;
  long Direction = adParamInput;
  long Size = 0;
  QVariant Value;
};

class ParameterCollection {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  void Append(const Parameter& parameter) { items_.push_back(parameter); }
  // Fetches the parameter list of the stored procedure CommandText from the
  // server (ODBC only).
  bool Refresh();
  // By position, or by name (case-insensitive; "@pNoStr" also finds pNoStr).
  Parameter& Item(int index);
  Parameter& Item(const QString& name);
  Parameter& operator()(int index) { return Item(index); }
  Parameter& operator()(const QString& name) { return Item(name); }
  void clear() { items_.clear(); }

 private:
  friend class Command;
  class Command* cmd_ = nullptr;
  std::vector<Parameter> items_;
  Parameter missing_;
};

class Command {
 public:
  Command();
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  std::shared_ptr<Connection> ActiveConnection;
  QString CommandText;
  long CommandType = adCmdText;
  long CommandTimeout = 30;

  Parameter CreateParameter(const QString& name = QString(), long type = adEmpty,
                            long direction = adParamInput, long size = 0,
                            const QVariant& value = QVariant()) const;
  ParameterCollection& Parameters() { return parameters_; }
  Parameter& Parameters(int index) { return parameters_.Item(index); }
  Parameter& Parameters(const QString& name) { return parameters_.Item(name); }

  // Runs the command: a text with "?" placeholders bound to the input
  // parameters in order, or a stored procedure whose output parameters are
  // filled afterwards. Null on failure.
  std::shared_ptr<Recordset> Execute();

  const Error& LastError() const { return error_; }

 private:
  friend class ParameterCollection;
  bool fail(long number, const QString& description);
  std::shared_ptr<Recordset> executeProcedure();

  ParameterCollection parameters_;
  Error error_;
};

}  // namespace db
