#pragma once
// UI_Results: the recent-results panel, the player's last matches built in windows of ten rows
// from the `HistoryLists` holder each time the panel is shown. ResultElement: one row.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "game/menu/meta_list.h"

namespace wordgame {

class ResultElement : public Component {
 public:
  ObjectRef ImageBackDraw;
  ObjectRef ImageBackWin;
  ObjectRef ImageBackLose;
  ObjectRef RtlText_AnswerWord;
  ObjectRef GeneralAvatar;  // carries the Avatar view
  ObjectRef RtlText_Playername;
  ObjectRef RtlText_LevelNumber;
  std::string userid;

  void fields(Fields& f) override;
  void setinfo(const std::string& OpponentUserId, const std::string& OpponentName, const std::string& OpponentAvatar,
               const std::string& matchAnswer, const std::string& matchStatus, const std::string& level);
};

class UI_Results : public Component {
 public:
  static constexpr ListWindow kList{150};

  int ListEndNum = 0;
  ObjectRef ResultParent;
  ObjectRef ResultList;  // ScrollView
  ObjectRef ResultBtn;   // row template

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void onEnable() override;
  void update() override;

  void createBestScoreUserLeaderboard();
  void AdduserleaderboardList(int start, int end);
  void checkBestScoreUserListPos();

 private:
  ScrollWatch scroll_;
};

}  // namespace wordgame
