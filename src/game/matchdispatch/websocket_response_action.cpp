#include "game/matchdispatch/websocket_response_action.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/backend/net_handler.h"
#include "game/backend/scene_controllers.h"
#include "game/board/game_handler.h"
#include "game/common/preference_keys.h"
#include "game/matchdispatch/loss_decision.h"
#include "game/matchscreens/canvas_multiplayer.h"
#include "game/matchscreens/ui_header_multiplayer.h"
#include "game/matchscreens/ui_header_multiplayer_extended.h"
#include "game/menu/main_menu_handler.h"
#include "game/common/game_constants.h"
#include "game/common/persistent_objects.h"

namespace wordgame {
namespace {

// Clears a raised flag and tells whether it was raised; the data behind it is read afterwards.
bool take(std::atomic<bool>& flag) { return flag.exchange(false, std::memory_order_acq_rel); }

constexpr int kNotifyDraw = 0, kNotifyLoss = 1, kNotifyWin = 2;

matchscreens::Canvas_MultiPlayer* screenOf(Object* screen) {
  return screen ? screen->get<matchscreens::Canvas_MultiPlayer>() : nullptr;
}
// The compact header of a match screen (its field UI_Header_Multiplayer), or null.
matchscreens::UI_Header_Multiplayer* compactHeader(Object* screen) {
  auto* canvas = screenOf(screen);
  return canvas && canvas->UI_Header_Multiplayer
             ? canvas->UI_Header_Multiplayer->get<matchscreens::UI_Header_Multiplayer>()
             : nullptr;
}
// The expanded header; the solo screen has none.
matchscreens::UI_Header_MultiplayerExtended* expandedHeader(Object* screen) {
  auto* canvas = screenOf(screen);
  return canvas && canvas->UI_Header_MultiplayerExtended
             ? canvas->UI_Header_MultiplayerExtended->get<matchscreens::UI_Header_MultiplayerExtended>()
             : nullptr;
}
// The compact header's match end; none on a screen without one.
std::optional<SysTime> matchEnd(Object* screen) {
  const auto* header = compactHeader(screen);
  if (!header) return std::nullopt;
  return header->clock.matchEnd;
}
// The rows on the compact and, where asked, the expanded header.
void showOwnRowOnHeaders(Object* screen, const RowMarks& marks, bool expandedToo) {
  if (auto* header = compactHeader(screen)) header->SetOwnRow(marks);
  if (!expandedToo) return;
  if (auto* header = expandedHeader(screen)) header->SetOwnRow(marks);
}
void showRivalRowOnHeaders(Object* screen, const RowMarks& marks, bool expandedToo) {
  if (auto* header = compactHeader(screen)) header->SetRivalRow(marks);
  if (!expandedToo) return;
  if (auto* header = expandedHeader(screen)) header->SetRivalRow(marks);
}

}  // namespace


void WebsocketResponseAction::fields(Fields& f) { f("socket", socket); }

void WebsocketResponseAction::start() { socket = object().getHandle<SocketHandler>(); }

void WebsocketResponseAction::lateUpdate() { dispatch(); }

void WebsocketResponseAction::dispatch() {
  SocketHandler* s = socket.get();
  if (s == nullptr) return;
  if (take(s->StartedFlag)) onStarted(menu());
  if (take(s->CanceledFlag)) onCanceled(menu());
  if (take(s->OwnsubmittedFlag)) onOwnSubmitted(board(), leagueScreen());
  if (take(s->RivalsubmittedFlag)) onRivalSubmitted(sceneScreen());
  if (take(s->wrong_wordFlag)) onWrongWord(board(), leagueScreen());
  if (take(s->NotifLose)) notification(kNotifyLoss, menu(), leagueScreen());
  if (take(s->NotifWin)) notification(kNotifyWin, menu(), leagueScreen());
  if (take(s->NotifDraw)) notification(kNotifyDraw, menu(), leagueScreen());
  if (take(s->Win)) onWin(menu(), leagueScreen());
  if (take(s->Lose)) onLose(menu(), sceneScreen());
  if (take(s->Draw)) onDraw(menu(), leagueScreen());
  if (take(s->LoadRivalMatrix)) onLoadRivalMatrix(leagueScreen());
  if (take(s->LoadOwnMatrix)) onLoadOwnMatrix(leagueScreen());
  if (take(s->HintCorrectFlag)) onHintCorrect(board());
  if (take(s->HintIncludedFlag)) onHintIncluded(board());
  if (take(s->HintWrongFlag)) onHintWrong(board());
  if (take(s->NoMoreTry)) onNoMoreTry(leagueScreen());
  if (take(s->NoMoreTryLose)) onNoMoreTryLose(leagueScreen());
  if (take(s->findword)) onFindWord(leagueScreen());
  if (take(s->winafterloss)) onWinAfterLoss(leagueScreen());
  if (take(s->HardModeFlag)) onHardModeRefused(board(), leagueScreen(), findObjectNamed(engine(), "UI_HardMode"));
  if (take(s->DailyPlayedFlag)) onDailyPlayed(findObjectNamed(engine(), "UI_Daily"));
}

// --- Steps ---

void WebsocketResponseAction::onStarted(MainMenuHandler* menu) {
  if (menu) {
    if (socket->ActiveLeagueIndex.load() == kSoloLeague) {
      menu->OpenSingleplayer();
    } else {
      menu->OpenMultiPlayScene();
    }
  }
  socket->ResetFlags();
  refreshProfile();
}

void WebsocketResponseAction::onCanceled(MainMenuHandler* menu) {
  if (menu) menu->BackBtn();
}

void WebsocketResponseAction::onOwnSubmitted(GameHandler* board, Object* screen) {
  const RowMarks marks = socket->OwnResult.get();
  showOwnRowOnHeaders(screen, marks, socket->ActiveLeagueIndex.load() != kSoloLeague);
  // A row of fewer than five codes has no board form; the headers show what it has.
  if (!marks.complete()) return;
  if (board) board->SetWordsStatus(marks);
}

// Only the league screen shows the rival's rows.
void WebsocketResponseAction::onRivalSubmitted(Object* screen) {
  if (!inScene(engine(), scenes::kMultiplayer)) return;
  showRivalRowOnHeaders(screen, socket->RivalResult.get(), socket->ActiveLeagueIndex.load() != kSoloLeague);
}

void WebsocketResponseAction::onWrongWord(GameHandler* board, Object* screen) {
  if (board) board->ResetRow();
  callMatchScreen(screen, "OpenUI_WrongWord");
}

// A guess that breaks hard mode: as a word not in the list, the row is typed again; the notice
// (its own component, "UI_HardMode") names the letter the server named.
void WebsocketResponseAction::onHardModeRefused(GameHandler* board, Object* screen, Object* notice) {
  if (board) board->ResetRow();
  if (auto* canvas = screenOf(screen)) canvas->showLoading(false);
  if (notice) (void)invokeAction(*notice, "HardModeNotice", "Show");
}

// A second daily start of the day: the menu shows the day's finished board instead ("UI_Daily").
void WebsocketResponseAction::onDailyPlayed(Object* daily) {
  if (daily) (void)invokeAction(*daily, "DailyPanel", "ShowPlayed");
}

void WebsocketResponseAction::notification(int type, MainMenuHandler* menu, Object* screen) {
  if (inScene(engine(), scenes::kMainMenu)) {
    if (menu) menu->OpenUI_MatchNotification(type);
  } else {
    callMatchScreen(screen, "OpenUI_MatchNotification", ActionArg(type));
  }
  refreshProfile();
}

// A result shown while the menu is in view: the menu's notification, and the answer forgotten.
bool WebsocketResponseAction::resultInMenu(int type, MainMenuHandler* menu) {
  if (!inScene(engine(), scenes::kMainMenu)) return false;
  if (menu) menu->OpenUI_MatchNotification(type);
  socket->AnswerWord.set({});
  return true;
}

void WebsocketResponseAction::onWin(MainMenuHandler* menu, Object* screen) {
  if (!resultInMenu(kNotifyWin, menu)) callMatchScreen(screen, "OpenUI_ResultWin");
  refreshProfile();
}

void WebsocketResponseAction::onLose(MainMenuHandler* menu, Object* screen) {
  if (!resultInMenu(kNotifyLoss, menu)) lossDecision(screen);
  refreshProfile();
}

// A draw in the solo match shows the loss panel.
void WebsocketResponseAction::onDraw(MainMenuHandler* menu, Object* screen) {
  if (!resultInMenu(kNotifyDraw, menu))
    callMatchScreen(screen, socket->ActiveLeagueIndex.load() == kSoloLeague ? "OpenUI_ResultLose" : "OpenUI_ResultDraw");
  refreshProfile();
}

// The headers rebuild from the match state themselves.
void WebsocketResponseAction::onLoadRivalMatrix(Object* screen) {
  if (auto* header = compactHeader(screen)) header->setRivalMatrixRows();
  if (auto* header = expandedHeader(screen)) header->setRivalMatrixRows();
}

void WebsocketResponseAction::onLoadOwnMatrix(Object* screen) {
  if (auto* header = compactHeader(screen)) header->SetOwnMatrixRows();
  if (auto* header = expandedHeader(screen)) header->SetOwnMatrixRows();
}

void WebsocketResponseAction::onHintCorrect(GameHandler* board) {
  if (board) board->Ability_CorrectWords(socket->HintCorrectWord.get(), socket->HintCorrectWordIndex.load());
}

void WebsocketResponseAction::onHintIncluded(GameHandler* board) {
  if (board) board->Ability_IncludedWords(socket->HintIncludedWords.get());
}

void WebsocketResponseAction::onHintWrong(GameHandler* board) {
  if (board) board->Ability_WrongWords(socket->HintWrongWords.get());
}

void WebsocketResponseAction::onNoMoreTry(Object* screen) { callMatchScreen(screen, "OpenUI_ResultNoMoreTries"); }

void WebsocketResponseAction::onNoMoreTryLose(Object* screen) {
  if (inScene(engine(), scenes::kMultiplayer)) socket->Defeat.store(true);
  callMatchScreen(screen, "OpenUI_ResultLose");
}

void WebsocketResponseAction::onFindWord(Object* screen) { callMatchScreen(screen, "OpenUI_ResultFindWord"); }

void WebsocketResponseAction::onWinAfterLoss(Object* screen) { callMatchScreen(screen, "OpenUI_ResultLoseFindWord"); }

// The screen is the active scene's (not the league's), as the clock it reads is that screen's.
// Without a header to read the match's end from, the loss counts as final: guessing on needs a
// clock to run against.
void WebsocketResponseAction::lossDecision(Object* screen) {
  const bool multiplayer = inScene(engine(), scenes::kMultiplayer);
  const std::optional<SysTime> end = matchEnd(screen);
  const double offset = engine().prefs().getFloat(prefkeys::kServerTimeOffset, 0.0f);
  const double left = end ? remainingMatchSeconds(*end, engine().wallClock().now(), offset) : 0.0;
  // Only a league match goes on after a loss (the server refuses guesses after a solo loss, whose
  // ten rows are used up anyway), so a solo loss is always final.
  const LossPanel panel =
      multiplayer ? decideLossPanel(left, socket->Done.load(), socket->Defeat.load()) : LossPanel::Final;
  callMatchScreen(screen, panel == LossPanel::Final ? "OpenUI_ResultLose" : "OpenUI_ResultLose2");
  if (multiplayer) socket->Defeat.store(true);
}

// --- Targets ---

MainMenuHandler* WebsocketResponseAction::menu() {
  ObjectRef canvas = engine().find("Canvas_MainMenu");
  return canvas ? canvas->get<MainMenuHandler>() : nullptr;
}

Object* WebsocketResponseAction::leagueScreen() {
  return engine().find(socket->ActiveLeagueIndex.load() == kSoloLeague ? "Canvas_Singleplayer" : "Canvas_Multiplayer").get();
}

Object* WebsocketResponseAction::sceneScreen() {
  return engine().find(inScene(engine(), scenes::kMultiplayer) ? "Canvas_Multiplayer" : "Canvas_Singleplayer").get();
}

GameHandler* WebsocketResponseAction::board() {
  ObjectRef holder = engine().find("GameHandler");
  return holder ? holder->get<GameHandler>() : nullptr;
}

void WebsocketResponseAction::callMatchScreen(Object* screen, std::string_view method, const ActionArg& arg) {
  if (screen) (void)invokeAction(*screen, "Canvas_MultiPlayer", method, arg);
}

void WebsocketResponseAction::refreshProfile() {
  if (Handle<NetHandler> net = findOnGameManager<NetHandler>(engine())) net->GetUserInfo();
}

}  // namespace wordgame
