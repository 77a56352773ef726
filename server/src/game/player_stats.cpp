/*
 * Turns a player's decided matches into totals, streaks and JSON. AccountStatsJson splits the list
 * into league and solo, and Summarise makes one pass over each, relying on newest-first order for
 * the current streak and the last match. StatsJson then writes the result, with a null "last" when
 * nothing was played.
 */
#include "game/player_stats.h"

#include <algorithm>

#include "game/match.h"

namespace wordgame::server {

PlayerStats Summarise(const std::vector<PlayedMatch>& matches) {
  PlayerStats stats;
  int run = 0;
  bool current_open = true;  // still counting the run that the newest match belongs to
  for (const auto& match : matches) {
    ++stats.played;
    if (match.outcome == OutcomeName(Outcome::Victory)) {
      ++stats.wins;
      ++run;
      // A win with a row count outside 1..10 still counts as a win, so the distribution can sum to
      // less than wins.
      if (match.rows >= 1 && match.rows <= static_cast<int>(kDistributionRows))
        ++stats.distribution[static_cast<std::size_t>(match.rows - 1)];
    } else {
      // A draw breaks a run as a loss does.
      match.outcome == OutcomeName(Outcome::Draw) ? ++stats.draws : ++stats.losses;
      // Newest first, W W L W W W closes the current streak at 2 here, while the best streak goes
      // on to reach 3.
      if (current_open) stats.current_streak = run;
      current_open = false;
      run = 0;
    }
    stats.best_streak = std::max(stats.best_streak, run);
  }
  // No loss or draw was met, so the whole list is the current run.
  if (current_open) stats.current_streak = run;
  if (stats.played > 0) stats.win_rate = stats.wins * 100 / stats.played;
  if (!matches.empty()) stats.last = matches.front();
  return stats;
}

nlohmann::ordered_json StatsJson(const PlayerStats& stats) {
  nlohmann::ordered_json last = nullptr;
  if (stats.last) last = {{"outcome", stats.last->outcome}, {"rows", stats.last->rows}};
  return {{"played", stats.played},
          {"wins", stats.wins},
          {"losses", stats.losses},
          {"draws", stats.draws},
          {"winRate", stats.win_rate},
          {"currentStreak", stats.current_streak},
          {"bestStreak", stats.best_streak},
          {"distribution", stats.distribution},
          {"last", std::move(last)}};
}

nlohmann::ordered_json AccountStatsJson(const std::vector<PlayedMatch>& newest_first) {
  std::vector<PlayedMatch> league, solo;
  for (const auto& match : newest_first) (match.league == kSoloLeague ? solo : league).push_back(match);
  return {{"league", StatsJson(Summarise(league))}, {"solo", StatsJson(Summarise(solo))}};
}

}  // namespace wordgame::server
