/*
 * Panels that the back action can close live on one stack: openers push a panel before showing it,
 * and BackBtn takes the top one off, after a closing tween if it has an Animator. Result panels
 * all pass through openResult, which records the outcome for ShareResult, fills the panel and, for
 * a final outcome, stops the clocks. The wrong-word, not-sent and match notices stay off the stack
 * and are only shown or hidden. ChangeScene ends the screen as a routine that clears the link's
 * match and covers the screen before loading the next scene.
 */
#include "game/matchscreens/canvas_multiplayer.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/backend/match_notice.h"
#include "game/backend/net_handler.h"
#include "game/board/game_handler.h"
#include "game/common/match_link.h"
#include "game/common/panel.h"
#include "game/matchscreens/header_parts.h"
#include "game/matchscreens/result.h"
#include "game/matchscreens/share_marks.h"
#include "platform/clipboard.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"
#include "game/common/persistent_objects.h"

namespace wordgame::matchscreens {
namespace {
constexpr double kEnterCoverSeconds = 1.0;  // the entry cover stays this long after start
constexpr double kWrongWordSeconds = 5.0;   }  // namespace

void Canvas_MultiPlayer::start() {
  engine().setTargetFrameRate(kTargetFrameRate);
  socket_ = findMatchLink(engine());
  // UI_SceneChange is shared with ChangeScene, which shows it again as the closing cover.
  invoke([this] { DisableEnterAnim(); }, kEnterCoverSeconds);
}

void Canvas_MultiPlayer::update() {
  // The result check sits here and not in BackBtn, so a button bound to the BackBtn action still
  // closes the top panel while a result is showing.
  if (engine().input().backPressed() && !resultShowing()) BackBtn();
  // Set again on each update, so a rate chosen elsewhere does not outlast the next one.
  engine().setTargetFrameRate(kTargetFrameRate);
}

// Goes by what is active in the hierarchy, not by the stack, and counts the two waiting panels as
// results too. outcomeShown asks a different question and the two cannot replace each other.
bool Canvas_MultiPlayer::resultShowing() const {
  for (const ObjectRef* panel : {&UI_ResultWin, &UI_ResultLose, &UI_ResultLose2, &UI_ResultDraw,
                                 &UI_ResultNoMoreTries, &UI_ResultFindWord, &UI_ResultLoseFindWord}) {
    if (*panel && (*panel)->activeInHierarchy()) return true;
  }
  return false;
}

void Canvas_MultiPlayer::OpenPanelStackPush(ObjectRef obj) { stack_.push(std::move(obj)); }
void Canvas_MultiPlayer::OpenPanelStackPop(std::size_t index) { stack_.pop(index); }
void Canvas_MultiPlayer::Back() { stack_.popTop(); }

// With nothing open, back asks about leaving the match instead of doing nothing. A top panel
// without an Animator has no tween to wait for and is popped at once.
void Canvas_MultiPlayer::BackBtn() {
  if (stack_.empty()) {
    OpenUI_PanelExitMatch();
    return;
  }
  ObjectRef top = stack_.top();
  if (!top || !top->get<Animator>()) {
    Back();
    return;
  }
  // Only the closing tween starts here. The panel stays on the stack until the delayed pop, so
  // stack_.top() still returns it for the next AnimTime seconds (0.3 by default).
  setPanelFlags(*top, false);
  // The panel that is closing is popped, not whatever is on top when the tween ends: a panel
  // opened during the tween stays, and a second back press pops nothing more.
  invoke([this, top] { stack_.popPanel(top); }, AnimTime);
}

void Canvas_MultiPlayer::openAnimated(const ObjectRef& panel) {
  // An unset panel must not reach the stack: BackBtn would spend a press on popping an empty
  // entry.
  if (!panel) return;
  OpenPanelStackPush(panel);
  showPanelOpening(*panel);
}

void Canvas_MultiPlayer::OpenUI_Panel_ability() { openAnimated(UI_Panel_ability); }
void Canvas_MultiPlayer::OpenUI_Panel_abilityNoCoin() { openAnimated(UI_Panel_abilityNoCoin); }

// Returns the panel it tried to open, so the result is a null reference when that panel is not
// set.
ObjectRef Canvas_MultiPlayer::openHintPanel(bool affordable) {
  if (affordable) {
    OpenUI_Panel_ability();
    return UI_Panel_ability;
  }
  OpenUI_Panel_abilityNoCoin();
  return UI_Panel_abilityNoCoin;
}
void Canvas_MultiPlayer::OpenUI_PanelExitMatch() { openAnimated(UI_PanelExitMatch); }
void Canvas_MultiPlayer::OpenUI_OtherPlayerStats() { openAnimated(UI_OtherPlayerStats); }

// Back and not BackBtn: BackBtn would leave an animated panel on the stack under the shop until
// its tween ended, and on an empty stack it would open the exit panel.
void Canvas_MultiPlayer::OpenUI_Shop() {
  Back();  // the panel the shop was reached from closes at once
  openAnimated(UI_Shop);
}

void Canvas_MultiPlayer::OpenUI_Header_MultiplayerExtended() {
  // Both players' rows come back with the match record and refill the headers.
  if (socket_) socket_->requestMatchState();
  // The request above goes out even when this panel is not set.
  if (!UI_Header_MultiplayerExtended) return;
  OpenPanelStackPush(UI_Header_MultiplayerExtended);
  setPanelFlags(*UI_Header_MultiplayerExtended, true);
  UI_Header_MultiplayerExtended->setActive(true);
}

// A request to show the overlay over a result does not just do nothing, it hides the overlay:
// shown is true, !resultShowing() is false, so setShown gets false.
void Canvas_MultiPlayer::showLoading(bool shown) { setShown(UI_Loading, shown && !resultShowing()); }

void Canvas_MultiPlayer::OpenUI_Panel_NoConnection() {
  // The overlay goes away even if the panel below is not set; otherwise the player would be left
  // with a busy screen.
  showLoading(false);
  if (!UI_Panel_NoConnection) return;
  OpenPanelStackPush(UI_Panel_NoConnection);
  UI_Panel_NoConnection->setActive(true);
}

void Canvas_MultiPlayer::OpenUI_Panel_GeneralError() {
  showLoading(false);
  if (!UI_Panel_GeneralError) return;
  OpenPanelStackPush(UI_Panel_GeneralError);
  UI_Panel_GeneralError->setActive(true);
}

// Kept off the stack, so the back action does not see it; it goes by the timer or by the
// CloseUI_WrongWord action.
void Canvas_MultiPlayer::OpenUI_WrongWord() {
  showLoading(false);
  setShown(UI_WrongWord, true);
  invoke([this] { CloseUI_WrongWord(); }, kWrongWordSeconds);
}

void Canvas_MultiPlayer::CloseUI_WrongWord() { setShown(UI_WrongWord, false); }

void Canvas_MultiPlayer::OpenUI_NotSent(NotSent what) {
  showLoading(false);
  // The two lines exclude each other, and both are set each time because the previous notice may
  // have shown the other one.
  setShown(NotSentGuess, what == NotSent::Guess);
  setShown(NotSentHint, what == NotSent::Hint);
  setShown(UI_NotSent, true);
  // The number identifies this showing. Shown at 0 s it is 1, shown again at 3 s it is 2: the
  // timer that fires at 5 s holds 1, sees 2 and does nothing, and the one at 8 s closes the
  // notice.
  const int shown = ++notSentShown_;
  // A notice shown again meanwhile keeps its full time.
  invoke([this, shown] {
    if (shown == notSentShown_) CloseUI_NotSent();
  }, kWrongWordSeconds);
}

void Canvas_MultiPlayer::CloseUI_NotSent() { setShown(UI_NotSent, false); }

// No timer is set here, unlike for the other notices; the notice stays up until the
// CloseUI_MatchNotification action or other code hides it.
void Canvas_MultiPlayer::OpenUI_MatchNotification(int Type) {
  prepareMatchNotice(engine(), Type, NotifWin, NotifLoss, NotifDraw);
  setShown(UI_MatchNotification, true);
}

void Canvas_MultiPlayer::openResult(const ObjectRef& panel, Fill fill) {
  // Without a panel nothing else happens either: no outcome is recorded, the overlay stays and the
  // clocks run on.
  if (!panel) return;
  showLoading(false);  // the result answers whatever was pending
  switch (fill) {
    // Once the match is lost, guessing on never makes the shared outcome anything but a loss.
    case Fill::Win: lastOutcome_ = ShareOutcome::Win; break;
    case Fill::Draw: lastOutcome_ = ShareOutcome::Draw; break;
    // lost_ is never set back in this class, so it holds for the component's lifetime. After a
    // loss panel, NoMoreTries is recorded as Loss and FindWord as LossThenFound; without one they
    // give NoMoreTries and FoundWord.
    case Fill::NoMoreTries: lastOutcome_ = lost_ ? ShareOutcome::Loss : ShareOutcome::NoMoreTries; break;
    case Fill::FindWord: lastOutcome_ = lost_ ? ShareOutcome::LossThenFound : ShareOutcome::FoundWord; break;
    case Fill::WinAfterLoss: lastOutcome_ = ShareOutcome::LossThenFound; break;
    case Fill::Lose:
    case Fill::Lose2:
      lost_ = true;
      lastOutcome_ = ShareOutcome::Loss;
      break;
  }
  OpenPanelStackPush(panel);
  panel->setActive(true);
  // A panel without a Result component still opens, only unfilled. The two loss panels share one
  // method and differ by its argument, 0 or 1.
  if (auto* result = panel->get<Result>()) {
    switch (fill) {
      case Fill::Win: result->win(); break;
      case Fill::Lose: result->Lose(0); break;
      case Fill::Lose2: result->Lose(1); break;
      case Fill::Draw: result->Draw(); break;
      case Fill::NoMoreTries: result->ResultNoMoreTries(); break;
      case Fill::FindWord: result->ResultFindWord(); break;
      case Fill::WinAfterLoss: result->WinAfterLoss(); break;
    }
  }
  // Only the Lose2 panel marks the board as defeated; the plain Lose panel leaves DefeatFlag as it
  // is.
  if (fill == Fill::Lose2) {
    if (wordgame::GameHandler* handler = board()) handler->DefeatFlag = true;
  }
  // The waiting panels leave the match running for the rival; an outcome ends its clock.
  if (fill != Fill::NoMoreTries && fill != Fill::FindWord) stopMatchClocks(engine());
  setPanelFlags(*panel, true);
}

void Canvas_MultiPlayer::OpenUI_ResultWin() { openResult(UI_ResultWin, Fill::Win); }
void Canvas_MultiPlayer::OpenUI_ResultLose() { openResult(UI_ResultLose, Fill::Lose); }
void Canvas_MultiPlayer::OpenUI_ResultLose2() { openResult(UI_ResultLose2, Fill::Lose2); }
void Canvas_MultiPlayer::OpenUI_ResultDraw() { openResult(UI_ResultDraw, Fill::Draw); }
// The waiting panels stand for an outcome still open. The server may send the verdict on the
// last row and the outcome together (the solo match always does), and the dispatcher handles
// the outcome first: a waiting panel opened then would hide the result behind it.
bool Canvas_MultiPlayer::outcomeShown() const {
  // Being on the stack is enough, so an outcome covered by another panel still counts. The two
  // waiting panels are left out on purpose of the test: if they were listed, an open one would
  // keep the other from opening.
  for (const ObjectRef* panel : {&UI_ResultWin, &UI_ResultLose, &UI_ResultLose2, &UI_ResultDraw, &UI_ResultLoseFindWord}) {
    if (*panel && stack_.contains(*panel)) return true;
  }
  return false;
}

void Canvas_MultiPlayer::OpenUI_ResultNoMoreTries() {
  if (!outcomeShown()) openResult(UI_ResultNoMoreTries, Fill::NoMoreTries);
}

void Canvas_MultiPlayer::OpenUI_ResultFindWord() {
  if (!outcomeShown()) openResult(UI_ResultFindWord, Fill::FindWord);
}
// Not held back by outcomeShown, because it is an outcome itself and has to open even when a loss
// panel is still on the stack.
void Canvas_MultiPlayer::OpenUI_ResultLoseFindWord() { openResult(UI_ResultLoseFindWord, Fill::WinAfterLoss); }
// Hides the panel without touching the stack, so the entry has to be removed first, as
// leaveWaiting does.
void Canvas_MultiPlayer::CloseUI_ResultFindWord() { setShown(UI_ResultFindWord, false); }
void Canvas_MultiPlayer::CloseUI_ResultNoMoreTries() { setShown(UI_ResultNoMoreTries, false); }

// Looked up anew on each call and null when the object or its component is absent, so callers must
// test the result.
wordgame::GameHandler* Canvas_MultiPlayer::board() {
  ObjectRef handler = engine().find("GameHandler");
  return handler ? handler->get<wordgame::GameHandler>() : nullptr;
}

// Puts the board into waiting mode and takes the panel off the stack wherever it lies, not just
// from the top. It only starts the closing tween; the caller hides the panel after AnimTime.
void Canvas_MultiPlayer::leaveWaiting(const ObjectRef& panel) {
  if (wordgame::GameHandler* handler = board()) handler->WaitingMode = true;
  auto& entries = stack_.entries();
  // erase returns the entry after the removed one, so the iterator advances by hand only when
  // nothing was erased. The loop runs to the end, which also removes a panel that was pushed
  // twice.
  for (auto it = entries.begin(); it != entries.end();) {
    if (*it && *it == panel) {
      setPanelFlags(**it, false);
      it = entries.erase(it);  // the panel below is not shown again
    } else {
      ++it;
    }
  }
}

// The stack entry goes at once but the object stays active for AnimTime, so that the closing tween
// can be seen.
void Canvas_MultiPlayer::WaitingModeEnable() {
  leaveWaiting(UI_ResultFindWord);
  invoke([this] { CloseUI_ResultFindWord(); }, AnimTime);
}

void Canvas_MultiPlayer::WaitingModeEnableNoMoreTries() {
  leaveWaiting(UI_ResultNoMoreTries);
  invoke([this] { CloseUI_ResultNoMoreTries(); }, AnimTime);
}

void Canvas_MultiPlayer::MainMenuOpen() {
  // The test is needed because BackBtn on an empty stack would open the exit panel just as the
  // scene is being left.
  if (!stack_.empty()) BackBtn();
  ChangeScene(scenes::kMainMenu);
}

void Canvas_MultiPlayer::OpenLoading() { ChangeScene(scenes::kLoading); }

void Canvas_MultiPlayer::requestInterstitial() {
  ObjectRef ads = engine().find(persistent::kAdAdmin);
  // A missing advert object and a failed action end the same way, in the log line below; neither
  // stops the scene change.
  if (ads && invokeAction(*ads, "AdAdmin", "showInterstitial").ok()) return;
  // Until the advert service exists the request goes nowhere; the line shows it was made.
  engine().log().line("Canvas_MultiPlayer: interstitial advert requested; no advert service, nothing shown");
}

// Returns at once; the work runs in the routine. The name is read after a co_await, and a
// coroutine lambda's captures live in the closure, not in the coroutine frame, so the closure has
// to stay alive until the routine ends.
void Canvas_MultiPlayer::ChangeScene(std::string sceneName) {
  startRoutine([this, sceneName = std::move(sceneName)]() -> Routine {
    if (Handle<MatchLink> link = findMatchLink(engine())) link->clearMatch();
    setShown(UI_SceneChange, true);
    setShown(ExitAnim, true);
    requestInterstitial();
    // Gives the closing cover its time before the load replaces the scene.
    co_await realSeconds(AnimTime);
    engine().loadScene(sceneName);
    co_await until([this] { return !engine().sceneLoadPending(); });
  });
}

// Combines the outcome kept from the last opened result panel with the rows the link holds at the
// moment of the call. Without a link or a clipboard it only logs, and the clipboard keeps its
// content.
void Canvas_MultiPlayer::ShareResult() {
  Handle<MatchLink> link = findMatchLink(engine());
  auto* clipboard = engine().service<Clipboard>();
  if (!link || !clipboard) {
    engine().log().line("Canvas_MultiPlayer: nothing to share the match with");
    return;
  }
  ShareFacts facts{lastOutcome_, link->activeLeagueIndex() != kSoloLeague, engine().screen().highContrast};
  // The marks object is optional: without it the daily day and hard mode keep the defaults of
  // ShareFacts.
  if (ObjectRef marks = engine().find("MatchMarks")) {
    if (const auto* source = marks->get<ShareMarksSource>()) {
      facts.dailyDay = source->shareMarks().dailyDay;
      facts.hardMode = source->shareMarks().hardMode;
    }
  }
  clipboard->setText(shareText(facts, link->ownRows()));
  engine().log().line("Canvas_MultiPlayer: the match was copied to the clipboard");
}

void Canvas_MultiPlayer::DisableEnterAnim() {
  setShown(UI_SceneChange, false);
  setShown(EnterAnim, false);
}

// lastOutcome_, lost_ and notSentShown_ are not listed, so the inspector does not show them.
void Canvas_MultiPlayer::fields(Fields& f) {
  f("UI_Shop", UI_Shop);
  f("UI_Header_Multiplayer", UI_Header_Multiplayer);
  f("UI_Header_MultiplayerExtended", UI_Header_MultiplayerExtended);
  f("UI_WrongWord", UI_WrongWord);
  f("UI_NotSent", UI_NotSent);
  f("NotSentGuess", NotSentGuess);
  f("NotSentHint", NotSentHint);
  f("UI_MatchNotification", UI_MatchNotification);
  f("NotifWin", NotifWin);
  f("NotifLoss", NotifLoss);
  f("NotifDraw", NotifDraw);
  f("UI_ResultWin", UI_ResultWin);
  f("UI_ResultLose2", UI_ResultLose2);
  f("UI_ResultLose", UI_ResultLose);
  f("UI_ResultDraw", UI_ResultDraw);
  f("UI_OtherPlayerStats", UI_OtherPlayerStats);
  f("UI_Panel_ability", UI_Panel_ability);
  f("UI_Panel_abilityNoCoin", UI_Panel_abilityNoCoin);
  f("UI_PanelExitMatch", UI_PanelExitMatch);
  f("UI_ResultLoseFindWord", UI_ResultLoseFindWord);
  f("UI_ResultNoMoreTries", UI_ResultNoMoreTries);
  f("UI_ResultFindWord", UI_ResultFindWord);
  f("UI_Loading", UI_Loading);
  f("UI_Panel_GeneralError", UI_Panel_GeneralError);
  f("UI_Panel_NoConnection", UI_Panel_NoConnection);
  f("UI_SceneChange", UI_SceneChange);
  f("ExitAnim", ExitAnim);
  f("EnterAnim", EnterAnim);
  f("AnimTime", AnimTime);
  f("OpenPanelStack", stack_.entries());
}

// Callers find these by the quoted string, so a renamed method must keep its string.
// OpenUI_NotSent has no entry; it is reached through the MatchScreen interface.
void Canvas_MultiPlayer::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("Back", &Canvas_MultiPlayer::Back);
  a("BackBtn", &Canvas_MultiPlayer::BackBtn);
  a("OpenUI_Panel_ability", &Canvas_MultiPlayer::OpenUI_Panel_ability);
  a("OpenUI_Panel_abilityNoCoin", &Canvas_MultiPlayer::OpenUI_Panel_abilityNoCoin);
  a("OpenUI_PanelExitMatch", &Canvas_MultiPlayer::OpenUI_PanelExitMatch);
  a("OpenUI_OtherPlayerStats", &Canvas_MultiPlayer::OpenUI_OtherPlayerStats);
  a("OpenUI_Shop", &Canvas_MultiPlayer::OpenUI_Shop);
  a("OpenUI_Header_MultiplayerExtended", &Canvas_MultiPlayer::OpenUI_Header_MultiplayerExtended);
  a("CloseUI_Header_MultiplayerExtended", &Canvas_MultiPlayer::CloseUI_Header_MultiplayerExtended);
  a("OpenUI_Panel_NoConnection", &Canvas_MultiPlayer::OpenUI_Panel_NoConnection);
  a("OpenUI_Panel_GeneralError", &Canvas_MultiPlayer::OpenUI_Panel_GeneralError);
  a("OpenUI_WrongWord", &Canvas_MultiPlayer::OpenUI_WrongWord);
  a("CloseUI_WrongWord", &Canvas_MultiPlayer::CloseUI_WrongWord);
  a("CloseUI_NotSent", &Canvas_MultiPlayer::CloseUI_NotSent);
  a("OpenUI_MatchNotification", &Canvas_MultiPlayer::OpenUI_MatchNotification);
  // A lambda, since the class has no method for closing this notice.
  a("CloseUI_MatchNotification", [this] { setShown(UI_MatchNotification, false); });
  a("OpenUI_ResultWin", &Canvas_MultiPlayer::OpenUI_ResultWin);
  a("OpenUI_ResultLose", &Canvas_MultiPlayer::OpenUI_ResultLose);
  a("OpenUI_ResultLose2", &Canvas_MultiPlayer::OpenUI_ResultLose2);
  a("OpenUI_ResultDraw", &Canvas_MultiPlayer::OpenUI_ResultDraw);
  a("OpenUI_ResultNoMoreTries", &Canvas_MultiPlayer::OpenUI_ResultNoMoreTries);
  a("OpenUI_ResultFindWord", &Canvas_MultiPlayer::OpenUI_ResultFindWord);
  a("OpenUI_ResultLoseFindWord", &Canvas_MultiPlayer::OpenUI_ResultLoseFindWord);
  a("CloseUI_ResultFindWord", &Canvas_MultiPlayer::CloseUI_ResultFindWord);
  a("CloseUI_ResultNoMoreTries", &Canvas_MultiPlayer::CloseUI_ResultNoMoreTries);
  // This name and the next are spelled differently from their methods; a caller has to use the
  // string as it stands here.
  a("WatingModeEnable", &Canvas_MultiPlayer::WaitingModeEnable);
  a("WatingModeEnableNoMoreTy", &Canvas_MultiPlayer::WaitingModeEnableNoMoreTries);
  a("MainMenuOpen", &Canvas_MultiPlayer::MainMenuOpen);
  a("OpenLoading", &Canvas_MultiPlayer::OpenLoading);
  a("DisableEnterAnim", &Canvas_MultiPlayer::DisableEnterAnim);
  a("ShareResult", &Canvas_MultiPlayer::ShareResult);
}

}  // namespace wordgame::matchscreens
