// Objects and small engine services: sibling order, re-parenting, threads, the service locator,
// colours and asset names.
#include <functional>
#include <thread>

#include "engine_fixture.h"
#include "engine/assets.h"

namespace wordgame::testing {
namespace {

// Checks how objects are ordered, named, found and re-parented, which calls are refused off the
// main thread, and how services, colours and asset names are looked up or rejected. The tree tests
// change objects through an ObjectRef and read the result back as child names, paths or world
// rectangles. The thread tests make a call on another thread, join it, then read the log and run
// frames to show that nothing took effect.
class ObjectsTest : public EngineTest {};

std::vector<std::string> childNames(const Object& o) {
  std::vector<std::string> out;
  for (const auto& c : o.children()) out.push_back(c->name());
  return out;
}

TEST_F(ObjectsTest, SiblingOrderMovesAndClamps) {
  ObjectRef root = engine.createObject("Root");
  for (const char* name : {"A", "B", "C", "D"}) engine.createObject(name, root);
  root->child("D")->setSiblingIndex(0);
  EXPECT_EQ(childNames(*root), (Hooks{"D", "A", "B", "C"}));
  // The index counts without the moved child: taking D out leaves A, B, C, and putting it in at 2
  // gives A, B, D, C.
  root->child("D")->setSiblingIndex(2);
  EXPECT_EQ(childNames(*root), (Hooks{"A", "B", "D", "C"}));
  root->child("A")->setSiblingIndex(99);
  EXPECT_EQ(childNames(*root), (Hooks{"B", "D", "C", "A"}));
  EXPECT_EQ(root->child("C")->siblingIndex(), 2);
  root->child("B")->setAsLastSibling();
  EXPECT_EQ(childNames(*root), (Hooks{"D", "C", "A", "B"}));
}

TEST_F(ObjectsTest, SiblingsSharingANameHaveNumberedPathsThatFindThem) {
  ObjectRef header = engine.createObject("Header");
  std::vector<ObjectRef> rows;
  for (int i = 0; i < 3; ++i) {
    rows.push_back(engine.createObject("MarkRow", header));
    // Each row gets its own Cell, so a lookup that entered the wrong row would return a different
    // object.
    engine.createObject("Cell", rows.back());
  }
  engine.createObject("Clock", header);
  const std::vector<std::string> paths = {"Header/MarkRow", "Header/MarkRow[2]", "Header/MarkRow[3]"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->path(), paths[i]);
    EXPECT_EQ(engine.findPath(paths[i]).get(), rows[i].get());
    EXPECT_EQ(engine.findPath(paths[i] + "/Cell").get(), rows[i]->child("Cell"));
    EXPECT_EQ(rows[i]->child("Cell")->path(), paths[i] + "/Cell");
  }
  // Lookup accepts [1] for the first sibling, although path() writes that one without a number.
  EXPECT_EQ(engine.findPath("Header/MarkRow[1]").get(), rows[0].get());
  EXPECT_EQ(header->child("Clock")->path(), "Header/Clock");
  for (const char* none : {"Header/MarkRow[4]", "Header/MarkRow[0]", "Header/MarkRow[]", "Header/MarkRow[x]", "Header/Clock[2]"})
    EXPECT_FALSE(engine.findPath(none)) << none;
  // The refs still point at the same objects, but a path saved before the move may now find
  // another row.
  rows[2]->setSiblingIndex(0);  // the numbers follow sibling order
  EXPECT_EQ(rows[2]->path(), "Header/MarkRow");
  EXPECT_EQ(rows[0]->path(), "Header/MarkRow[2]");
}

TEST_F(ObjectsTest, SetParentKeepsOrResetsTheLayoutAndRefusesCycles) {
  ObjectRef a = engine.createObject("A");
  a->rect() = RectLayout{{0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 300}};
  ObjectRef b = engine.createObject("B");
  b->rect() = RectLayout{{0, 0}, {0, 0}, {0, 0}, {50, 60}, {10, 10}};
  const Rect before = worldRect(*b);
  // With true the place on the canvas is kept and the position is recomputed: B at (50, 60) under
  // A at (100, 200) becomes (-50, -140). With false, below, the numbers stay and the place
  // changes.
  b->setParent(a, true);
  EXPECT_EQ(worldRect(*b), before);
  EXPECT_EQ(b->rect().position, (Vec2{-50, -140}));
  b->setParent({}, false);
  EXPECT_EQ(b->rect().position, (Vec2{-50, -140}));
  EXPECT_EQ(b->parent(), nullptr);

  b->setParent(a);
  a->setParent(b);  // under its own child: refused
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->path(), "A/B");
}

