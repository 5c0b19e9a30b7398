#pragma once
// The floors of the benchmarks: the same work done by the bare drivers, libpq
// on PostgreSQL (the library Qt's driver is built on) and the sqlite3 library
// on SQLite, with nothing of the program in between.

#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

// The test server the environment names (BVR_TEST_PG, as scripts/test sets it).
inline std::string PgConninfo(const QString& database, int port = 0) {
  const QString address = qEnvironmentVariable("BVR_TEST_PG").trimmed();
  const int colon = address.lastIndexOf(u':');
  const QString host = colon < 0 ? address : address.left(colon);
  const QString p = port ? QString::number(port) : colon < 0 ? QStringLiteral("5432") : address.mid(colon + 1);
  QString info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                     .arg(host, p, database, qEnvironmentVariable("BVR_TEST_PGUSER", QStringLiteral("postgres")));
  const QString password = qEnvironmentVariable("BVR_TEST_PGPASSWORD");
  if (!password.isEmpty()) info += QStringLiteral(" password=") + password;
  return info.toStdString();
}

// A libpq connection and the statements of one unit of work sent in one
// pipeline: every statement goes out before the first answer is read, so
// the whole unit costs one round trip.
class PgPipeline {
 public:
  explicit PgPipeline(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {}
  ~PgPipeline() { PQfinish(conn_); }
  PgPipeline(const PgPipeline&) = delete;
  PgPipeline& operator=(const PgPipeline&) = delete;

  bool ok() const { return PQstatus(conn_) == CONNECTION_OK; }
  std::string error() const { return PQerrorMessage(conn_); }
  PGconn* conn() { return conn_; }

  // A statement with "$n" parameters, as text the server types by context.
  bool send(const char* sql, const std::vector<std::string>& params = {}) {
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    ++sent_;
    return PQsendQueryParams(conn_, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0) == 1;
  }

  // Sends what was queued and reads every answer; false when a statement failed.
  bool run() {
    if (PQpipelineSync(conn_) != 1 || !flush()) return false;
    bool good = true;
    for (int i = 0; i < sent_; ++i) {
      while (PGresult* r = PQgetResult(conn_)) {
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
          if (good) error_ = PQresultErrorMessage(r);
          good = false;
        }
        PQclear(r);
      }
    }
    PGresult* sync = PQgetResult(conn_);
    good = good && sync && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
    PQclear(sync);
    sent_ = 0;
    return good;
  }
  bool begin() { return PQenterPipelineMode(conn_) == 1 && PQsetnonblocking(conn_, 1) == 0; }
  bool end() { return PQexitPipelineMode(conn_) == 1 && PQsetnonblocking(conn_, 0) == 0; }
  const std::string& statementError() const { return error_; }

 private:
  // Writes everything, reading the answers that come meanwhile so that
  // neither side waits for the other with full buffers.
  bool flush() {
    for (;;) {
      const int r = PQflush(conn_);
      if (r == 0) return true;
      if (r < 0) return false;
      pollfd p{PQsocket(conn_), POLLIN | POLLOUT, 0};
      if (::poll(&p, 1, -1) < 0) return false;
      if ((p.revents & POLLIN) && PQconsumeInput(conn_) != 1) return false;
    }
  }

  PGconn* conn_;
  int sent_ = 0;
  std::string error_;
};

// A prepared sqlite3 statement, bound by position and run to its end.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~SqliteStatement() { sqlite3_finalize(stmt_); }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool run(const std::vector<std::string>& params = {}) {
    if (!stmt_) return false;
    for (size_t i = 0; i < params.size(); ++i)
      sqlite3_bind_text(stmt_, int(i + 1), params[i].c_str(), int(params[i].size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc == SQLITE_DONE;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};
