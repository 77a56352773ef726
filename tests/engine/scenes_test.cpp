// Scene loading: the tree, field binding, prefabs and overrides, async loads, failures, find.
#include <unistd.h>

#include <filesystem>

#include "engine_fixture.h"
#include "engine/scene_loader.h"
#include "engine/ui.h"
#include "linker.h"

namespace wordgame::testing {
namespace {

// Adds Linker to the registry before any scene is read. Main names it on Canvas and in its
// prefabs, and a component type the registry does not know fails the whole load, as the
// UnknownType case below shows.
class ScenesTest : public EngineTest {
 protected:
  ScenesTest() { engine.registry().add<Linker>("Linker"); }

  // The ASSERT needs a void function and returns only from this helper, so a failed load is
  // reported here and the calling test still runs on.
  void loadMain() {
    Result<void> loaded = engine.loadSceneNow("Main");
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
  }
  // Looks through inactive objects as well, because Canvas/Panel starts inactive and several tests
  // need it. The path must exist, since a plain reference is handed back.
  Object& at(std::string_view path) {
    ObjectRef o = engine.findPath(path, IncludeInactive::Yes);
    EXPECT_TRUE(o) << path;
    return *o;
  }
};

TEST_F(ScenesTest, BuildsTheTreeAndBindsEveryFieldKind) {
  loadMain();
  EXPECT_EQ(engine.activeSceneName(), "Main");
  ASSERT_EQ(engine.roots().size(), 2u);
  Object& canvas = at("Canvas");
  // The order counts, not just the set: find() returns the first match in pre-order, and a child
  // instantiated later gets the index after these three.
  std::vector<std::string> order;
  for (const auto& c : canvas.children()) order.push_back(c->name());
  EXPECT_EQ(order, (Hooks{"Panel", "Open", "Row"}));
  EXPECT_FALSE(at("Canvas/Panel").activeSelf());

  auto* image = canvas.get<Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->color, *Color::parse("#1E2230"));
  EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
  EXPECT_EQ(image->fillMethod, FillMethod::Horizontal);

