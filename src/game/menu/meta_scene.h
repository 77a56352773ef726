#pragma once
// Small helpers the meta screens share: the holders on "Gamemanager", texts of scene-set objects
// that may be unset, and the loading overlay of the screen in view.
#include <string>
#include <string_view>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/handle.h"
#include "game/common/persistent_objects.h"

namespace wordgame {

void setTextOf(const ObjectRef& target, const std::string& value);

// Calls `method` of the main menu's controller on "Canvas_MainMenu" (logged when missing).
void callMainMenu(Engine& engine, std::string_view method, const ActionArg& arg = {});
// Shows or hides the loading overlay of the active scene: the main menu's "UI_Loading" or the
// one of the match screen's controller. A scene without one is left alone.
void showSceneLoading(Engine& engine, std::string_view sceneName, bool shown);

}  // namespace wordgame
