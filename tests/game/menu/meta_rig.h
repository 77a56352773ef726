#pragma once
// Fixture of the meta-screen tests: the real "MainMenu" scene (assets/) with a manager object
// made by hand as the start-up would leave it (profile, holders, a sixteen-avatar catalogue and
// NetHandler on the recording HTTP client), on the manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/ui.h"
#include "engine_rig.h"
#include "app/game_components.h"
#include "game/backend/net_handler.h"
#include "game/backend/record_holders.h"
#include "game/backend/user_info.h"
#include "game/common/preference_keys.h"
#include "game/menu/main_menu_handler.h"

namespace wordgame::testing {

// The start-up's SafeArea and LoadingPanel and the screen's advert manager are not under test
// here; without an advert manager that answers, the shop's package controls show no advert.
class SceneStandIn : public Component {};
class AdvertStandIn : public Component {
 public:
  std::vector<std::string> Agency;
  void fields(Fields& f) override { f("Agency", Agency); }
};

class MetaTest : public ::testing::Test {
 public:
  EngineRig rig;
  const std::string safe = "Canvas_MainMenu/SafeArea/";

  void SetUp() override {
    rig.engine.assets().setRoot(WORDGAME_ASSETS_DIR);
    app::registerGameComponents(rig.engine.registry());
    rig.engine.registry().add<SceneStandIn>("SafeArea");
    rig.engine.registry().add<SceneStandIn>("LoadingPanel");
    rig.engine.registry().add<AdvertStandIn>("AdAdmin");
    rig.engine.registry().add<SceneStandIn>("VideoAds");
    rig.prefs.setString(prefkeys::kDisplayName, "سارا");  // the profile's start() reads it
    ObjectRef manager = rig.engine.createObject("Gamemanager");
    rig.engine.dontDestroyOnLoad(manager);
    auto& profile = manager->add<userInfo>();
    profile.Id = "u-self";
    profile.Displayname = "سارا";
    profile.Gold = 1000;
    profile.level = 7;
    profile.Avatar = 2;
    profile.weeklyChampions = {3000, 2000, 1000};
    manager->add<NetHandler>();
    manager->add<leaderboards>();
    manager->add<HistoryLists>();
    manager->add<News>();
    manager->add<products>();
    auto& catalogue = manager->add<AvatarsStatus>();
    for (int i = 0; i < 16; ++i)
      catalogue.avatars.push_back(AvatarsInfo{i, SpriteRef{"avatar_" + std::string(i < 10 ? "0" : "") + std::to_string(i)},
                                              i < 4, i < 4 ? 0 : 500 + 100 * i, false});
    auto loaded = rig.engine.loadSceneNow("MainMenu");
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    rig.step(0.0);
  }

  ObjectRef at(const std::string& path) { return rig.engine.findPath(safe + path, IncludeInactive::Yes); }
  std::string textOf(const std::string& path) { return at(path)->get<Text>()->text; }
  bool live(const std::string& path) { return at(path)->activeInHierarchy(); }
  MainMenuHandler& menu() { return *rig.engine.findPath("Canvas_MainMenu")->get<MainMenuHandler>(); }
  userInfo& profile() { return *rig.engine.find("Gamemanager")->get<userInfo>(); }
  template <class T>
  T& holder() {
    return *rig.engine.find("Gamemanager")->get<T>();
  }
  bool loadingShown() { return rig.engine.findPath("Canvas_MainMenu/UI_Loading", IncludeInactive::Yes)->activeSelf(); }
  std::string topPanel() { return menu().OpenPanelStack.empty() ? "" : menu().OpenPanelStack.back()->name(); }
  // Live rows under a list's content, in sibling order (rows being destroyed excluded).
  std::vector<Object*> rows(const std::string& content) {
    std::vector<Object*> out;
    for (const auto& child : at(content)->children())
      if (!child->destroying() && child->activeSelf()) out.push_back(child.get());
    return out;
  }
  std::size_t sentTo(const std::string& suffix) { return rig.http.indicesOf(suffix).size(); }
};

}  // namespace wordgame::testing
