#include "store/background_writer.h"

#include <algorithm>
#include <chrono>
#include <vector>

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

std::shared_ptr<BackgroundWriter::Place> BackgroundWriter::Keep() {
  auto place = std::make_shared<Place>();
  bool wake;
  {
    std::lock_guard lock(mutex_);
    wake = queue_.empty();
    queue_.emplace_back(place);
  }
  if (wake) wake_.notify_one();
  return place;
}

void BackgroundWriter::Place::Fill(std::function<void()> action) {
  {
    std::lock_guard lock(mutex_);
    action_ = std::move(action);
    ready_ = true;
  }
  filled_.notify_one();
}

void BackgroundWriter::Place::RunWhenFilled() {
  std::function<void()> action;
  {
    std::unique_lock lock(mutex_);
    filled_.wait(lock, [this] { return ready_; });
    action = std::move(action_);
  }
  if (action) action();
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

namespace {
// Rows go in as few statements as fixed sizes allow (a statement of 64 rows, then 16, 4, 1): each
// statement is a round trip to a database server, and a handful of texts stay prepared.
constexpr std::size_t kRowsPerStatement[] = {64, 16, 4, 1};

const std::string& InsertRowsSql(std::size_t rows) {
  static const auto texts = [] {
    std::vector<std::string> made;
    for (std::size_t count : kRowsPerStatement) {
      std::string sql = "INSERT INTO match_rows(match_id, account_id, idx, word, marks, after_loss) VALUES ";
      for (std::size_t row = 0; row < count; ++row) {
        sql += row ? ", (" : "(";
        for (std::size_t column = 1; column <= 6; ++column)
          sql += (column > 1 ? ", ?" : "?") + std::to_string(row * 6 + column);
        sql += ")";
      }
      made.push_back(std::move(sql));
    }
    return made;
  }();
  for (std::size_t i = 0; i < std::size(kRowsPerStatement); ++i)
    if (kRowsPerStatement[i] == rows) return texts[i];
  return texts.back();
}
}  // namespace

bool BackgroundWriter::WriteRows(const std::deque<Entry>& group, std::string& error) {
  std::vector<const PendingRow*> rows;
  for (const auto& entry : group)
    if (const auto* row = std::get_if<PendingRow>(&entry)) rows.push_back(row);
  Transaction tx(db_);
  bool written = tx.ok();
  for (std::size_t next = 0; written && next < rows.size();) {
    std::size_t count = 1;
    for (std::size_t size : kRowsPerStatement)
      if (size <= rows.size() - next) {
        count = size;
        break;
      }
    auto stmt = db_.Prepare(tx.lock(), InsertRowsSql(count));
    for (std::size_t i = 0; i < count; ++i) {
      const PendingRow& row = *rows[next + i];
      int at = static_cast<int>(i * 6);
      stmt.Bind(at + 1, row.match).Bind(at + 2, row.account).Bind(at + 3, static_cast<std::int64_t>(row.index))
          .Bind(at + 4, row.word).Bind(at + 5, row.marks).Bind(at + 6, row.after_loss ? 1 : 0);
    }
    written = stmt.Run();
    next += count;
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
    auto* place = std::get_if<std::shared_ptr<Place>>(&entry);
    try {
      if (action) (*action)();
      if (place) (*place)->RunWhenFilled();
    } catch (const std::exception& e) {
      log_.Line(std::string("writer: internal error: ") + e.what());
    }
  }
}

}  // namespace wordgame::server
