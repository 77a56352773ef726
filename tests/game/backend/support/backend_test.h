#pragma once
// Fixture of the NetHandler tests: the fixture scenes (tiny "Loading", "MainMenu",
// "Multiplayer", "Tutorial" whose controllers are PanelRecorders), the backend's components and
// helpers that walk the start-up to a given request.
#include <gtest/gtest.h>

#include <string>

#include "engine/registry.h"
#include "engine_rig.h"
#include "app/game_components.h"
#include "game/backend/net_handler.h"
#include "game/backend/user_info.h"
#include "game/common/preference_keys.h"
#include "panel_recorder.h"

namespace wordgame::testing {

class BackendTest : public ::testing::Test {
 public:
  EngineRig rig;

  void SetUp() override {
    rig.engine.assets().setRoot(BACKEND_FIXTURES_DIR);
    app::registerGameComponents(rig.engine.registry());
    rig.engine.registry().add<PanelRecorder>("Canvas_Loading");
    rig.engine.registry().add<PanelRecorder>("MainMenuHandler");
    rig.engine.registry().add<PanelRecorder>("Canvas_MultiPlayer");
    for (const char* screen : {"Header", "Shop", "UI_OtherPlayerStats"})
      rig.engine.registry().add<ScreenRecorder>(screen);
    rig.engine.registry().add<PanelRecorder>("UI_State");
  }

  NetHandler* net() {
    ObjectRef manager = rig.engine.find("Gamemanager");
    return manager ? manager->get<NetHandler>() : nullptr;
  }
  userInfo* info() {
    ObjectRef manager = rig.engine.find("Gamemanager");
    return manager ? manager->get<userInfo>() : nullptr;
  }
  // The panel calls recorded by the controller of `objectName`.
  std::vector<std::string> panelCalls(const std::string& objectName = "Canvas-Loading") {
    ObjectRef controller = rig.engine.find(objectName);
    if (!controller) return {"<no " + objectName + ">"};
    return controller->get<PanelRecorder>()->calls;
  }
  // The calls recorded by the stand-in screen at `path` (hidden ones too).
  std::vector<std::string> screenCalls(const std::string& path) {
    ObjectRef screen = rig.engine.findPath(path, IncludeInactive::Yes);
    if (!screen) return {"<no " + path + ">"};
    return screen->get<ScreenRecorder>()->calls;
  }

  // Loads "Loading" with "TotPas" (and a token when given) and runs to the launch request.
  void startToLaunch(const std::string& token = "") {
    rig.prefs.setInt(prefkeys::kTutorialPassed, 1);
    if (!token.empty()) rig.prefs.setString(prefkeys::kToken, token);
    auto loaded = rig.engine.loadSceneNow("Loading");
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    rig.run(1.1);
    ASSERT_TRUE(rig.http.pending("api/launch").has_value()) << "no launch request";
  }

  static std::string launchBody(bool maintenance, bool outdated, int timeoutMs = 5000,
                                int retryLimit = 2, const std::string& extra = "") {
    return "{\"time\":\"2030-01-01T00:00:01Z\",\"maintenance\":" + std::string(maintenance ? "true" : "false") +
           ",\"outdated\":" + (outdated ? "true" : "false") + ",\"httpTimeout\":" +
           std::to_string(timeoutMs) + ",\"httpRetryLimit\":" + std::to_string(retryLimit) + extra + "}";
  }

  static std::string profileBody(const std::string& extra = "") {
    return "{\"name\":\"مهمان\",\"id\":\"u-17\",\"gold\":\"250\",\"tag\":123456789,\"level\":3,"
           "\"mwin\":4,\"mloss\":\"5\"" + extra + "}";
  }

  // Runs the start-up with a stored token up to the settings request.
  void startToSettings() {
    startToLaunch("tok-1");
    ASSERT_TRUE(rig.answer("api/launch", 200, launchBody(false, false)));
    ASSERT_TRUE(rig.answer("api/account", 200, profileBody()));
    ASSERT_TRUE(rig.http.pending("api/settings/list").has_value()) << "no settings request";
  }
};

}  // namespace wordgame::testing
