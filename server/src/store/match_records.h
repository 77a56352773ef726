// Durable record of matches: who played, every evaluated row, each player's outcome, and whether
// the player has seen that outcome in the history.
#pragma once

#include <string>
#include <vector>

#include "core/clock.h"
#include "store/accounts.h"

namespace wordgame::server {

using MatchId = std::int64_t;

struct SeatRecord {
  AccountId account;
  std::int64_t fee;
};

struct HistoryRow {
  AccountId opponent = 0;
  std::string opponent_name;
  int opponent_avatar = 0;
  int opponent_level = 1;
  std::string answer;
  std::string outcome;
};

class BackgroundWriter;

class MatchRecords {
 public:
  explicit MatchRecords(Database& db) : db_(db) {}
  // With a writer, rows are queued and written in batches; without one, written at once.
  void UseWriter(BackgroundWriter* writer) { writer_ = writer; }
  Result<MatchId> Create(int league, const std::string& answer, TimePoint now,
                         const std::vector<SeatRecord>& seats);
  Result<void> AddRow(MatchId match, AccountId account, int index, const std::string& word,
                const std::string& marks, bool after_loss);
  Result<void> SetOutcome(MatchId match, AccountId account, const std::string& outcome);
  Result<void> End(MatchId match, const std::string& status, TimePoint now);
  std::vector<HistoryRow> History(AccountId account, int limit);
  long long UnseenCount(AccountId account);
  Result<void> ClearUnseen(AccountId account);
  // Matches left open by a stopped server are closed as "aborted" and their fees refunded.
  Result<int> AbortUnfinished(TimePoint now);

 private:
  Database& db_;
  BackgroundWriter* writer_ = nullptr;
};

}  // namespace wordgame::server
