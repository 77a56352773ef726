// Every scene in assets/scenes builds, with every field resolved, using the game's components.
#include <gtest/gtest.h>

#include "app/game_components.h"
#include "engine/engine.h"
#include "engine/scene_loader.h"

namespace wordgame::testing {
namespace {

TEST(AllScenes, EverySceneLoadsWithEveryFieldResolved) {
  ManualClock clock;
  ManualWallClock wall({}, &clock);
  MemoryPreferences prefs;
  SeededRandom random(1);
  Log log(LogOptions{false});
  RecordingAudioSink audio;
  Engine engine(EngineServices{clock, wall, prefs, random, log, audio});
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
