#include "game/menu/match_link.h"

#include "engine/actions.h"
#include "engine/engine.h"

namespace wordgame {
namespace {

Result<void> callLink(Engine& engine, std::string_view method, const ActionArg& arg) {
  ObjectRef socket = engine.find("socket");
  if (!socket) return fail("no \"socket\" for " + std::string(method));
  return invokeAction(*socket, "SocketHandler", method, arg);
}

}  // namespace

Result<void> startMatchOnLink(Engine& engine, int league) { return callLink(engine, "start", ActionArg(league)); }

Result<void> cancelMatchOnLink(Engine& engine) { return callLink(engine, "CancelMatch", {}); }

}  // namespace wordgame
