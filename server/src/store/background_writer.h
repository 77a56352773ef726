// Keeps slow disk work off the game's path, and lets an answer follow the commit of what it
// answers. Evaluated rows are queued by the game and committed in groups by a writer thread: the
// first row of a group waits at most a short window for company, then one transaction writes the
// whole group. Work queued with AfterQueued() (the game's messages) waits behind the rows queued
// before it, so a player hears "submitted" only once the row is in the database, and everything
// still runs in the order it was queued. The WAL is checkpointed from a second connection, so the
// fsync of a checkpoint never runs while the game waits on the database.
#pragma once

#include "core/metrics.h"
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

#include "core/log.h"
#include "store/database.h"
#include "store/match_records.h"

namespace wordgame::server {

struct PendingRow {
  MatchId match;
  AccountId account;
  int index;
  std::string word;
  std::string marks;
  bool after_loss;
};

class BackgroundWriter {
 public:
  BackgroundWriter(Database& db, std::string path, Log& log);
  ~BackgroundWriter();  // writes what is queued, runs what waits behind it, checkpoints, stops
  void Append(PendingRow row);
  // Runs `action` once every row queued before it is committed: at once, on the calling thread,
  // when nothing is queued or being written; otherwise on the writer thread after that commit.
  void AfterQueued(std::function<void()> action);
  // A place kept in the order for work another thread does meanwhile: what is queued after it
  // waits until Fill() hands over the action that runs in that place (on the writer thread,
  // after the rows queued before the place are committed).
  class Place {
   public:
    void Fill(std::function<void()> action);

   private:
    friend class BackgroundWriter;
    void RunWhenFilled();
    std::mutex mutex_;
    std::condition_variable filled_;
    std::function<void()> action_;
    bool ready_ = false;
  };
  std::shared_ptr<Place> Keep();
  // Returns once everything queued so far is written and run.
  void Flush();
  // The rows of each committed group are counted into `sizes` from now on (null: not counted).
  void CountGroupSizes(Histogram* sizes) { group_sizes_ = sizes; }
  // True while a group waits for a database that refused it.
  bool Stalled() const { return stalled_; }

 private:
  using Entry = std::variant<PendingRow, std::function<void()>, std::shared_ptr<Place>>;
  void Run();
  void WriteGroup(std::deque<Entry>& group);
  // One transaction; true once committed, else ERROR says why.
  bool WriteRows(const std::deque<Entry>& group, std::string& error);
  void Checkpoint(int mode);

  Database& db_;
  std::string path_;
  Log& log_;
  sqlite3* checkpoint_db_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Entry> queue_;
  std::size_t queued_rows_ = 0;
  std::chrono::steady_clock::time_point first_row_at_;
  bool stopping_ = false;
  bool writing_ = false;
  bool flush_requested_ = false;
  std::atomic<bool> stalled_{false};
  std::thread thread_;
  std::atomic<Histogram*> group_sizes_{nullptr};
};

}  // namespace wordgame::server
