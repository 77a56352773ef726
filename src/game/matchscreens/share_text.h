#pragma once
// The text a player shares after a match: a short Persian line about the outcome and the
// player's rows as coloured squares, one line a row. It never holds a letter of a guess or of
// the answer, so it gives nothing away to someone still playing.
#include <string>
#include <vector>

#include "game/common/rows.h"

namespace wordgame::matchscreens {

enum class ShareOutcome { Win, Loss, Draw, FoundWord, NoMoreTries };

// Squares: Correct green, Included yellow, Wrong (and any other code) black. Each grid line
// opens with a right-to-left mark so the first letter's square stands at the right, as on the
// board.
std::string shareText(ShareOutcome outcome, bool league, const std::vector<Rows>& rows);

// `n` in Persian digits.
std::string persianDigits(long long n);

}  // namespace wordgame::matchscreens
