// One match in memory: its answer, clock and the seats of its players with their rows. Plain
// state; the rules that change it are in rules.h and game_service.cpp.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "store/accounts.h"
#include "store/match_records.h"
#include "words/persian_text.h"

namespace wordgame::server {

constexpr int kSoloLeague = 3;
constexpr int kLeagueCount = 4;
constexpr std::size_t kMaxRows = 10;
// A finished match stays fetchable for a while after its clock ends, for a reconnecting client.
constexpr double kKeepAfterDeadlineSeconds = 60.0;

enum class Outcome { None, Victory, Defeat, Draw };
const char* OutcomeName(Outcome outcome);

struct Row {
  std::string word;
  std::vector<int> marks;
  bool after_loss = false;
};

// What the hints a seat bought revealed, which hard mode holds later guesses to.
struct HintClues {
  Letters included;                                       // letters of the answer (hint kind 1)
  std::vector<std::pair<std::size_t, char32_t>> placed;  // letters with their place (hint kind 2)
};

struct Seat {
  AccountId account = 0;
  bool bot = false;
  std::int64_t fee = 0;
  std::vector<Row> rows;
  bool found = false;             // found the word before the match was decided for this seat
  bool found_after_loss = false;  // found it while guessing on after a defeat
  Outcome outcome = Outcome::None;
  std::array<bool, 3> hints_bought{};
  bool present = true;
  TimePoint next_bot_move{};
  bool hard = false;  // hard mode, fixed when the match starts
  HintClues clues;

  bool Exhausted() const { return rows.size() >= kMaxRows; }
};

struct Match {
  MatchId id = 0;
  int league = 0;
  Letters answer;
  std::string answer_text;
  TimePoint created{};
  TimePoint deadline{};
  std::vector<Seat> seats;

  bool Solo() const { return seats.size() == 1; }
  bool Decided() const;
  Seat* SeatOf(AccountId account);
  Seat* OpponentOf(AccountId account);
};

}  // namespace wordgame::server
