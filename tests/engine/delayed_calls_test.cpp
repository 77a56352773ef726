// Delayed calls: game vs real time, time scale, order, survival rules.
#include "engine_fixture.h"

namespace wordgame::testing {
namespace {

// Steps the engine through frames of a chosen length and checks when delayed calls run, each
// callback adding its label to one shared list. host() makes an object with a component to own the
// calls, since hiding, destroying or cancelling acts through that owner. The list keeps growing
// within a test, so comparing all of it also shows that nothing ran twice. The frame length is
// real time; game time is that length multiplied by the time scale.
class DelayedCallsTest : public EngineTest {
 protected:
  Component& host(const char* name = "Host") { return engine.createObject(name)->add<Recorder>(); }
  std::vector<std::string> calls;
};

TEST_F(DelayedCallsTest, GameTimeFollowsTheScaleAndRealTimeDoesNot) {
  Component& c = host();
  c.invoke([&] { calls.push_back("game"); }, 1.0, Clock::Game);
  c.invoke([&] { calls.push_back("real"); }, 1.0, Clock::Real);
  // Set after both calls were made, so the scale must also affect calls that are already waiting.
  engine.time().setTimeScale(0.5);
  frames(4, 0.25);  // 1 s real, 0.5 s game
  EXPECT_EQ(calls, (Hooks{"real"}));
  frames(3, 0.25);  // 0.875 s game
  EXPECT_EQ(calls, (Hooks{"real"}));
  frames(1, 0.25);  // 1.0 s game
  EXPECT_EQ(calls, (Hooks{"real", "game"}));
}

TEST_F(DelayedCallsTest, ZeroScaleFreezesGameCalls) {
  Component& c = host();
  // No clock is named, and the call freezes with the scale, so game time is the default.
  c.invoke([&] { calls.push_back("game"); }, 0.1);
  engine.time().setTimeScale(0);
  frames(100, 0.1);
  EXPECT_TRUE(calls.empty());
  engine.time().setTimeScale(1);
  frames(1, 0.1);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DelayedCallsTest, DueCallsRunInDueOrderGameBeforeReal) {
  Component& c = host();
  // Made first and due first, yet expected last: within a frame, game calls run before real-time
  // ones. Calls due at the same moment keep the order in which they were made.
  c.invoke([&] { calls.push_back("real-0.1"); }, 0.1, Clock::Real);
  c.invoke([&] { calls.push_back("game-0.3"); }, 0.3);
  c.invoke([&] { calls.push_back("game-0.2"); }, 0.2);
  c.invoke([&] { calls.push_back("game-0.2b"); }, 0.2);
  frames(1, 0.3);
  EXPECT_EQ(calls, (Hooks{"game-0.2", "game-0.2b", "game-0.3", "real-0.1"}));
}

TEST_F(DelayedCallsTest, SurviveHidingDieWithDestroyAndCancel) {
  Component& hidden = host("Hidden");
  Component& doomed = host("Doomed");
  Component& cancelled = host("Cancelled");
  hidden.invoke([&] { calls.push_back("hidden"); }, 0.5);
  doomed.invoke([&] { calls.push_back("doomed"); }, 0.5);
  const InvokeId id = cancelled.invoke([&] { calls.push_back("cancelled"); }, 0.5);
  EXPECT_TRUE(cancelled.isInvoking(id));
  hidden.object().setActive(false);
  engine.destroy(doomed.object().ref());
  cancelled.cancelInvoke(id);
  EXPECT_FALSE(cancelled.isInvoking(id));
  frames(10, 0.1);
  EXPECT_EQ(calls, (Hooks{"hidden"}));
}

TEST_F(DelayedCallsTest, ACallMadeByACallWaitsForALaterFrameAndRepeatingRepeats) {
  Component& c = host();
  c.invoke(
      [&] {
        calls.push_back("first");
        // Even with no delay this waits for the next frame, so a call that keeps scheduling itself
        // cannot trap the engine in one frame.
        c.invoke([&] { calls.push_back("second"); }, 0);
      },
      0);
  frames(1);
  EXPECT_EQ(calls, (Hooks{"first"}));
  frames(1);
  EXPECT_EQ(calls, (Hooks{"first", "second"}));

  calls.clear();
  const InvokeId tick = c.invokeRepeating([&] { calls.push_back("tick"); }, 0.5, 0.5);
  // 0.125 is exact in binary, so the due times are met without rounding error.
  frames(20, 0.125);  // 2.5 s: ticks at 0.5, 1.0, 1.5, 2.0, 2.5
  EXPECT_EQ(calls.size(), 5u);
  c.cancelInvoke(tick);
  frames(10, 0.1);
  EXPECT_EQ(calls.size(), 5u);
}

// A timer restarted every frame leaves cancelled calls behind in the queue's order; they never
// run, the one left runs once at its own time, and the queue holds no more than the live calls.
TEST_F(DelayedCallsTest, ATimerRestartedEveryFrameRunsOnceAtItsLastDueTime) {
  Component& c = host();
  c.invoke([&] { calls.push_back("soon"); }, 0.5);
  InvokeId timer = 0;
  // Three seconds pass, three times the timer's delay, but each restart pushes its due time back,
  // so only "soon" runs. In the first round the id is still 0, and cancelling it must leave "soon"
  // in place.
  for (int i = 0; i < 300; ++i) {
    c.cancelInvoke(timer);
    timer = c.invoke([&] { calls.push_back("timer"); }, 1.0);
    frames(1, 0.01);
  }
  EXPECT_EQ(calls, (Hooks{"soon"}));
  // 299 of the 300 timers were cancelled, and none of them may count here.
  EXPECT_EQ(engine.invokes().size(), 1u);
  frames(90, 0.01);  // 0.9 s after the last restart
  EXPECT_EQ(calls, (Hooks{"soon"}));
  frames(20, 0.01);
  EXPECT_EQ(calls, (Hooks{"soon", "timer"}));
  frames(200, 0.01);
  EXPECT_EQ(calls, (Hooks{"soon", "timer"}));
  EXPECT_EQ(engine.invokes().size(), 0u);
}

}  // namespace
}  // namespace wordgame::testing
