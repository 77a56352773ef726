/*
 * Builds the all-time and the weekly leaderboard with one set of routines. A Tab names the widgets
 * of a board and the members of the leaderboards holder to read, and the paired public methods
 * just choose which Tab to pass on. build starts a list afresh, update notices scrolling and
 * checkPosition then adds the next window; these paths end in fillOwnRow, which refreshes the
 * player's row and takes down the loading cover. ListEndNum, the end of the rows built so far, is
 * one counter shared by both boards.
 */
#include "game/menu/leader_board.h"

#include <string>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/backend/net_handler.h"
#include "game/backend/record_holders.h"
#include "game/backend/user_info.h"
#include "game/common/panel.h"
#include "game/menu/leaderboard_btn.h"
#include "game/menu/meta_list.h"
#include "game/menu/meta_scene.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"

namespace wordgame {

void LeaderBoard::fields(Fields& f) {
  f("ListEndNum", ListEndNum);
  f("BestScoreUserLeaderboardParent", BestScoreUserLeaderboardParent);
  f("BestScoreUserList", BestScoreUserList);
  f("BetScoreUserBtn", BestScoreUserBtn);
  f("ButtonPlayersScore", ButtonPlayersScore);
  f("BestWeeklyScoreUserLeaderboardParent", BestWeeklyScoreUserLeaderboardParent);
  f("BestWeeklyScoreUserList", BestWeeklyScoreUserList);
  f("BetWeekyScoreUserBtn", BestWeeklyScoreUserBtn);
  f("ButtonWeeklyPlayersScore", ButtonWeeklyPlayersScore);
  f("Tbs", Tbs);
  f("DeTbs", DeTbs);
  f("Listobj", Listobj);
  f("Player", Player);
}

void LeaderBoard::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("ChangeTabs", &LeaderBoard::ChangeTabs);
  a("showTab", &LeaderBoard::showTab);
  a("createBestScoreUserLeaderboard", &LeaderBoard::createBestScoreUserLeaderboard);
  a("createWeeklyBestScoreUserLeaderboard", &LeaderBoard::createWeeklyBestScoreUserLeaderboard);
  a("checkBestScoreUserListPos", &LeaderBoard::checkBestScoreUserListPos);
  a("checkWeeklyBestScoreUserListPos", &LeaderBoard::checkWeeklyBestScoreUserListPos);
  a("PlayerBestscoreRank", &LeaderBoard::PlayerBestscoreRank);
  a("PlayerWeeklyBestscoreRank", &LeaderBoard::PlayerWeeklyBestscoreRank);
}

// The last two entries are pointers to members, read later with ->*, so the Tab itself holds no
// board data and a new answer in the holder is seen at the next build.
LeaderBoard::Tab LeaderBoard::allTime() const {
  return Tab{BestScoreUserLeaderboardParent, BestScoreUserList, BestScoreUserBtn, ButtonPlayersScore,
             &leaderboards::BestAllUserList, &leaderboards::PlayerAllScore};
}

LeaderBoard::Tab LeaderBoard::weekly() const {
  return Tab{BestWeeklyScoreUserLeaderboardParent, BestWeeklyScoreUserList, BestWeeklyScoreUserBtn,
             ButtonWeeklyPlayersScore, &leaderboards::BestuserweeklyList, &leaderboards::PlayerWeeklyScore};
}

void LeaderBoard::update() {
  if (allTimeScroll_.moved(BestScoreUserList)) checkBestScoreUserListPos();
  if (weeklyScroll_.moved(BestWeeklyScoreUserList)) checkWeeklyBestScoreUserListPos();
}

// Hides the entries of all four groups, then shows entry index of each. DeTbs is indexed the same
// way, so its entry 0 has to be the unselected look of tab 1. An index outside Tbs leaves
// everything hidden.
void LeaderBoard::showTab(int index) {
  for (auto* group : {&Tbs, &Listobj, &DeTbs, &Player})
    for (const ObjectRef& entry : *group) setShown(entry, false);
  if (index < 0 || index >= static_cast<int>(Tbs.size())) return;
  const auto k = static_cast<std::size_t>(index);
  for (auto* group : {&Tbs, &Listobj, &DeTbs, &Player})
    if (k < group->size()) setShown((*group)[k], true);
}

