#pragma once
// The player's statistics as the server computes them from the stored matches
// (`GET api/account/stats`): for league and solo apart, the counts, the win rate, the streaks,
// how many wins took 1..10 rows, and the last decided match.
#include <array>
#include <optional>
#include <string>

#include "common/result.h"
#include "engine/json.h"

namespace wordgame::stats {

constexpr int kRowsInAMatch = 10;

enum class Outcome { Victory, Defeat, Draw };

struct LastMatch {
  Outcome outcome = Outcome::Defeat;
  int rows = 0;
};

struct KindStats {
  int played = 0;
  int wins = 0;
  int losses = 0;
  int draws = 0;
  int winRate = 0;  // whole percent, 0..100
  int currentStreak = 0;
  int bestStreak = 0;
  std::array<int, kRowsInAMatch> distribution{};  // wins that took 1..10 rows
  std::optional<LastMatch> last;
};

struct PlayerStats {
  KindStats league;
  KindStats solo;
};

// Every member is checked: counts are non-negative 32-bit integers, the distribution has exactly
// ten entries, the win rate lies in 0..100 and the last match is null or a known outcome with
// 0..10 rows. The first bad member fails the whole answer, naming it.
Result<PlayerStats> parsePlayerStats(const Json& body);

// The bar (0-based) that shows the last match: the rows of a won last match; -1 when the last
// match was not won (no bar counts it) or there is none.
int lastMatchBar(const KindStats& stats);

// The bar's length as a share of the longest bar (0..1); 0 for every bar while nothing was won.
float barShare(const KindStats& stats, int bar);

}  // namespace wordgame::stats
