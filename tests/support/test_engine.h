#pragma once
// An engine on test services, for tests, benchmarks and fuzz targets: a manual clock with the
// wall clock following it, memory preferences, a seeded random source, a log kept in memory
// only and a recording audio sink. Time moves only when the caller advances `clock`.
#include <cstdint>

#include "engine/engine.h"

namespace wordgame {

struct TestEngine {
  explicit TestEngine(std::uint64_t seed = 1) : random(seed) {}

  ManualClock clock;
  ManualWallClock wall{{}, &clock};
  MemoryPreferences prefs;
  SeededRandom random;
  Log log{LogOptions{false}};
  RecordingAudioSink audio;
  Engine engine{EngineServices{clock, wall, prefs, random, log, audio}};
};

}  // namespace wordgame
