#pragma once
// A test engine: manual clock, memory preferences, seeded random, a quiet log, a recording
// audio sink, and the fixture scenes under tests/engine/fixtures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fields.h"

namespace wordgame::testing {

// Logs every hook as "Name:hook" into a shared journal.
class Recorder : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label;

  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
  void onApplicationQuit() override { note("quit"); }
  void fields(Fields& f) override { f("label", label); }

 private:
  void note(const char* hook) {
    if (journal != nullptr) journal->push_back((label.empty() ? object().name() : label) + ":" + hook);
  }
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest()
      : wall(std::chrono::system_clock::time_point{}, &clock),
        random(42),
        log(LogOptions{false}),
        engine(EngineServices{clock, wall, prefs, random, log, audio}) {
    engine.assets().setRoot(ENGINE_FIXTURES_DIR);
    engine.registry().add<Recorder>("Recorder");
  }

  // Advances the clock by `step` and runs a frame, `count` times.
  void frames(int count, double step = 1.0 / 60) {
    for (int i = 0; i < count; ++i) {
      clock.advance(step);
      engine.frame();
    }
  }

  Recorder& record(ObjectRef object, std::string label = {}) {
    auto component = std::make_unique<Recorder>();
    component->journal = &journal;
    component->label = std::move(label);
    return static_cast<Recorder&>(object->addComponent(std::move(component)));
  }

  // The journal entries of one label, with the label stripped.
  std::vector<std::string> hooksOf(const std::string& label) const {
    std::vector<std::string> out;
    for (const auto& e : journal) {
      if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
    }
    return out;
  }

  // Connects every Recorder of the loaded tree to the journal (they are made by the loader).
  void connectRecorders() {
    for (Object* root : engine.roots()) {
      for (Recorder* r : root->getAllInChildren<Recorder>(true)) r->journal = &journal;
    }
  }

  ManualClock clock;
  ManualWallClock wall;
  MemoryPreferences prefs;
  SeededRandom random;
  Log log;
  RecordingAudioSink audio;
  std::vector<std::string> journal;
  Engine engine;
};

using Hooks = std::vector<std::string>;

}  // namespace wordgame::testing
