#pragma once
// The text a player shares after a match: the game's name, the kind of match and the rows used
// out of ten, a short Persian line about the outcome, and the player's rows as coloured squares,
// one line a row. It never holds a letter of a guess or of the answer, so it gives nothing away
// to someone still playing.
#include <string>
#include <vector>

#include "game/common/row_marks.h"

namespace wordgame::matchscreens {

// LossThenFound: the match was lost, then the player guessed on and found the word.
enum class ShareOutcome { Win, Loss, Draw, FoundWord, NoMoreTries, LossThenFound };

struct ShareFacts {
  ShareOutcome outcome = ShareOutcome::Loss;
  bool league = false;
  bool highContrast = false;  // the squares take the colours the player saw
  int dailyDay = 0;           // the day's number when the match was the daily word, else 0
  bool hardMode = false;      // the match was played in hard mode
};

// Squares: Correct green, Included yellow (orange and blue in high contrast), Wrong (and any
// other code) black. Each grid line opens with a right-to-left mark so the first letter's square
// stands at the right, as on the board.
std::string shareText(const ShareFacts& facts, const std::vector<RowMarks>& rows);

// `n` in Persian digits.
std::string persianDigits(long long n);

}  // namespace wordgame::matchscreens
