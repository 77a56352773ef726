#pragma once
// Reaching "the current screen": each scene has one controller on a named object, and code that
// must open a panel of whatever screen is showing picks the controller by the active scene's
// name. Calls go through the controller's named actions, so this folder does not depend on the
// screens' folders (some of which come later).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "engine/object.h"

namespace wordgame {

class Engine;

struct SceneController {
  std::string_view objectName;
  std::string_view componentName;
};

// "Loading" → "Canvas-Loading" (Canvas_Loading), "MainMenu" → "Canvas_MainMenu"
// (MainMenuHandler), "Multiplayer" → "Canvas_Multiplayer" and "Singleplayer" →
// "Canvas_Singleplayer" (Canvas_MultiPlayer); nullopt for any other scene.
std::optional<SceneController> controllerForScene(std::string_view sceneName);

// Calls `method` on the active scene's controller. In a scene without a controller nothing
// happens and that is no error; a controller object that is missing or lacks the method is an
// error naming them. The caller decides whether to log it (watchers that retry every frame log a
// repeated failure once).
Result<void> callSceneController(Engine& engine, std::string_view method);

// callSceneController, logging a failure.
void callSceneControllerLogged(Engine& engine, std::string_view method);

// Logs a repeated failure once: remembers the last message and logs only a different one.
class OnceLogger {
 public:
  void report(Engine& engine, const Result<void>& outcome);

 private:
  std::string last_;
};

// A panel of the controller of scene `scene`: the object its controller names in the field
// `field` (UI_Loading, UI_Shop, UI_PlayerStats), else the first object of that name under the
// controller's object (inactive ones included). Null in a scene without a controller, or when
// there is neither.
Object* controllerPanel(Engine& engine, std::string_view scene, std::string_view field);

// The first object named `name` anywhere in the tree (scene roots, then persistent roots;
// inactive objects included), skipping `except`.
Object* findObjectNamed(Engine& engine, std::string_view name, const Object* except = nullptr);
// Every object named `name`, in the same order, skipping `except`.
std::vector<Object*> findObjectsNamed(Engine& engine, std::string_view name, const Object* except = nullptr);

}  // namespace wordgame
