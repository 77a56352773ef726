#include "game/common/match_link.h"

#include "engine/engine.h"
#include "game/common/interface_handle.h"

namespace wordgame {

Handle<MatchLink> findMatchLink(Engine& engine) { return interfaceHandle<MatchLink>(engine.find("socket")); }

}  // namespace wordgame
