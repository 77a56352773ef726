#include "game/menu/match_link.h"

#include "engine/engine.h"
#include "game/matchlink/socket_handler.h"
#include "platform/reachability.h"

namespace wordgame {
namespace {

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

Result<void> startDailyOnLink(Engine& engine) {
  SocketHandler* socket = link(engine);
  if (socket == nullptr) return fail("no \"socket\" to start the daily word");
  return socket->startDaily();
}

Result<void> cancelMatchOnLink(Engine& engine) {
  SocketHandler* socket = link(engine);
  if (socket == nullptr) return fail("no \"socket\" to cancel matchmaking");
  return socket->CancelMatch();
}

MenuLinkState menuLinkState(Engine& engine) {
  auto* reachability = engine.service<Reachability>();
  if (reachability != nullptr && !reachability->reachable()) return MenuLinkState::NoNetwork;
  SocketHandler* socket = link(engine);
  if (socket == nullptr) return MenuLinkState::Connecting;  // made by the menu as it starts
  if (socket->sessionOpen()) return MenuLinkState::Open;
  const WebSocketClient* client = socket->websocket.get();
  if (client == nullptr) return MenuLinkState::Connecting;  // made when the link starts
  const WebSocketState state = client->state();
  if (state == WebSocketState::Connecting || state == WebSocketState::Open) return MenuLinkState::Connecting;
  // Closed or closing: an attempt failed, and the connectivity watch retries after its back-off.
  return MenuLinkState::NoServer;
}

}  // namespace wordgame
