#pragma once
// The body of the error-queue message that refuses a guess in hard mode:
// {"entity":"match","type":"hard_mode","letter":"…","place":0..4}, "place" only for a letter that
// must stay where an earlier row (or a correct-letter hint) put it.
#include "common/result.h"
#include "engine/json.h"
#include "game/common/match_link.h"

namespace wordgame {

// Fails for a letter that is not exactly one letter of text or a place outside 0..4: the notice
// would name something the player never saw.
Result<HardModeRefusal> readHardModeRefusal(const Json& body);

}  // namespace wordgame