  auto* linker = canvas.get<Linker>();
  ASSERT_NE(linker, nullptr);
  EXPECT_EQ(linker->Target.get(), &at("Canvas/Panel"));
  // A field that holds a component still names an object: the loader takes the Button found on
  // Canvas/Open. An object without one is an error, see the MissingComponent case.
  EXPECT_EQ(linker->Submit.get(), at("Canvas/Open").get<Button>());
  ASSERT_EQ(linker->Items.size(), 3u);
  EXPECT_EQ(linker->Items[1].get(), &at("Canvas/Open/Label"));
  // An empty entry keeps its place: the list has three items, and the last is a reference to
  // nothing.
  EXPECT_FALSE(linker->Items[2]);
  EXPECT_EQ(linker->Count, 3);
  EXPECT_FLOAT_EQ(linker->Ratio, 0.5f);
  // An alpha byte of 128 becomes 128/255, about 0.502, so a comparison with 0.5 would fail.
  EXPECT_FLOAT_EQ(linker->Tint.a, 128.0f / 255.0f);
  EXPECT_EQ(linker->Offset, (Vec2{10, -20}));
  EXPECT_EQ(linker->Mode, LinkMode::C);
  EXPECT_EQ(linker->Flags, (std::map<std::string, bool>{{"Open", true}, {"Exit", false}}));
  EXPECT_EQ(linker->Names, (Hooks{"a", "b"}));
  EXPECT_EQ(linker->Template.name, "Key");
  ASSERT_EQ(linker->Calls.size(), 1u);
  EXPECT_EQ(linker->Calls[0].method, "Play");
  EXPECT_EQ(linker->Calls[0].arg.asString(), "Open");
  // Fields are bound before any hook: awake saw them.
  EXPECT_TRUE(linker->targetSetAtAwake);
}

TEST_F(ScenesTest, PrefabInstancesResolveTheirOwnPathsAndTakeOverrides) {
  loadMain();
  Object& open = at("Canvas/Open");
  EXPECT_EQ(open.rect().position, (Vec2{0, 500}));  // instance rect over the prefab's
  EXPECT_EQ(open.rect().size, (Vec2{60, 80}));      // prefab value kept where not overridden
  EXPECT_EQ(at("Canvas/Open/Label").get<Text>()->text, "باز کن");
  EXPECT_TRUE(at("Canvas/Open/Label").get<Text>()->rtl);
  // Each instance's internal reference points into that instance.
  EXPECT_EQ(open.get<Linker>()->Target.get(), &at("Canvas/Open/Label"));
  // Self is the instance's own root, so a reference can lead back to the object that carries it.
  EXPECT_EQ(open.get<Linker>()->Self.get(), &open);
  EXPECT_EQ(at("Canvas/Row/First").get<Linker>()->Target.get(), &at("Canvas/Row/First/Label"));
  // Nested prefab: the inner file's override, and the scene's override on top.
  EXPECT_EQ(at("Canvas/Row/First/Label").get<Text>()->text, "1");
  EXPECT_EQ(at("Canvas/Row/Second/Label").get<Text>()->text, "two");
  // Unlike Target, Other leaves First's own instance for its sibling's label. The clone test below
  // depends on this pair lying inside Row.
  EXPECT_EQ(at("Canvas/Row/First").get<Linker>()->Other.get(), &at("Canvas/Row/Second/Label"));

  // The scene binding on the instance's Button runs against the scene.
  auto* button = open.get<Button>();
  ASSERT_EQ(button->onClick.size(), 1u);
  // With exactly one binding in onClick, only that binding can account for the flag read next.
  // Panel is still inactive here, so the call has to reach an object that is not shown.
  EXPECT_TRUE(button->click());
  EXPECT_TRUE(at("Canvas/Panel").get<Animator>()->get("Open"));
}

TEST_F(ScenesTest, AsyncLoadCompletesInALaterFrameDestroysOldAndKeepsPersistent) {
  loadMain();
  connectRecorders();
  ObjectRef keeper = engine.createObject("Keeper");
  record(keeper, "keeper");
  engine.dontDestroyOnLoad(keeper);
  // Held across the load to show that a reference turns empty once its object is destroyed, while
  // the keeper's stays set.
  ObjectRef oldCanvas = engine.find("Canvas");
  // A frame runs before the journal is cleared, so the lists compared below hold only the hooks of
  // the frame that does the load.
  frames(1);
  journal.clear();

  // Requested between frames, it completes in the next frame's scene-load phase.
  engine.loadScene("Other");
  EXPECT_EQ(engine.activeSceneName(), "Main");
  EXPECT_TRUE(engine.sceneLoadPending());
  frames(1);
  EXPECT_EQ(engine.activeSceneName(), "Other");
  EXPECT_FALSE(oldCanvas);
  EXPECT_TRUE(keeper);
  // The old scene still gets its whole update and lateUpdate in this frame and is torn down after
  // them. The keeper gets the same two calls and no onDisable, so it is not switched off and on
  // again by the change.
  EXPECT_EQ(hooksOf("canvas"), (Hooks{"update", "lateUpdate", "onDisable", "onDestroy"}));
  EXPECT_EQ(hooksOf("keeper"), (Hooks{"update", "lateUpdate"}));
  ASSERT_EQ(engine.roots().size(), 2u);
  // The new scene's root comes before the persistent one, although Keeper was created first.
  EXPECT_EQ(engine.roots()[0]->name(), "OtherRoot");
  EXPECT_EQ(engine.roots()[1]->name(), "Keeper");
}

// A prepared scene is built with no hook run and nothing shown; its load swaps in that tree
// (here the file is gone by then), once; another scene's load drops it.
TEST_F(ScenesTest, APreparedSceneIsSwappedInByItsNextLoadOnly) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time apart, and remove_all clears what an
  // earlier process with the same id may have left.
  const fs::path root = fs::temp_directory_path() / ("wordgame_prepared_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::copy(ENGINE_FIXTURES_DIR, root, fs::copy_options::recursive);
  // Set before the first load, so that everything is read from the copy. The test deletes a scene
  // file, which must not happen in the fixtures the other tests share.
  engine.assets().setRoot(root.string());
  loadMain();
  frames(1);
  engine.prepareScene("Other");
  EXPECT_TRUE(engine.scenePrepared("Other"));
  EXPECT_EQ(engine.activeSceneName(), "Main");
  EXPECT_FALSE(engine.find("OtherRoot"));
  // With the file gone, a fresh read cannot succeed, so the load below can only pass by using the
  // prepared tree. For the same reason the second load of Other must fail.
  fs::remove(root / "scenes" / "Other.json");
  engine.loadScene("Other");
  frames(1);
  EXPECT_EQ(engine.activeSceneName(), "Other");
  ASSERT_TRUE(engine.find("OtherRoot"));
  EXPECT_TRUE(engine.find("OtherRoot")->get<Recorder>()->isLive());
  EXPECT_FALSE(engine.scenePrepared("Other"));
  EXPECT_FALSE(engine.loadSceneNow("Other").ok()) << "prepared once, loaded once";

  // Main is used for the dropped case because Other's file no longer exists. Loading Empty must
  // discard the prepared Main even though nobody asked for it.
  engine.prepareScene("Main");
  ASSERT_TRUE(engine.loadSceneNow("Empty").ok());
  EXPECT_FALSE(engine.scenePrepared("Main"));
  fs::remove_all(root);
}

// Asks for a scene from inside update(), where the frame is already under way, on the first update
// after `fire` is set.
class LoadDuringUpdate : public Component {
 public:
  bool fire = false;
  void update() override {
    // exchange clears the flag as it reads it, so one setting gives one request. The object
    // outlives the load, and a flag left set would ask again in every later frame.
    if (std::exchange(fire, false)) engine().loadScene("Other");
  }
};

TEST_F(ScenesTest, LoadRequestedDuringAFrameWaitsForTheNextFrame) {
  loadMain();
  engine.dontDestroyOnLoad(engine.createObject("Loader"));
  auto& loader = engine.find("Loader")->add<LoadDuringUpdate>();
  frames(1);
  // The frame after this makes the request in its update and must still end in Main; the one after
  // that does the swap. A request made between frames, as in the test above, needs just one frame.
  loader.fire = true;
  frames(1);
  EXPECT_EQ(engine.activeSceneName(), "Main");
  frames(1);
  EXPECT_EQ(engine.activeSceneName(), "Other");
}

TEST_F(ScenesTest, FailedLoadsNameSceneObjectAndFieldAndKeepTheOldScene) {
  struct Case {
    const char* scene;
    std::string message;
  };
  const std::string root = ENGINE_FIXTURES_DIR;
  // BadPath must stay first: the checks at the end of the test compare with cases[0]. "Missing"
  // gets as far as opening a file and so reports its path, while "../Main" is refused by its name
  // alone.
  const Case cases[] = {
      {"BadPath",
       "scene \"BadPath\": object \"Canvas_Tutorial/Keyboard\": field \"Submit\": no object "
       "\"Canvas_Tutorial/Keyboard/Submit\""},
      {"MissingComponent",
       "scene \"MissingComponent\": object \"Canvas\": field \"Submit\": object \"Canvas/Plain\" "
       "has no Button"},
      {"Typo", "scene \"Typo\": object \"Canvas\": component \"Text\": unknown field \"txt\""},
      {"BadValue", "scene \"BadValue\": object \"Canvas\": field \"fontSize\": expected a number"},
      {"UnknownType", "scene \"UnknownType\": object \"Canvas\": unknown component type \"Nope\""},
      {"BadOverride",
       "scene \"BadOverride\": object \"K\": override: no object \"Missing\" in the instance"},
      {"BadPrefabRef",
       "scene \"BadPrefabRef\": object \"Canvas\": field \"Template\": \"../secret\" is not a "
       "valid asset name"},
      {"UnknownMember", "scene \"UnknownMember\": object 0: unknown member \"activ\""},
      {"Missing", "scene \"Missing\": cannot open \"" + root + "/scenes/Missing.json\""},
      {"../Main", "scene \"../Main\": \"../Main\" is not a valid asset name"},
  };
  loadMain();
  connectRecorders();
  journal.clear();
  // All cases run against the same loaded Main. No frame runs meanwhile, so an entry in the
  // journal could only come from a load that touched the old scene.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Result<void> r = engine.loadSceneNow(c.scene);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, c.message);
    EXPECT_EQ(engine.activeSceneName(), "Main");
  }
  // Messages whose tail comes from elsewhere: checked by their start.
  for (const char* scene : {"NotJson", "PrefabLoop"}) {
    // rfind with position 0 can match only at the very start, so this is a starts-with test.
    Result<void> r = engine.loadSceneNow(scene);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message.rfind("scene \"" + std::string(scene) + "\": ", 0), 0u)
        << r.error().message;
  }
  EXPECT_TRUE(journal.empty());  // the old scene was not touched
  EXPECT_TRUE(engine.find("Canvas"));

  // The check without loading gives the same messages.
  EXPECT_EQ(checkScene(engine, "BadPath").error().message, cases[0].message);
  EXPECT_TRUE(checkScene(engine, "Main").ok());
  EXPECT_TRUE(journal.empty());

  // The asynchronous form reports the same way.
  engine.loadScene("BadPath");
  frames(1);
  EXPECT_EQ(engine.activeSceneName(), "Main");
  ASSERT_TRUE(engine.lastLoadError());
  EXPECT_EQ(*engine.lastLoadError(), cases[0].message);
}

