/*
 * Maps a scene name to an object and component pair, then uses the pair to call a named action or
 * to find a panel. callSceneControllerLogged wraps callSceneController, which asks
 * controllerForScene about the active scene; controllerPanel takes the scene from its caller
 * instead. findIn and collect are the depth-first walks behind the searches by name. No object
 * found is kept between calls, so each call searches the live tree again; the only state is
 * OnceLogger's last message.
 */
#include "game/backend/scene_controllers.h"

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/tree_snapshot.h"
#include "game/common/game_constants.h"

namespace wordgame {
namespace {

// An object is tested before its children, so a parent wins over a descendant of the same name.
// Only `except` itself is skipped; its children are still searched.
Object* findIn(Object& object, std::string_view name, const Object* except) {
  if (&object != except && object.name() == name) return &object;
  for (const auto& child : object.children()) {
    if (Object* found = findIn(*child, name, except)) return found;
  }
  return nullptr;
}

// Unlike findIn, the walk goes on below a match, so a match nested inside another one is collected
// too.
void collect(Object& object, std::string_view name, const Object* except, std::vector<Object*>& out) {
  if (&object != except && object.name() == name) out.push_back(&object);
  for (const auto& child : object.children()) collect(*child, name, except, out);
}

}  // namespace

std::optional<SceneController> controllerForScene(std::string_view sceneName) {
  if (sceneName == scenes::kLoading) return SceneController{"Canvas-Loading", "Canvas_Loading"};
  if (sceneName == scenes::kMainMenu) return SceneController{"Canvas_MainMenu", "MainMenuHandler"};
  if (sceneName == scenes::kMultiplayer) return SceneController{"Canvas_Multiplayer", "Canvas_MultiPlayer"};
  // Both match scenes name the same component; only the object that carries it differs.
  if (sceneName == scenes::kSingleplayer) return SceneController{"Canvas_Singleplayer", "Canvas_MultiPlayer"};
  return std::nullopt;
}

Result<void> callSceneController(Engine& engine, std::string_view method) {
  auto controller = controllerForScene(engine.activeSceneName());
  if (!controller) return {};
  ObjectRef target = engine.find(controller->objectName);
  if (!target)
    return fail("no \"" + std::string(controller->objectName) + "\" for " + std::string(method));
  return invokeAction(*target, controller->componentName, method);
}

void callSceneControllerLogged(Engine& engine, std::string_view method) {
  auto called = callSceneController(engine, method);
  if (!called.ok()) engine.log().line(called.error().message);
}

void OnceLogger::report(Engine& engine, const Result<void>& outcome) {
  if (outcome.ok()) {
    // Success forgets the message, so the same failure is logged again after a recovery: failure
    // A, A, success, A gives two log lines.
    last_.clear();
    return;
  }
  if (outcome.error().message == last_) return;
  last_ = outcome.error().message;
  engine.log().line(last_);
}

Object* controllerPanel(Engine& engine, std::string_view scene, std::string_view field) {
  auto controller = controllerForScene(scene);
  if (!controller) return nullptr;
  ObjectRef canvas = engine.find(controller->objectName);
  if (!canvas) return nullptr;
  for (const auto& component : canvas->components()) {
    if (component->typeName() != controller->componentName) continue;
    // The field is read through the component's declared fields, as text holding an object path,
    // so no screen header is needed. A field that is absent, not text, or whose path finds nothing
    // falls through to the search by name below.
    const Json named = inspectFields(*component);
    auto it = named.find(std::string(field));
    if (it != named.end() && it->is_string()) {
      if (ObjectRef panel = engine.findPath(it->get<std::string>(), IncludeInactive::Yes)) return panel.get();
    }
  }
  return findIn(*canvas, field, nullptr);
}

Object* findObjectNamed(Engine& engine, std::string_view name, const Object* except) {
  for (Object* root : engine.roots()) {
    if (Object* found = findIn(*root, name, except)) return found;
  }
  return nullptr;
}

std::vector<Object*> findObjectsNamed(Engine& engine, std::string_view name, const Object* except) {
  std::vector<Object*> found;
  for (Object* root : engine.roots()) collect(*root, name, except, found);
  return found;
}

}  // namespace wordgame
