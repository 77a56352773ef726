/*
 * Finds the player profile and the match link, then indexes the profile's price table by league
 * and by type. Either one missing, or an index outside the table, ends the lookup with nullopt.
 */
#include "game/board/hint_price.h"

#include "engine/engine.h"
#include "game/backend/user_info.h"
#include "game/common/match_link.h"
#include "game/common/persistent_objects.h"

namespace wordgame {

std::optional<int> hintPrice(Engine& engine, int type) {
  const Handle<userInfo> profile = findOnGameManager<userInfo>(engine);
  const Handle<MatchLink> link = findMatchLink(engine);
  if (!profile || !link) return std::nullopt;
  const int league = link->activeLeagueIndex();
  if (league < 0 || static_cast<std::size_t>(league) >= profile->HintCost.size()) return std::nullopt;
  const auto& prices = profile->HintCost[static_cast<std::size_t>(league)];
  // The type is checked against the chosen league's own row.
  if (type < 0 || static_cast<std::size_t>(type) >= prices.size()) return std::nullopt;
  return prices[static_cast<std::size_t>(type)];
}

}  // namespace wordgame
