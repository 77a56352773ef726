// The embedded store: a SQLite connection in WAL mode, statements prepared once per text and
// reused. The connections of one pool read side by side (WAL readers never wait) and share a
// write gate: a transaction, or a statement that writes outside one, holds it from its start to
// its end, so writers take turns in this process instead of meeting SQLite's busy handler, which
// sleeps.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "common/result.h"
#include "store/sql_connection.h"

namespace wordgame::server {

class SqliteConnection final : public SqlConnection {
 public:
  // WRITE_GATE is shared by the connections of one pool (null: this one alone). A connection
  // opened beside others does not checkpoint on its own: the row writer's checkpoints do.
  static Result<std::unique_ptr<SqliteConnection>> Open(const std::string& path,
                                                        std::shared_ptr<std::mutex> write_gate = nullptr,
                                                        bool checkpoints = true);
  ~SqliteConnection() override;

  SqlDialect dialect() const override { return SqlDialect::Sqlite; }
  std::unique_ptr<SqlStatement> Prepare(std::string_view sql) override;
  bool Exec(std::string_view sql) override;
  bool Begin() override { return Exec("BEGIN IMMEDIATE"); }
  bool Commit() override { return Exec("COMMIT"); }
  void Rollback() override { Exec("ROLLBACK"); }
  // The write gate around a statement that writes outside a transaction; nothing when this
  // connection holds it already (or has none). TakeGate() is true when it took it.
  bool TakeGate();
  void LeaveGate();
  bool InTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }
  std::int64_t LastInsertId() override { return sqlite3_last_insert_rowid(db_); }
  int Changes() const override { return sqlite3_changes(db_); }
  std::string LastError() const override { return sqlite3_errmsg(db_); }
  std::int64_t DataVersion() override;
  sqlite3* handle() { return db_; }

 private:
  SqliteConnection(sqlite3* db, std::shared_ptr<std::mutex> gate) : db_(db), gate_(std::move(gate)) {}
  struct Cached {
    sqlite3_stmt* stmt = nullptr;
    bool in_use = false;
  };
  sqlite3* db_;
  std::shared_ptr<std::mutex> gate_;
  bool holding_gate_ = false;
  std::unordered_map<std::string, Cached> cache_;
};

}  // namespace wordgame::server
