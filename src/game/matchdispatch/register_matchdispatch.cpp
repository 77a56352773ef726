/*
 * Ties the dispatcher class to its registered name.
 */
#include "game/matchdispatch/register_matchdispatch.h"

#include "engine/registry.h"
#include "game/matchdispatch/websocket_response_action.h"

namespace wordgame {

void registerMatchDispatchComponents(ComponentRegistry& registry) {
  // The string is independent of the class name and spelled differently.
  registry.add<WebsocketResponseAction>("WebsocktResposeAction");
}

}  // namespace wordgame
