#pragma once
// WebsocketResponseAction: the one place where match events become visible. On the persistent
// object "socket", after every frame's updates, it tests SocketHandler's one-shot flags in a fixed
// order; each raised flag is cleared first and then acted on, so an action that fails is not
// repeated and an event of the same kind arriving meanwhile raises the flag for the next frame.
//
// Every step gets its targets as arguments, looked up by dispatch() when the step's flag is
// raised (the scene may have changed since the last frame), through one lookup per kind of
// target below. A step whose target is missing in the active scene does nothing; its flag is
// consumed all the same.
#include <optional>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/component.h"
#include "game/matchlink/socket_handler.h"
#include "platform/date_time.h"

namespace wordgame {

class GameHandler;
class MainMenuHandler;

class WebsocketResponseAction : public Component {
 public:
  Handle<SocketHandler> socket;

  void start() override;
  void lateUpdate() override;
  void fields(Fields& f) override;

  // One frame of dispatch, in table order (lateUpdate calls it).
  void dispatch();

 private:
  // The steps, one per flag, in the order dispatch() runs them. A null target is one the active
  // scene does not have.
  void onStarted(MainMenuHandler* menu);
  void onCanceled(MainMenuHandler* menu);
  void onOwnSubmitted(GameHandler* board, Object* screen);
  void onRivalSubmitted(Object* screen);
  void onWrongWord(GameHandler* board, Object* screen);
  void notification(int type, MainMenuHandler* menu, Object* screen);
  void onWin(MainMenuHandler* menu, Object* screen);
  void onLose(MainMenuHandler* menu, Object* screen);
  void onDraw(MainMenuHandler* menu, Object* screen);
  void onLoadRivalMatrix(Object* screen);
  void onLoadOwnMatrix(Object* screen);
  void onHintCorrect(GameHandler* board);
  void onHintIncluded(GameHandler* board);
  void onHintWrong(GameHandler* board);
  void onNoMoreTry(Object* screen);
  void onNoMoreTryLose(Object* screen);
  void onFindWord(Object* screen);
  void onWinAfterLoss(Object* screen);
  void onHardModeRefused(GameHandler* board, Object* screen, Object* notice);
  void onDailyPlayed(Object* daily);
  void lossDecision(Object* screen);
  bool resultInMenu(int type, MainMenuHandler* menu);

  // Targets, one lookup each; null when the active scene has none.
  MainMenuHandler* menu();
  // The match screen of the match on the link: the solo screen for the solo league, else the
  // league screen.
  Object* leagueScreen();
  // The match screen of the active scene's kind: the league screen in "Multiplayer", the solo
  // screen otherwise (the loss decision reads that screen's clock).
  Object* sceneScreen();
  GameHandler* board();

  // A match-screen operation by name; no screen, or a screen without it, is skipped.
  void callMatchScreen(Object* screen, std::string_view method, const ActionArg& arg = {});
  void refreshProfile();
};

}  // namespace wordgame
