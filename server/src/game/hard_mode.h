// Hard mode: every revealed hint must be used in later guesses. A guess must keep each letter
// marked Correct in an earlier row (or revealed with its place by a hint) in that place, and
// must hold each letter marked Included or Correct (or revealed by a hint) at least as many times
// as one earlier row proved the answer holds it. Letters marked Wrong may come again.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "game/match.h"

namespace wordgame::server {

struct HardModeBreach {
  char32_t letter = 0;
  std::optional<std::size_t> place;  // set for a letter that must stay in its place
};

// The first rule GUESS breaks after ROWS (rows played after a loss are left out) and CLUES:
// places first, in place order, then missing letters in the order they were revealed.
std::optional<HardModeBreach> CheckHardMode(const std::vector<Row>& rows, const HintClues& clues,
                                            const Letters& guess);
// Keeps what a hint told (its wire form, [kind, letters...] or [2, letter, place]).
void NoteHint(HintClues& clues, const nlohmann::json& hint);
// The error-queue message for a breach.
nlohmann::ordered_json HardModeRefusal(const HardModeBreach& breach);

}  // namespace wordgame::server
