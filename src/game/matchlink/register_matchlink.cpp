/*
 * Ties SocketHandler to its scene name, a text that must outlive any type rename.
 */
#include "game/matchlink/register_matchlink.h"

#include "engine/registry.h"
#include "game/matchlink/socket_handler.h"

namespace wordgame {

void registerMatchLinkComponents(ComponentRegistry& registry) {
  registry.add<SocketHandler>("SocketHandler");
}

}  // namespace wordgame
