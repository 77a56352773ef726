#include "game/backend/register_backend.h"

#include "engine/registry.h"
#include "game/backend/account_recover_panel.h"
#include "game/backend/login_deep_link.h"
#include "game/backend/net_handler.h"
#include "game/backend/user_info.h"

namespace wordgame {

void registerBackendComponents(ComponentRegistry& registry) {
  registry.add<NetHandler>("NetHandler");
  registry.add<userInfo>("userInfo");
  registry.add<LoginDeepLink>("LoginDeepLink");
  registry.add<AccountRecoverPanel>("AccountRecoverPanel");
}

}  // namespace wordgame
