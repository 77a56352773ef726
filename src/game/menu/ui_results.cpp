/*
 * Builds the list of past matches one window at a time and fills each row. Showing the panel
 * clears the list and adds the first window; after that, update watches the scroll view and adds
 * the next window when the bottom is reached. ListEndNum is shared by both paths and marks where
 * the built rows end. Each row gets its data once, through setinfo.
 */
#include "game/menu/ui_results.h"

#include <charconv>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/backend/record_holders.h"
#include "game/common/panel.h"
#include "game/common/avatar.h"
#include "game/menu/meta_list.h"
#include "game/menu/meta_scene.h"
#include "game/common/member_actions.h"

namespace wordgame {
namespace {

// The whole text has to be a number: "12" gives 12, while "12a", an empty text or a value too big
// for int gives 0.
int avatarNumber(const std::string& text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

void ResultElement::fields(Fields& f) {
  f("ImageBackDraw", ImageBackDraw);
  f("ImageBackWin", ImageBackWin);
  f("ImageBackLose", ImageBackLose);
  f("RtlText_AnswerWord", RtlText_AnswerWord);
  f("GeneralAvatar", GeneralAvatar);
  f("RtlText_Playername", RtlText_Playername);
  f("RtlText_LevelNumber", RtlText_LevelNumber);
  f("userid", userid);
}

void ResultElement::setinfo(const std::string& OpponentUserId, const std::string& OpponentName,
                            const std::string& OpponentAvatar, const std::string& matchAnswer,
                            const std::string& matchStatus, const std::string& level) {
  userid = OpponentUserId;
  setTextOf(RtlText_Playername, OpponentName);
  setTextOf(RtlText_LevelNumber, level);
  setTextOf(RtlText_AnswerWord, matchAnswer);
  Avatar* view = GeneralAvatar ? GeneralAvatar->get<Avatar>() : nullptr;
  const int avatar = avatarNumber(OpponentAvatar);
  const bool draw = matchStatus == "draw", win = matchStatus == "victory", lose = matchStatus == "defeat";
  // Any other status leaves the backgrounds and avatar as they were; the texts above are already
  // written by then.
  if (!draw && !win && !lose) return;
  setShown(ImageBackDraw, draw);
  setShown(ImageBackLose, lose);
  setShown(ImageBackWin, win);
  // Comes after the backgrounds, so a row without an avatar view still shows its result.
  if (view == nullptr) return;
  if (draw) view->SetAvatar(avatar);
  else if (win) view->setwin(avatar);
  else view->setLose(avatar);
}

void UI_Results::fields(Fields& f) {
  f("ListEndNum", ListEndNum);
  f("ResultParent", ResultParent);
  f("ResultList", ResultList);
  f("ResultBtn", ResultBtn);
}

void UI_Results::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("createBestScoreUserLeaderboard", &UI_Results::createBestScoreUserLeaderboard);
  a("checkBestScoreUserListPos", &UI_Results::checkBestScoreUserListPos);
}

void UI_Results::onEnable() { createBestScoreUserLeaderboard(); }

void UI_Results::update() {
  if (scroll_.moved(ResultList)) checkBestScoreUserListPos();
}

void UI_Results::createBestScoreUserLeaderboard() {
  ListEndNum = 0;
  // Old rows go first, since this runs on each showing and would otherwise stack a second set on
  // them.
  clearRows(ResultParent);
  const Handle<HistoryLists> holder = findOnGameManager<HistoryLists>(engine());
  const int n = holder ? static_cast<int>(holder->histories.size()) : 0;
  ListEndNum = firstWindow(n, kList.rows);
  AdduserleaderboardList(0, ListEndNum);
}

void UI_Results::AdduserleaderboardList(int start, int end) {
  setContentHeight(ResultParent, kList.contentHeight(end));
  const Handle<HistoryLists> holder = findOnGameManager<HistoryLists>(engine());
  if (!holder) return;
  // i is both the row's place and its position in histories, so windows must follow on without
  // gaps. The size is checked again because the holder is looked up afresh here.
  for (int i = start; i < end && i < static_cast<int>(holder->histories.size()); ++i) {
    ResultElement* row = copyRow<ResultElement>(engine(), ResultBtn, ResultParent, i, kList.rowHeight, "UI_Results");
    if (row == nullptr) return;
    const History& h = holder->histories[static_cast<std::size_t>(i)];
    row->setinfo(h.OpponentUserId, h.OpponentName, h.OpponentAvatar, h.matchAnswer, h.matchStatus, h.level);
  }
}

void UI_Results::checkBestScoreUserListPos() {
  const Handle<HistoryLists> holder = findOnGameManager<HistoryLists>(engine());
  const int n = holder ? static_cast<int>(holder->histories.size()) : 0;
  const std::optional<int> end = nextWindowAtBottom(ResultList, ListEndNum, n, kList.rows);
  if (!end) return;
  const int start = ListEndNum;
  // start keeps the old end because ListEndNum moves on here: going from 10 to 20 builds rows 10
  // to 19.
  ListEndNum = *end;
  AdduserleaderboardList(start, ListEndNum);
}

}  // namespace wordgame
