#include "game/menu/meta_scene.h"

#include "engine/tree_snapshot.h"
#include "engine/ui.h"
#include "game/backend/scene_controllers.h"

namespace wordgame {

void setTextOf(const ObjectRef& target, const std::string& value) {
  if (Text* text = target ? target->get<Text>() : nullptr) text->text = value;
}

void showObject(const ObjectRef& target, bool shown) {
  if (target) target->setActive(shown);
}

void callMainMenu(Engine& engine, std::string_view method, const ActionArg& arg) {
  ObjectRef menu = engine.find("Canvas_MainMenu");
  if (!menu) {
    engine.log().line("no \"Canvas_MainMenu\" for " + std::string(method));
    return;
  }
  if (auto called = invokeAction(*menu, "MainMenuHandler", method, arg); !called.ok())
    engine.log().line(called.error().message);
}

void showSceneLoading(Engine& engine, std::string_view sceneName, bool shown) {
  auto controller = controllerForScene(sceneName);
  if (!controller || controller->objectName == "Canvas-Loading") return;
  ObjectRef canvas = engine.find(controller->objectName);
  if (!canvas) return;
  // The overlay is the controller's scene-set "UI_Loading" field, read by its declared name so
  // the match screens need not be known here.
  for (const auto& component : canvas->components()) {
    if (component->typeName() != controller->componentName) continue;
    const Json named = inspectFields(*component);
    auto it = named.find("UI_Loading");
    if (it == named.end() || !it->is_string()) continue;
    if (ObjectRef overlay = engine.findPath(it->get<std::string>(), IncludeInactive::Yes)) overlay->setActive(shown);
    return;
  }
}

}  // namespace wordgame
