// Durable record of matches: who played, every evaluated row, each player's outcome, and whether
// the player has seen that outcome in the history.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "store/accounts.h"

namespace wordgame::server {

struct SeatRecord {
  AccountId account;
  std::int64_t fee;
  bool hard = false;  // plays in hard mode
};

// A match as the store holds it, enough for another node to take it up.
struct StoredRow {
  AccountId account = 0;
  int index = 0;
  std::string word;
  std::string marks;  // JSON array of marks
  bool after_loss = false;
};

struct StoredSeat {
  AccountId account = 0;
  std::int64_t fee = 0;
  std::string outcome;  // empty while undecided
  bool hard = false;
};

struct StoredMatch {
  MatchId id = 0;
  int league = 0;
  std::string answer;
  TimePoint created{};
  TimePoint deadline{};
  std::vector<StoredSeat> seats;  // in seat order
  std::vector<StoredRow> rows;    // per player in row order
  std::vector<std::pair<AccountId, int>> hints;  // (player, kind) of every hint bought
  std::vector<std::pair<AccountId, std::string>> hints_shown;  // (player, the hint's wire form) where recorded
};

struct HistoryRow {
  AccountId opponent = 0;
  std::string opponent_name;
  int opponent_avatar = 0;
  int opponent_level = 1;
  std::string answer;
  std::string outcome;
  bool solo = false;
};

class BackgroundWriter;

class MatchRecords {
 public:
  explicit MatchRecords(Database& db) : db_(db) {}
  // With a writer, rows are queued and written in batches; without one, written at once.
  void UseWriter(BackgroundWriter* writer) { writer_ = writer; }
  // NODE is the node that holds the new match; DEADLINE is when its clock ends.
  Result<MatchId> Create(int league, const std::string& answer, TimePoint now,
                         const std::vector<SeatRecord>& seats, const std::string& node, TimePoint deadline);
  Result<void> AddRow(MatchId match, AccountId account, int index, const std::string& word,
                const std::string& marks, bool after_loss);
  Result<void> SetOutcome(MatchId match, AccountId account, const std::string& outcome);
  Result<void> End(MatchId match, const std::string& status, TimePoint now);
  // Finished matches, newest first; a solo match has no opponent (solo true, opponent 0).
  std::vector<HistoryRow> History(AccountId account, int limit);
  // The answers of the account's last LIMIT matches, newest first.
  std::vector<std::string> RecentAnswers(AccountId account, int limit);
  long long UnseenCount(AccountId account);
  Result<void> ClearUnseen(AccountId account);
  // The open matches: every one, or only those held by NODE ("" for those recorded without a holder).
  Result<std::vector<MatchId>> OpenMatches(const std::optional<std::string>& node = std::nullopt);
  // Records that the player bought the hint of KIND in the match, and what it showed (its JSON).
  Result<void> AddHint(MatchId match, AccountId account, int kind, const std::string& shown = {});
  // The nodes that hold open matches ("" for matches recorded without one).
  Result<std::vector<std::string>> OpenMatchHolders();
  // A playing or finished match with its seats and rows; nothing for an aborted or unknown one.
  Result<std::optional<StoredMatch>> Load(MatchId match);
  // Records that NODE holds the match now.
  Result<void> SetHolder(MatchId match, const std::string& node);

 private:
  Database& db_;
  BackgroundWriter* writer_ = nullptr;
};

}  // namespace wordgame::server
