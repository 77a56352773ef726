// Keeps slow disk work off the game's path. Evaluated rows are appended in batches, one
// transaction per batch, by a writer thread; and the WAL is checkpointed from a second
// connection, so the fsync of a checkpoint never runs while the game waits on the database.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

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
  ~BackgroundWriter();  // writes what is queued, checkpoints, and stops
  void Append(PendingRow row);
  void Flush();

 private:
  void Run();
  void WriteBatch(std::deque<PendingRow>& batch);
  void Checkpoint(int mode);

  Database& db_;
  std::string path_;
  Log& log_;
  sqlite3* checkpoint_db_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<PendingRow> queue_;
  bool stopping_ = false;
  bool writing_ = false;
  bool flush_requested_ = false;
  std::thread thread_;
};

}  // namespace wordgame::server
