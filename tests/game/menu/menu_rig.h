#pragma once
// Fixture of the main-menu tests: a small "MainMenu" scene (fixtures/) with every panel the
// controller names, some animated and some not, a manager with the profile and news holders,
// and a stand-in realtime link ("socket" prefab) that records the calls it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine_rig.h"
#include "game/backend/net_handler.h"
#include "game/backend/record_holders.h"
#include "game/backend/register_backend.h"
#include "game/backend/user_info.h"
#include "game/common/preference_keys.h"
#include "game/menu/main_menu_handler.h"
#include "game/menu/register_menu.h"
#include "panel_recorder.h"

namespace wordgame::testing {

class SocketRecorder : public CallRecorder {
 public:
  void actions(Actions& a) override { record(a, {"start", "CancelMatch"}); }
};

class MenuTest : public ::testing::Test {
 public:
  EngineRig rig;
  static constexpr double kAnim = 0.5;  // AnimTime in the fixture scene

  void SetUp() override {
    rig.engine.assets().setRoot(MENU_FIXTURES_DIR);
    registerBackendComponents(rig.engine.registry());
    registerMenuComponents(rig.engine.registry());
    rig.engine.registry().add<SocketRecorder>("SocketHandler");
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
    profile->LeaguesEnteryGold = {50, 100, 200, 0};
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
  std::vector<std::string> socketCalls() {
    ObjectRef socket = rig.engine.find("socket");
    return socket ? socket->get<SocketRecorder>()->calls : std::vector<std::string>{"<no socket>"};
  }
};

}  // namespace wordgame::testing
