// The content of a bought hint, as the "hint" array of a "hinted" event: the kind first, then
// wrong letters (0), included letters (1), or one correct letter and its place (2).
#pragma once

#include <nlohmann/json.hpp>

#include "core/random.h"
#include "game/match.h"

namespace wordgame::server {

enum HintKind : int { kHintWrong = 0, kHintIncluded = 1, kHintCorrect = 2 };

nlohmann::json MakeHint(HintKind kind, const Match& match, const Seat& seat, Random& random);

}  // namespace wordgame::server
