// Score points per week and all time. The all-time total is kept as week 0 beside the weekly rows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/accounts.h"

namespace wordgame::server {

constexpr long long kAllTime = 0;

struct BoardRow {
  AccountId id = 0;
  int avatar = 0;
  std::string name;
  int level = 1;
  long long points = 0;
  long long rank = 0;
};

class LeaderboardStore {
 public:
  explicit LeaderboardStore(Database& db) : db_(db) {}
  Result<void> AddPoints(AccountId account, long long week, long long points);
  std::vector<BoardRow> Top(long long week, int limit);
  std::optional<BoardRow> Standing(AccountId account, long long week);
  // Pays the week's prizes to ranks 1.. once; later calls for the same week do nothing.
  Result<void> PayWeeklyPrizes(long long week, const std::vector<long long>& prizes);

 private:
  Database& db_;
};

}  // namespace wordgame::server
