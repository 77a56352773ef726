#pragma once
// The price of a hint in the current match: userInfo.HintCost[league][type], where the league is
// the match link's ActiveLeagueIndex. Nullopt when the settings hold no such price.
#include <optional>

namespace wordgame {

class Engine;

std::optional<int> hintPrice(Engine& engine, int type);

}  // namespace wordgame
