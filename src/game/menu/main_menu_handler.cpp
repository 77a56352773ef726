/*
 * Runs the main menu: it stacks panels over the main panel, starts and cancels matches, changes
 * scenes and offers the news and rating prompts. An opener first asks mayOpen, then pushes its
 * panel; the push clears AllowOpenMenu, and a routine sets it again once the exit animations have
 * had AnimTime and the new panel is on the stack. The back button pops the top panel, which
 * reveals the one below or the main panel and brings the header back. Other components reach these
 * methods by the names registered in actions.
 */
#include "game/menu/main_menu_handler.h"

#include <algorithm>
#include <iterator>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/backend/match_notice.h"
#include "game/backend/net_handler.h"
#include "game/backend/record_holders.h"
#include "game/backend/user_info.h"
#include "game/common/panel.h"
#include "game/common/preference_keys.h"
#include "game/menu/match_link.h"
#include "platform/os_services.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"
#include "game/common/persistent_objects.h"

namespace wordgame {
namespace {

bool shown(const ObjectRef& panel) { return panel && panel->activeSelf(); }

void flags(const ObjectRef& panel, bool open) {
  if (panel) setPanelFlags(*panel, open);
}

bool animated(const ObjectRef& panel) { return panel && panel->get<Animator>() != nullptr; }

// Calls an operation of a component on a panel, logging when the panel or the operation is
// missing (the meta screens' components may not be in the scene yet).
void callOn(Engine& engine, const ObjectRef& panel, std::string_view component, std::string_view method,
            const ActionArg& arg = {}) {
  if (!panel) return;
  auto called = invokeAction(*panel, component, method, arg);
  if (!called.ok()) engine.log().line("MainMenuHandler: " + called.error().message);
}

}  // namespace

void MainMenuHandler::fields(Fields& f) {
  f("socketObject", socketObject);
  f("UI_Shop", UI_Shop);
  f("MainPanel", MainPanel);
  f("UI_Matchmaking", UI_Matchmaking);
  f("LinkState", LinkState);
  f("LinkConnecting", LinkConnecting);
  f("LinkNoServer", LinkNoServer);
  f("LinkNoNetwork", LinkNoNetwork);
  f("UI_SceneChange", UI_SceneChange);
  f("ExitAnim", ExitAnim);
  f("EnterAnim", EnterAnim);
  f("UI_Loading", UI_Loading);
  f("UI_MatchNotification", UI_MatchNotification);
  f("NotifWin", NotifWin);
  f("NotifLoss", NotifLoss);
  f("NotifDraw", NotifDraw);
  f("UI_PlayerStats", UI_PlayerStats);
  f("UI_Header", UI_Header);
  f("UI_Leaderboards", UI_Leaderboards);
  f("UI_Results", UI_Results);
  f("UI_PanelBuyAvatar", UI_PanelBuyAvatar);
  f("UI_OtherPlayerStats", UI_OtherPlayerStats);
  f("UI_PanelNoCoin", UI_PanelNoCoin);
  f("UI_Panel_GeneralError", UI_Panel_GeneralError);
  f("UI_Panel_NoConnection", UI_Panel_NoConnection);
  f("UI_PanelExit", UI_PanelExit);
  f("ImageNotification", ImageNotification);
  f("UI_PanelNews", UI_PanelNews);
  f("UI_PanelRating", UI_PanelRating);
  f("UI_AccountRecover", UI_AccountRecover);
  f("AllowOpenMenu", AllowOpenMenu);
  f("AnimTime", AnimTime);
  f("Button_Mute", Button_Mute);
  f("Button_Unmute", Button_Unmute);
  f("MatchMakingPanels", MatchMakingPanels);
  f("OpenPanelStack", OpenPanelStack);
}

// One row per simple opener, used twice: actions registers each row under its action name, and
// openPlain looks the row up to learn what to do around the push. The three switches hide the
// loading cover first, set the panel's open flags, and take the header out. openPlain uses its
// search result without an end check, so each PlainPanel it is given needs a row.
const MainMenuHandler::PlainOpener MainMenuHandler::kPlainOpeners[] = {
    // which                       action                       panel                                    hides  flags  header
    {PlainPanel::Matchmaking,      "OpenUI_Matchmaking",        &MainMenuHandler::UI_Matchmaking,        false, false, false},
    {PlainPanel::PanelExit,        "OpenUI_PanelExit",          &MainMenuHandler::UI_PanelExit,          false, true,  false},
    {PlainPanel::Results,          "OpenUI_Results",            &MainMenuHandler::UI_Results,            false, true,  false},
    {PlainPanel::PanelNoCoin,      "OpenUI_PanelNoCoin",        &MainMenuHandler::UI_PanelNoCoin,        false, true,  false},
    {PlainPanel::PlayerStats,      "OpenUI_PlayerStats",        &MainMenuHandler::UI_PlayerStats,        false, true,  true},
    {PlainPanel::OtherPlayerStats, "OpenUI_OtherPlayerStats",   &MainMenuHandler::UI_OtherPlayerStats,   true,  true,  true},
    {PlainPanel::PanelRating,      "OpenUI_PanelRating",        &MainMenuHandler::UI_PanelRating,        false, true,  true},
    {PlainPanel::NoConnection,     "OpenUI_Panel_NoConnection", &MainMenuHandler::UI_Panel_NoConnection, true,  false, false},
    {PlainPanel::GeneralError,     "OpenUI_Panel_GeneralError", &MainMenuHandler::UI_Panel_GeneralError, true,  false, false},
    {PlainPanel::AccountRecover,   "OpenUI_AccountRecover",     &MainMenuHandler::UI_AccountRecover,     false, true,  false},
};

void MainMenuHandler::actions(Actions& actions) {
  MemberActions a(actions, this);
  for (const PlainOpener& opener : kPlainOpeners) a(opener.action, [this, which = opener.which] { openPlain(which); });
  a("OpenUI_Shop", &MainMenuHandler::OpenUI_Shop);
  a("OpenUI_PanelBuyAvatar", &MainMenuHandler::OpenUI_PanelBuyAvatar);
  a("OpenUI_PanelNews", &MainMenuHandler::OpenUI_PanelNews);
  a("OpenUI_Leaderboards", &MainMenuHandler::OpenUI_Leaderboards);
  // The quoted names are the keys other code calls by, as the avatar shop does with
  // OpenUI_PanelNoCoin, so a spelling such as HistoriReq must stay even where it differs from the
  // method.
  a("OpentPanelStackPush", &MainMenuHandler::OpenPanelStackPush);
  // A negative argument turns into a huge index here, which the range check in OpenPanelStackPop
  // rejects.
  a("OpentPanelStackPop", [this](const ActionArg& x) { OpenPanelStackPop(static_cast<std::size_t>(x.asInt())); });
  a("BackBtn", &MainMenuHandler::BackBtn);
  a("Back", &MainMenuHandler::Back);
  a("CloseUI_Header", &MainMenuHandler::CloseUI_Header);
  a("OpenUI_MatchNotification", &MainMenuHandler::OpenUI_MatchNotification);
  a("CloseUI_MatchNotification", &MainMenuHandler::CloseUI_MatchNotification);
  a("ChangeImageNotificationStatus", &MainMenuHandler::ChangeImageNotificationStatus);
  a("StartMatchReq", &MainMenuHandler::StartMatchReq);
  a("StartSingle", &MainMenuHandler::StartSingle);
  a("Cancel", &MainMenuHandler::Cancel);
  a("OpenMultiPlayScene", &MainMenuHandler::OpenMultiPlayScene);
  a("OpenSingleplayer", &MainMenuHandler::OpenSingleplayer);
  a("OpenLoading", &MainMenuHandler::OpenLoading);
  a("QuitGame", &MainMenuHandler::QuitGame);
  a("mute", &MainMenuHandler::mute);
  a("unmute", &MainMenuHandler::unmute);
  a("ChangeSoundStatus", &MainMenuHandler::ChangeSoundStatus);
  a("reqLeaderBoard", &MainMenuHandler::reqLeaderBoard);
  a("HistoriReq", &MainMenuHandler::HistoryReq);
  a("CheckNews", &MainMenuHandler::CheckNews);
  a("CheckRate", &MainMenuHandler::CheckRate);
  a("DisableEnterAnim", &MainMenuHandler::DisableEnterAnim);
}

void MainMenuHandler::start() {
  // The socket object is made only when no object of that name exists. Giving the copy the name is
  // what lets a later start find it and not make a second one.
  if (!engine().find(persistent::kSocket)) {
    if (socketObject.empty()) {
      engine().log().line("MainMenuHandler: no socket template in the scene");
    } else if (auto made = engine().instantiate(socketObject); made.ok()) {
      made.value()->setName(persistent::kSocket);
    } else {
      engine().log().line("MainMenuHandler: socket: " + made.error().message);
    }
  }
  engine().setTargetFrameRate(kTargetFrameRate);
  invoke([this] { DisableEnterAnim(); }, 1.0);
  Preferences& prefs = engine().prefs();
  if (prefs.has(prefkeys::kMute)) ChangeSoundStatus(prefs.getInt(prefkeys::kMute));
  if (Handle<NetHandler> net = findOnGameManager<NetHandler>(engine())) net->NotifHistory();
  invoke([this] { CheckNews(); }, 2.0);
  invoke([this] { CheckRate(); }, 1.0);
}

void MainMenuHandler::update() {
  // Has to stay ahead of the return below, or the link would be watched only on frames with a back
  // press.
  watchLink();
  if (!engine().input().backPressed()) return;
  if (shown(UI_Matchmaking)) Cancel();
  else BackBtn();
}

// --- The panel stack -------------------------------------------------------------------------

void MainMenuHandler::OpenPanelStackPush(ObjectRef obj) {
  if (!obj) return;
  // Stays false until CloseMainPanel has put obj on the stack, which marks the AnimTime in between
  // as a push in progress.
  AllowOpenMenu = false;
  // The panel is already on top: nothing is started, so the flag is set back here, as no routine
  // will do it.
  if (!OpenPanelStack.empty() && OpenPanelStack.back() == obj) {
    AllowOpenMenu = true;
    return;
  }
  flags(MainPanel, false);
  // With Shop and Results on the stack and PanelNoCoin pushed, Shop is hidden at once, being
  // covered already, while Results gets its exit look and is hidden by ClosePanel after AnimTime.
  // Covered panels stay on the stack so that a pop can show them again.
  for (std::size_t i = 0; i < OpenPanelStack.size(); ++i) {
    ObjectRef entry = OpenPanelStack[i];
    if (i + 1 < OpenPanelStack.size()) {
      setShown(entry, false);
      continue;
    }
    if (auto* animator = entry ? entry->get<Animator>() : nullptr) {
      animator->set("Exit", true);
      animator->set("Open", false);
    }
    startRoutine([this, entry] { return ClosePanel(entry); });
  }
  startRoutine([this, obj] { return CloseMainPanel(obj); });
}

Routine MainMenuHandler::ClosePanel(ObjectRef panel) {
  co_await seconds(AnimTime);
  setShown(panel, false);
}

// Second half of a push. Until its wait is over, obj is not yet on the stack, so code that runs
// right after OpenPanelStackPush still sees the old top. AllowOpenMenu is set last, when the stack
// is complete.
Routine MainMenuHandler::CloseMainPanel(ObjectRef obj) {
  co_await seconds(AnimTime);
  setShown(MainPanel, false);
  OpenPanelStack.push_back(obj);
  setShown(obj, true);
  AllowOpenMenu = true;
}

void MainMenuHandler::OpenPanelStackPop(std::size_t index) {
  if (index >= OpenPanelStack.size()) return;
  // Any valid index works, not just the top; the entries above move down one, and the panel
  // revealed is the top of what is left.
  setShown(OpenPanelStack[index], false);
  OpenPanelStack.erase(OpenPanelStack.begin() + static_cast<std::ptrdiff_t>(index));
  // The revealed panel was given its exit look when it was covered: it comes back in its open
  // look, or it would be shown but drawn as gone.
  ObjectRef revealed = OpenPanelStack.empty() ? MainPanel : OpenPanelStack.back();
  if (revealed) showPanelOpening(*revealed);
  if (headerTakenOut()) headerIn();
}

// The header counts as out when it is inactive or when its animator's Open flag is off, which
// covers the AnimTime between headerOut and the actual hiding. A header without an animator is
// judged by activity alone; with no header there is nothing to bring back.
bool MainMenuHandler::headerTakenOut() const {
  if (!UI_Header) return false;
  if (!UI_Header->activeSelf()) return true;
  const auto* animator = UI_Header->get<Animator>();
  return animator != nullptr && !animator->get("Open");
}

void MainMenuHandler::headerIn() {
  if (UI_Header) showPanelOpening(*UI_Header);
}

// With an empty stack there is nothing to pop, so the exit panel is opened. A panel without an
// animator is popped at once; an animated one gets its exit look first.
void MainMenuHandler::BackBtn() {
  if (OpenPanelStack.empty()) {
    OpenUI_PanelExit();
    return;
  }
  ObjectRef top = OpenPanelStack.back();
  if (!animated(top)) {
    Back();
    return;
  }
  flags(top, false);
  // The pop hides the panel immediately, so it waits for the exit look to finish.
  invoke([this] { Back(); }, AnimTime);
}

void MainMenuHandler::Back() {
  // Guards size() - 1, which would wrap round on an empty stack.
  if (OpenPanelStack.empty()) return;
  OpenPanelStackPop(OpenPanelStack.size() - 1);
}

void MainMenuHandler::headerOut() {
  flags(UI_Header, false);
  // A screen opened meanwhile may have brought the header back (the profile's avatar shop).
  invoke([this] { if (headerTakenOut()) CloseUI_Header(); }, AnimTime);
}

void MainMenuHandler::CloseUI_Header() { setShown(UI_Header, false); }

void MainMenuHandler::hideLoading() { setShown(UI_Loading, false); }

// --- Opening panels --------------------------------------------------------------------------


void MainMenuHandler::openPlain(PlainPanel which) {
  const PlainOpener& opener =
      *std::find_if(std::begin(kPlainOpeners), std::end(kPlainOpeners), [&](const PlainOpener& row) { return row.which == which; });
  if (!mayOpen()) return;
  const ObjectRef& panel = this->*opener.panel;
  if (opener.hidesLoading) hideLoading();
  OpenPanelStackPush(panel);
  // Runs while the push is still waiting, so a newly pushed panel has its open flags before
  // CloseMainPanel shows it.
  if (opener.setsFlags) flags(panel, true);
  if (opener.takesHeader) headerOut();
}

void MainMenuHandler::OpenUI_Matchmaking() { openPlain(PlainPanel::Matchmaking); }
void MainMenuHandler::OpenUI_PanelExit() { openPlain(PlainPanel::PanelExit); }
void MainMenuHandler::OpenUI_Results() { openPlain(PlainPanel::Results); }
void MainMenuHandler::OpenUI_PanelNoCoin() { openPlain(PlainPanel::PanelNoCoin); }
void MainMenuHandler::OpenUI_PlayerStats() { openPlain(PlainPanel::PlayerStats); }
void MainMenuHandler::OpenUI_OtherPlayerStats() { openPlain(PlainPanel::OtherPlayerStats); }
void MainMenuHandler::OpenUI_PanelRating() { openPlain(PlainPanel::PanelRating); }
void MainMenuHandler::OpenUI_Panel_NoConnection() { openPlain(PlainPanel::NoConnection); }
void MainMenuHandler::OpenUI_Panel_GeneralError() { openPlain(PlainPanel::GeneralError); }
void MainMenuHandler::OpenUI_AccountRecover() { openPlain(PlainPanel::AccountRecover); }

void MainMenuHandler::OpenUI_Shop() {
  if (!mayOpen()) return;
  OpenPanelStackPush(UI_Shop);
  callOn(engine(), UI_Shop, "Shop", "EnablePanel", ActionArg(0));
  flags(UI_Shop, true);
}

void MainMenuHandler::OpenUI_PanelBuyAvatar(int id) {
  if (!mayOpen()) return;
  buyAvatarId_ = id;
  callOn(engine(), UI_PanelBuyAvatar, "UI_PanelBuyAvatar", "SetId", ActionArg(id));
  OpenPanelStackPush(UI_PanelBuyAvatar);
  flags(UI_PanelBuyAvatar, true);
}

void MainMenuHandler::OpenUI_PanelNews() {
  if (!mayOpen()) return;
  const Handle<News> news = findOnGameManager<News>(engine());
  if (!news || news->id.empty()) return;
  OpenPanelStackPush(UI_PanelNews);
  flags(UI_PanelNews, true);
  headerOut();
}

void MainMenuHandler::OpenUI_Leaderboards(int LeaderBoardIndex) {
  if (!mayOpen()) return;
  hideLoading();
  OpenPanelStackPush(UI_Leaderboards);
  // showTab and not ChangeTabs, which would send another request and raise the loading cover
  // again. Index 1 then builds the weekly list and 0 the all-time one; another index builds none.
  callOn(engine(), UI_Leaderboards, "LeaderBoard", "showTab", ActionArg(LeaderBoardIndex));
  if (LeaderBoardIndex == 1) callOn(engine(), UI_Leaderboards, "LeaderBoard", "createWeeklyBestScoreUserLeaderboard");
  else if (LeaderBoardIndex == 0) callOn(engine(), UI_Leaderboards, "LeaderBoard", "createBestScoreUserLeaderboard");
}

// --- Matches and scenes ----------------------------------------------------------------------

void MainMenuHandler::OpenUI_MatchNotification(int Type) {
  // The notice is prepared before it is shown. It is not on the panel stack, so the back button
  // does not close it, and closing it leaves ImageNotification on until
  // ChangeImageNotificationStatus gets 0 or less.
  prepareMatchNotice(engine(), Type, NotifWin, NotifLoss, NotifDraw);
  setShown(ImageNotification, true);
  setShown(UI_MatchNotification, true);
}

void MainMenuHandler::CloseUI_MatchNotification() { setShown(UI_MatchNotification, false); }

void MainMenuHandler::ChangeImageNotificationStatus(int num) { setShown(ImageNotification, num > 0); }

void MainMenuHandler::StartMatchReq(int type) {
  const Handle<userInfo> info = findOnGameManager<userInfo>(engine());
  if (!info || type < 0 || static_cast<std::size_t>(type) >= info->LeaguesEntryGold.size()) {
    // Without the league's fee there is nothing to check the gold against: no request.
    engine().log().line("MainMenuHandler: no entry fee for league " + std::to_string(type));
    return;
  }
  const int fee = info->LeaguesEntryGold[static_cast<std::size_t>(type)];
  // Gold equal to the fee is enough: with a fee of 100, 100 goes on to the request and 99 opens
  // the no-coin panel. Nothing is deducted here.
  if (info->Gold < fee) {
    OpenUI_PanelNoCoin();
    return;
  }
  if (AllowOpenMenu) OpenPanelStackPush(UI_Matchmaking);
  sendOrHoldStart(type);
  // Type 1 shows entry 1 and hides the others, so the list has to be in league order.
  for (std::size_t i = 0; i < MatchMakingPanels.size(); ++i) setShown(MatchMakingPanels[i], static_cast<int>(i) == type);
}

void MainMenuHandler::StartSingle() {
  // The solo game has no fee check and no matchmaking panel, but uses the same send path as a
  // league match.
  setShown(UI_Loading, true);
  sendOrHoldStart(kSoloLeague);
}

void MainMenuHandler::Cancel() {
  // A start that is still held can simply be dropped; then no cancel goes to the link.
  if (dropHeldStart()) return;
  if (auto cancelled = cancelMatchOnLink(engine()); !cancelled.ok())
    engine().log().line("MainMenuHandler: " + cancelled.error().message);
}

void MainMenuHandler::OpenMultiPlayScene() { startChangeScene(scenes::kMultiplayer); }

void MainMenuHandler::OpenSingleplayer() { startChangeScene(scenes::kSingleplayer); }

void MainMenuHandler::OpenLoading() { startChangeScene(scenes::kLoading); }

void MainMenuHandler::QuitGame() {
  if (auto* os = engine().service<OsServices>()) os->quit();
  else engine().quit();
}

void MainMenuHandler::startChangeScene(std::string sceneName) {
  startRoutine([this, sceneName] { return ChangeScene(sceneName); });
}

Routine MainMenuHandler::ChangeScene(std::string sceneName) {
  setShown(UI_SceneChange, true);
  setShown(ExitAnim, true);
  co_await realSeconds(AnimTime);
  engine().loadScene(sceneName);
  // Captured by reference: see NetHandler::ChangeScene on g++ 12 and co_await.
  co_await until([this, &sceneName] {
    // A failed load ends the wait as well, since the requested scene would then not become active.
    return !engine().sceneLoadPending() &&
           (engine().activeSceneName() == sceneName || engine().lastLoadError().has_value());
  });
}

// --- Sound -----------------------------------------------------------------------------------

void MainMenuHandler::showSound(bool muted) {
  // Of the two buttons, the one offering the other state is shown. The choice is not saved here,
  // so start can replay the stored value through ChangeSoundStatus; mute and unmute write it.
  engine().audio().setMuted(muted);
  setShown(Button_Mute, !muted);
  setShown(Button_Unmute, muted);
}

void MainMenuHandler::mute() {
  showSound(true);
  engine().prefs().setInt(prefkeys::kMute, 1);
}

void MainMenuHandler::unmute() {
  showSound(false);
  engine().prefs().setInt(prefkeys::kMute, 0);
}

void MainMenuHandler::ChangeSoundStatus(int status) { showSound(status != 0); }

// --- Requests and prompts --------------------------------------------------------------------

void MainMenuHandler::reqLeaderBoard() {
  // The cover raised here is taken down by OpenUI_Leaderboards when it opens the board.
  setShown(UI_Loading, true);
  if (Handle<NetHandler> net = findOnGameManager<NetHandler>(engine())) net->Bestuserweekly();
}

void MainMenuHandler::HistoryReq() {
  setShown(UI_Loading, true);
  if (Handle<NetHandler> net = findOnGameManager<NetHandler>(engine())) net->History();
}

void MainMenuHandler::CheckRate() {
  Preferences& prefs = engine().prefs();
  if (prefs.getInt(prefkeys::kRate, 0) != 0) return;
  const Handle<userInfo> info = findOnGameManager<userInfo>(engine());
  if (!info) return;
  const int games = info->win + info->loss;
  // The first prompt is due at 5 games, later ones 10 games after the last: shown at 6, the next
  // comes at 16. The count is wins plus losses.
  const bool due = prefs.has(prefkeys::kLastSeenRatePanel)
                       ? games - prefs.getInt(prefkeys::kLastSeenRatePanel) >= 10
                       : games >= 5;
  if (!due) return;
  prefs.setInt(prefkeys::kLastSeenRatePanel, games);
  OpenUI_PanelRating();
}

void MainMenuHandler::CheckNews() {
  Preferences& prefs = engine().prefs();
  const std::string last = prefs.getString(prefkeys::kNewsLastId);
  const Handle<News> news = findOnGameManager<News>(engine());
  // An id equal to the stored one has been offered before, so the same news does not come up again
  // on every menu start.
  if (!news || news->id.empty() || news->id == last) return;
  engine().log().line("News: last offered id \"" + last + "\"");
  engine().log().line("News: new id \"" + news->id + "\"");
  prefs.setString(prefkeys::kNewsLastId, news->id);
  // The panel is filled before it is opened, so that it does not appear with old content.
  callOn(engine(), UI_PanelNews, "NewsPanel", "SetInfo");
  OpenUI_PanelNews();
}

void MainMenuHandler::DisableEnterAnim() {
  setShown(UI_SceneChange, false);
  setShown(EnterAnim, false);
}

}  // namespace wordgame
