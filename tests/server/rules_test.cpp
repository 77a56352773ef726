/*
 * Checks the pure game rules without a server: who wins, loses or draws, and how experience turns
 * into levels. Small builders assemble a match from seats that carry only a row count, a found
 * flag and an outcome. The match goes to the rule for a finished row or the one for the deadline,
 * and the returned verdicts pair a seat index with its outcome. An empty result means that nothing
 * is decided now, either because play goes on or because the seats were settled before.
 */
#include <gtest/gtest.h>

#include "game/progression.h"
#include "game/rules.h"

namespace wordgame::server {
namespace {

// The rows are default-constructed, so only their number carries meaning here; ten means the seat
// has used up its guesses. An outcome of None marks a seat still to be decided.
Seat MakeSeat(std::size_t rows, bool found, Outcome outcome = Outcome::None) {
  Seat seat;
  seat.rows.resize(rows);
  seat.found = found;
  seat.outcome = outcome;
  return seat;
}

Match MakeMatch(std::vector<Seat> seats) {
  Match match;
  match.seats = std::move(seats);
  return match;
}

TEST(Rules, OutcomesAfterARow) {
  struct Case {
    const char* name;
    std::vector<Seat> seats;
    Verdicts expected;
  };
  const Case cases[] = {
      {"finder wins, rival loses", {MakeSeat(3, true), MakeSeat(2, false)}, {{0, Outcome::Victory}, {1, Outcome::Defeat}}},
      {"second seat finds", {MakeSeat(2, false), MakeSeat(2, true)}, {{1, Outcome::Victory}, {0, Outcome::Defeat}}},
      {"rival who used up rows still loses to a finder", {MakeSeat(10, false), MakeSeat(6, true)},
       {{1, Outcome::Victory}, {0, Outcome::Defeat}}},
      {"one used up, the other still guessing: undecided", {MakeSeat(10, false), MakeSeat(4, false)}, {}},
      {"both used up: draw", {MakeSeat(10, false), MakeSeat(10, false)}, {{0, Outcome::Draw}, {1, Outcome::Draw}}},
      {"solo finds", {MakeSeat(4, true)}, {{0, Outcome::Victory}}},
      {"solo used up: defeat", {MakeSeat(10, false)}, {{0, Outcome::Defeat}}},
      {"solo still guessing", {MakeSeat(9, false)}, {}},
      {"decided seats are not decided again", {MakeSeat(5, true, Outcome::Victory), MakeSeat(10, false, Outcome::Defeat)}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(DecideAfterRow(MakeMatch(c.seats)), c.expected) << c.name;
}

TEST(Rules, OutcomesWhenTheClockEnds) {
  EXPECT_EQ(DecideAtDeadline(MakeMatch({MakeSeat(3, false), MakeSeat(1, false)})),
            (Verdicts{{0, Outcome::Draw}, {1, Outcome::Draw}}));
  EXPECT_EQ(DecideAtDeadline(MakeMatch({MakeSeat(3, false)})), (Verdicts{{0, Outcome::Defeat}}));
  // Both seats already have outcomes, so the deadline must not issue new ones or turn a victory
  // into a draw.
  EXPECT_EQ(DecideAtDeadline(MakeMatch({MakeSeat(2, true, Outcome::Victory), MakeSeat(1, false, Outcome::Defeat)})),
            Verdicts{});
}

TEST(Progression, LevelsUpByTheFormulaAndCarriesSurplus) {
  struct Case {
    LevelState start;
    std::int64_t gained;
    LevelState end;
  };
  // Finishing level L takes 100 + 50 * L points.
  const Case cases[] = {
      {{1, 0}, 30, {1, 30}},
      {{1, 140}, 10, {2, 0}},
      {{1, 140}, 25, {2, 15}},
      {{1, 0}, 150 + 200 + 5, {3, 5}},
      {{4, 10}, 0, {4, 10}},
  };
  for (const auto& c : cases) {
    // The arguments 50 and 100 are the slope and the base. Gaining 355 at level 1 pays 150 for
    // that level, leaving 205, then 200 for level 2, which ends at level 3 with 5 points.
    auto end = AddExperience(c.start, c.gained, 50, 100);
    EXPECT_EQ(end.level, c.end.level) << c.gained;
    EXPECT_EQ(end.xp, c.end.xp) << c.gained;
  }
  // With both factors zero each level costs nothing, so the points never run out. The call has to
  // stop by itself, at most 1000 levels above the start.
  EXPECT_LE(AddExperience({1, 0}, 5, 0, 0).level, 1001) << "a formula needing nothing must not loop forever";
}

}  // namespace
}  // namespace wordgame::server
