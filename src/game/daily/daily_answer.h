#pragma once
// The server's answers about the day's word: the player's day (`GET api/daily`) and the day's
// winners (`GET api/leaderboard/daily`), and the clock texts the daily screens show.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "engine/json.h"

namespace wordgame::daily {

constexpr int kRowsInAMatch = 10;

struct DailyDay {
  int day = 0;
  long long nextInSeconds = 0;   // to the next word (Tehran midnight)
  bool played = false;
  std::string outcome;           // "victory", "defeat", "draw"; empty while undecided
  std::vector<std::array<int, 5>> rows;  // marks 0/1/2
  std::vector<std::string> words;        // the guesses, same order (may be shorter)
  std::string answer;            // once decided
  int seconds = 0;               // time used, once decided
  bool hard = false;
};

// Checks every member it keeps: a day of at least 1, a countdown within a day, at most ten rows
// of five marks 0..2, texts bounded; a member that only comes once decided may be null before.
Result<DailyDay> parseDailyDay(const Json& body);

struct DailyWinner {
  std::string id;
  int avatar = 0;
  std::string name;
  int level = 0;
  int rows = 0;
  int seconds = 0;
  int rank = 0;  // 1-based place in the board (the player's own row carries the server's)
};

struct DailyBoard {
  int day = 0;
  std::vector<DailyWinner> board;  // fewest rows first, then least time; at most 50
  std::optional<DailyWinner> me;   // only when the player has won today's word
};

Result<DailyBoard> parseDailyBoard(const Json& body);

// "hh:mm:ss" in Persian digits; negative counts as 0.
std::string countdownText(long long seconds);
// "m:ss" in Persian digits (minutes unbounded).
std::string durationText(long long seconds);

}  // namespace wordgame::daily
