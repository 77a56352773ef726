/*
 * Turns the one-shot flags on SocketHandler into calls on the menu, the board and the match
 * screen, driven by lateUpdate. dispatch clears a flag and runs its step, which reads its data
 * from the socket and finds its target through menu, board or matchScreen; these also store what
 * they found in the component's fields. Some header helpers read canvas_MultiPlayer as it stands,
 * so a step must set it before calling them. Wins, losses and draws become a notification when the
 * main menu is active and a result panel otherwise.
 */
#include "game/matchdispatch/websockt_respose_action.h"

#include <array>

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/backend/net_handler.h"
#include "game/board/game_handler.h"
#include "game/common/preference_keys.h"
#include "game/matchdispatch/loss_decision.h"
#include "game/matchscreens/canvas_multiplayer.h"
#include "game/matchscreens/ui_header_multiplayer.h"
#include "game/matchscreens/ui_header_multiplayer_extended.h"
#include "game/menu/main_menu_handler.h"

namespace wordgame {
namespace {

// Clears a raised flag and tells whether it was raised; the data behind it is read afterwards.
bool take(std::atomic<bool>& flag) { return flag.exchange(false, std::memory_order_acq_rel); }

// Passed unchanged to OpenUI_MatchNotification, so the values have to agree with what the menu and
// the match screen expect.
constexpr int kNotifyDraw = 0, kNotifyLoss = 1, kNotifyWin = 2;

}  // namespace

void WebsocktResposeAction::fields(Fields& f) {
  f("socket", socket)("mainMenu", mainMenu)("canvas_MultiPlayer", canvas_MultiPlayer);
  f("GameHandler", GameHandler)("sceneName", sceneName);
}

void WebsocktResposeAction::start() {
  socket = object().getHandle<SocketHandler>();
  // Called to fill mainMenu; the steps look the menu up again before they use it.
  menu();
}

void WebsocktResposeAction::lateUpdate() { dispatch(); }

// Several flags may be up in one frame, and their steps then run in this order: a submitted row is
// marked before a win opens its panel. A flag raised after its own test waits for the next call.
void WebsocktResposeAction::dispatch() {
  SocketHandler* s = socket.get();
  // The steps use socket without a test of their own and rely on this one. No flag is consumed
  // while it is null.
  if (s == nullptr) return;
  if (take(s->StartedFlag)) onStarted();
  if (take(s->CanceledFlag)) onCanceled();
  if (take(s->OwnsubmittedFlag)) onOwnSubmitted();
  if (take(s->RivalsubmittedFlag)) onRivalSubmitted();
  if (take(s->wrong_wordFlag)) onWrongWord();
  if (take(s->NotifLose)) notification(kNotifyLoss);
  if (take(s->NotifWin)) notification(kNotifyWin);
  if (take(s->NotifDraw)) notification(kNotifyDraw);
  if (take(s->Win)) onWin();
  if (take(s->Lose)) onLose();
  if (take(s->Draw)) onDraw();
  if (take(s->LoadRivalMatrix)) onLoadRivalMatrix();
  if (take(s->LoadOwnMatrix)) onLoadOwnMatrix();
  if (take(s->HintCorrectFlag)) onHintCorrect();
  if (take(s->HintIncludedFlag)) onHintIncluded();
  if (take(s->HintWrongFlag)) onHintWrong();
  if (take(s->NoMoreTry)) onNoMoreTry();
  if (take(s->NoMoreTryLose)) onNoMoreTryLose();
  if (take(s->findword)) onFindWord();
  if (take(s->winafterloss)) onWinAfterLoss();
}

// --- Steps ---

void WebsocktResposeAction::onStarted() {
  if (MainMenuHandler* m = menu()) {
    // League 3 is the solo match; matchScreen uses the same test to pick the solo canvas.
    if (socket->ActiveLeagueIndex.load() == 3) {
      m->OpenSingleplayer();
    } else {
      m->OpenMultiPlayScene();
    }
  }
  // Runs whether or not a menu was found to open the scene.
  socket->ResetFlags();
  refreshProfile();
}

void WebsocktResposeAction::onCanceled() {
  if (MainMenuHandler* m = menu()) m->BackBtn();
}

void WebsocktResposeAction::onOwnSubmitted() {
  const std::vector<int> codes = socket->OwnResult.get();
  // Both lookups are made for the fields they fill: GameHandler is read below, and
  // canvas_MultiPlayer by showOwnRowOnHeaders, which does no lookup itself.
  board();
  matchScreen();
  showOwnRowOnHeaders(codes, socket->ActiveLeagueIndex.load() != 3);
  // A row of other than five codes has no board form; the headers decide for themselves.
  if (codes.size() < 5) return;
  // At least five codes are certain here, so the indexing stays in range.
  if (wordgame::GameHandler* b = GameHandler.get()) b->SetWordsStatus(codes[0], codes[1], codes[2], codes[3], codes[4]);
}

void WebsocktResposeAction::onRivalSubmitted() {
  // The flag is already cleared, so a rival row that arrives in another scene is not shown later
  // by this step.
  if (!inScene("Multiplayer")) return;
  showRivalRowOnHeaders(socket->RivalResult.get(), socket->ActiveLeagueIndex.load() != 3);
}

void WebsocktResposeAction::onWrongWord() {
  wordgame::GameHandler* b = board();
  matchScreen();
  if (b) b->ResetRow();
  callMatchScreen("OpenUI_WrongWord");
}

// Unlike resultInMenu, this leaves AnswerWord alone, and outside the menu it opens a notification
// on the match screen, not a result panel.
void WebsocktResposeAction::notification(int type) {
  if (inScene("MainMenu")) {
    if (MainMenuHandler* m = menu()) m->OpenUI_MatchNotification(type);
  } else {
    callMatchScreen("OpenUI_MatchNotification", ActionArg(type));
  }
  refreshProfile();
}

// A result shown while the menu is in view: the menu's notification, and the answer forgotten.
bool WebsocktResposeAction::resultInMenu(int type) {
  // The return value tells the caller whether to go on to a match panel. It is true in the menu
  // scene even when no menu handler was found.
  if (!inScene("MainMenu")) return false;
  if (MainMenuHandler* m = menu()) m->OpenUI_MatchNotification(type);
  socket->AnswerWord.set({});
  return true;
}

void WebsocktResposeAction::onWin() {
  if (!resultInMenu(kNotifyWin)) callMatchScreen("OpenUI_ResultWin");
  refreshProfile();
}

void WebsocktResposeAction::onLose() {
  if (!resultInMenu(kNotifyLoss)) lossDecision();
  refreshProfile();
}

// A draw in the solo match shows the loss panel.
void WebsocktResposeAction::onDraw() {
  if (!resultInMenu(kNotifyDraw))
    callMatchScreen(socket->ActiveLeagueIndex.load() == 3 ? "OpenUI_ResultLose" : "OpenUI_ResultDraw");
  refreshProfile();
}

void WebsocktResposeAction::onLoadRivalMatrix() { loadRivalRowsOnHeaders(socket->RivalPlayerRows.get()); }

void WebsocktResposeAction::onLoadOwnMatrix() { loadOwnRowsOnHeaders(socket->OwnPlayerRows.get()); }

void WebsocktResposeAction::onHintCorrect() {
  showCorrectLetterHint(socket->HintCorrectWord.get(), socket->HintCorrectWordIndex.load());
}

void WebsocktResposeAction::onHintIncluded() { showIncludedLettersHint(socket->HintIncludedWords.get()); }

void WebsocktResposeAction::onHintWrong() { showWrongLettersHint(socket->HintWrongWords.get()); }

void WebsocktResposeAction::onNoMoreTry() { callMatchScreen("OpenUI_ResultNoMoreTries"); }

void WebsocktResposeAction::onNoMoreTryLose() {
  // Recorded so that a later Lose in this match, with Defeat still set, gets the final panel from
  // decideLossPanel.
  if (inScene("Multiplayer")) socket->Defeat.store(true);
  callMatchScreen("OpenUI_ResultLose");
}

void WebsocktResposeAction::onFindWord() { callMatchScreen("OpenUI_ResultFindWord"); }

void WebsocktResposeAction::onWinAfterLoss() { callMatchScreen("OpenUI_ResultLoseFindWord"); }

// The screen is taken by the active scene here (not by the league), as the clock it reads is that
// screen's. Without a header to read the match's end from, the loss counts as final: guessing on
// needs a clock to run against.
void WebsocktResposeAction::lossDecision() {
  const bool multiplayer = inScene("Multiplayer");
  canvas_MultiPlayer = engine().find(multiplayer ? "Canvas_Multiplayer" : "Canvas_Singleplayer");
  const std::optional<SysTime> end = matchEnd();
  const double offset = engine().prefs().getFloat(prefkeys::kServerTimeOffset, 0.0f);
  // A missing end gives 0.0, which is within the 10-second limit. With an end 60 s ahead and an
  // offset of 5, left is 55, and a first league loss before the word is found gives GuessOn.
  const double left = end ? remainingMatchSeconds(*end, engine().wallClock().now(), offset) : 0.0;
  // Only a league match goes on after a loss (the server refuses guesses after a solo loss, whose
  // ten rows are used up anyway), so a solo loss is always final.
  const LossPanel panel =
      multiplayer ? decideLossPanel(left, socket->Done.load(), socket->Defeat.load()) : LossPanel::Final;
  // Invoked directly because callMatchScreen would look the screen up by league and replace the
  // one chosen here by scene.
  if (canvas_MultiPlayer) {
    (void)invokeAction(*canvas_MultiPlayer, "Canvas_MultiPlayer",
                       panel == LossPanel::Final ? "OpenUI_ResultLose" : "OpenUI_ResultLose2");
  }
  // Must come after the decision has read Defeat: the first loss sees false and may let the player
  // guess on, the next sees true and is final. Set earlier, it would make every league loss final.
  if (multiplayer) socket->Defeat.store(true);
}

// --- Targets ---

MainMenuHandler* WebsocktResposeAction::menu() {
  ObjectRef canvas = engine().find("Canvas_MainMenu");
  // An empty handle replaces the old one when the canvas is missing, so mainMenu does not keep an
  // earlier scene's menu.
  mainMenu = canvas ? canvas->getHandle<MainMenuHandler>() : Handle<MainMenuHandler>{};
  return mainMenu.get();
}

// Picks the screen by the league on the socket, not by the active scene, and stores the result
// even when it is null. lossDecision sets the same field by scene, so what the field holds depends
// on who wrote it last.
Object* WebsocktResposeAction::matchScreen() {
  canvas_MultiPlayer =
      engine().find(socket->ActiveLeagueIndex.load() == 3 ? "Canvas_Singleplayer" : "Canvas_Multiplayer");
  return canvas_MultiPlayer.get();
}

// The member GameHandler hides the class name inside these methods, so the class is written
// wordgame::GameHandler.
wordgame::GameHandler* WebsocktResposeAction::board() {
  ObjectRef holder = engine().find("GameHandler");
  GameHandler = holder ? holder->getHandle<wordgame::GameHandler>() : Handle<wordgame::GameHandler>{};
  return GameHandler.get();
}

void WebsocktResposeAction::callMatchScreen(std::string_view method, const ActionArg& arg) {
  // The method name is a plain string and the result is discarded, so a name that no longer
  // matches gives no sign here. The lookup also overwrites canvas_MultiPlayer.
  if (Object* screen = matchScreen()) (void)invokeAction(*screen, "Canvas_MultiPlayer", method, arg);
}

namespace {
matchscreens::Canvas_MultiPlayer* screenOf(Object* screen) {
  return screen ? screen->get<matchscreens::Canvas_MultiPlayer>() : nullptr;
}
// The compact header of a match screen (its field UI_Header_Multiplayer), or null.
matchscreens::UI_Header_Multiplayer* compactHeader(Object* screen) {
  auto* canvas = screenOf(screen);
  // The header reference may be unset, or its object may lack the component; callers get null for
  // both and skip the header.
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
// Entries 0 to 4 of a row; a missing entry is a code that marks nothing.
std::array<int, 5> fiveCodes(const std::vector<int>& codes) {
  std::array<int, 5> out{-1, -1, -1, -1, -1};
  // Bounded by both sizes: {2, 0} becomes {2, 0, -1, -1, -1}, and codes past the fifth are
  // dropped.
  for (std::size_t i = 0; i < out.size() && i < codes.size(); ++i) out[i] = codes[i];
  return out;
}
}  // namespace

std::optional<SysTime> WebsocktResposeAction::matchEnd() {
  // Relies on the canvas lossDecision has just stored; a call to matchScreen here would choose by
  // league instead.
  const auto* header = compactHeader(canvas_MultiPlayer.get());
  if (!header) return std::nullopt;
  return header->clock.matchEnd;
}

void WebsocktResposeAction::showOwnRowOnHeaders(const std::vector<int>& codes, bool expandedToo) {
  const auto c = fiveCodes(codes);
  if (auto* header = compactHeader(canvas_MultiPlayer.get())) header->SetOwnRow(c[0], c[1], c[2], c[3], c[4]);
  // False for the solo league, where only the compact header is updated.
  if (!expandedToo) return;
  if (auto* header = expandedHeader(canvas_MultiPlayer.get())) header->SetOwnRow(c[0], c[1], c[2], c[3], c[4]);
}

void WebsocktResposeAction::showRivalRowOnHeaders(const std::vector<int>& codes, bool expandedToo) {
  // Fixed to the league canvas, as onRivalSubmitted goes on only in the "Multiplayer" scene.
  canvas_MultiPlayer = engine().find("Canvas_Multiplayer");
  const auto c = fiveCodes(codes);
  if (auto* header = compactHeader(canvas_MultiPlayer.get())) header->SetRivalRow(c[0], c[1], c[2], c[3], c[4]);
  if (!expandedToo) return;
  if (auto* header = expandedHeader(canvas_MultiPlayer.get())) header->SetRivalRow(c[0], c[1], c[2], c[3], c[4]);
}

// The headers rebuild from the match state themselves (the same rows).
void WebsocktResposeAction::loadRivalRowsOnHeaders(const std::vector<Rows>&) {
  Object* screen = matchScreen();
  if (auto* header = compactHeader(screen)) header->setRivalMatrixRows();
  // No league test is needed, since the helper returns null where the screen has no expanded
  // header.
  if (auto* header = expandedHeader(screen)) header->setRivalMatrixRows();
}

void WebsocktResposeAction::loadOwnRowsOnHeaders(const std::vector<Rows>&) {
  Object* screen = matchScreen();
  if (auto* header = compactHeader(screen)) header->SetOwnMatrixRows();
  if (auto* header = expandedHeader(screen)) header->SetOwnMatrixRows();
}

void WebsocktResposeAction::showCorrectLetterHint(const std::string& letter, int index) {
  // Without a board the hint is dropped, as its flag is already cleared; the other two hints
  // behave the same.
  if (wordgame::GameHandler* b = board()) b->Ability_CorrectWords(letter, index);
}

void WebsocktResposeAction::showIncludedLettersHint(const std::vector<std::string>& letters) {
  if (wordgame::GameHandler* b = board()) b->Ability_IncludedWords(letters);
}

void WebsocktResposeAction::showWrongLettersHint(const std::vector<std::string>& letters) {
  if (wordgame::GameHandler* b = board()) b->Ability_WrongWords(letters);
}

void WebsocktResposeAction::refreshProfile() {
  ObjectRef manager = engine().find("Gamemanager");
  // Either a missing manager object or a missing NetHandler on it skips the request.
  if (NetHandler* net = manager ? manager->get<NetHandler>() : nullptr) net->GetUserInfo();
}

bool WebsocktResposeAction::inScene(std::string_view name) {
  // The test has a side effect: sceneName holds the active scene as of the last call, not a live
  // value.
  sceneName = engine().activeSceneName();
  return sceneName == name;
}

}  // namespace wordgame
