// The phases of one frame, in order.
#include "engine_fixture.h"
#include "support/test_engine.h"
#include "engine/ui/button.h"

namespace wordgame::testing {
namespace {

// Notes every phase it can observe into the journal.
class PhaseProbe : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  bool armed = false;
  void start() override { journal->push_back("start"); }
  void update() override {
    if (!armed) return;
    journal->push_back("update");
    startRoutine([this]() -> Routine {
      co_await nextFrame();
      journal->push_back("routine");
    });
  }
  void lateUpdate() override {
    if (armed) journal->push_back("lateUpdate");
  }
};

class Probe : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string tag;
  void onDestroy() override { journal->push_back(tag); }
};

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
  TestEngine rig;
  Engine& engine = rig.engine;
  ManualClock& clock = rig.clock;
  engine.assets().setRoot(ENGINE_FIXTURES_DIR);
  std::vector<std::string> journal;

  auto& probe = engine.createObject("Probe")->add<PhaseProbe>();
  probe.journal = &journal;
  clock.advance(0.1);
  engine.frame();  // probe started
  probe.armed = true;
  clock.advance(0.1);
  engine.frame();  // its routine waits for the next frame
  probe.armed = false;
  journal.clear();

  // Arrange one of each for the next frame.
  ObjectRef button = engine.createObject("Button");
  button->add<Button>().addListener([&] { journal.push_back("input"); });
  ObjectRef late = engine.createObject("Late");
  auto& starter = late->add<PhaseProbe>();
  starter.journal = &journal;
  auto& unloaded = engine.createObject("SceneObject")->add<Probe>();
  unloaded.journal = &journal;
  unloaded.tag = "scene-load";
  // Persistent, so it is still there for the destroy phase after the scene load.
  auto& doomed = engine.createObject("Doomed")->add<Probe>();
  doomed.journal = &journal;
  doomed.tag = "destroy";
  engine.dontDestroyOnLoad(doomed.object().ref());
  engine.destroy(doomed.object().ref());
  probe.invoke([&] { journal.push_back("delayed"); }, 0);
  engine.post([&] { journal.push_back("task"); });
  engine.input().tap(button);
  engine.loadScene("Empty");
  probe.armed = true;

  clock.advance(0.1);
  engine.frame();
  // The old scene is unloaded in the scene-load phase, before the deferred destroys.
  const Hooks expected = {"task",    "input",      "delayed",    "start",  "update",
                          "routine", "lateUpdate", "scene-load", "destroy"};
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(engine.activeSceneName(), "Empty");
}

TEST(FrameOrder, PostIsThreadSafeAndRunsOnTheMainThread) {
  TestEngine rig;
  Engine& engine = rig.engine;
  std::atomic<int> ranOnMain{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 250; ++i) {
        engine.post([&] {
          if (engine.isMainThread()) ++ranOnMain;
        });
      }
    });
  }
  for (auto& t : threads) t.join();
  engine.frame();
  EXPECT_EQ(ranOnMain.load(), 1000);
}

TEST(FrameOrder, TimeScaleAndDeltaCap) {
  TestEngine rig;
  Engine& engine = rig.engine;
  ManualClock& clock = rig.clock;
  clock.advance(0.5);
  engine.frame();
  EXPECT_DOUBLE_EQ(engine.time().unscaledDeltaTime(), 0.5);
  EXPECT_DOUBLE_EQ(engine.time().deltaTime(), 0.333);  // capped
  engine.time().setTimeScale(0.5);
  clock.advance(0.1);
  engine.frame();
  EXPECT_DOUBLE_EQ(engine.time().deltaTime(), 0.05);
  EXPECT_DOUBLE_EQ(engine.time().time(), 0.383);
  EXPECT_DOUBLE_EQ(engine.time().realtime(), 0.6);
  engine.time().setTimeScale(-1);  // ignored
  EXPECT_DOUBLE_EQ(engine.time().timeScale(), 0.5);
  EXPECT_EQ(engine.time().frameCount(), 2u);
  // The wall clock follows the manual clock.
  EXPECT_EQ(rig.wall.now() - std::chrono::system_clock::time_point{},
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::duration<double>(0.6)));
}

}  // namespace
}  // namespace wordgame::testing
