// Routines: each awaitable, nesting, and when they stop.
#include <functional>
#include <stdexcept>

#include "engine_fixture.h"

namespace wordgame::testing {
namespace {

// Drives coroutine routines through the engine frame by frame and checks when they resume, when
// they stop and what happens when they throw. This component supplies the routine bodies, which
// append to steps as they pass a wait, so a test starts one with startRoutine, advances with
// frames() and then reads how far it got. A routine belongs to the component that started it, so
// hiding, disabling or destroying that component is enough to end it.
class Runner : public Component {
 public:
  std::vector<std::string> steps;
  // Polled by the until() condition in waits(). It stays false until a test sets it, so that wait
  // cannot end by time passing.
  bool ready = false;

  // A name is pushed after its wait has ended, so steps.back() tells which wait finished last.
  Routine waits() {
    steps.push_back("begin");
    co_await nextFrame();
    steps.push_back("nextFrame");
    co_await seconds(1);
    steps.push_back("seconds");
    co_await realSeconds(1);
    steps.push_back("realSeconds");
    co_await until([this] { return ready; });
    steps.push_back("until");
    co_await nested();
    steps.push_back("after nested");
  }
  Routine nested() {
    steps.push_back("nested begin");
    co_await nextFrame();
    steps.push_back("nested end");
  }
  // Pushes one tick at the start and one per resumed frame, so steps.size() is 1 plus the number
  // of frames it was alive.
  Routine forever() {
    for (;;) {
      steps.push_back("tick");
      co_await nextFrame();
    }
  }
};

class RoutinesTest : public EngineTest {
 protected:
  // The engine owns the object, so the reference holds only until that object is destroyed or its
  // scene is replaced.
  Runner& runner() { return engine.createObject("R")->add<Runner>(); }
};

TEST_F(RoutinesTest, EachAwaitableResumesWhenItsWaitIsOver) {
  Runner& r = runner();
  // At half speed a 0.25 s frame adds 0.125 s of game time but 0.25 s of real time. That makes
  // seconds(1) take 8 frames and realSeconds(1) take 4, so mixing up the two clocks would fail the
  // test.
  engine.time().setTimeScale(0.5);
  const RoutineId id = r.startRoutine([&r] { return r.waits(); });
  EXPECT_EQ(r.steps, (Hooks{"begin"}));  // runs at once to its first wait
  frames(1, 0.25);
  EXPECT_EQ(r.steps.back(), "nextFrame");
  frames(7, 0.25);  // 0.875 game seconds
  EXPECT_EQ(r.steps.back(), "nextFrame");
  frames(1, 0.25);  // 1.0 game second
  EXPECT_EQ(r.steps.back(), "seconds");
  frames(3, 0.25);  // 0.75 real seconds
  EXPECT_EQ(r.steps.back(), "seconds");
  frames(1, 0.25);
  EXPECT_EQ(r.steps.back(), "realSeconds");
  frames(3);
  EXPECT_EQ(r.steps.back(), "realSeconds");
  r.ready = true;
  // One frame carries the routine past until() and straight into nested(), which runs to its own
  // first wait without costing an extra frame.
  frames(1);
  EXPECT_EQ(r.steps, (Hooks{"begin", "nextFrame", "seconds", "realSeconds", "until",
                            "nested begin"}));
  EXPECT_TRUE(r.isRoutineRunning(id));
  // The inner routine ends and the outer one continues in this same frame. Nothing follows "after
  // nested", so the id stops counting as running.
  frames(1);
  EXPECT_EQ(r.steps.back(), "after nested");
  EXPECT_FALSE(r.isRoutineRunning(id));
}

TEST_F(RoutinesTest, StopOnHideDisableDestroyAndStopCall) {
  struct Case {
    const char* name;
    std::function<void(Runner&)> stop;
  };
  const Case cases[] = {
      {"hide", [](Runner& r) { r.object().setActive(false); }},
      {"hide parent", [](Runner& r) { r.object().parent()->setActive(false); }},
      {"disable", [](Runner& r) { r.setEnabled(false); }},
      {"stopAll", [](Runner& r) { r.stopAllRoutines(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectRef parent = engine.createObject("Parent");
    Runner& r = engine.createObject("R", parent)->add<Runner>();
    // Gives tick 1 at once, then ticks 2 and 3 from the two frames below. The count must stay at 3
    // from the stop onwards.
    r.startRoutine([&r] { return r.forever(); });
    frames(2);
    EXPECT_EQ(r.steps.size(), 3u);
    c.stop(r);
    frames(3);
    EXPECT_EQ(r.steps.size(), 3u);
    // Showing again does not resume it.
    parent->setActive(true);
    // The cases switch off different things, so the parent, the object and the component are all
    // switched on again whichever case ran.
    r.object().setActive(true);
    r.setEnabled(true);
    frames(2);
    EXPECT_EQ(r.steps.size(), 3u);
  }

  // Destroyed: the routine's frame is freed with the component, never resumed.
  Runner& doomed = runner();
  const RoutineId id = doomed.startRoutine([&doomed] { return doomed.forever(); });
  engine.destroy(doomed.object().ref());
  frames(1);
  // Zero also covers the loop above: the routines stopped there are gone from the engine's list,
  // not merely paused.
  EXPECT_EQ(engine.routines().size(), 0u);
  (void)id;
}

TEST_F(RoutinesTest, StopOneByIdAndLambdaCapturesOutliveTheCall) {
  Runner& r = runner();
  int counter = 0;
  // A lambda coroutine reads its captures from the closure object, not from its own frame. The
  // closure here is a temporary, so startRoutine has to keep it alive as long as the routine runs.
  const RoutineId a = r.startRoutine([&counter, copy = std::string("kept")]() -> Routine {
    for (;;) {
      co_await nextFrame();
      if (copy == "kept") ++counter;  // reads a capture long after startRoutine returned
    }
  });
  const RoutineId b = r.startRoutine([&r] { return r.forever(); });
  // The start only reaches the first wait, so the counter goes up once per frame: 1, 2, 3.
  frames(3);
  EXPECT_EQ(counter, 3);
  r.stopRoutine(a);
  frames(2);
  EXPECT_EQ(counter, 3);
  EXPECT_TRUE(r.isRoutineRunning(b));
}

TEST_F(RoutinesTest, NotLiveComponentCannotStartAndSelfStopIsSafe) {
  Runner& r = runner();
  r.object().setActive(false);
  // An id of 0 means nothing was started. The empty steps show that the body did not run even to
  // its first wait.
  EXPECT_EQ(r.startRoutine([&r] { return r.forever(); }), 0u);
  EXPECT_TRUE(r.steps.empty());
  r.object().setActive(true);

  // A routine that hides its own object stops itself mid-step.
  int after = 0;
  // Hiding the object does not cut the running step short: after becomes 1, and the next co_await
  // is where the routine ends, so the second increment is not reached.
  r.startRoutine([&r, &after]() -> Routine {
    co_await nextFrame();
    r.object().setActive(false);
    ++after;
    co_await nextFrame();
    ++after;
  });
  frames(3);
  EXPECT_EQ(after, 1);
}

TEST_F(RoutinesTest, ThrowingGameCodeAroundRoutinesNeverLeavesTheEngineRefusingSceneLoads) {
  // Each case throws from a different place the routines phase or a routine start runs.
  struct Case {
    const char* name;
    std::function<void(Runner&)> start;
  };
  // The first two wait a frame, so they throw while the engine is running frames. The third has no
  // co_await, which makes it a plain function that throws inside startRoutine before any Routine
  // exists.
  const Case cases[] = {
      {"until() condition", [](Runner& r) {
         r.startRoutine([]() -> Routine {
           co_await nextFrame();
           co_await until([]() -> bool { throw std::runtime_error("bad condition"); });
         });
       }},
      {"routine body", [](Runner& r) {
         r.startRoutine([]() -> Routine {
           co_await nextFrame();
           throw std::runtime_error("bad step");
         });
       }},
      {"routine callable", [](Runner& r) {
         r.startRoutine([]() -> Routine { throw std::runtime_error("bad start"); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runner& r = runner();
    c.start(r);
    // Three frames leave room for a failed routine to be run again, which would add further log
    // lines.
    EXPECT_NO_THROW(frames(3));
    const auto lines = log.takeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("bad "), std::string::npos) << lines[0];
    EXPECT_EQ(lines.size(), 1u) << "a failing routine is ended, not retried every frame";
    // Would be refused if the exception had left the engine believing it was still inside a
    // routine step.
    Result<void> loaded = engine.loadSceneNow("Empty");
    EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error().message);
    std::string ran;
    // Uses a new Runner because the load has just replaced the scene that held r.
    runner().invoke([&ran] { ran = "frames still run"; }, 0.0);
    frames(1);
    EXPECT_EQ(ran, "frames still run");
  }
}

}  // namespace
}  // namespace wordgame::testing
