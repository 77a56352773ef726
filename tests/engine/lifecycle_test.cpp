// The hook order game code relies on.
#include "engine_fixture.h"

#include <stdexcept>

namespace wordgame::testing {
namespace {

class LifecycleTest : public EngineTest {};

// Each hook is tied to the moment it runs: awake and onEnable come inside record(), and start
// waits for a frame.
TEST_F(LifecycleTest, CreatedLiveGetsAwakeAndOnEnableAtOnceThenStartNextFrame) {
  ObjectRef o = engine.createObject("A");
  record(o);
  EXPECT_EQ(hooksOf("A"), (Hooks{"awake", "onEnable"}));
  frames(1);
  EXPECT_EQ(hooksOf("A"), (Hooks{"awake", "onEnable", "start", "update", "lateUpdate"}));
  frames(1);
  // Five entries stood after the first frame, and this one adds update and lateUpdate, making
  // seven. A second start would make it eight.
  EXPECT_EQ(hooksOf("A").size(), 7u);
}

TEST_F(LifecycleTest, UnderInactiveParentNothingRunsUntilShown) {
  ObjectRef parent = engine.createObject("Parent");
  // The parent has to be hidden before the recorder is added. On a live object, addComponent would
  // run awake and onEnable at once and the journal would not stay empty.
  parent->setActive(false);
  ObjectRef child = engine.createObject("Child", parent);
  record(child);
  frames(3);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child->activeInHierarchy());

