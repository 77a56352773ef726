/*
 * Adds MainMenuHandler to the component registry under the name scenes use for it.
 */
#include "game/menu/register_menu.h"

#include "engine/registry.h"
#include "game/menu/main_menu_handler.h"

namespace wordgame {

void registerMenuComponents(ComponentRegistry& registry) { registry.add<MainMenuHandler>("MainMenuHandler"); }

}  // namespace wordgame
