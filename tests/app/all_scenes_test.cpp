// Every scene in assets/scenes builds, with every field resolved, using the game's components.
#include <gtest/gtest.h>

#include "app/game_components.h"
#include "engine/engine.h"
#include "support/test_engine.h"
#include "engine/scene_loader.h"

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

}  // namespace
}  // namespace wordgame::testing
