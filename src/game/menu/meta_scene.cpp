/*
 * Helpers that let the meta screens reach scene objects by reference or by name, and that tolerate
 * a target which is not there.
 */
#include "game/menu/meta_scene.h"

#include "engine/ui.h"
#include "game/backend/scene_controllers.h"
#include "game/common/game_constants.h"

namespace wordgame {

void setTextOf(const ObjectRef& target, const std::string& value) {
  // An unset reference or an object without a Text is skipped silently, so callers need no check
  // of their own.
  if (Text* text = target ? target->get<Text>() : nullptr) text->text = value;
}

void callMainMenu(Engine& engine, std::string_view method, const ActionArg& arg) {
  ObjectRef menu = engine.find("Canvas_MainMenu");
  if (!menu) {
    engine.log().line("no \"Canvas_MainMenu\" for " + std::string(method));
    return;
  }
  // The method is found by name at run time, so a wrong name is not caught when compiling; a
  // failure is only logged and the caller is not told.
  if (auto called = invokeAction(*menu, "MainMenuHandler", method, arg); !called.ok())
    engine.log().line(called.error().message);
}

void showSceneLoading(Engine& engine, std::string_view sceneName, bool shown) {
  if (sceneName != scenes::kMainMenu && sceneName != scenes::kMultiplayer && sceneName != scenes::kSingleplayer) return;
  if (Object* overlay = controllerPanel(engine, sceneName, "UI_Loading")) overlay->setActive(shown);
}

}  // namespace wordgame
