#include "game/menu/main_menu_handler.h"

#include "engine/actions.h"
#include "engine/engine.h"
#include "game/backend/net_handler.h"
#include "game/backend/scene_controllers.h"
#include "game/backend/user_info.h"
#include "game/common/panel.h"
#include "game/matchlink/socket_handler.h"

namespace wordgame {

void MainMenuHandler::fields(Fields& f) {
  f("socketObject", socketObject)("MainPanel", MainPanel)("UI_Matchmaking", UI_Matchmaking);
  f("UI_SceneChange", UI_SceneChange)("ExitAnim", ExitAnim)("UI_Loading", UI_Loading);
  f("UI_MatchNotification", UI_MatchNotification)("NotifWin", NotifWin)("NotifLoss", NotifLoss);
  f("NotifDraw", NotifDraw)("UI_PanelNoCoin", UI_PanelNoCoin)("UI_Panel_GeneralError", UI_Panel_GeneralError);
  f("UI_Panel_NoConnection", UI_Panel_NoConnection)("ImageNotification", ImageNotification);
  f("AnimTime", AnimTime)("MatchMakingPanels", MatchMakingPanels)("OpenPanelStack", OpenPanelStack);
}

void MainMenuHandler::actions(Actions& a) {
  a("StartMatchReq", [this](const ActionArg& x) { StartMatchReq(x.asInt()); });
  a("StartSingle", [this] { StartSingle(); });
  a("Cancel", [this] { Cancel(); });
  a("OpenMultiPlayScene", [this] { OpenMultiPlayScene(); });
  a("OpenSingleplayer", [this] { OpenSingleplayer(); });
  a("BackBtn", [this] { BackBtn(); });
  a("OpenUI_MatchNotification", [this](const ActionArg& x) { OpenUI_MatchNotification(x.asInt()); });
  a("OpenUI_Panel_NoConnection", [this] { OpenUI_Panel_NoConnection(); });
  a("OpenUI_Panel_GeneralError", [this] { OpenUI_Panel_GeneralError(); });
}

// The match link lives on across scenes; the first menu after launch makes it.
void MainMenuHandler::start() {
  if (findObjectNamed(engine(), "socket") == nullptr && !socketObject.empty()) {
    auto made = engine().instantiate(socketObject);
    if (made.ok()) {
      made.value()->setName("socket");
    } else {
      engine().log().line("MainMenuHandler: no \"socket\": " + made.error().message);
    }
  }
  engine().setTargetFrameRate(300);
}

SocketHandler* MainMenuHandler::socket() {
  ObjectRef holder = engine().find("socket");
  return holder ? holder->get<SocketHandler>() : nullptr;
}

void MainMenuHandler::push(const ObjectRef& panel) {
  if (!panel) return;
  if (!OpenPanelStack.empty() && OpenPanelStack.back() == panel) return;
  if (!OpenPanelStack.empty() && OpenPanelStack.back()) OpenPanelStack.back()->setActive(false);
  if (MainPanel) MainPanel->setActive(false);
  OpenPanelStack.push_back(panel);
  showPanelOpening(*panel);
}

void MainMenuHandler::StartMatchReq(int type) {
  ObjectRef manager = engine().find("Gamemanager");
  if (const userInfo* profile = manager ? manager->get<userInfo>() : nullptr) {
    const bool known = type >= 0 && static_cast<std::size_t>(type) < profile->LeaguesEnteryGold.size();
    if (known && profile->Gold < profile->LeaguesEnteryGold[static_cast<std::size_t>(type)]) {
      push(UI_PanelNoCoin);
      return;
    }
  }
  push(UI_Matchmaking);
  if (SocketHandler* link = socket()) (void)link->start(type);
  for (std::size_t i = 0; i < MatchMakingPanels.size(); ++i) {
    if (MatchMakingPanels[i]) MatchMakingPanels[i]->setActive(static_cast<int>(i) == type);
  }
}

void MainMenuHandler::StartSingle() {
  if (UI_Loading) UI_Loading->setActive(true);
  if (SocketHandler* link = socket()) (void)link->start(3);
}

// The matchmaking panel closes when the server confirms (the dispatcher calls BackBtn).
void MainMenuHandler::Cancel() {
  if (SocketHandler* link = socket()) (void)link->CancelMatch();
}

void MainMenuHandler::OpenMultiPlayScene() {
  startRoutine([this] { return ChangeScene("Multiplayer"); });
}

void MainMenuHandler::OpenSingleplayer() {
  startRoutine([this] { return ChangeScene("Singleplayer"); });
}

void MainMenuHandler::BackBtn() {
  if (OpenPanelStack.empty()) return;
  if (ObjectRef top = OpenPanelStack.back()) {
    setPanelFlags(*top, false);
    top->setActive(false);
  }
  OpenPanelStack.pop_back();
  if (!OpenPanelStack.empty() && OpenPanelStack.back()) {
    OpenPanelStack.back()->setActive(true);
  } else if (MainPanel) {
    showPanelOpening(*MainPanel);
  }
}

void MainMenuHandler::OpenUI_MatchNotification(int Type) {
  refreshProfile();
  if (Type >= 0 && Type <= 2) {
    const ObjectRef parts[] = {NotifDraw, NotifLoss, NotifWin};  // by Type: 0 draw, 1 loss, 2 win
    for (int i = 0; i < 3; ++i) {
      if (parts[i]) parts[i]->setActive(i == Type);
    }
  }
  if (ImageNotification) ImageNotification->setActive(true);
  if (UI_MatchNotification) UI_MatchNotification->setActive(true);
}

void MainMenuHandler::OpenUI_Panel_NoConnection() {
  if (UI_Loading) UI_Loading->setActive(false);
  push(UI_Panel_NoConnection);
}

void MainMenuHandler::OpenUI_Panel_GeneralError() {
  if (UI_Loading) UI_Loading->setActive(false);
  push(UI_Panel_GeneralError);
}

Routine MainMenuHandler::ChangeScene(std::string sceneName) {
  if (UI_SceneChange) UI_SceneChange->setActive(true);
  if (ExitAnim) ExitAnim->setActive(true);
  co_await realSeconds(AnimTime);
  engine().loadScene(sceneName);
  // Waits by reference to a member: see docs/engine.md on predicates in co_await.
  co_await until([this] { return !engine().sceneLoadPending(); });
}

void MainMenuHandler::refreshProfile() {
  ObjectRef manager = engine().find("Gamemanager");
  if (NetHandler* net = manager ? manager->get<NetHandler>() : nullptr) net->GetUserInfo();
}

}  // namespace wordgame
