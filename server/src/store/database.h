// SQLite access: one connection in WAL mode, every statement prepared and bound. The connection
// is shared by the server's threads, so a statement is made only with a DbLock in hand: holding
// the lock is something the compiler checks, not a rule callers must remember.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/result.h"

namespace wordgame::server {

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  // A statement from the connection's cache: reset and handed back when this object ends.
  Statement(sqlite3* db, sqlite3_stmt* cached, bool* in_use);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool valid() const { return stmt_ != nullptr; }
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, std::string_view value);
  Statement& BindNull(int index);
  // True while a row is available; false at the end or on error (see failed()).
  bool Step();
  bool failed() const { return failed_; }
  // Runs to completion; false on error.
  bool Run();

  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  bool* in_use_ = nullptr;  // set for a cached statement
  bool failed_ = false;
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
  static Result<std::unique_ptr<Database>> Open(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  DbLock Lock() { return DbLock(mutex_); }
  // Statements are prepared once per SQL text and reused. While a unit of work that could not
  // begin is open (see Transaction), every statement fails without running.
  Statement Prepare(const DbLock& lock, std::string_view sql);
  bool Exec(const DbLock& lock, std::string_view sql);
  bool InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
  std::int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
  int Changes() const { return sqlite3_changes(db_); }
  std::string LastError() const;
  // Changes whenever another connection (the admin command line) commits.
  std::int64_t DataVersion();
  // The raw connection, for tests that install SQLite hooks (an authorizer that refuses BEGIN).
  sqlite3* native_handle() { return db_; }

 private:
  friend class Transaction;
  bool Holds(const DbLock& lock) const { return lock.lock_.mutex() == &mutex_ && lock.lock_.owns_lock(); }
  explicit Database(sqlite3* db) : db_(db) {}
  struct Cached {
    sqlite3_stmt* stmt = nullptr;
    bool in_use = false;
  };
  sqlite3* db_;
  std::unordered_map<std::string, Cached> cache_;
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
