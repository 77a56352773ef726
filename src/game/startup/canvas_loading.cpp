/*
 * Decides at startup whether to open the tutorial or switch on the GameManager object, opens the
 * error and update panels on request, and runs scene changes. Scene changes here go through
 * StartChangeScene, which uses changing_ to allow one at a time and starts the ChangeScene
 * routine. That routine shows the transition, waits, loads the scene and clears changing_ when the
 * load has ended.
 */
#include "game/startup/canvas_loading.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/common/panel.h"
#include "game/common/preference_keys.h"
#include "platform/analytics.h"
#include "platform/app_settings.h"
#include "platform/os_services.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"

namespace wordgame {
namespace {

void open(ObjectRef& panel) {
  if (panel) showPanelOpening(*panel);
}

}  // namespace

void Canvas_Loading::fields(Fields& f) {
  f("UI_Panel_NoConnection", UI_Panel_NoConnection);
  f("UI_Panel_GeneralError", UI_Panel_GeneralError);
  f("UI_Panel_Update", UI_Panel_Update);
  f("UI_Panel_ServerDown", UI_Panel_ServerDown);
  f("UI_SceneChange", UI_SceneChange);
  f("ExitAnim", ExitAnim);
  f("GameManager", GameManager);
  f("TransitionSeconds", TransitionSeconds);
}

void Canvas_Loading::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("OpenTut", &Canvas_Loading::OpenTut);
  a("OpenUI_Panel_NoConnection", &Canvas_Loading::OpenUI_Panel_NoConnection);
  a("OpenUI_Panel_GeneralError", &Canvas_Loading::OpenUI_Panel_GeneralError);
  a("OpenUI_Panel_Update", &Canvas_Loading::OpenUI_Panel_Update);
  a("OpenUI_Panel_ServerDown", &Canvas_Loading::OpenUI_Panel_ServerDown);
  a("ResetScene", &Canvas_Loading::ResetScene);
  a("UpdateBtn", &Canvas_Loading::UpdateBtn);
  a("ExitGame", &Canvas_Loading::ExitGame);
  // The action "ChangeScene" runs StartChangeScene, so callers by name pass the changing_ check
  // instead of starting the routine directly.
  a("ChangeScene", &Canvas_Loading::StartChangeScene);
}

void Canvas_Loading::start() {
  if (auto* analytics = engine().service<Analytics>()) analytics->initialize();
  engine().setTargetFrameRate(kTargetFrameRate);
  // Only the presence of the key counts, not its value.
  if (engine().prefs().has(prefkeys::kTutorialPassed)) {
    if (GameManager) GameManager->setActive(true);
    else engine().log().line("Canvas_Loading: no GameManager object");
  } else {
    OpenTut();
  }
}

void Canvas_Loading::OpenTut() { StartChangeScene(scenes::kTutorial); }

void Canvas_Loading::OpenUI_Panel_NoConnection() { open(UI_Panel_NoConnection); }
void Canvas_Loading::OpenUI_Panel_GeneralError() { open(UI_Panel_GeneralError); }
void Canvas_Loading::OpenUI_Panel_Update() { open(UI_Panel_Update); }
void Canvas_Loading::OpenUI_Panel_ServerDown() { open(UI_Panel_ServerDown); }

void Canvas_Loading::ResetScene() { StartChangeScene(scenes::kLoading); }

void Canvas_Loading::UpdateBtn() {
  auto* os = engine().service<OsServices>();
  const auto* settings = engine().service<AppSettings>();
  if (os == nullptr || settings == nullptr) {
    engine().log().line("Canvas_Loading: no store page to open");
    return;
  }
  (void)os->openUrl(settings->storePageUrl);
}

void Canvas_Loading::ExitGame() {
  if (auto* os = engine().service<OsServices>()) os->quit();
  else engine().quit();
}

void Canvas_Loading::StartChangeScene(std::string name) {
  // A request during a running change is dropped, not queued.
  if (changing_) return;
  // A result of 0 means no routine started, so changing_ stays false and a later request can go
  // ahead.
  if (startRoutine([this, name] { return ChangeScene(name); }) != 0) changing_ = true;
}

Routine Canvas_Loading::ChangeScene(std::string name) {
  if (UI_SceneChange) UI_SceneChange->setActive(true);
  if (ExitAnim) ExitAnim->setActive(true);
  // Gives the exit animation its time before the load is asked for.
  co_await realSeconds(TransitionSeconds);
  engine().loadScene(name);
  // `name` lives in the coroutine frame; g++ 12 miscompiles a by-value std::string capture in a
  // lambda built inside a co_await expression, so it is captured by reference.
  co_await until([this, &name] {
    // The pending test matters when a scene reloads itself, as the name then matches from the
    // start. A load error also ends the wait; otherwise a failed load would leave changing_ set
    // and block later changes.
    return !engine().sceneLoadPending() &&
           (engine().activeSceneName() == name || engine().lastLoadError().has_value());
  });
  changing_ = false;
}

}  // namespace wordgame