TEST_F(ObjectsTest, MutatorsOffTheMainThreadAreReportedAndIgnored) {
  ObjectRef o = engine.createObject("O");
#ifdef NDEBUG
  std::thread([&] {
    o->setActive(false);
    engine.destroy(o);
    EXPECT_FALSE(engine.createObject("FromThread"));
  }).join();
  // Destroys are deferred to a phase of the frame, so without this frame the object would still be
  // there even if the destroy had been accepted.
  frames(1);
  EXPECT_TRUE(o);
  EXPECT_TRUE(o->activeSelf());
  const auto lines = log.takeLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "engine: Object::setActive called off the main thread; ignored");
#else
  // Debug builds stop at the assertion.
  EXPECT_DEATH(std::thread([&] { o->setActive(false); }).join(), "off the main thread");
#endif
}

TEST_F(ObjectsTest, TimersRoutinesAndComponentsOffTheMainThreadAreRefused) {
#ifdef NDEBUG
  ObjectRef o = engine.createObject("O");
  Recorder& owner = record(o);
  int ran = 0;
  // Adds 100 where the refused calls would add 1, so the final sum tells which callbacks ran.
  const InvokeId kept = owner.invoke([&ran] { ran += 100; }, 0.5);
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"invoke", [&] { owner.invoke([&ran] { ++ran; }, 0.0); }},
      {"invokeRepeating", [&] { owner.invokeRepeating([&ran] { ++ran; }, 0.0, 0.1); }},
      {"cancelInvoke", [&] { owner.cancelInvoke(kept); }},
      {"startRoutine", [&] {
         owner.startRoutine([&ran]() -> Routine {
           ++ran;
           co_return;
         });
       }},
      {"Object::addComponent", [&] { o->add<Recorder>(); }},
  };
  for (const Case& c : cases) {
    std::thread(c.call).join();
    // Taking the lines empties the buffer, so each case must log exactly one line of its own.
    const auto lines = log.takeLines();
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_EQ(lines[0], "engine: " + std::string(c.what) + " called off the main thread; ignored");
  }
  // 60 frames of 1/60 s make one second, past the 0.5 s delay of the kept timer. A sum of 0 would
  // mean it was cancelled; more than 100, that a refused call ran.
  frames(60);
  EXPECT_EQ(ran, 100) << "only the call made on the main thread ran, and it was not cancelled";
  EXPECT_EQ(o->getAllInChildren<Recorder>().size(), 1u);
#else
  GTEST_SKIP() << "debug builds stop at the assertion (see the test above)";
#endif
}

struct Reachability {
  bool online = true;
};

TEST_F(ObjectsTest, ServiceLocatorIsKeyedByType) {
  EXPECT_EQ(engine.service<Reachability>(), nullptr);
  Reachability reachability;
  engine.provide(&reachability);
  EXPECT_EQ(engine.service<Reachability>(), &reachability);
  // Null removes the entry. The type must be spelled out, since nullptr alone does not tell which
  // service is meant.
  engine.provide<Reachability>(nullptr);
  EXPECT_EQ(engine.service<Reachability>(), nullptr);
}

TEST(ColorTest, ParsesHexAndRejectsEverythingElse) {
  EXPECT_EQ(Color::parse("#FF0000"), (Color{1, 0, 0, 1}));
  // Eight digits carry alpha, and lower case is read but written back as upper case.
  EXPECT_EQ(Color::parse("#00ff0080")->toHex(), "#00FF0080");
  // Besides a missing # and non-hex letters, these cover 5, 7 and 9 digits, the lengths next to
  // the accepted 6 and 8.
  for (const char* bad : {"", "FF0000", "#FF000", "#GG0000", "#FF0000F", "#FF0000000", "red"}) {
    EXPECT_FALSE(Color::parse(bad)) << bad;
  }
}

TEST(AssetsTest, NamesCannotLeaveTheAssetFolder) {
  for (const char* ok : {"Main", "Key Row", "کلید", "a.b"}) EXPECT_TRUE(Assets::validName(ok)) << ok;
  // These are std::string so that the last one can carry a NUL inside its three bytes.
  for (const std::string& bad : {std::string(), std::string("../x"), std::string("a/b"),
                                std::string("a\\b"), std::string(".."), std::string("a\0b", 3)}) {
    EXPECT_FALSE(Assets::validName(bad)) << bad;
  }
  Assets assets(ENGINE_FIXTURES_DIR);
  // Reading applies the name rule too, so a prefab name cannot climb into the scenes folder.
  EXPECT_FALSE(assets.readPrefab("../scenes/Main").ok());
  EXPECT_TRUE(assets.readPrefab("Key").ok());
  const auto scenes = assets.sceneNames();
  EXPECT_NE(std::find(scenes.begin(), scenes.end(), "Main"), scenes.end());
}

}  // namespace
}  // namespace wordgame::testing
