#pragma once
// Fixture of the main-menu tests: a small "MainMenu" scene (fixtures/) with every panel the
// controller names, some animated and some not, a manager with the profile and news holders,
// and the realtime link ("socket" prefab) on the recording WebSocket, its connection open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine_rig.h"
#include "app/game_components.h"
#include "game/backend/net_handler.h"
#include "game/backend/record_holders.h"
#include "game/backend/user_info.h"
#include "game/common/preference_keys.h"
#include "game/menu/main_menu_handler.h"
#include "platform/recording_websocket.h"
#include "platform/json_read.h"

namespace wordgame::testing {

class MenuTest : public ::testing::Test {
 public:
  EngineRig rig;
  RecordingWebSocketFactory webSockets{[this](std::function<void()> task) { rig.engine.post(std::move(task)); }};
  static constexpr double kAnim = 0.5;  // AnimTime in the fixture scene

  void SetUp() override {
    rig.engine.assets().setRoot(MENU_FIXTURES_DIR);
    app::registerGameComponents(rig.engine.registry());
    rig.engine.provide<WebSocketFactory>(&webSockets);
  }

  // Loads the menu with the profile given and runs its first frame (start()).
  void openMenu(int gold = 100, int wins = 0, int losses = 0) {
    auto loaded = rig.engine.loadSceneNow("MainMenu");
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    rig.prefs.setString(prefkeys::kDisplayName, "مهمان");
    userInfo* profile = info();
    profile->Gold = gold;
    profile->win = wins;
    profile->loss = losses;
    profile->Displayname = "مهمان";
    profile->level = 4;
    profile->LeaguesEntryGold = {50, 100, 200, 0};
    rig.step(0.0);  // the menu starts and makes "socket"
    rig.step(0.0);  // the link starts and connects
    if (RecordingWebSocket* link = webSockets.last()) openSession(*link);
  }
  // Loads the menu and leaves its link connecting: no session yet.
  void openMenuConnecting(int gold = 100) {
    if (ObjectRef socket = rig.engine.find("socket")) {  // a link left by an earlier case
      rig.engine.destroy(socket);
      rig.step(0.0);
    }
    auto loaded = rig.engine.loadSceneNow("MainMenu");
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    info()->Gold = gold;
    info()->LeaguesEntryGold = {50, 100, 200, 0};
    rig.step(0.0);
    rig.step(0.0);
  }
  // The connection opens and the server answers CONNECT: the link's session is open.
  void openSession(RecordingWebSocket& link) {
    link.deliverOpen();
    rig.step(0.0);
    link.deliverMessage(std::string("CONNECTED\nversion:1.2\nuser-name:u1\n\n") + '\0');
    link.clearSent();  // CONNECT and the subscriptions
    rig.step(0.0);
  }

  MainMenuHandler& menu() { return *rig.engine.findPath("Canvas_MainMenu")->get<MainMenuHandler>(); }
  userInfo* info() { return rig.engine.findPath("Gamemanager")->get<userInfo>(); }
  News& news() { return *rig.engine.findPath("Gamemanager")->get<News>(); }
  ObjectRef panel(const std::string& name) {
    return rig.engine.findPath("Canvas_MainMenu/" + name, IncludeInactive::Yes);
  }
  bool shown(const std::string& name) { return panel(name)->activeSelf(); }
  bool flag(const std::string& name, const char* which) { return panel(name)->get<Animator>()->get(which); }
  std::vector<std::string> stackNames() {
    std::vector<std::string> names;
    for (const ObjectRef& entry : menu().OpenPanelStack) names.push_back(entry ? entry->name() : "<gone>");
    return names;
  }
  // The match commands the link sent, as "start(league)" and "CancelMatch".
  std::vector<std::string> socketCalls() {
    RecordingWebSocket* link = webSockets.last();
    if (link == nullptr) return {"<no connection>"};
    std::vector<std::string> calls;
    for (const std::string& text : link->sent()) {
      if (text.find("destination:/topic/matcher/cancel") != std::string::npos) calls.push_back("CancelMatch");
      if (text.find("destination:/topic/matcher/start") == std::string::npos) continue;
      auto body = parseJson(text.substr(text.find("\n\n") + 2, text.find('\0') - text.find("\n\n") - 2));
      calls.push_back("start(" + (body.ok() ? std::to_string(body.value().value("matchType", -1)) : "?") + ")");
    }
    return calls;
  }
};

}  // namespace wordgame::testing