TEST_F(ScenesTest, FindSeesLiveSceneAndPersistentObjectsNotInactiveOnes) {
  loadMain();
  ObjectRef keeper = engine.createObject("Keeper");
  engine.createObject("Deep", keeper);
  engine.dontDestroyOnLoad(keeper);
  EXPECT_TRUE(engine.find("Label"));  // the first in pre-order
  // Row/First and Row/Second have a Label too; Open comes before Row among Canvas's children, so
  // its label wins.
  EXPECT_EQ(engine.find("Label").get(), &at("Canvas/Open/Label"));
  EXPECT_TRUE(engine.find("Deep"));
  EXPECT_FALSE(engine.find("Panel"));
  EXPECT_FALSE(engine.find("Inner"));  // under an inactive parent
  EXPECT_FALSE(engine.findPath("Canvas/Panel/Inner"));
  EXPECT_TRUE(engine.findPath("Canvas/Panel/Inner", IncludeInactive::Yes));
  // find() takes a path as well as a bare name.
  EXPECT_TRUE(engine.find("Canvas/Row/Second"));
  EXPECT_FALSE(engine.find("Nothing"));
  // Activity is looked up at each call: once Panel is active, its child Inner is found without a
  // reload.
  at("Canvas/Panel").setActive(true);
  EXPECT_TRUE(engine.find("Inner"));
}

