// What the store needs from a database engine: prepared statements with bound values, units of
// work and a few counters. SQLite (embedded, the default) and PostgreSQL (a shared server for
// several nodes) implement it; the stores above speak only to Database, which owns one of these.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace wordgame::server {

enum class StepResult { Row, Done, Error };

class SqlStatement {
 public:
  virtual ~SqlStatement() = default;
  virtual bool Bind(int index, std::int64_t value) = 0;
  virtual bool Bind(int index, std::string_view value) = 0;
  virtual bool BindNull(int index) = 0;
  virtual StepResult Step() = 0;
  virtual std::int64_t Int(int column) const = 0;
  virtual std::string Text(int column) const = 0;
  virtual bool IsNull(int column) const = 0;
};

enum class SqlDialect { Sqlite, Postgres };

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual SqlDialect dialect() const = 0;
  // Null when the text cannot be prepared; LastError() says why.
  virtual std::unique_ptr<SqlStatement> Prepare(std::string_view sql) = 0;
  // Fixed texts of this program only (schema, pragmas); values always go through a statement.
  virtual bool Exec(std::string_view sql) = 0;
  virtual bool Begin() = 0;
  // True only when the unit of work is durably committed.
  virtual bool Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool InTransaction() const = 0;
  virtual std::int64_t LastInsertId() = 0;
  virtual int Changes() const = 0;
  virtual std::string LastError() const = 0;
  // Changes whenever settings may have been changed by someone else (the admin command line).
  virtual std::int64_t DataVersion() = 0;
};

}  // namespace wordgame::server