void LeaderBoard::ChangeTabs(int index) {
  showTab(index);
  if (index < 0 || index >= static_cast<int>(Tbs.size())) return;
  Handle<NetHandler> net = findOnGameManager<NetHandler>(engine());
  // Only these two tabs have a board to ask for. Another valid index is shown without a request
  // and without the loading cover.
  if (index != 0 && index != 1) return;
  showSceneLoading(engine(), scenes::kMainMenu, true);
  if (!net) {
    engine().log().line("LeaderBoard: no NetHandler to ask for the board");
    return;
  }
  if (index == 0) net->BestAllUser();
  else net->Bestuserweekly();
}

void LeaderBoard::createBestScoreUserLeaderboard() { build(allTime()); }
void LeaderBoard::createWeeklyBestScoreUserLeaderboard() { build(weekly()); }
void LeaderBoard::AdduserleaderboardList(int start, int end) { addRows(allTime(), start, end); }
void LeaderBoard::AddWeeklyuserleaderboardList(int start, int end) { addRows(weekly(), start, end); }
void LeaderBoard::checkBestScoreUserListPos() { checkPosition(allTime()); }
void LeaderBoard::checkWeeklyBestScoreUserListPos() { checkPosition(weekly()); }
void LeaderBoard::PlayerBestscoreRank() { fillOwnRow(allTime()); }
void LeaderBoard::PlayerWeeklyBestscoreRank() { fillOwnRow(weekly()); }

void LeaderBoard::build(const Tab& tab) {
  ListEndNum = 0;
  const Handle<leaderboards> boards = findOnGameManager<leaderboards>(engine());
  clearRows(tab.content);
  // No holder counts as an empty board, so the old rows are still cleared.
  const int n = boards ? static_cast<int>((boards.get()->*tab.rows).size()) : 0;
  ListEndNum = firstWindow(n, kList.rows);
  addRows(tab, 0, ListEndNum);
}

void LeaderBoard::addRows(const Tab& tab, int start, int end) {
  // The height covers all rows up to end, not just the added ones, because the content grows with
  // each window.
  setContentHeight(tab.content, kList.contentHeight(end));
  const Handle<leaderboards> boards = findOnGameManager<leaderboards>(engine());
  if (boards) {
    const auto& rows = boards.get()->*tab.rows;
    for (int i = start; i < end && i < static_cast<int>(rows.size()); ++i) {
      LeaderboardBtn* row = copyRow<LeaderboardBtn>(engine(), tab.rowTemplate, tab.content, i, kList.rowHeight, "LeaderBoard");
      if (row == nullptr) break;
      const userleaderboardsList& entry = rows[static_cast<std::size_t>(i)];
      // The shown rank is the place in the list: with start 10 and end 20, indexes 10 to 19 become
      // ranks 11 to 20.
      row->BestScoreSetinfo(i + 1, entry.username, entry.Level, parseScore(entry.score), entry.Userid, entry.avatar);
    }
  }
  fillOwnRow(tab);
}

void LeaderBoard::checkPosition(const Tab& tab) {
  const Handle<leaderboards> boards = findOnGameManager<leaderboards>(engine());
  const int n = boards ? static_cast<int>((boards.get()->*tab.rows).size()) : 0;
  if (const std::optional<int> end = nextWindowAtBottom(tab.list, ListEndNum, n, kList.rows)) {
    const int start = ListEndNum;
    // Moved on before the rows are added, with the old end kept as start, so a later check
    // continues after this window.
    ListEndNum = *end;
    addRows(tab, start, *end);
    return;  // addRows refreshed the own row
  }
  fillOwnRow(tab);
}

void LeaderBoard::fillOwnRow(const Tab& tab) {
  const Handle<leaderboards> boards = findOnGameManager<leaderboards>(engine());
  const Handle<userInfo> profile = findOnGameManager<userInfo>(engine());
  LeaderboardBtn* row = tab.ownRow ? tab.ownRow->get<LeaderboardBtn>() : nullptr;
  if (boards && profile && row) {
    const userleaderboardsList& own = boards.get()->*tab.own;
    // Rank and score come from the board's answer, while name, level and avatar come from the
    // local profile.
    row->BestScoreSetinfo(own.Rank, profile->Displayname, profile->level, parseScore(own.score), profile->Id,
                          profile->Avatar);
  }
  // Outside the condition, so the cover raised by ChangeTabs goes down even if the own row could
  // not be filled.
  showSceneLoading(engine(), scenes::kMainMenu, false);
}

}  // namespace wordgame
