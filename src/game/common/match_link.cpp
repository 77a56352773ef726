/*
 * Finds the match link by its interface on the socket object.
 */
#include "game/common/match_link.h"

#include "game/common/persistent_objects.h"

namespace wordgame {

Handle<MatchLink> findMatchLink(Engine& engine) { return interfaceHandle<MatchLink>(engine.find(persistent::kSocket)); }

}  // namespace wordgame
