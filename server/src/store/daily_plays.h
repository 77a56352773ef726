// Who played the daily word of which Tehran day, and what came of it. One row per player and
// day, written in the unit of work that starts the match: the key refuses a second start, on
// whichever node it arrives.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/database.h"
#include "store/match_records.h"

namespace wordgame::server {

struct DailyPlay {
  MatchId match = 0;
  bool hard = false;
  std::string outcome;  // empty while the match is undecided
  std::string answer;
  TimePoint created{};
  std::optional<TimePoint> ended;
  std::vector<StoredRow> rows;  // the player's rows in order (guesses after a loss left out)
};

struct DailyWinner {
  AccountId id = 0;
  int avatar = 0;
  std::string name;
  int level = 1;
  int rows = 0;
  long long seconds = 0;  // from the start to the winning row, rounded down
  long long rank = 0;
};

class DailyPlays {
 public:
  explicit DailyPlays(Database& db) : db_(db) {}
  // Records that the player started the day's word with MATCH; false when the player already
  // has (nothing is written then). Meant for the unit of work that records the match.
  Result<bool> Claim(long long day, AccountId account, MatchId match, bool hard);
  Result<bool> Played(long long day, AccountId account);
  Result<std::optional<DailyPlay>> Of(long long day, AccountId account);
  // The day's winners, fewest rows first, then least time; LIMIT at most.
  Result<std::vector<DailyWinner>> Winners(long long day, int limit);
  // The player's place among them; nothing when the player has not won that day's word.
  Result<std::optional<DailyWinner>> Standing(long long day, AccountId account);

 private:
  Database& db_;
};

}  // namespace wordgame::server
