/*
 * Fills the component registry with the menu's component types, pairing each class with the string
 * it is registered under.
 */
#include "game/menu/register_menu.h"

#include "engine/registry.h"
#include "game/common/avatar.h"
#include "game/menu/avatar_shop_item.h"
#include "game/menu/control_list.h"
#include "game/menu/leader_board.h"
#include "game/menu/leaderboard_btn.h"
#include "game/menu/news_panel.h"
#include "game/menu/other_player_stats.h"
#include "game/menu/shop.h"
#include "game/menu/ui_results.h"
#include "game/menu/ui_state.h"
#include "game/menu/header.h"
#include "game/menu/main_menu_handler.h"
#include "game/menu/swip_menu.h"

namespace wordgame {

void registerMenuComponents(ComponentRegistry& registry) {
  registry.add<MainMenuHandler>("MainMenuHandler");
  registry.add<Header>("Header");
  // The string is spelled "SwipMenu" while the class is SwipeMenu. The two are joined by this
  // call, so renaming the class leaves the scene name alone, but changing the string breaks
  // whatever refers to the component by it.
  registry.add<SwipeMenu>("SwipMenu");
  registry.add<Avatar>("Avatar");
  registry.add<LeaderBoard>("LeaderBoard");
  registry.add<LeaderboardBtn>("LeaderboardBtn");
  registry.add<ControlList>("ControlList");
  registry.add<UI_Results>("UI_Results");
  registry.add<ResultElement>("ResultElement");
  registry.add<UI_State>("UI_State");
  registry.add<UI_OtherPlayerStats>("UI_OtherPlayerStats");
  registry.add<NewsPanel>("NewsPanel");
  registry.add<RateSystem>("RateSystem");
  registry.add<Shop>("Shop");
  registry.add<ShopItems>("ShopItems");
  registry.add<Button_AvatarShopItem>("Button_AvatarShopItem");
  registry.add<UI_PanelBuyAvatar>("UI_PanelBuyAvatar");
}

}  // namespace wordgame
