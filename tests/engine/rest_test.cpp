// A frame loop at rest: after each frame it sleeps until the engine next has work
// (secondsUntilDue), at most a heartbeat, and the frame after a chosen sleep counts its whole
// step. Timers, routine waits and requested frames must each end a sleep on time.
#include <atomic>
#include <thread>

#include "engine/rest.h"
#include "engine/routine.h"
#include "engine_fixture.h"

namespace wordgame::testing {
namespace {

constexpr double kHeartbeat = 1.0;

class RestTest : public EngineTest {
 protected:
  Component& host() { return engine.createObject("Host")->add<Recorder>(); }

  // Runs the sleeping loop on the manual clock until `until` seconds have passed; returns the
  // number of frames it ran.
  int restLoop(double until) {
    int count = 0;
    while (clock.now() < until) {
      const std::optional<double> due = secondsUntilDue(engine);
      const double sleep = std::min(due.value_or(kHeartbeat), kHeartbeat);
      clock.advance(std::max(sleep, 1.0 / 60));
      engine.time().allowLongStep(kHeartbeat);
      engine.frame();
      ++count;
    }
    return count;
  }
  std::vector<std::string> calls;
  std::vector<double> at;  // clock readings at each call
  void note(const char* what) {
    calls.push_back(what);
    at.push_back(clock.now());
  }
};

TEST_F(RestTest, NothingDueSleepsThroughAndPendingWorkSleepsNot) {
  engine.frame();
  EXPECT_FALSE(secondsUntilDue(engine).has_value());
  engine.loadScene("Empty");
  EXPECT_EQ(secondsUntilDue(engine), 0.0);
  engine.frame();
  EXPECT_FALSE(secondsUntilDue(engine).has_value());
  engine.post([] {});
  EXPECT_EQ(secondsUntilDue(engine), 0.0);
  engine.frame();
  Component& c = host();
  c.startRoutine([]() -> Routine { co_await nextFrame(); });
  EXPECT_EQ(secondsUntilDue(engine), 0.0);
}

TEST_F(RestTest, SleepEndsWhenTheEarliestTimerOrWaitIsDue) {
  Component& c = host();
  engine.frame();
  c.invoke([&] { note("real"); }, 2.5, Clock::Real);
  c.invoke([&] { note("game"); }, 4.0, Clock::Game);
  c.startRoutine([this]() -> Routine {
    co_await seconds(1.5);
    note("routine");
  });
  engine.time().setTimeScale(0.5);  // game waits take twice as long in real seconds
  const auto first = secondsUntilDue(engine);
  ASSERT_TRUE(first.has_value());
  EXPECT_NEAR(*first, 2.5, 1e-9);
  const int frames = restLoop(9.0);
  EXPECT_EQ(calls, (Hooks{"real", "routine", "game"}));
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 2.5, 1.0 / 60 + 1e-9);
  EXPECT_NEAR(at[1], 3.0, 1.0 / 60 + 1e-9);
  EXPECT_NEAR(at[2], 8.0, 1.0 / 60 + 1e-9);
  // Three wake-ups for the calls and about one a heartbeat between them, not 60 a second.
  EXPECT_LE(frames, 14);
}

TEST_F(RestTest, ALongSleepKeepsGameTimeInStepOnlyWhenAllowed) {
  engine.frame();
  clock.advance(0.9);
  engine.time().allowLongStep(kHeartbeat);
  engine.frame();
  EXPECT_NEAR(engine.time().deltaTime(), 0.9, 1e-9);
  clock.advance(0.9);  // a stall nobody chose stays capped
  engine.frame();
  EXPECT_NEAR(engine.time().deltaTime(), engine.time().maxDeltaTime(), 1e-9);
}

TEST_F(RestTest, RequestedFramesCountUntilTheNextFrame) {
  engine.frame();
  const double now = engine.time().realtime();
  engine.requestFrameAt(now + 0.4);
  engine.requestFrameAt(now + 0.2);
  engine.requestFrameAt(now + 0.9);
  EXPECT_NEAR(secondsUntilDue(engine).value(), 0.2, 1e-9);
  clock.advance(0.2);
  engine.frame();
  EXPECT_FALSE(secondsUntilDue(engine).has_value());
}

TEST_F(RestTest, PostAndWakeFromAnotherThreadCallTheWaker) {
  std::atomic<int> woken{0};
  engine.setWaker([&woken] { woken.fetch_add(1); });
  std::thread other([this] {
    engine.post([] {});
    engine.wake();
  });
  other.join();
  EXPECT_EQ(woken.load(), 2);
  engine.setWaker({});
  engine.wake();
  EXPECT_EQ(woken.load(), 2);
}

}  // namespace
}  // namespace wordgame::testing
