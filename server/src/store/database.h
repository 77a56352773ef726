// SQLite access: one connection in WAL mode, every statement prepared and bound. The connection
// is shared by the server's threads, so each unit of work holds the database lock (Lock()).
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

class Database {
 public:
  static Result<std::unique_ptr<Database>> Open(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(mutex_); }
  // Statements are prepared once per SQL text and reused; callers hold Lock().
  Statement Prepare(std::string_view sql);
  bool Exec(std::string_view sql);
  bool InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
  std::int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
  int Changes() const { return sqlite3_changes(db_); }
  std::string LastError() const { return sqlite3_errmsg(db_); }
  // Changes whenever another connection (the admin command line) commits.
  std::int64_t DataVersion();

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  struct Cached {
    sqlite3_stmt* stmt = nullptr;
    bool in_use = false;
  };
  sqlite3* db_;
  std::unordered_map<std::string, Cached> cache_;
  std::recursive_mutex mutex_;
};

// BEGIN IMMEDIATE … COMMIT, rolled back unless Commit() is called. Inside an open transaction
// it joins that one: the outer owner commits or rolls back the whole. Hold Lock() around it.
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db), outer_(db.InTransaction()) {
    if (!outer_) db_.Exec("BEGIN IMMEDIATE");
  }
  ~Transaction() {
    if (!done_ && !outer_) db_.Exec("ROLLBACK");
  }
  bool Commit() {
    done_ = true;
    return outer_ || db_.Exec("COMMIT");
  }

 private:
  Database& db_;
  bool outer_;
  bool done_ = false;
};

}  // namespace wordgame::server
