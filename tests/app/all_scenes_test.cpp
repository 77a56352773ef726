// Every scene in assets/scenes builds, with every field resolved, using the game's components.
#include <gtest/gtest.h>

#include "app/game_components.h"
#include "engine/engine.h"
#include "support/test_engine.h"
#include "engine/scene_loader.h"

#include <filesystem>
#include <fstream>

#include "engine/json.h"

namespace wordgame::testing {
namespace {

TEST(AllScenes, EverySceneLoadsWithEveryFieldResolved) {
  TestEngine rig;
  Engine& engine = rig.engine;
  app::registerGameComponents(engine.registry());

  const std::vector<std::string> scenes = engine.assets().sceneNames();
  EXPECT_FALSE(scenes.empty()) << "no scenes in " << engine.assets().root();
  for (const std::string& scene : scenes) {
    Result<void> checked = checkScene(engine, scene);
    EXPECT_TRUE(checked.ok()) << checked.error().message;
  }
}

// Every busy overlay of every scene stands under the 30-second watchdog, so no overlay can stay up
// for good whatever request it waits for.
void collectOverlays(const Json& node, const std::string& scene, std::vector<std::string>& missing, int& found) {
  if (!node.is_object()) return;
  if (node.value("name", "") == "UI_Loading") {
    ++found;
    bool watched = false;
    for (const Json& component : node.value("components", Json::array())) {
      if (component.value("type", "") == "LoadingPanel") watched = true;
    }
    if (!watched) missing.push_back(scene);
  }
  for (const Json& child : node.value("children", Json::array())) collectOverlays(child, scene, missing, found);
}

TEST(AllScenes, EveryBusyOverlayCarriesItsWatchdog) {
  TestEngine rig;
  const std::filesystem::path root(rig.engine.assets().root());
  int found = 0;
  std::vector<std::string> missing;
  for (const std::string& scene : rig.engine.assets().sceneNames()) {
    std::ifstream in(root / "scenes" / (scene + ".json"));
    ASSERT_TRUE(in) << scene;
    const Json data = Json::parse(in);
    for (const Json& object : data.value("objects", Json::array())) collectOverlays(object, scene, missing, found);
  }
  EXPECT_GE(found, 3);  // the main menu and both match screens have one
  EXPECT_TRUE(missing.empty()) << "UI_Loading without LoadingPanel in " << ::testing::PrintToString(missing);
}

}  // namespace
}  // namespace wordgame::testing
