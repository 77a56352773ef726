#pragma once
// Fixture of the start-up tests: the real "Loading" and "MainMenu" scenes and their prefabs,
// copied into a temporary asset folder next to a stand-in "Tutorial", with the backend and
// start-up components on the manual clock and the recording HTTP client.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_components.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine_rig.h"
#include "game/backend/user_info.h"
#include "game/common/preference_keys.h"
#include "platform/recording_websocket.h"

namespace wordgame::testing {

class StartupTest : public ::testing::Test {
 public:
  EngineRig rig;
  RecordingWebSocketFactory webSockets{[this](std::function<void()> task) { rig.engine.post(std::move(task)); }};
  std::filesystem::path assets;

  void SetUp() override {
    namespace fs = std::filesystem;
    assets = fs::temp_directory_path() /
             ("wordgame-startup-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(assets / "scenes");
    for (const char* scene : {"Loading.json", "MainMenu.json"})
      fs::copy_file(fs::path(WORDGAME_ASSETS_DIR) / "scenes" / scene, assets / "scenes" / scene);
    fs::copy(fs::path(WORDGAME_ASSETS_DIR) / "prefabs", assets / "prefabs", fs::copy_options::recursive);
    fs::copy_file(fs::path(STARTUP_FIXTURES_DIR) / "Tutorial.json", assets / "scenes" / "Tutorial.json");
    rig.engine.assets().setRoot(assets.string());
    app::registerGameComponents(rig.engine.registry());
    rig.engine.provide<WebSocketFactory>(&webSockets);
  }
  void TearDown() override { std::filesystem::remove_all(assets); }

  void loadLoading(bool tutorialPassed = true) {
    if (tutorialPassed) rig.prefs.setInt(prefkeys::kTutorialPassed, 1);
    auto loaded = rig.engine.loadSceneNow("Loading");
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
  }
  // Loads "Loading" with "TotPas" and runs to the launch request.
  void startToLaunch() {
    loadLoading();
    // Frame 1 starts the watch, which enables NetHandler; it starts in frame 2 and launches 1 s on.
    rig.run(1.2);
    ASSERT_TRUE(rig.http.pending("api/launch").has_value()) << "no launch request";
  }

  ObjectRef object(const std::string& path) { return rig.engine.findPath(path, IncludeInactive::Yes); }
  static constexpr const char* kPanels = "Canvas-Loading/Content/";
  bool panelOpen(const std::string& name) {
    ObjectRef panel = object(std::string(kPanels) + name);
    if (!panel || !panel->activeInHierarchy()) return false;
    auto* animator = panel->get<Animator>();
    return animator != nullptr && animator->get("Open") && !animator->get("Exit");
  }
  std::vector<std::string> openPanels() {
    std::vector<std::string> open;
    for (const char* name : {"UI_Panel_NoConnection", "UI_Panel_GeneralError", "UI_Panel_Update",
                             "UI_Panel_ServerDown"}) {
      if (panelOpen(name)) open.emplace_back(name);
    }
    return open;
  }
  bool click(const std::string& path) {
    ObjectRef button = object(path);
    return button && button->get<Button>() != nullptr && button->get<Button>()->click();
  }

  static std::string launchBody(bool maintenance, bool outdated) {
    return "{\"time\":\"2030-01-01T00:00:01Z\",\"maintenance\":" + std::string(maintenance ? "true" : "false") +
           ",\"outdated\":" + (outdated ? "true" : "false") + ",\"httpTimeout\":5000,\"httpRetryLimit\":2}";
  }
};

}  // namespace wordgame::testing
