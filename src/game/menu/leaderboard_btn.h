#pragma once
// LeaderboardBtn: one leaderboard row (also the player's own rows): rank, name, level, score
// and avatar, with the rank 1-3 backgrounds and their weekly prizes on rows that have them.
// Tapping a row asks the server for that player's profile.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"

namespace wordgame {

class LeaderboardBtn : public Component {
 public:
  ObjectRef Name;
  ObjectRef Rank;
  ObjectRef ScoreNumber;
  std::string Userid;
  ObjectRef Level;
  ObjectRef Avatar;  // carries the Avatar view
  ObjectRef ImageBack1st;
  ObjectRef ImageBack2nd;
  ObjectRef ImageBack3rd;
  ObjectRef ChampionRewardText1;
  ObjectRef ChampionRewardText2;
  ObjectRef ChampionRewardText3;

  void fields(Fields& f) override;
  void actions(Actions& a) override;

  void BestScoreSetinfo(int rank, const std::string& name, int level, float score, const std::string& userid,
                        int avatar);
  void getuserprofile();
  void Clear();
};

}  // namespace wordgame