TEST_F(ScenesTest, InstantiatePrefabAtRunTime) {
  loadMain();
  Object& canvas = at("Canvas");
  Result<ObjectRef> made = engine.instantiate(PrefabRef{"Key"}, canvas.ref());
  ASSERT_TRUE(made.ok()) << made.error().message;
  Object& key = *made.value();
  EXPECT_EQ(key.path(), "Canvas/Key");
  // Appended after Panel, Open and Row, which hold indices 0 to 2.
  EXPECT_EQ(key.siblingIndex(), 3);
  EXPECT_EQ(key.get<Linker>()->Target.get(), key.child("Label"));
  EXPECT_TRUE(key.get<Linker>()->targetSetAtAwake);
  EXPECT_TRUE(key.activeInHierarchy());

  // Under an inactive parent: built, but no hook until shown.
  Result<ObjectRef> hidden = engine.instantiate(PrefabRef{"Key"}, at("Canvas/Panel").ref());
  ASSERT_TRUE(hidden.ok());
  // The flag is set in awake, so false here means that awake has not run; the same prefab under
  // the active Canvas had it set at once.
  EXPECT_FALSE(hidden.value()->get<Linker>()->targetSetAtAwake);

  // A prefab made from another, adding a child that its overrides reach.
  Result<ObjectRef> variant = engine.instantiate(PrefabRef{"KeyVariant"}, canvas.ref());
  ASSERT_TRUE(variant.ok()) << variant.error().message;
  EXPECT_EQ(variant.value()->get<Linker>()->Other.get(), variant.value()->child("Badge"));
  EXPECT_EQ(variant.value()->get<Linker>()->Target.get(), variant.value()->child("Label"));
  EXPECT_EQ(variant.value()->child("Badge")->get<Text>()->text, "new");

  Result<ObjectRef> missing = engine.instantiate(PrefabRef{"Nope"}, canvas.ref());
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message.rfind("prefab \"Nope\": cannot open", 0), 0u);
  Result<ObjectRef> loop = engine.instantiate(PrefabRef{"Loop"});
  EXPECT_FALSE(loop.ok());
}

