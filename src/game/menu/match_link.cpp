/*
 * Finds the "socket" object's SocketHandler afresh for each request and returns the handler's own
 * result, or a failure when there is none.
 */
#include "game/menu/match_link.h"

#include "engine/engine.h"
#include "game/matchlink/socket_handler.h"

namespace wordgame {
namespace {

// Gives null when the object or its component is absent; the pointer is used at once and not kept.
SocketHandler* link(Engine& engine) {
  ObjectRef socket = engine.find("socket");
  return socket ? socket->get<SocketHandler>() : nullptr;
}

}  // namespace

Result<void> startMatchOnLink(Engine& engine, int league) {
  SocketHandler* socket = link(engine);
  if (socket == nullptr) return fail("no \"socket\" to start a match");
  return socket->start(league);
}

Result<void> cancelMatchOnLink(Engine& engine) {
  SocketHandler* socket = link(engine);
  if (socket == nullptr) return fail("no \"socket\" to cancel matchmaking");
  return socket->CancelMatch();
}

}  // namespace wordgame
