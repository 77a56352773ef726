#include "store/background_writer.h"

#include <algorithm>
#include <chrono>

namespace wordgame::server {

namespace {
constexpr std::size_t kWakeAtRows = 256;
constexpr auto kBatchInterval = std::chrono::milliseconds(20);
}  // namespace

BackgroundWriter::BackgroundWriter(Database& db, std::string path, Log& log)
    : db_(db), path_(std::move(path)), log_(log) {
  if (sqlite3_open_v2(path_.c_str(), &checkpoint_db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    log_.Line("checkpoint connection failed; SQLite checkpoints on its own");
    sqlite3_close(checkpoint_db_);
    checkpoint_db_ = nullptr;
  } else {
    sqlite3_busy_timeout(checkpoint_db_, 1000);
    auto lock = db_.Lock();
    db_.Exec("PRAGMA wal_autocheckpoint=0");
  }
  thread_ = std::thread([this] { Run(); });
}

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  Checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
  if (checkpoint_db_) {
    auto lock = db_.Lock();
    db_.Exec("PRAGMA wal_autocheckpoint=1000");
  }
  sqlite3_close(checkpoint_db_);
}

void BackgroundWriter::Append(PendingRow row) {
  bool full;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(row));
    full = queue_.size() >= kWakeAtRows;
  }
  // The writer also wakes on its own every few milliseconds; waking it for each row would cost
  // the game a system call per row.
  if (full) wake_.notify_one();
}

void BackgroundWriter::Flush() {
  std::unique_lock lock(mutex_);
  flush_requested_ = true;
  wake_.notify_one();
  idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
  flush_requested_ = false;
}

void BackgroundWriter::Checkpoint(int mode) {
  if (!checkpoint_db_) return;
  int rc = sqlite3_wal_checkpoint_v2(checkpoint_db_, nullptr, mode, nullptr, nullptr);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) log_.Line(std::string("checkpoint: ") + sqlite3_errmsg(checkpoint_db_));
}

void BackgroundWriter::Run() {
  auto next_checkpoint = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  std::unique_lock lock(mutex_);
  while (true) {
    auto until = std::min(next_checkpoint, std::chrono::steady_clock::now() + kBatchInterval);
    wake_.wait_until(lock, until, [this] {
      return stopping_ || flush_requested_ || queue_.size() >= kWakeAtRows;
    });
    if (!queue_.empty()) {
      std::deque<PendingRow> batch;
      batch.swap(queue_);
      writing_ = true;
      lock.unlock();
      WriteBatch(batch);
      lock.lock();
      writing_ = false;
    }
    if (queue_.empty()) idle_.notify_all();
    if (std::chrono::steady_clock::now() >= next_checkpoint) {
      lock.unlock();
      Checkpoint(SQLITE_CHECKPOINT_PASSIVE);
      lock.lock();
      next_checkpoint = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    }
    if (stopping_ && queue_.empty()) return;
  }
}

void BackgroundWriter::WriteBatch(std::deque<PendingRow>& batch) {
  auto lock = db_.Lock();
  Transaction tx(db_);
  for (const auto& row : batch) {
    auto stmt = db_.Prepare(
        "INSERT INTO match_rows(match_id, account_id, idx, word, marks, after_loss) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    if (!stmt.Bind(1, row.match).Bind(2, row.account).Bind(3, static_cast<std::int64_t>(row.index)).Bind(4, row.word)
             .Bind(5, row.marks).Bind(6, row.after_loss ? 1 : 0).Run())
      log_.Line("cannot record a row: " + db_.LastError());
  }
  if (!tx.Commit()) log_.Line("cannot commit rows: " + db_.LastError());
}

}  // namespace wordgame::server
