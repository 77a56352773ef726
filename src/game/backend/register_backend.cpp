#include "game/backend/register_backend.h"

#include "engine/registry.h"
#include "game/backend/net_handler.h"
#include "game/backend/user_info.h"

namespace wordgame {

void registerBackendComponents(ComponentRegistry& registry) {
  registry.add<NetHandler>("NetHandler");
  registry.add<userInfo>("userInfo");
}

}  // namespace wordgame
