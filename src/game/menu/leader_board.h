#pragma once
// LeaderBoard: the leaderboards panel, an all-time tab (0) and a weekly tab (1), each a list
// built in windows of ten rows (ten more whenever the bottom comes into view) with the player's
// own row beside it. The rows are copies of a scene template; the data come from the
// `leaderboards` holder on "Gamemanager".
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "game/menu/meta_list.h"

namespace wordgame {

class leaderboards;
struct userleaderboardsList;

class LeaderBoard : public Component {
 public:
  static constexpr ListWindow kList{120};

  int ListEndNum = 0;
  ObjectRef BestScoreUserLeaderboardParent;
  ObjectRef BestScoreUserList;  // ScrollView
  ObjectRef BestScoreUserBtn;    // row template
  ObjectRef ButtonPlayersScore;
  ObjectRef BestWeeklyScoreUserLeaderboardParent;
  ObjectRef BestWeeklyScoreUserList;
  ObjectRef BestWeeklyScoreUserBtn;
  ObjectRef ButtonWeeklyPlayersScore;
  std::vector<ObjectRef> Tbs;
  std::vector<ObjectRef> DeTbs;
  std::vector<ObjectRef> Listobj;
  std::vector<ObjectRef> Player;

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  // The scroll positions are watched here: a change calls the list's position check, as the
  // scroll view's change event would.
  void update() override;

  // Shows tab `index` (its selected look, its list and the player's row; the other tab in its
  // unselected look) and asks for its board.
  void ChangeTabs(int index);
  // The same without a request: the board the opener asked for is the one shown.
  void showTab(int index);
  void createBestScoreUserLeaderboard();
  void createWeeklyBestScoreUserLeaderboard();
  void AdduserleaderboardList(int start, int end);
  void AddWeeklyuserleaderboardList(int start, int end);
  void checkBestScoreUserListPos();
  void checkWeeklyBestScoreUserListPos();
  void PlayerBestscoreRank();
  void PlayerWeeklyBestscoreRank();

 private:
  struct Tab {
    ObjectRef content, list, rowTemplate, ownRow;
    std::vector<userleaderboardsList> leaderboards::*rows;
    userleaderboardsList leaderboards::*own;
  };
  Tab allTime() const;
  Tab weekly() const;
  void build(const Tab& tab);
  void addRows(const Tab& tab, int start, int end);
  void checkPosition(const Tab& tab);
  void fillOwnRow(const Tab& tab);

  ScrollWatch allTimeScroll_;
  ScrollWatch weeklyScroll_;
};

}  // namespace wordgame
