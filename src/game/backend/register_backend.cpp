/*
 * Binds each backend component class to a text name in the engine's registry, in one call that
 * keeps no state of its own. Each name is spelled exactly like its class, and the class is fixed
 * at compile time, so another component type needs both its header and its own add line here.
 */
#include "game/backend/register_backend.h"

#include "engine/registry.h"
#include "game/backend/browser_link.h"
#include "game/backend/friend_list.h"
#include "game/backend/account_recover_panel.h"
#include "game/backend/login_deep_link.h"
#include "game/backend/net_handler.h"
#include "game/backend/record_holders.h"
#include "game/backend/user_info.h"

namespace wordgame {

void registerBackendComponents(ComponentRegistry& registry) {
  registry.add<NetHandler>("NetHandler");
  registry.add<userInfo>("userInfo");
  registry.add<leaderboards>("leaderboards");
  registry.add<HistoryLists>("HistoryLists");
  registry.add<News>("News");
  registry.add<AvatarsStatus>("AvatarsStatus");
  registry.add<products>("products");
  registry.add<FriendList>("FriendList");
  registry.add<LoginDeepLink>("LoginDeepLink");
  registry.add<AccountRecoverPanel>("AccountRecoverPanel");
  registry.add<LinkNotice>("LinkNotice");
}

}  // namespace wordgame
