#include "store/sqlite_connection.h"

namespace wordgame::server {

namespace {
class SqliteStatement final : public SqlStatement {
 public:
  // A cached statement is reset and handed back when this object ends; any other is finalised.
  SqliteStatement(sqlite3_stmt* stmt, bool* in_use, SqliteConnection& conn)
      : stmt_(stmt), in_use_(in_use), conn_(conn) {
    if (in_use_) *in_use_ = true;
  }
  ~SqliteStatement() override {
    if (!in_use_) {
      sqlite3_finalize(stmt_);
    } else {
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
      *in_use_ = false;
    }
    if (took_gate_) conn_.LeaveGate();
  }
  bool Bind(int index, std::int64_t value) override { return sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK; }
  bool Bind(int index, std::string_view value) override {
    return sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
  }
  bool BindNull(int index) override { return sqlite3_bind_null(stmt_, index) == SQLITE_OK; }
  StepResult Step() override {
    if (!took_gate_ && !sqlite3_stmt_readonly(stmt_)) took_gate_ = conn_.TakeGate();
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return StepResult::Row;
    if (took_gate_) {
      // Its implicit transaction ends with the statement's last step.
      sqlite3_reset(stmt_);
      conn_.LeaveGate();
      took_gate_ = false;
    }
    return rc == SQLITE_DONE ? StepResult::Done : StepResult::Error;
  }
  std::int64_t Int(int column) const override { return sqlite3_column_int64(stmt_, column); }
  std::string Text(int column) const override {
    auto text = sqlite3_column_text(stmt_, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
  }
  bool IsNull(int column) const override { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

 private:
  sqlite3_stmt* stmt_;
  bool* in_use_;
  SqliteConnection& conn_;
  bool took_gate_ = false;
};
}  // namespace

Result<std::unique_ptr<SqliteConnection>> SqliteConnection::Open(const std::string& path,
                                                                 std::shared_ptr<std::mutex> write_gate,
                                                                 bool checkpoints) {
  sqlite3* raw = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &raw, flags, nullptr) != SQLITE_OK) {
    std::string message = raw ? sqlite3_errmsg(raw) : "out of memory";
    sqlite3_close(raw);
    return Error{"cannot open database " + path + ": " + message};
  }
  // Configured before it joins the gate: these pragmas write nothing, and a connection opened
  // while another holds the gate must not wait for it.
  auto conn = std::unique_ptr<SqliteConnection>(new SqliteConnection(raw, nullptr));
  sqlite3_busy_timeout(raw, 5000);
  if (!conn->Exec("PRAGMA journal_mode=WAL") || !conn->Exec("PRAGMA synchronous=NORMAL") ||
      !conn->Exec("PRAGMA foreign_keys=ON"))
    return Error{"cannot configure database: " + conn->LastError()};
  if (!checkpoints && !conn->Exec("PRAGMA wal_autocheckpoint=0"))
    return Error{"cannot configure database: " + conn->LastError()};
  conn->gate_ = std::move(write_gate);
  return conn;
}

SqliteConnection::~SqliteConnection() {
  // sqlite3_close refuses to close while statements remain, so these go first.
  for (auto& [sql, cached] : cache_) sqlite3_finalize(cached.stmt);
  sqlite3_close(db_);
}

std::unique_ptr<SqlStatement> SqliteConnection::Prepare(std::string_view sql) {
  std::string key(sql);
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           nullptr) != SQLITE_OK)
      return nullptr;
    it = cache_.emplace(std::move(key), Cached{stmt, false}).first;
  }
  // The same text may be in use further up the stack; that caller keeps it, this one gets a copy.
  if (it->second.in_use) {
    sqlite3_stmt* copy = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &copy, nullptr) != SQLITE_OK) {
      sqlite3_finalize(copy);
      return nullptr;
    }
    return std::make_unique<SqliteStatement>(copy, nullptr, *this);
  }
  return std::make_unique<SqliteStatement>(it->second.stmt, &it->second.in_use, *this);
}

bool SqliteConnection::Exec(std::string_view sql) {
  // A text may write or begin a transaction: it holds the gate, and keeps it while the
  // transaction it began is open.
  bool took = TakeGate();
  bool ok = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  if (took || holding_gate_) LeaveGate();  // kept while a transaction it began is open
  return ok;
}

bool SqliteConnection::TakeGate() {
  if (!gate_ || holding_gate_) return false;
  gate_->lock();
  holding_gate_ = true;
  return true;
}

void SqliteConnection::LeaveGate() {
  if (!holding_gate_ || InTransaction()) return;
  holding_gate_ = false;
  gate_->unlock();
}

std::int64_t SqliteConnection::DataVersion() {
  auto stmt = Prepare("PRAGMA data_version");
  return stmt && stmt->Step() == StepResult::Row ? stmt->Int(0) : -1;
}

}  // namespace wordgame::server
