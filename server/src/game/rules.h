// Who wins. A seat that finds the word wins at once and every undecided rival loses. A solo
// player who uses up ten rows, or runs out of time, loses. In a league match, when every seat has
// used up its rows without finding the word, or the clock ends with nobody having found it, the
// undecided seats draw.
#pragma once

#include <utility>
#include <vector>

#include "game/match.h"

namespace wordgame::server {

using Verdicts = std::vector<std::pair<std::size_t, Outcome>>;  // seat index, outcome

Verdicts DecideAfterRow(const Match& match);
Verdicts DecideAtDeadline(const Match& match);

}  // namespace wordgame::server
