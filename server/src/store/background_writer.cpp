#include "store/background_writer.h"

#include <algorithm>
#include <chrono>

namespace wordgame::server {

namespace {
// How long the first row of a group waits for others. Under load the rows that arrive while one
// commit runs make the next group anyway; the window only gathers a few more, so it is kept far
// below the 20 ms a player may wait for "submitted" (2 ms cost 2 ms of median latency for no
// measurable gain in throughput).
constexpr auto kGroupWindow = std::chrono::microseconds(500);
constexpr std::size_t kMaxGroupRows = 512;
// How long a group that could not be written waits before the next try.
constexpr auto kRetryPause = std::chrono::milliseconds(200);
}  // namespace

BackgroundWriter::BackgroundWriter(Database& db, std::string path, Log& log)
    : db_(db), path_(std::move(path)), log_(log) {
  // PostgreSQL keeps its own log; only SQLite's write-ahead log is checkpointed from here.
  bool checkpoints = db_.dialect() == SqlDialect::Sqlite;
  if (checkpoints && sqlite3_open_v2(path_.c_str(), &checkpoint_db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    log_.Line("checkpoint connection failed; SQLite checkpoints on its own");
    sqlite3_close(checkpoint_db_);
    checkpoint_db_ = nullptr;
  } else if (checkpoints) {
    sqlite3_busy_timeout(checkpoint_db_, 1000);
    auto lock = db_.Lock();
    db_.Exec(lock, "PRAGMA wal_autocheckpoint=0");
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
    db_.Exec(lock, "PRAGMA wal_autocheckpoint=1000");
  }
  sqlite3_close(checkpoint_db_);
}

void BackgroundWriter::Append(PendingRow row) {
  bool wake;
  {
    std::lock_guard lock(mutex_);
    if (queued_rows_ == 0) first_row_at_ = std::chrono::steady_clock::now();
    wake = queue_.empty() || queued_rows_ + 1 == kMaxGroupRows;
    queue_.emplace_back(std::move(row));
    ++queued_rows_;
  }
  // Only the first entry and a full group wake the writer: a wake per row would cost the game a
  // system call per row.
  if (wake) wake_.notify_one();
}

void BackgroundWriter::AfterQueued(std::function<void()> action) {
  std::unique_lock lock(mutex_);
  if (queue_.empty() && !writing_) {
    // Run under the mutex, so nothing queued after this call can overtake it.
    action();
    return;
  }
  // The writer is busy or woken already: it takes this entry with the group after the current one.
  queue_.emplace_back(std::move(action));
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
    wake_.wait_until(lock, next_checkpoint, [this] { return stopping_ || !queue_.empty(); });
    if (queued_rows_ > 0)
      wake_.wait_until(lock, first_row_at_ + kGroupWindow, [this] {
        return stopping_ || flush_requested_ || queued_rows_ >= kMaxGroupRows;
      });
    if (!queue_.empty()) {
      std::deque<Entry> group;
      group.swap(queue_);
      queued_rows_ = 0;
      writing_ = true;
      lock.unlock();
      WriteGroup(group);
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

bool BackgroundWriter::WriteRows(const std::deque<Entry>& group, std::string& error) {
  Transaction tx(db_);
  bool written = tx.ok();
  for (const auto& entry : group) {
    const auto* row = std::get_if<PendingRow>(&entry);
    if (!row || !written) continue;
    auto stmt = db_.Prepare(tx.lock(),
        "INSERT INTO match_rows(match_id, account_id, idx, word, marks, after_loss) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    written = stmt.Bind(1, row->match).Bind(2, row->account).Bind(3, static_cast<std::int64_t>(row->index))
                  .Bind(4, row->word).Bind(5, row->marks).Bind(6, row->after_loss ? 1 : 0).Run();
  }
  if (written && tx.Commit()) return true;
  error = db_.LastError();  // read while this thread still holds the connection that failed
  return false;
}

void BackgroundWriter::WriteGroup(std::deque<Entry>& group) {
  std::size_t rows = 0;
  for (const auto& entry : group) rows += std::holds_alternative<PendingRow>(entry) ? 1 : 0;
  // What waits behind these rows ("submitted" among it) must not leave before they are stored,
  // so a group that cannot be written is tried again until the database takes it; only a server
  // that is stopping gives up.
  bool failed_before = false;
  bool gave_up = false;
  std::string error;
  while (rows > 0 && !WriteRows(group, error)) {
    std::string count = std::to_string(rows);
    if (!failed_before) log_.Error("cannot record " + count + " rows, trying again: " + error);
    failed_before = true;
    stalled_ = true;
    std::unique_lock lock(mutex_);
    if (stopping_) {
      log_.Error("stopping: " + count + " rows were not recorded");
      gave_up = true;
      break;
    }
    wake_.wait_for(lock, kRetryPause, [this] { return stopping_; });
  }
  stalled_ = false;
  if (rows > 0 && !gave_up)
    if (auto* sizes = group_sizes_.load(std::memory_order_relaxed)) sizes->Observe(static_cast<double>(rows));
  if (failed_before && !gave_up) log_.Line("recorded " + std::to_string(rows) + " rows after a failed write");
  // The messages leave in order after the commit.
  for (auto& entry : group) {
    auto* action = std::get_if<std::function<void()>>(&entry);
    if (!action) continue;
    try {
      (*action)();
    } catch (const std::exception& e) {
      log_.Line(std::string("writer: internal error: ") + e.what());
    }
  }
}

}  // namespace wordgame::server
