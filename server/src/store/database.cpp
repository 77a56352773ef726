#include "store/database.h"

#include "store/postgres_connection.h"
#include "store/sqlite_connection.h"

namespace wordgame::server {

Statement& Statement::Bind(int index, std::int64_t value) {
  if (stmt_ && !stmt_->Bind(index, value)) failed_ = true;
  return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
  if (stmt_ && !stmt_->Bind(index, value)) failed_ = true;
  return *this;
}

Statement& Statement::BindNull(int index) {
  if (stmt_ && !stmt_->BindNull(index)) failed_ = true;
  return *this;
}

bool Statement::Step() {
  if (!stmt_ || failed_) return false;
  switch (stmt_->Step()) {
    case StepResult::Row:
      return true;
    case StepResult::Done:
      return false;
    case StepResult::Error:
      break;
  }
  failed_ = true;
  return false;
}

bool Statement::Run() {
  while (Step()) {
  }
  return !failed_;
}

bool Database::IsServerAddress(const std::string& target) {
  return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

Result<std::unique_ptr<Database>> Database::Open(const std::string& target) {
  if (IsServerAddress(target)) {
    auto conn = PostgresConnection::Open(target);
    if (!conn) return conn.error();
    return std::make_unique<Database>(std::move(conn.value()));
  }
  auto conn = SqliteConnection::Open(target);
  if (!conn) return conn.error();
  return std::make_unique<Database>(std::move(conn.value()));
}

std::string Database::LastError() const {
  // Read under the lock that guards refusing_; the caller may hold it already (it is recursive).
  std::lock_guard lock(mutex_);
  if (refusing_ > 0) return refusal_;
  return conn_->LastError();
}

Statement Database::Prepare(const DbLock& lock, std::string_view sql) {
  if (!Holds(lock) || refusing_ > 0) return Statement(nullptr);
  return Statement(conn_->Prepare(sql));
}

bool Database::Exec(const DbLock& lock, std::string_view sql) {
  if (!Holds(lock) || refusing_ > 0) return false;
  return conn_->Exec(sql);
}

std::int64_t Database::DataVersion() {
  auto lock = Lock();
  return conn_->DataVersion();
}

sqlite3* Database::native_handle() {
  auto* sqlite = dynamic_cast<SqliteConnection*>(conn_.get());
  return sqlite ? sqlite->handle() : nullptr;
}

Transaction::Transaction(Database& db) : db_(db), lock_(db.Lock()), state_(State::Own) {
  if (db_.refusing_ > 0) {
    state_ = State::Failed;
  } else if (db_.InTransaction()) {
    state_ = State::Joined;
  } else if (!db_.conn_->Begin()) {
    state_ = State::Failed;
    db_.refusal_ = "cannot begin a transaction: " + db_.conn_->LastError();
  }
  if (state_ == State::Failed) ++db_.refusing_;
}

Transaction::~Transaction() {
  if (state_ == State::Failed) --db_.refusing_;
  if (state_ == State::Own) db_.conn_->Rollback();
}

bool Transaction::Commit() {
  if (state_ == State::Failed) return false;
  if (state_ == State::Joined || state_ == State::Done) return true;
  // A COMMIT that fails may leave the transaction open; the destructor then rolls it back.
  if (!db_.conn_->Commit()) return false;
  state_ = State::Done;
  return true;
}

}  // namespace wordgame::server
