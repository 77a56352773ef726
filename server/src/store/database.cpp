#include "store/database.h"

namespace wordgame::server {

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  if (!db || sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
    stmt_ = nullptr;
    failed_ = true;
  }
}

Statement::Statement(sqlite3* db, sqlite3_stmt* cached, bool* in_use) : db_(db), stmt_(cached), in_use_(in_use) {
  *in_use_ = true;
}

Statement::~Statement() {
  if (!in_use_) {
    sqlite3_finalize(stmt_);
    return;
  }
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  *in_use_ = false;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  if (stmt_ && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) failed_ = true;
  return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
  if (stmt_ && sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                                 SQLITE_TRANSIENT) != SQLITE_OK)
    failed_ = true;
  return *this;
}

Statement& Statement::BindNull(int index) {
  if (stmt_ && sqlite3_bind_null(stmt_, index) != SQLITE_OK) failed_ = true;
  return *this;
}

bool Statement::Step() {
  if (!stmt_ || failed_) return false;
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) failed_ = true;
  return false;
}

bool Statement::Run() {
  while (Step()) {
  }
  return !failed_;
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const {
  auto text = sqlite3_column_text(stmt_, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Result<std::unique_ptr<Database>> Database::Open(const std::string& path) {
  sqlite3* raw = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &raw, flags, nullptr) != SQLITE_OK) {
    std::string message = raw ? sqlite3_errmsg(raw) : "out of memory";
    sqlite3_close(raw);
    return Error{"cannot open database " + path + ": " + message};
  }
  auto db = std::unique_ptr<Database>(new Database(raw));
  sqlite3_busy_timeout(raw, 5000);
  auto lock = db->Lock();
  if (!db->Exec(lock, "PRAGMA journal_mode=WAL") || !db->Exec(lock, "PRAGMA synchronous=NORMAL") ||
      !db->Exec(lock, "PRAGMA foreign_keys=ON"))
    return Error{"cannot configure database: " + db->LastError()};
  return db;
}

Database::~Database() {
  for (auto& [sql, cached] : cache_) sqlite3_finalize(cached.stmt);
  sqlite3_close(db_);
}

std::string Database::LastError() const {
  // Read under the lock that guards refusing_; the caller may hold it already (it is recursive).
  std::lock_guard lock(mutex_);
  if (refusing_ > 0) return refusal_;
  return sqlite3_errmsg(db_);
}

Statement Database::Prepare(const DbLock& lock, std::string_view sql) {
  if (!Holds(lock) || refusing_ > 0) return Statement(nullptr, std::string_view());
  std::string key(sql);
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           nullptr) != SQLITE_OK)
      return Statement(db_, sql);  // reports the error through failed()
    it = cache_.emplace(std::move(key), Cached{stmt, false}).first;
  }
  // The same text may be in use further up the stack; that caller keeps it, this one gets a copy.
  if (it->second.in_use) return Statement(db_, sql);
  return Statement(db_, it->second.stmt, &it->second.in_use);
}

bool Database::Exec(const DbLock& lock, std::string_view sql) {
  if (!Holds(lock) || refusing_ > 0) return false;
  // Only fixed texts of this program come here; values always go through Statement::Bind.
  return sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::int64_t Database::DataVersion() {
  auto lock = Lock();
  Statement stmt = Prepare(lock, "PRAGMA data_version");
  return stmt.Step() ? stmt.Int(0) : -1;
}

Transaction::Transaction(Database& db) : db_(db), lock_(db.Lock()), state_(State::Own) {
  if (db_.refusing_ > 0) {
    state_ = State::Failed;
  } else if (db_.InTransaction()) {
    state_ = State::Joined;
  } else if (!db_.Exec(lock_, "BEGIN IMMEDIATE")) {
    state_ = State::Failed;
    db_.refusal_ = std::string("cannot begin a transaction: ") + sqlite3_errmsg(db_.db_);
  }
  if (state_ == State::Failed) ++db_.refusing_;
}

Transaction::~Transaction() {
  if (state_ == State::Failed) --db_.refusing_;
  if (state_ == State::Own) db_.Exec(lock_, "ROLLBACK");
}

bool Transaction::Commit() {
  if (state_ == State::Failed) return false;
  if (state_ == State::Joined || state_ == State::Done) return true;
  // A COMMIT that fails leaves the transaction open; the destructor then rolls it back.
  if (!db_.Exec(lock_, "COMMIT")) return false;
  state_ = State::Done;
  return true;
}

}  // namespace wordgame::server
