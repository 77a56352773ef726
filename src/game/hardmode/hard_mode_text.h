#pragma once
// The texts of hard mode: the server's refusal of a guess told in Persian, and the setting's
// label.
#include <string>

#include "common/result.h"
#include "engine/json.h"
#include "game/common/match_link.h"

namespace wordgame::hardmode {

// "«ب» باید در خانهٔ ۲ بماند" for a letter that must stay in place (places counted from the
// right, as the player reads the row, starting at 1), "حدس باید «ب» را داشته باشد" for one that
// must appear; each after "حالت سخت: ".
std::string refusalNotice(const HardModeRefusal& refusal);

// The setting's label for the value shown; unknown while the server has not answered.
enum class Setting { Unknown, On, Off };
std::string settingLabel(Setting setting);

// The answer of `GET/POST api/account/preferences`: {"hardMode": bool}.
Result<bool> parseHardModePreference(const Json& body);

}  // namespace wordgame::hardmode
