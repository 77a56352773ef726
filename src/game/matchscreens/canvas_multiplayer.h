#pragma once
// Canvas_MultiPlayer: the controller of the match screen's panels, on "Canvas_Multiplayer" in
// the league match and on "Canvas_Singleplayer" in the solo match. It keeps the stack of open
// panels with its back action, opens every result and notice panel when the dispatcher asks,
// switches the board into waiting mode and leaves the screen with the closing cover. It decides
// nothing about the match itself.
#include <string>

#include "engine/component.h"
#include "engine/ui.h"
#include "game/common/match_screen.h"
#include "game/common/panel_stack.h"
#include "game/matchscreens/share_text.h"

namespace wordgame {
class MatchLink;
class GameHandler;
}  // namespace wordgame

namespace wordgame::matchscreens {

class Canvas_MultiPlayer : public Component, public MatchScreen {
 public:
  ObjectRef UI_Shop;
  ObjectRef UI_Header_Multiplayer;
  ObjectRef UI_Header_MultiplayerExtended;
  ObjectRef UI_WrongWord;
  ObjectRef UI_NotSent;
  ObjectRef NotSentGuess;  // the notice's line for a guess
  ObjectRef NotSentHint;   // and for a hint request
  ObjectRef UI_MatchNotification;
  ObjectRef NotifWin;
  ObjectRef NotifLoss;
  ObjectRef NotifDraw;
  ObjectRef UI_ResultWin;
  ObjectRef UI_ResultLose2;
  ObjectRef UI_ResultLose;
  ObjectRef UI_ResultDraw;
  ObjectRef UI_OtherPlayerStats;
  ObjectRef UI_Panel_ability;
  ObjectRef UI_Panel_abilityNoCoin;
  ObjectRef UI_PanelExitMatch;
  ObjectRef UI_ResultLoseFindWord;
  ObjectRef UI_ResultNoMoreTries;
  ObjectRef UI_ResultFindWord;
  ObjectRef UI_Loading;
  ObjectRef UI_Panel_GeneralError;
  ObjectRef UI_Panel_NoConnection;
  ObjectRef UI_SceneChange;
  ObjectRef ExitAnim;
  ObjectRef EnterAnim;
  float AnimTime = 0.3f;  // a panel's closing tween and the scene-change wait, in seconds

  void start() override;
  // The back key, unless a result panel is showing.
  void update() override;

  // Panel stack.
  void OpenPanelStackPush(ObjectRef obj);
  void OpenPanelStackPop(std::size_t index);
  void Back();
  void BackBtn() override;
  PanelStack& panelStack() { return stack_; }

  // Openers.
  void OpenUI_Panel_ability();
  void OpenUI_Panel_abilityNoCoin();
  void OpenUI_PanelExitMatch();
  void OpenUI_OtherPlayerStats();
  void OpenUI_Shop();
  void OpenUI_Header_MultiplayerExtended();
  void CloseUI_Header_MultiplayerExtended() { BackBtn(); }
  void OpenUI_Panel_NoConnection();
  void OpenUI_Panel_GeneralError();
  void OpenUI_WrongWord();
  void CloseUI_WrongWord();
  void OpenUI_MatchNotification(int Type);
  // The notice that a guess or a hint request could not be sent (the link is closed); it hides
  // itself like the wrong-word notice.
  void OpenUI_NotSent(NotSent what) override;
  void CloseUI_NotSent();

  // Results.
  void OpenUI_ResultWin();
  void OpenUI_ResultLose();
  void OpenUI_ResultLose2();
  void OpenUI_ResultDraw();
  void OpenUI_ResultNoMoreTries();
  void OpenUI_ResultFindWord();
  void OpenUI_ResultLoseFindWord();
  void CloseUI_ResultFindWord();
  void CloseUI_ResultNoMoreTries();
  // One of the result panels is showing (the back key is ignored then).
  bool resultShowing() const;

  // Waiting for the rival's outcome.
  void WaitingModeEnable();
  void WaitingModeEnableNoMoreTries();

  // Leaving.
  void MainMenuOpen();
  void OpenLoading();
  void ChangeScene(std::string sceneName);
  void DisableEnterAnim();

  // Copies the match as a grid of coloured squares with a short Persian line to the clipboard
  // (the result panels' share button); no letter goes into it.
  void ShareResult();

  // The busy overlay (other parts of the screen show and hide it). It is never shown over a
  // result panel: a result answers whatever was pending.
  void showLoading(bool shown) override;
  bool onScreen() const override { return isLive(); }
  ObjectRef openHintPanel(bool affordable) override;

  void fields(Fields& f) override;
  void actions(Actions& a) override;

 private:
  enum class Fill { Win, Lose, Lose2, Draw, NoMoreTries, FindWord, WinAfterLoss };
  void openAnimated(const ObjectRef& panel);
  void openResult(const ObjectRef& panel, Fill fill);
  void leaveWaiting(const ObjectRef& panel);
  // A result of the match (not a waiting panel) is on the stack.
  bool outcomeShown() const;
  wordgame::GameHandler* board();
  void requestInterstitial();

  Handle<MatchLink> socket_;
  PanelStack stack_;
  ShareOutcome lastOutcome_ = ShareOutcome::Loss;  // of the result panel opened last
  bool lost_ = false;                              // a loss panel was opened in this match
  int notSentShown_ = 0;                           // showings of the not-sent notice
};

}  // namespace wordgame::matchscreens
