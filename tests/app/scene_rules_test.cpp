// What the game's scene data must hold, checked on the committed assets with the app's own
// component registry and scene loader: each scene's controller object and the board where a game
// is played, the persistent objects and the socket template, and every button binding naming a
// method that its target's component really offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "engine/actions.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/scene_loader.h"
#include "engine/tree_snapshot.h"
#include "support/test_engine.h"

namespace wordgame::testing {
namespace {

// Object references written as positions in a table, so a binding's target is read back as the
// object itself rather than as a path to resolve again.
class TableCodec final : public ObjectRefCodec {
 public:
  Json encode(const Object* object) override {
    if (object == nullptr) return Json();
    table.push_back(object);
    return Json(table.size() - 1);
  }
  Result<Object*> decode(const Json&) override { return fail("read-only codec"); }
  std::vector<const Object*> table;
};

struct Binding {
  const Object* target;
  std::string component;
  std::string method;
  std::string where;
};

// A binding as Inspect mode writes it: {"target": N, "component": ..., "method": ..., "arg": ...}.
bool isBinding(const Json& value) {
  if (!value.is_object() || !value.contains("method") || !value["method"].is_string()) return false;
  return std::all_of(value.items().begin(), value.items().end(), [](const auto& member) {
    const std::string& key = member.key();
    return key == "target" || key == "component" || key == "method" || key == "arg";
  });
}

void collectBindings(const Json& value, const TableCodec& codec, const std::string& where,
                     std::vector<Binding>& out) {
  if (isBinding(value)) {
    const Json& target = value.contains("target") ? value["target"] : Json();
    out.push_back({target.is_number_unsigned() ? codec.table.at(target.get<std::size_t>()) : nullptr,
                   value.value("component", std::string()), value["method"].get<std::string>(), where});
    return;
  }
  if (value.is_structured()) {
    for (const Json& member : value) collectBindings(member, codec, where, out);
  }
}

void collectBindings(const Object& object, Engine& engine, std::vector<Binding>& out) {
  for (const auto& component : object.components()) {
    Json data = Json::object();
    TableCodec codec;
    Fields fields(FieldsMode::Inspect, data, codec, &engine.registry());
    component->fields(fields);
    collectBindings(data, codec, object.path() + " " + component->typeName(), out);
  }
  for (const auto& child : object.children()) collectBindings(*child, engine, out);
}

bool offers(const Component& component, const std::string& method) {
  Actions actions;
  const_cast<Component&>(component).actions(actions);
  return actions.find(method) != nullptr;
}

// "" when the binding reaches a method, else what is wrong with it.
std::string bindingProblem(const Binding& binding) {
  const std::string label = binding.where + " binds " +
                            (binding.component.empty() ? "" : binding.component + ".") + binding.method;
  if (binding.target == nullptr) return label + " on no object";
  for (const auto& component : binding.target->components()) {
    if (!binding.component.empty() && component->typeName() != binding.component) continue;
    if (offers(*component, binding.method)) return "";
  }
  return label + ": no such method on " + binding.target->path();
}

const Object* rootNamed(const BuiltScene& scene, const std::string& name) {
  for (const auto& root : scene.roots) {
    if (root->name() == name) return root.get();
  }
  return nullptr;
}

std::set<std::string> componentTypes(const Object& object) {
  std::set<std::string> types;
  for (const auto& component : object.components()) types.insert(component->typeName());
  return types;
}

// The component types `object` lacks of `wanted`, as one text ("" when none is missing).
std::string missingTypes(const Object& object, const std::vector<std::string>& wanted) {
  const std::set<std::string> have = componentTypes(object);
  std::string missing;
  for (const std::string& type : wanted) {
    if (!have.count(type)) missing += (missing.empty() ? "" : ", ") + type;
  }
  return missing;
}

class SceneRules : public ::testing::Test {
 protected:
  SceneRules() { app::registerGameComponents(engine.registry()); }

  BuiltScene scene(const std::string& name) {
    Result<Json> document = engine.assets().readScene(name);
    if (!document.ok()) {
      ADD_FAILURE() << name << ": " << document.error().message;
      return {};
    }
    Result<BuiltScene> built = buildScene(engine, name, document.value());
    if (!built.ok()) {
      ADD_FAILURE() << built.error().message;
      return {};
    }
    return std::move(built.value());
  }

