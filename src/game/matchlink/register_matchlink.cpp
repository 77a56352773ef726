/*
 * Binds two component types to the text names scenes use, so renaming a class must leave its
 * string unchanged.
 */
#include "game/matchlink/register_matchlink.h"

#include "engine/registry.h"
#include "game/matchlink/socket_handler.h"
#include "game/matchlink/websockt_respose_action.h"

namespace wordgame {

void registerMatchLinkComponents(ComponentRegistry& registry) {
  registry.add<SocketHandler>("SocketHandler");
  registry.add<WebsocktResposeAction>("WebsocktResposeAction");
}

}  // namespace wordgame
