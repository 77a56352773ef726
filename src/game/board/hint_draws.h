#pragma once
// The random draws behind the tutorial's three free hints. Each draw ends: where the plain
// "draw again until it fits" loop could never succeed, the draw reveals what exists instead.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wordgame {

// Uniform integer in [min, max); min >= max yields min (the engine's Random::range).
using RangeDraw = std::function<int(int min, int max)>;

// An answer position from one draw of 0..49: 0-10 → 0, 11-20 → 1, 21-30 → 2, 31-40 → 3,
// 41-49 → 4 (so position 0 is a little likelier and position 4 a little rarer).
int answerPositionFromDraw(int draw);
int drawAnswerPosition(const RangeDraw& range);

// The position the correct-letter hint reveals: not yet in `green`. Nullopt when all five are.
std::optional<int> drawCorrectHintPosition(const RangeDraw& range, const std::vector<int>& green);

// The positions the included-letters hint reveals: two while fewer than four positions are
// known, one at exactly four, none beyond; each not in `yellow` and not drawn twice.
std::vector<int> drawIncludedHintPositions(const RangeDraw& range, const std::vector<int>& yellow);

// Up to three letters the wrong-letters hint reveals, drawn from the first three keyboard rows
// (a row by a draw of 0..29 weighted 11/10/9, then a key of it): none in the answer, none in
// `red`, no letter twice. With fewer than three such letters left, all of them, in key order.
std::vector<std::string> drawWrongHintLetters(const RangeDraw& range,
                                              const std::vector<std::vector<std::string>>& keyboardRows,
                                              const std::vector<std::string>& answer,
                                              const std::vector<std::string>& red);

}  // namespace wordgame
