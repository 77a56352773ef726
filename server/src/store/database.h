// Database access: one connection (SQLite by default, or PostgreSQL), every statement prepared and
// bound. The connection is shared by the server's threads, so a statement is made only with a
// DbLock in hand: holding the lock is something the compiler checks, not a rule callers must
// remember.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/result.h"
#include "store/sql_connection.h"

struct sqlite3;

namespace wordgame::server {

class Statement {
 public:
  // A null statement is one that could not be made; it fails without running.
  explicit Statement(std::unique_ptr<SqlStatement> stmt) : stmt_(std::move(stmt)), failed_(!stmt_) {}

  bool valid() const { return stmt_ != nullptr; }
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, std::string_view value);
  Statement& BindNull(int index);
  // True while a row is available; false at the end or on error (see failed()).
  bool Step();
  bool failed() const { return failed_; }
  // Runs to completion; false on error.
  bool Run();

  std::int64_t Int(int column) const { return stmt_->Int(column); }
  std::string Text(int column) const { return stmt_->Text(column); }
  bool IsNull(int column) const { return stmt_->IsNull(column); }

 private:
  std::unique_ptr<SqlStatement> stmt_;
  bool failed_;
};

class Database;

// Proof that this thread holds the database lock (a recursive one: a unit of work may call
// store functions that take it again).
class DbLock {
 public:
  DbLock(DbLock&&) = default;

 private:
  friend class Database;
  explicit DbLock(std::recursive_mutex& mutex) : lock_(mutex) {}
  std::unique_lock<std::recursive_mutex> lock_;
};

class Database {
 public:
  // TARGET is a file path (SQLite) or a "postgresql://" / "postgres://" connection address.
  static Result<std::unique_ptr<Database>> Open(const std::string& target);
  static bool IsServerAddress(const std::string& target);
  explicit Database(std::unique_ptr<SqlConnection> connection) : conn_(std::move(connection)) {}
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  DbLock Lock() { return DbLock(mutex_); }
  SqlDialect dialect() const { return conn_->dialect(); }
  // Statements are prepared once per SQL text and reused. While a unit of work that could not
  // begin is open (see Transaction), every statement fails without running.
  Statement Prepare(const DbLock& lock, std::string_view sql);
  bool Exec(const DbLock& lock, std::string_view sql);
  bool InTransaction() const { return conn_->InTransaction(); }
  std::int64_t LastInsertId() const { return conn_->LastInsertId(); }
  int Changes() const { return conn_->Changes(); }
  std::string LastError() const;
  // Changes whenever another connection (the admin command line) may have changed settings.
  std::int64_t DataVersion();
  // The raw SQLite connection (null for PostgreSQL), for the checkpoints and for tests that
  // install SQLite hooks (an authorizer that refuses BEGIN).
  sqlite3* native_handle();

 private:
  friend class Transaction;
  bool Holds(const DbLock& lock) const { return lock.lock_.mutex() == &mutex_ && lock.lock_.owns_lock(); }
  std::unique_ptr<SqlConnection> conn_;
  mutable std::recursive_mutex mutex_;
  int refusing_ = 0;  // open units of work whose BEGIN failed; guarded by mutex_
  std::string refusal_;
};

// One unit of work: takes the database lock, then BEGIN IMMEDIATE … COMMIT, rolled back unless
// Commit() succeeds. Inside an open transaction it joins that one: the outer owner commits or rolls
// back the whole. When BEGIN fails the unit has failed (ok() is false) and, until it ends, the
// database refuses every statement, so none of its writes can land in autocommit and a unit
// nested inside it fails as well.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool ok() const { return state_ != State::Failed; }
  const DbLock& lock() const { return lock_; }
  bool Commit();

 private:
  enum class State { Own, Joined, Failed, Done };
  Database& db_;
  DbLock lock_;
  State state_;
};

}  // namespace wordgame::server
