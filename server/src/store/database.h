// Database access: SQLite by default (one connection), or PostgreSQL (a pool of connections),
// every statement prepared and bound. A statement is made only with a DbLock in hand, the proof
// that this thread holds a connection: holding it is something the compiler checks, not a rule
// callers must remember.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/result.h"
#include "core/metrics.h"
#include "store/sql_connection.h"

struct sqlite3;

namespace wordgame::server {

class Statement {
 public:
  // A null statement is one that could not be made; it fails without running.
  explicit Statement(std::unique_ptr<SqlStatement> stmt, Histogram* timing = nullptr)
      : stmt_(std::move(stmt)), failed_(!stmt_), timing_(timing) {}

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
  Histogram* timing_;  // the first step runs the statement: that one is timed
};

class Database;
struct PooledConnection;

// Proof that this thread holds a connection of the database. Nested locks on one thread share
// the connection the outer one took, so a unit of work may call store functions that lock again
// and their statements run inside that unit; the connection goes back to the pool when the
// outermost lock ends, which must be before the Database ends.
class DbLock {
 public:
  DbLock(DbLock&& other) noexcept : db_(other.db_), slot_(other.slot_) { other.slot_ = nullptr; }
  DbLock& operator=(DbLock&&) = delete;
  ~DbLock();

 private:
  friend class Database;
  friend class Transaction;
  DbLock(Database& db, PooledConnection& slot) : db_(&db), slot_(&slot) {}
  Database* db_;
  PooledConnection* slot_;
};

// A connection of the pool and what its holder has done with it.
struct PooledConnection {
  std::unique_ptr<SqlConnection> conn;
  std::thread::id holder;  // guarded by the pool's mutex while depth is 0; the holder's own after
  int depth = 0;           // nested locks of the holder
  int refusing = 0;        // open units of work whose BEGIN failed
  std::string refusal;
};

using ConnectionFactory = std::function<Result<std::unique_ptr<SqlConnection>>()>;

class Database {
 public:
  // TARGET is a file path (SQLite) or a "postgresql://" / "postgres://" connection address.
  // The database keeps up to POOL_SIZE connections, opened as concurrent work needs them. On
  // SQLite they read side by side and write one at a time (see SqliteConnection).
  static Result<std::unique_ptr<Database>> Open(const std::string& target, int pool_size = 1);
  static bool IsServerAddress(const std::string& target);
  // FIRST is open already; CONNECT opens more, up to POOL_SIZE in all.
  Database(std::unique_ptr<SqlConnection> first, int pool_size, ConnectionFactory connect);
  explicit Database(std::unique_ptr<SqlConnection> connection) : Database(std::move(connection), 1, nullptr) {}
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Waits for a free connection unless this thread holds one already.
  DbLock Lock();
  SqlDialect dialect() const { return dialect_; }
  int pool_size() const { return pool_size_; }
  // Connections open now (PostgreSQL opens them as they are needed).
  int connections_open();
  // Statements are prepared once per SQL text and connection, and reused. While a unit of work
  // that could not begin is open (see Transaction), every statement fails without running.
  Statement Prepare(const DbLock& lock, std::string_view sql);
  bool Exec(const DbLock& lock, std::string_view sql);
  // These read the connection this thread holds (none: false, 0, and why the pool last failed
  // to open a connection).
  bool InTransaction();
  std::int64_t LastInsertId();
  int Changes();
  std::string LastError();
  // Changes whenever another connection (the admin command line) may have changed settings.
  std::int64_t DataVersion();
  // The first raw SQLite connection (null for PostgreSQL).
  sqlite3* native_handle();
  // Installs a SQLite authorizer on every connection, open now or later (null: none), for tests
  // that make statements fail (one that refuses BEGIN); false on PostgreSQL. The authorizer may
  // be called from several threads at once.
  using SqliteAuthorizer = int (*)(void*, int, const char*, const char*, const char*, const char*);
  bool SetSqliteAuthorizer(SqliteAuthorizer authorizer, void* context);
  // Statements, BEGIN and COMMIT are timed into `timing` from now on (null: not timed).
  void TimeRoundTrips(Histogram* timing) { timing_ = timing; }
  Histogram* round_trip_timing() const { return timing_; }

 private:
  friend class DbLock;
  friend class Transaction;
  bool Holds(const DbLock& lock) const { return lock.db_ == this && lock.slot_ != nullptr; }
  PooledConnection* HeldByThisThread();  // with mutex_ held
  void Release(PooledConnection& slot);
  // Opens one more connection without holding mutex_; when that fails, the next try waits a while.
  void Grow(std::unique_lock<std::mutex>& guard);

  const SqlDialect dialect_;
  const int pool_size_;
  ConnectionFactory connect_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<PooledConnection>> slots_;  // guarded by mutex_; never shrinks
  int opening_ = 0;
  std::chrono::steady_clock::time_point next_growth_;  // after a failed open, wait before the next
  std::string last_error_;  // why the last connection could not be opened
  SqliteAuthorizer authorizer_ = nullptr;  // guarded by mutex_
  void* authorizer_context_ = nullptr;
  std::atomic<Histogram*> timing_{nullptr};
};

// One unit of work: takes a connection (the one this thread holds, if any), then BEGIN (IMMEDIATE
// on SQLite) … COMMIT, rolled back unless Commit() succeeds. Inside an open transaction it joins
// that one: the outer owner commits or rolls back the whole. When BEGIN fails the unit has failed
// (ok() is false) and, until it ends, its connection refuses every statement, so none of its
// writes can land in autocommit and a unit nested inside it fails as well.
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
