/*
 * Enabling arms a countdown, update lowers it by each frame's delta, and CheckScene asks the
 * active scene's controller for its panel.
 */
#include "game/startup/loading_panel.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/backend/scene_controllers.h"

namespace wordgame {

void LoadingPanel::fields(Fields& f) {
  f("sceneName", sceneName);
  f("flag", flag);
  f("time", time);
}

void LoadingPanel::actions(Actions& a) { a("CheckScene", [this] { CheckScene(); }); }

void LoadingPanel::onEnable() {
  flag = true;
  time = 30.0f;
}

void LoadingPanel::onDisable() { flag = false; }

void LoadingPanel::update() {
  if (!flag) return;
  time -= static_cast<float>(engine().time().deltaTime());
  // Nothing resets time here, so CheckScene repeats on each update until onDisable clears flag.
  if (time <= 0) CheckScene();
}

void LoadingPanel::CheckScene() {
  sceneName = engine().activeSceneName();
  panelFailures_.report(engine(), callSceneController(engine(), "OpenUI_Panel_NoConnection"));
}

}  // namespace wordgame
