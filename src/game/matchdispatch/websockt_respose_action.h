#pragma once
// WebsocktResposeAction: the one place where match events become visible. On the persistent
// object "socket", after every frame's updates, it tests SocketHandler's one-shot flags in a fixed
// order; each raised flag is cleared first and then acted on, so an action that fails is not
// repeated and an event of the same kind arriving meanwhile raises the flag for the next frame.
//
// Every step looks its targets up when it runs (the scene may have changed since the last
// frame), through one lookup per target below. A step whose target is missing in the active
// scene does nothing; its flag is consumed all the same.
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

// The type name is spelled as the scenes bind it; kept for compatibility.
class WebsocktResposeAction : public Component {
 public:
  Handle<SocketHandler> socket;
  Handle<wordgame::MainMenuHandler> mainMenu;
  ObjectRef canvas_MultiPlayer;                // the match screen's object, last looked up
  Handle<wordgame::GameHandler> GameHandler;  // the board, last looked up
  std::string sceneName;

  void start() override;
  void lateUpdate() override;
  void fields(Fields& f) override;

  // One frame of dispatch, in table order (lateUpdate calls it).
  void dispatch();

 private:
  // The steps, one per flag, in the order dispatch() runs them.
  void onStarted();
  void onCanceled();
  void onOwnSubmitted();
  void onRivalSubmitted();
  void onWrongWord();
  void notification(int type);
  void onWin();
  void onLose();
  void onDraw();
  void onLoadRivalMatrix();
  void onLoadOwnMatrix();
  void onHintCorrect();
  void onHintIncluded();
  void onHintWrong();
  void onNoMoreTry();
  void onNoMoreTryLose();
  void onFindWord();
  void onWinAfterLoss();
  void lossDecision();
  bool resultInMenu(int type);

  // Targets, one lookup each.
  wordgame::MainMenuHandler* menu();
  Object* matchScreen();
  wordgame::GameHandler* board();
  // The compact header's match end; none on a screen without one.
  std::optional<SysTime> matchEnd();
  // A match-screen operation by name; a screen without it (or no screen) is skipped.
  void callMatchScreen(std::string_view method, const ActionArg& arg = {});
  // The rows on the compact and, where asked, the expanded header.
  void showOwnRowOnHeaders(const std::vector<int>& codes, bool expandedToo);
  void showRivalRowOnHeaders(const std::vector<int>& codes, bool expandedToo);
  void loadRivalRowsOnHeaders(const std::vector<Rows>& rows);
  void loadOwnRowsOnHeaders(const std::vector<Rows>& rows);
  // The board's hint looks.
  void showCorrectLetterHint(const std::string& letter, int index);
  void showIncludedLettersHint(const std::vector<std::string>& letters);
  void showWrongLettersHint(const std::vector<std::string>& letters);
  void refreshProfile();
  bool inScene(std::string_view name);
};

}  // namespace wordgame
