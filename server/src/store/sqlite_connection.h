// The embedded store: one SQLite connection in WAL mode, statements prepared once per text and
// reused.
#pragma once

#include <sqlite3.h>

#include <string>
#include <unordered_map>

#include "common/result.h"
#include "store/sql_connection.h"

namespace wordgame::server {

class SqliteConnection final : public SqlConnection {
 public:
  static Result<std::unique_ptr<SqliteConnection>> Open(const std::string& path);
  ~SqliteConnection() override;

  SqlDialect dialect() const override { return SqlDialect::Sqlite; }
  std::unique_ptr<SqlStatement> Prepare(std::string_view sql) override;
  bool Exec(std::string_view sql) override;
  // IMMEDIATE takes SQLite's write lock at BEGIN, so a competing writer makes this call fail
  // instead of the first write halfway through the transaction.
  bool Begin() override { return Exec("BEGIN IMMEDIATE"); }
  bool Commit() override { return Exec("COMMIT"); }
  void Rollback() override { Exec("ROLLBACK"); }
  // SQLite turns autocommit off at BEGIN and back on when the transaction ends. Asking the
  // connection, not a flag kept here, also covers a rollback SQLite does by itself after an error.
  bool InTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }
  std::int64_t LastInsertId() override { return sqlite3_last_insert_rowid(db_); }
  // Counts the rows of the last finished INSERT, UPDATE or DELETE; other statements leave the
  // number as it was.
  int Changes() const override { return sqlite3_changes(db_); }
  std::string LastError() const override { return sqlite3_errmsg(db_); }
  std::int64_t DataVersion() override;
  sqlite3* handle() { return db_; }

 private:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  struct Cached {
    sqlite3_stmt* stmt = nullptr;
    bool in_use = false;
  };
  sqlite3* db_;
  std::unordered_map<std::string, Cached> cache_;
};

}  // namespace wordgame::server
