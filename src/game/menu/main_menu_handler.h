#pragma once
// MainMenuHandler: the controller of the "MainMenu" scene, on the object "Canvas_MainMenu".
// It owns the menu's panels and the stack of open panels, the back key, the start of a league
// or solo match, the scene changes to the match screens, muting, the unseen-results badge and
// the news and rating prompts offered at start.
//
// Panel stack: the last entry of OpenPanelStack is the panel in view; entries below it stay
// listed but hidden; with an empty stack MainPanel is in view. Opening takes AnimTime seconds
// of game time (the closing panel animates out, then the new one is shown and listed) and
// AllowOpenMenu is false meanwhile, so every OpenUI_... call during a transition does nothing.
// Back is not guarded: two presses within AnimTime close two panels.
#include <string>
#include <vector>

#include "engine/asset_refs.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace wordgame {

class MainMenuHandler : public Component {
 public:
  PrefabRef socketObject;  // template of the persistent realtime-link object "socket"
  ObjectRef UI_Shop;
  ObjectRef MainPanel;
  ObjectRef UI_Matchmaking;
  // The banner over the league cards and the solo button while the match link is not open, with
  // one line per state: connecting, the game server not answering, no network.
  ObjectRef LinkState;
  ObjectRef LinkConnecting;
  ObjectRef LinkNoServer;
  ObjectRef LinkNoNetwork;
  ObjectRef UI_SceneChange;
  ObjectRef ExitAnim;
  ObjectRef EnterAnim;
  ObjectRef UI_Loading;
  ObjectRef UI_MatchNotification;
  ObjectRef NotifWin;
  ObjectRef NotifLoss;
  ObjectRef NotifDraw;
  ObjectRef UI_PlayerStats;
  ObjectRef UI_Header;
  ObjectRef UI_Leaderboards;
  ObjectRef UI_Results;
  ObjectRef UI_PanelBuyAvatar;
  ObjectRef UI_OtherPlayerStats;
  ObjectRef UI_PanelNoCoin;
  ObjectRef UI_Panel_GeneralError;
  ObjectRef UI_Panel_NoConnection;
  ObjectRef UI_PanelExit;
  ObjectRef ImageNotification;
  ObjectRef UI_PanelNews;
  ObjectRef UI_PanelRating;
  ObjectRef UI_AccountRecover;  // moving the account to or from another device (from the profile)
  bool AllowOpenMenu = true;
  float AnimTime = 0.25f;
  ObjectRef Button_Mute;
  ObjectRef Button_Unmute;
  std::vector<ObjectRef> MatchMakingPanels;  // one per league 0..2, inside UI_Matchmaking
  std::vector<ObjectRef> OpenPanelStack;     // bottom first

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void start() override;
  void update() override;

  // Panels.
  void OpenUI_Matchmaking();
  void OpenUI_Shop();
  void OpenUI_PanelExit();
  void OpenUI_Results();
  void OpenUI_PanelBuyAvatar(int id);
  void OpenUI_PanelNoCoin();
  void OpenUI_PlayerStats();
  void OpenUI_OtherPlayerStats();
  void OpenUI_PanelRating();
  void OpenUI_PanelNews();
  void OpenUI_Leaderboards(int LeaderBoardIndex);
  void OpenUI_Panel_NoConnection();
  void OpenUI_Panel_GeneralError();
  void OpenUI_AccountRecover();
  void OpenPanelStackPush(ObjectRef obj);
  void OpenPanelStackPop(std::size_t index);
  void BackBtn();
  void Back();
  void CloseUI_Header();
  // Shows the header in its open look (a screen that keeps the header opened over one that took
  // it out).
  void headerIn();

  // Matches and scenes.
  void OpenUI_MatchNotification(int Type);
  // Hides the result notice (its own control dismisses it).
  void CloseUI_MatchNotification();
  void ChangeImageNotificationStatus(int num);
  void StartMatchReq(int type);
  void StartSingle();
  void Cancel();
  void OpenMultiPlayScene();
  void OpenSingleplayer();
  void OpenLoading();
  void QuitGame();

  // Sound.
  void mute();
  void unmute();
  void ChangeSoundStatus(int status);

  // Requests and prompts.
  void reqLeaderBoard();
  void HistoryReq();
  void CheckNews();
  void CheckRate();
  void DisableEnterAnim();

  // The avatar id the buy panel was last opened for.
  int buyAvatarId() const { return buyAvatarId_; }

 private:
  // The openers that only push their panel and then, as their row says, hide the busy overlay
  // first, start the panel's open tween and slide the header out (main_menu_handler.cpp).
  enum class PlainPanel {
    Matchmaking, PanelExit, Results, PanelNoCoin, PlayerStats, OtherPlayerStats, PanelRating,
    NoConnection, GeneralError, AccountRecover,
  };
  struct PlainOpener {
    PlainPanel which;
    const char* action;  // the opener's bound name, which is also its C++ name
    ObjectRef MainMenuHandler::*panel;
    bool hidesLoading;
    bool setsFlags;
    bool takesHeader;
  };
  static const PlainOpener kPlainOpeners[];
  void openPlain(PlainPanel which);

  // The guard shared by the OpenUI_... operations: false while a transition runs.
  bool mayOpen() const { return AllowOpenMenu; }
  // Sets the exit flags of UI_Header and hides it after AnimTime.
  void headerOut();
  // True when the header is hidden or shown in its exit look.
  bool headerTakenOut() const;
  void hideLoading();
  void startChangeScene(std::string sceneName);
  Routine ClosePanel(ObjectRef panel);
  Routine CloseMainPanel(ObjectRef obj);
  Routine ChangeScene(std::string sceneName);
  void showSound(bool muted);

  // A start pressed while the link is not open is held here and sent once when it opens (the
  // link itself sends nothing while closed and queues nothing); held longer than
  // kStartHoldSeconds it is dropped and the no-connection panel opens (main_menu_link.cpp).
  static constexpr double kStartHoldSeconds = 10.0;
  void sendOrHoldStart(int league);
  // Drops a held start and closes what it opened; false when none was held.
  bool dropHeldStart();
  void watchLink();
  void showLinkState();

  int buyAvatarId_ = 0;
  int heldStart_ = -1;        // league of the held start, -1 for none
  double heldSince_ = 0;      // real time it was pressed
};

}  // namespace wordgame