  // Showing the parent runs awake and onEnable inside this call, without a frame. Three frames had
  // passed while hidden, yet start still waits for the next one.
  parent->setActive(true);
  EXPECT_EQ(hooksOf("Child"), (Hooks{"awake", "onEnable"}));
  frames(1);
  EXPECT_EQ(hooksOf("Child"), (Hooks{"awake", "onEnable", "start", "update", "lateUpdate"}));
}

// A component made during a frame's update starts in the next frame, not the same one.
class Spawner : public Component {
 public:
  std::function<void()> onUpdate;
  void update() override {
    // std::exchange empties onUpdate before the call, so the callback runs in one frame only, and
    // the temporary it returns keeps the callable alive while it runs.
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
};

TEST_F(LifecycleTest, StartRunsInTheFrameAfterBecomingLiveBeforeFirstUpdate) {
  ObjectRef host = engine.createObject("Host");
  auto& spawner = host->add<Spawner>();
  frames(1);
  // The frame's start phase is already over when update runs. Late therefore gets awake and
  // onEnable inside this callback, but no start or update until the following frame.
  spawner.onUpdate = [&] { record(engine.createObject("Late")); };
  frames(1);
  EXPECT_EQ(hooksOf("Late"), (Hooks{"awake", "onEnable"}));
  frames(1);
  EXPECT_EQ(hooksOf("Late"), (Hooks{"awake", "onEnable", "start", "update", "lateUpdate"}));
}

TEST_F(LifecycleTest, LateUpdateRunsAfterEveryUpdateOfTheFrame) {
  for (const char* name : {"A", "B", "C"}) record(engine.createObject(name));
  journal.clear();
  // This frame still contains the start hooks. Clearing the journal after it leaves a frame with
  // nothing but updates to compare.
  frames(1);
  journal.clear();
  frames(1);
  // The whole journal is compared rather than hooksOf(), because the order between different
  // objects is the point here.
  EXPECT_EQ(journal, (Hooks{"A:update", "B:update", "C:update", "A:lateUpdate", "B:lateUpdate",
                            "C:lateUpdate"}));
}

TEST_F(LifecycleTest, HidingAndShowingAnAncestorGivesOnDisableAndOnEnable) {
  ObjectRef root = engine.createObject("Root");
  ObjectRef mid = engine.createObject("Mid", root);
  ObjectRef leaf = engine.createObject("Leaf", mid);
  record(leaf);
  frames(1);
  journal.clear();

  // Only the root's own flag changes. The leaf keeps activeSelf true while activeInHierarchy
  // follows its ancestors, and onDisable arrives within this call rather than in a frame.
  root->setActive(false);
  EXPECT_EQ(hooksOf("Leaf"), (Hooks{"onDisable"}));
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_FALSE(leaf->activeInHierarchy());
  frames(2);  // no update while hidden
  EXPECT_EQ(hooksOf("Leaf"), (Hooks{"onDisable"}));

  root->setActive(true);
  frames(1);
  // awake and start do not run again.
  EXPECT_EQ(hooksOf("Leaf"), (Hooks{"onDisable", "onEnable", "update", "lateUpdate"}));
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsHooksOnly) {
  ObjectRef o = engine.createObject("O");
  // Both recorders sit on one object, and an unlabelled one logs under the object's name, so each
  // needs its own label to be told apart.
  Recorder& a = record(o, "a");
  record(o, "b");
  frames(1);
  journal.clear();
  a.setEnabled(false);
  frames(1);
  EXPECT_EQ(journal, (Hooks{"a:onDisable", "b:update", "b:lateUpdate"}));
  EXPECT_FALSE(a.isLive());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheDestroyPhaseAndNullsHandles) {
  ObjectRef parent = engine.createObject("P");
  ObjectRef child = engine.createObject("C", parent);
  record(parent);
  record(child);
  // Taken while the component is alive, to show that handles to components turn null along with
  // handles to their objects.
  Handle<Component> childComponent = child->components()[0]->ref();
  frames(1);
  journal.clear();

  // Only the parent is named, and the child goes with it. The whole subtree is disabled before the
  // first onDestroy, so no object is destroyed while another in the subtree is still enabled.
  engine.destroy(parent);
  EXPECT_TRUE(parent);  // still there until the destroy phase
  frames(1);
  EXPECT_FALSE(parent);
  EXPECT_FALSE(child);
  EXPECT_FALSE(childComponent);
  // The frame still updated them, then each got onDisable, then onDestroy.
  EXPECT_EQ(journal, (Hooks{"P:update", "C:update", "P:lateUpdate", "C:lateUpdate", "P:onDisable",
                            "C:onDisable", "P:onDestroy", "C:onDestroy"}));
  EXPECT_EQ(engine.liveComponentCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAHiddenObjectGivesOnlyOnDestroyAndNeverAwokenGetNothing) {
  ObjectRef shown = engine.createObject("Shown");
  record(shown);
  // The recorder was live when it was added, so it has been awake. Hiding it gives its onDisable
  // now, which is why destruction later adds onDestroy alone.
  shown->setActive(false);
  ObjectRef never = engine.createObject("Never");
  // Hidden before the recorder is added, so awake never runs, and a component that never awoke
  // gets no onDestroy either.
  never->setActive(false);
  record(never);
  journal.clear();
  engine.destroy(shown);
  engine.destroy(never);
  frames(1);
  EXPECT_EQ(journal, (Hooks{"Shown:onDestroy"}));
}

// Hooks that change the tree while it is walked.
class SelfHider : public Component {
 public:
  // Takes effect in the middle of the update walk, so components later in the same object's list
  // are already disabled when the walk reaches them.
  void update() override { object().setActive(false); }
};
class Destroyer : public Component {
 public:
  ObjectRef victim;
  // Runs every frame, so once the victim is gone this passes a null handle to destroy().
  void update() override { engine().destroy(victim); }
};

TEST_F(LifecycleTest, ChangesDuringAPhaseAreSafe) {
  ObjectRef a = engine.createObject("A");
  a->add<SelfHider>();
  record(a);
  ObjectRef b = engine.createObject("B");
  record(b);
  auto& destroyer = engine.createObject("D")->add<Destroyer>();
  destroyer.victim = b;
  frames(1);
  // A hid itself in its first update: its recorder (after it in the list) got onDisable, not
  // update. B was destroyed at the end of the frame.
  EXPECT_EQ(hooksOf("A"), (Hooks{"awake", "onEnable", "start", "onDisable"}));
  EXPECT_FALSE(b);
  frames(2);
  EXPECT_EQ(hooksOf("A").size(), 4u);
}

class Thrower : public Component {
 public:
  void update() override { throw std::runtime_error("bad response field"); }
};

TEST_F(LifecycleTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
  engine.registry().add<Thrower>("Thrower");
  engine.createObject("Bad")->add<Thrower>();
  record(engine.createObject("Good"));
  // Two frames are run to show that a throwing component is not switched off: its update is called
  // again and logs a second line.
  frames(2);
  EXPECT_EQ(hooksOf("Good"), (Hooks{"awake", "onEnable", "start", "update", "lateUpdate",
                                    "update", "lateUpdate"}));
  const auto lines = log.takeLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Thrower.update on \"Bad\" threw: bad response field");
}

TEST_F(LifecycleTest, PauseAndQuitReachLiveComponents) {
  record(engine.createObject("Live"));
  ObjectRef hidden = engine.createObject("Hidden");
  record(hidden);
  hidden->setActive(false);
  journal.clear();
  engine.pause(true);
  engine.pause(true);  // no change, no second call
  engine.pause(false);
  engine.quit();
  // Hidden's recorder was awake once but is not live now, so it hears none of these calls.
  EXPECT_EQ(journal, (Hooks{"Live:pause", "Live:resume", "Live:quit"}));
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(LifecycleTest, ReparentingUnderAHiddenParentDisables) {
  ObjectRef hidden = engine.createObject("Hidden");
  hidden->setActive(false);
  ObjectRef o = engine.createObject("O");
  record(o);
  journal.clear();
  o->setParent(hidden);
  EXPECT_EQ(hooksOf("O"), (Hooks{"onDisable"}));
  EXPECT_EQ(o->path(), "Hidden/O");
  // An empty ref moves O back to the top level. Its own active flag never changed, so it is live
  // again at once and gets onEnable without a second awake.
  o->setParent({});
  EXPECT_EQ(hooksOf("O"), (Hooks{"onDisable", "onEnable"}));
}

TEST_F(LifecycleTest, EngineShutdownDestroysEverything) {
  // Declared outside the block because the recorder still writes to it while the local engine is
  // being destroyed.
  std::vector<std::string> outside;
  {
    ManualClock c;
    MemoryPreferences p;
    // Declared after the clock and preferences, so it is destroyed before them. No frame runs in
    // the block, which is why the expected hooks contain no start.
    Engine local(EngineServices{c, wall, p, random, log, audio});
    ObjectRef o = local.createObject("O");
    auto r = std::make_unique<Recorder>();
    r->journal = &outside;
    o->addComponent(std::move(r));
  }
  EXPECT_EQ(outside, (Hooks{"O:awake", "O:onEnable", "O:onDisable", "O:onDestroy"}));
}

}  // namespace
}  // namespace wordgame::testing
