// The shared store for several server nodes: one libpq connection to a PostgreSQL server. Every
// statement is prepared on the server once per text (named "s1", "s2", ...) and run with bound
// text values; results are read whole, so the same text may run again while an earlier result is
// still being read. A connection the server dropped is re-established before the next unit of
// work (never inside one), and its statements prepared again.
#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/result.h"
#include "store/sql_connection.h"

namespace wordgame::server {

// "?1" (or "?") placeholders, as the store writes them, become PostgreSQL's "$1".
std::string NumberedPlaceholders(std::string_view sql);

// How long a statement may take before the database counts as unavailable: the server ends it
// there (statement_timeout), and the connection stops waiting a second later whatever the server
// does, so a database that hangs (stopped, not closed) holds no request longer than that.
inline constexpr std::chrono::milliseconds kStatementTimeout{5000};

class PostgresConnection final : public SqlConnection {
 public:
  static Result<std::unique_ptr<PostgresConnection>> Open(const std::string& address,
                                                          std::chrono::milliseconds timeout = kStatementTimeout);
  ~PostgresConnection() override;

  SqlDialect dialect() const override { return SqlDialect::Postgres; }
  std::unique_ptr<SqlStatement> Prepare(std::string_view sql) override;
  bool Exec(std::string_view sql) override;
  bool Begin() override;
  bool Commit() override;
  void Rollback() override;
  bool InTransaction() const override { return in_unit_; }
  std::int64_t LastInsertId() override;
  int Changes() const override { return changes_; }
  std::string LastError() const override { return error_; }
  std::int64_t DataVersion() override;

  // Called by statements with the outcome of a run.
  void Note(PGresult* result);
  // Runs a prepared statement with the time-out.
  PGresult* RunPrepared(const std::string& name, const std::vector<const char*>& values);

 private:
  PostgresConnection(PGconn* conn, std::chrono::milliseconds timeout) : conn_(conn), timeout_(timeout) {}
  // Session settings, for a new connection and again after a reset.
  void Configure();
  // Waits for the answer of what was just sent (when `sent`), at most the time-out and its grace;
  // past it the connection is given up and opened again before the next unit of work.
  PGresult* Await(bool sent);
  struct Prepared {
    std::string name;
    int parameters = 0;
  };
  // Outside a unit of work, a dropped connection is opened again; false if that fails.
  bool EnsureConnected();
  PGconn* conn_;
  std::chrono::milliseconds timeout_;
  bool abandoned_ = false;  // a statement got no answer in time; the session is no longer usable
  std::unordered_map<std::string, Prepared> prepared_;
  int next_name_ = 1;
  bool in_unit_ = false;
  int changes_ = 0;
  std::string error_;
};

}  // namespace wordgame::server
