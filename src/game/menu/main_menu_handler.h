#pragma once
// MainMenuHandler: the main menu's controller, on "Canvas_MainMenu". This is the part the match
// link needs: creating the persistent "socket" from its template when the menu opens without
// one, starting a league or solo match, cancelling matchmaking, the scene changes to the match
// scenes, closing the top panel, and the match notification.
#include <string>
#include <vector>

#include "engine/asset_refs.h"
#include "engine/component.h"
#include "engine/routine.h"

namespace wordgame {

class SocketHandler;

class MainMenuHandler : public Component {
 public:
  PrefabRef socketObject;          // template of the persistent "socket"
  ObjectRef MainPanel;
  ObjectRef UI_Matchmaking;
  ObjectRef UI_SceneChange;
  ObjectRef ExitAnim;
  ObjectRef UI_Loading;
  ObjectRef UI_MatchNotification;
  ObjectRef NotifWin;
  ObjectRef NotifLoss;
  ObjectRef NotifDraw;
  ObjectRef UI_PanelNoCoin;
  ObjectRef UI_Panel_GeneralError;
  ObjectRef UI_Panel_NoConnection;
  ObjectRef ImageNotification;
  float AnimTime = 0.3f;           // seconds of every panel and scene transition
  std::vector<ObjectRef> MatchMakingPanels;  // one per league 0..2, inside UI_Matchmaking
  std::vector<ObjectRef> OpenPanelStack;     // bottom first; the last is in view

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void start() override;

  void StartMatchReq(int type);
  void StartSingle();
  void Cancel();
  void OpenMultiPlayScene();
  void OpenSingleplayer();
  void BackBtn();
  void OpenUI_MatchNotification(int Type);
  void OpenUI_Panel_NoConnection();
  void OpenUI_Panel_GeneralError();

  Routine ChangeScene(std::string sceneName);

 private:
  SocketHandler* socket();
  void push(const ObjectRef& panel);
  void refreshProfile();
};

}  // namespace wordgame
