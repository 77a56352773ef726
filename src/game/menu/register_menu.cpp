#include "game/menu/register_menu.h"

#include "engine/registry.h"
#include "game/menu/avatar.h"
#include "game/menu/header.h"
#include "game/menu/main_menu_handler.h"
#include "game/menu/swip_menu.h"

namespace wordgame {

void registerMenuComponents(ComponentRegistry& registry) {
  registry.add<MainMenuHandler>("MainMenuHandler");
  registry.add<Header>("Header");
  registry.add<SwipMenu>("SwipMenu");
  registry.add<Avatar>("Avatar");
}

}  // namespace wordgame
