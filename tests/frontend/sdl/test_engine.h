#pragma once
// An engine on a manual clock with in-memory services, for the front end's tests.
#include <memory>
#include <string>

#include "engine/engine.h"

namespace wordgame::sdl::test {

struct TestEngine {
  explicit TestEngine(const std::string& assetsRoot = {}) {
    if (!assetsRoot.empty()) engine.assets().setRoot(assetsRoot);
  }
  ManualClock clock;
  ManualWallClock wallClock{{}, &clock};
  MemoryPreferences prefs;
  SeededRandom random{7};
  Log log{LogOptions{false}};
  RecordingAudioSink audio;
  Engine engine{EngineServices{clock, wallClock, prefs, random, log, audio}};
};

}  // namespace wordgame::sdl::test
