/*
 * Lends pooled SQL connections to threads and runs statements and transactions on them, for SQLite
 * and PostgreSQL alike. A thread takes a connection with Lock, prepares statements against that
 * lock and gives the connection back when its outermost lock ends. mutex_ guards the pool's
 * bookkeeping, while the holding thread can use its connection without it. Errors are kept, not
 * thrown: a statement remembers its failure, and LastError must be asked while the lock is still
 * held to hear from that connection.
 */
#include "store/database.h"

#include <algorithm>

#include "store/postgres_connection.h"
#include "store/sqlite_connection.h"

namespace wordgame::server {

// A failed bind is only remembered here; Step then refuses to run, so a chain of binds needs one
// check at its end, by Run or failed().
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
  auto started = timing_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  StepResult result = stmt_->Step();
  // Cleared after the first step, so a query that yields three rows is stepped four times but
  // gives one observation.
  if (timing_) {
    timing_->ObserveSince(started);
    timing_ = nullptr;
  }
  switch (result) {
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

namespace {
// After a connection could not be opened, the pool waits this long before it tries to grow
// again, so a database that is away is not asked for a new session by every request.
constexpr auto kGrowthPause = std::chrono::seconds(1);
}  // namespace

bool Database::IsServerAddress(const std::string& target) {
  return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

// The first connection is opened here, so a target that cannot be opened fails at once; later ones
// come from the factory when Lock needs them. The factory copies the target because it outlives
// this call. A size below 2 gives SQLite a single connection and no gate.
Result<std::unique_ptr<Database>> Database::Open(const std::string& target, int pool_size) {
  if (IsServerAddress(target)) {
    auto conn = PostgresConnection::Open(target);
    if (!conn) return conn.error();
    ConnectionFactory connect = [target]() -> Result<std::unique_ptr<SqlConnection>> {
      auto more = PostgresConnection::Open(target);
      if (!more) return more.error();
      return std::unique_ptr<SqlConnection>(std::move(more.value()));
    };
    return std::make_unique<Database>(std::move(conn.value()), std::max(pool_size, 1), std::move(connect));
  }
  // Several SQLite connections read side by side; their writers take turns at one gate.
  auto gate = pool_size > 1 ? std::make_shared<std::mutex>() : nullptr;
  auto conn = SqliteConnection::Open(target, gate);
  if (!conn) return conn.error();
  if (!gate) return std::make_unique<Database>(std::move(conn.value()));
  ConnectionFactory connect = [target, gate]() -> Result<std::unique_ptr<SqlConnection>> {
    auto more = SqliteConnection::Open(target, gate, false);
    if (!more) return more.error();
    return std::unique_ptr<SqlConnection>(std::move(more.value()));
  };
  return std::make_unique<Database>(std::move(conn.value()), pool_size, std::move(connect));
}

// Members are initialised in the order the class declares them, so pool_size_ tests connect before
// connect_ takes it over. Without a factory the size is forced to 1, which the first slot already
// fills, so Lock never calls an empty connect_.
Database::Database(std::unique_ptr<SqlConnection> first, int pool_size, ConnectionFactory connect)
    : dialect_(first->dialect()), pool_size_(connect ? std::max(pool_size, 1) : 1), connect_(std::move(connect)) {
  slots_.push_back(std::make_unique<PooledConnection>());
  slots_.back()->conn = std::move(first);
}

PooledConnection* Database::HeldByThisThread() {
  auto self = std::this_thread::get_id();
  for (auto& slot : slots_)
    if (slot->depth > 0 && slot->holder == self) return slot.get();
  return nullptr;
}

DbLock Database::Lock() {
  std::unique_lock guard(mutex_);
  if (PooledConnection* held = HeldByThisThread()) {
    ++held->depth;
    return DbLock(*this, *held);
  }
  while (true) {
    for (auto& slot : slots_) {
      if (slot->depth > 0) continue;
      slot->holder = std::this_thread::get_id();
      slot->depth = 1;
      return DbLock(*this, *slot);
    }
    // Connections being opened count too: with a pool of 4, three slots and one open under way, 3
    // + 1 < 4 is false and this thread waits instead of opening a fifth.
    if (static_cast<int>(slots_.size()) + opening_ < pool_size_ && std::chrono::steady_clock::now() >= next_growth_) {
      // Whether or not it worked, look again: a connection may have come back meanwhile, and
      // its notice went to nobody. A failed open has put off the next one, so this never spins.
      Grow(guard);
      continue;
    }
    freed_.wait(guard);
  }
}

void Database::Grow(std::unique_lock<std::mutex>& guard) {
  // The place is reserved before the mutex is let go. Opening can be slow, and other threads must
  // be able to take and release connections meanwhile.
  ++opening_;
  guard.unlock();
  auto opened = connect_();
  guard.lock();
  --opening_;
  if (!opened) {
    last_error_ = opened.error().message;
    next_growth_ = std::chrono::steady_clock::now() + kGrowthPause;
    return;
  }
  if (authorizer_)
    sqlite3_set_authorizer(static_cast<SqliteConnection&>(*opened.value()).handle(), authorizer_, authorizer_context_);
  slots_.push_back(std::make_unique<PooledConnection>());
  slots_.back()->conn = std::move(opened.value());
}

void Database::Release(PooledConnection& slot) {
  {
    std::lock_guard guard(mutex_);
    if (--slot.depth > 0) return;
    slot.holder = {};
  }
  freed_.notify_one();
}

DbLock::~DbLock() {
  if (slot_) db_->Release(*slot_);
}

int Database::connections_open() {
  std::lock_guard guard(mutex_);
  return static_cast<int>(slots_.size());
}

bool Database::InTransaction() {
  std::lock_guard guard(mutex_);
  PooledConnection* held = HeldByThisThread();
  return held && held->conn->InTransaction();
}

std::int64_t Database::LastInsertId() {
  std::unique_lock guard(mutex_);
  PooledConnection* held = HeldByThisThread();
  guard.unlock();  // only this thread uses the connection it holds
  return held ? held->conn->LastInsertId() : 0;
}

int Database::Changes() {
  std::lock_guard guard(mutex_);
  PooledConnection* held = HeldByThisThread();
  return held ? held->conn->Changes() : 0;
}

std::string Database::LastError() {
  std::lock_guard guard(mutex_);
  PooledConnection* held = HeldByThisThread();
  if (!held) return last_error_;
  if (held->refusing > 0) return held->refusal;
  return held->conn->LastError();
}

Statement Database::Prepare(const DbLock& lock, std::string_view sql) {
  // A refused statement is a null one: it starts out failed, its binds do nothing and Step returns
  // false, so callers meet it on their usual error path.
  if (!Holds(lock) || lock.slot_->refusing > 0) return Statement(nullptr);
  return Statement(lock.slot_->conn->Prepare(sql), timing_.load(std::memory_order_relaxed));
}

bool Database::Exec(const DbLock& lock, std::string_view sql) {
  if (!Holds(lock) || lock.slot_->refusing > 0) return false;
  return lock.slot_->conn->Exec(sql);
}

std::int64_t Database::DataVersion() {
  auto lock = Lock();
  return lock.slot_->conn->DataVersion();
}

sqlite3* Database::native_handle() {
  std::lock_guard guard(mutex_);
  auto* sqlite = dynamic_cast<SqliteConnection*>(slots_.front()->conn.get());
  return sqlite ? sqlite->handle() : nullptr;
}

bool Database::SetSqliteAuthorizer(SqliteAuthorizer authorizer, void* context) {
  std::lock_guard guard(mutex_);
  if (dialect_ != SqlDialect::Sqlite) return false;
  authorizer_ = authorizer;
  authorizer_context_ = context;
  for (auto& slot : slots_) sqlite3_set_authorizer(static_cast<SqliteConnection&>(*slot->conn).handle(), authorizer, context);
  return true;
}

namespace {
template <typename Call>
bool TimedCall(Histogram* timing, Call call) {
  if (!timing) return call();
  auto started = std::chrono::steady_clock::now();
  bool ok = call();
  timing->ObserveSince(started);
  return ok;
}
}  // namespace

// A unit nested in a failed one fails without trying BEGIN, and the first refusal text stays. Each
// failed unit adds one to refusing and takes it off at its end, so the connection accepts
// statements again only when the outermost of them is gone.
Transaction::Transaction(Database& db) : db_(db), lock_(db.Lock()), state_(State::Own) {
  PooledConnection& slot = *lock_.slot_;
  if (slot.refusing > 0) {
    state_ = State::Failed;
  } else if (slot.conn->InTransaction()) {
    state_ = State::Joined;
  } else if (!TimedCall(db.round_trip_timing(), [&] { return slot.conn->Begin(); })) {
    state_ = State::Failed;
    slot.refusal = "cannot begin a transaction: " + slot.conn->LastError();
  }
  if (state_ == State::Failed) ++slot.refusing;
}

// Runs before lock_ is destroyed, so the rollback happens while the connection is still held. A
// joined unit does nothing here: its writes stay in the outer transaction, whose owner must not
// commit if they are to be dropped.
Transaction::~Transaction() {
  PooledConnection& slot = *lock_.slot_;
  if (state_ == State::Failed) --slot.refusing;
  if (state_ == State::Own) slot.conn->Rollback();
}

bool Transaction::Commit() {
  if (state_ == State::Failed) return false;
  // True from a joined unit does not mean its writes are stored; that waits for the outer owner's
  // commit.
  if (state_ == State::Joined || state_ == State::Done) return true;
  // A COMMIT that fails may leave the transaction open; the destructor then rolls it back.
  if (!TimedCall(db_.round_trip_timing(), [&] { return lock_.slot_->conn->Commit(); })) return false;
  state_ = State::Done;
  return true;
}

}  // namespace wordgame::server