  TestEngine rig;
  Engine& engine = rig.engine;
};

// Each scene's controller sits on the object other components find it by, and each scene where a
// game is played holds the board's controller.
TEST_F(SceneRules, EveryGameSceneHasItsControllerObject) {
  struct Rule {
    std::string scene, object, controller;
    bool board;
  };
  const std::vector<Rule> rules = {
      {"Loading", "Canvas-Loading", "Canvas_Loading", false},
      {"Tutorial", "Canvas_Tutorial", "TotorialsHandler", true},
      {"MainMenu", "Canvas_MainMenu", "MainMenuHandler", false},
      {"Multiplayer", "Canvas_Multiplayer", "Canvas_MultiPlayer", true},
      {"Singleplayer", "Canvas_Singleplayer", "Canvas_MultiPlayer", true},
  };
  for (const Rule& rule : rules) {
    SCOPED_TRACE(rule.scene);
    BuiltScene built = scene(rule.scene);
    const Object* controller = rootNamed(built, rule.object);
    ASSERT_NE(controller, nullptr) << "no object \"" << rule.object << "\"";
    EXPECT_EQ(missingTypes(*controller, {rule.controller}), "");
    const Object* board = rootNamed(built, "GameHandler");
    if (rule.board) {
      ASSERT_NE(board, nullptr) << "no object \"GameHandler\"";
      EXPECT_EQ(missingTypes(*board, {"GameHandler"}), "");
    } else {
      EXPECT_EQ(board, nullptr) << "a board controller outside a game";
    }
  }
}

// The three objects that outlive their scene: the manager in "Loading" (inactive until the
// loading screen turns it on), the advert manager in the menu, and the socket template the menu
// instantiates.
TEST_F(SceneRules, PersistentObjectsAndTheSocketTemplateAreComplete) {
  BuiltScene loading = scene("Loading");
  const Object* manager = rootNamed(loading, "Gamemanager");
  ASSERT_NE(manager, nullptr) << "\"Loading\" has no \"Gamemanager\"";
  EXPECT_FALSE(manager->activeSelf()) << "the manager starts before the loading screen turns it on";
  EXPECT_EQ(missingTypes(*manager, {"NetHandler", "userInfo", "CheckInternetConnection", "leaderboards",
                                    "HistoryLists", "News", "AvatarsStatus", "products"}),
            "");

  BuiltScene menu = scene("MainMenu");
  const Object* adverts = rootNamed(menu, "AdAdmin");
  ASSERT_NE(adverts, nullptr) << "\"MainMenu\" has no \"AdAdmin\"";
  EXPECT_EQ(missingTypes(*adverts, {"AdAdmin", "VideoAds"}), "");

  const Object* menuRoot = rootNamed(menu, "Canvas_MainMenu");
  ASSERT_NE(menuRoot, nullptr);
  const Component* handler = nullptr;
  for (const auto& component : menuRoot->components()) {
    if (component->typeName() == "MainMenuHandler") handler = component.get();
  }
  ASSERT_NE(handler, nullptr);
  Json fields = inspectFields(const_cast<Component&>(*handler));
  EXPECT_EQ(fields.value("socketObject", std::string()), "socket") << "the menu instantiates no socket";

  Result<Json> document = engine.assets().readPrefab("socket");
  ASSERT_TRUE(document.ok()) << document.error().message;
  Result<std::unique_ptr<Object>> socket = buildPrefab(engine, "socket", document.value());
  ASSERT_TRUE(socket.ok()) << socket.error().message;
  EXPECT_EQ(socket.value()->name(), "socket");
  EXPECT_EQ(missingTypes(*socket.value(), {"SocketHandler", "WebsocktResposeAction"}), "");
}

// Every binding in every scene and prefab names a method its target offers; the loader has
// already refused unknown component types and fields, so this covers the rest of what scene data
// names in code. Prefabs are built on their own too: some are instantiated only by code.
TEST_F(SceneRules, EveryBoundMethodExists) {
  std::size_t seen = 0;
  auto check = [&](const std::string& label, const Object& root) {
    std::vector<Binding> bindings;
    collectBindings(root, engine, bindings);
    for (const Binding& binding : bindings) EXPECT_EQ(bindingProblem(binding), "") << label;
    seen += bindings.size();
  };
  for (const std::string& name : engine.assets().sceneNames()) {
    BuiltScene built = scene(name);
    for (const auto& root : built.roots) check("scene " + name, *root);
  }
  for (const auto& entry : std::filesystem::directory_iterator(engine.assets().root() + "/prefabs")) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    Result<Json> document = engine.assets().readPrefab(name);
    ASSERT_TRUE(document.ok()) << name << ": " << document.error().message;
    Result<std::unique_ptr<Object>> built = buildPrefab(engine, name, document.value());
    ASSERT_TRUE(built.ok()) << built.error().message;
    check("prefab " + name, *built.value());
  }
  EXPECT_GT(seen, 100u) << "the menu and the match screens alone bind far more buttons";
}

}  // namespace
}  // namespace wordgame::testing
