#include "game/startup/check_internet_connection.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/backend/net_handler.h"
#include "game/backend/scene_controllers.h"
#include "platform/reachability.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"

namespace wordgame {

void CheckInternetConnection::fields(Fields& f) {
  f("sceneName", sceneName);
  f("time", time);
}

void CheckInternetConnection::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("ShowPanel", &CheckInternetConnection::ShowPanel);
  a("OpenLoading", &CheckInternetConnection::OpenLoading);
  a("CloseLoading", &CheckInternetConnection::CloseLoading);
}

bool CheckInternetConnection::reachable() {
  auto* reachability = engine().service<Reachability>();
  return reachability == nullptr || reachability->reachable();
}

void CheckInternetConnection::start() {
  if (reachable()) {
    if (auto* net = object().get<NetHandler>()) net->setEnabled(true);
  } else {
    ShowPanel();
  }
}

// Outside the loading screen the watch also closes the match link while the network is gone and
// brings it back when it returns (the link's reconnect policy says when).
void CheckInternetConnection::lateUpdate() {
  const bool up = reachable();
  if (sceneName != engine().activeSceneName()) sceneName = engine().activeSceneName();
  MatchLink* link = sceneName != scenes::kLoading ? matchLink() : nullptr;
  if (up) {
    if (link) link->connect();
    time = 5.0f;
    return;
  }
  if (link) link->close();
  time -= static_cast<float>(engine().time().deltaTime());
  if (time < 0) ShowPanel();
}

MatchLink* CheckInternetConnection::matchLink() {
  // The link lives on a persistent object: once found it is kept. Until it exists it is looked
  // for again on a new scene and once a second, not by name every frame.
  if (MatchLink* kept = link_.get()) return kept;
  const double now = engine().time().realtime();
  if (linkLookedUpIn_ == sceneName && now < nextLinkLookup_) return nullptr;
  linkLookedUpIn_ = sceneName;
  nextLinkLookup_ = now + 1.0;
  link_ = findMatchLink(engine());
  return link_.get();
}

void CheckInternetConnection::ShowPanel() {
  sceneName = engine().activeSceneName();
  panelFailures_.report(engine(), callSceneController(engine(), "OpenUI_Panel_NoConnection"));
}

void CheckInternetConnection::OpenLoading() { setLoadingOverlay(true); }
void CheckInternetConnection::CloseLoading() { setLoadingOverlay(false); }

// The overlay is the object "UI_Loading" under the screen's controller; the loading screen has
// none.
void CheckInternetConnection::setLoadingOverlay(bool shown) {
  const std::string& scene = engine().activeSceneName();
  if (scene == scenes::kLoading) return;
  auto controller = controllerForScene(scene);
  if (!controller) return;
  ObjectRef canvas = engine().find(controller->objectName);
  if (!canvas) return;
  if (Object* overlay = canvas->findDescendant("UI_Loading")) overlay->setActive(shown);
}

}  // namespace wordgame