TEST_F(ScenesTest, CloneRemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
  loadMain();
  Object& row = at("Canvas/Row");
  Result<ObjectRef> copy = engine.instantiate(row.ref(), at("Canvas").ref());
  ASSERT_TRUE(copy.ok()) << copy.error().message;
  Object& clone = *copy.value();
  ASSERT_NE(&clone, &row);
  // Searched from the clone, not by a path from the root, where the original Row has the same name
  // and would be found first.
  Object* first = clone.findDescendant("First");
  ASSERT_NE(first, nullptr);
  // Inside the subtree: remapped to the copies.
  EXPECT_EQ(first->get<Linker>()->Target.get(), first->child("Label"));
  // This reference crosses from one prefab instance to another, yet both lie under Row, so it
  // moves to the copy. What decides is the subtree being cloned, not the prefab.
  EXPECT_EQ(first->get<Linker>()->Other.get(), clone.findDescendant("Second/Label"));
  // The scene's override comes along: the prefab's own text would not be "two".
  EXPECT_EQ(clone.findDescendant("Second/Label")->get<Text>()->text, "two");

  // Outside the subtree: kept.
  Object& canvas = at("Canvas");
  ObjectRef holder = engine.createObject("Holder", canvas.ref());
  auto& inner = holder->add<Linker>();
  // Panel is a sibling of Holder and so outside the copied subtree, while Self is its root. One
  // clone thus shows both outcomes: Target still names the original Panel, Self names the new
  // object.
  inner.Target = at("Canvas/Panel").ref();
  inner.Self = holder;
  Result<ObjectRef> holderCopy = engine.instantiate(holder);
  ASSERT_TRUE(holderCopy.ok());
  EXPECT_EQ(holderCopy.value()->get<Linker>()->Target.get(), &at("Canvas/Panel"));
  EXPECT_EQ(holderCopy.value()->get<Linker>()->Self, holderCopy.value());

  // A component type that is not registered cannot be copied.
  struct Unregistered : Component {};
  // The same holder was copied without trouble a moment ago, so the added component is the only
  // cause of the refusal.
  holder->add<Unregistered>();
  Result<ObjectRef> refused = engine.instantiate(holder);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().message.find("is not registered"), std::string::npos);
}

}  // namespace
}  // namespace wordgame::testing
