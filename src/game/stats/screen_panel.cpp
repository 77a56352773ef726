/*
 * Finds the current screen by fixed canvas names on each call and passes the panel or the overlay
 * change on to it; requests go to the NetHandler in the same way. No result of a lookup is kept
 * between calls, so a scene change leaves no stale pointer here.
 */
#include "game/stats/screen_panel.h"

#include "engine/engine.h"
#include "game/backend/net_handler.h"
#include "game/common/panel.h"
#include "game/matchscreens/canvas_multiplayer.h"
#include "game/menu/main_menu_handler.h"
#include "game/common/persistent_objects.h"

namespace wordgame::stats {
namespace {

matchscreens::Canvas_MultiPlayer* matchScreen(Engine& engine) {
  for (const char* name : {"Canvas_Singleplayer", "Canvas_Multiplayer"}) {
    if (ObjectRef canvas = engine.find(name)) {
      // A canvas without this component does not end the search; the next name is still tried.
      if (auto* screen = canvas->get<matchscreens::Canvas_MultiPlayer>()) return screen;
    }
  }
  return nullptr;
}

MainMenuHandler* mainMenu(Engine& engine) {
  ObjectRef canvas = engine.find("Canvas_MainMenu");
  return canvas ? canvas->get<MainMenuHandler>() : nullptr;
}

}  // namespace

bool openOnScreenStack(Engine& engine, const ObjectRef& panel) {
  if (!panel) return false;
  if (MainMenuHandler* menu = mainMenu(engine)) {
    // A menu that refuses ends the call: no match screen is tried and nothing is logged.
    if (!menu->AllowOpenMenu) return false;
    menu->OpenPanelStackPush(panel);
    setPanelFlags(*panel, true);
    return true;
  }
  if (auto* screen = matchScreen(engine)) {
    screen->OpenPanelStackPush(panel);
    showPanelOpening(*panel);
    return true;
  }
  engine.log().line("no screen with a panel stack to open \"" + panel->name() + "\" on");
  return false;
}

void hideScreenLoading(Engine& engine) {
  if (MainMenuHandler* menu = mainMenu(engine)) setShown(menu->UI_Loading, false);
  if (auto* screen = matchScreen(engine)) screen->showLoading(false);
}

// On false, done is dropped without being called, so the caller has to show the failure itself.
bool serverRequest(Engine& engine, HttpMethod method, std::string_view path, std::string body,
                   std::function<void(const HttpResponse&)> done) {
  Handle<NetHandler> net = findOnGameManager<NetHandler>(engine);
  if (!net) {
    engine.log().line("no NetHandler on \"Gamemanager\" for " + std::string(path));
    return false;
  }
  net->request(method, path, std::move(body), std::move(done));
  return true;
}

}  // namespace wordgame::stats
