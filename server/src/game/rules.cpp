/*
 * Works out verdicts without changing the match, which is const here; the caller gets seat indexes
 * with outcomes to apply. Only seats whose outcome is still None receive one, so a settled seat is
 * never judged again.
 */
#include "game/rules.h"

namespace wordgame::server {

Verdicts DecideAfterRow(const Match& match) {
  Verdicts verdicts;
  for (std::size_t i = 0; i < match.seats.size(); ++i) {
    // If seats 0 and 1 are undecided and seat 1 has found the word, the result is (1, Victory),
    // (0, Defeat).
    if (match.seats[i].outcome != Outcome::None || !match.seats[i].found) continue;
    verdicts.emplace_back(i, Outcome::Victory);
    for (std::size_t j = 0; j < match.seats.size(); ++j)
      if (j != i && match.seats[j].outcome == Outcome::None) verdicts.emplace_back(j, Outcome::Defeat);
    return verdicts;
  }
  bool all_exhausted = true;
  // One undecided seat with 9 of its 10 rows used keeps the match open.
  for (const auto& seat : match.seats)
    if (seat.outcome == Outcome::None && !seat.Exhausted()) all_exhausted = false;
  if (!all_exhausted) return verdicts;
  Outcome result = match.Solo() ? Outcome::Defeat : Outcome::Draw;
  for (std::size_t i = 0; i < match.seats.size(); ++i)
    if (match.seats[i].outcome == Outcome::None) verdicts.emplace_back(i, result);
  return verdicts;
}

Verdicts DecideAtDeadline(const Match& match) {
  Verdicts verdicts;
  Outcome result = match.Solo() ? Outcome::Defeat : Outcome::Draw;
  for (std::size_t i = 0; i < match.seats.size(); ++i)
    if (match.seats[i].outcome == Outcome::None) verdicts.emplace_back(i, result);
  return verdicts;
}

}  // namespace wordgame::server
