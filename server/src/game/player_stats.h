// Statistics of one player: games played, wins, losses, draws, streaks and how many rows each
// win took. Worked out from the decided matches the store holds, never kept on their own, so
// they cannot drift from the record.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "store/played_matches.h"

namespace wordgame::server {

constexpr std::size_t kDistributionRows = 10;

struct PlayerStats {
  int played = 0, wins = 0, losses = 0, draws = 0;
  int win_rate = 0;  // whole percent, rounded down
  int current_streak = 0, best_streak = 0;
  std::array<int, kDistributionRows> distribution{};  // wins that took 1..10 rows
  std::optional<PlayedMatch> last;
};

// MATCHES newest first, all of one kind (league or solo).
PlayerStats Summarise(const std::vector<PlayedMatch>& matches);
nlohmann::ordered_json StatsJson(const PlayerStats& stats);
// {"league": ..., "solo": ...}: the solo match (every league-3 match, the daily word's too) apart
// from the league matches.
nlohmann::ordered_json AccountStatsJson(const std::vector<PlayedMatch>& newest_first);

}  // namespace wordgame::server
