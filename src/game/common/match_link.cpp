/*
 * Looks the link up by object name on each call and keeps no pointer between calls.
 */
#include "game/common/match_link.h"

#include "engine/engine.h"

namespace wordgame {

MatchLink* findMatchLink(Engine& engine) {
  ObjectRef socket = engine.find("socket");
  return socket ? socket->get<MatchLink>() : nullptr;
}

}  // namespace wordgame
