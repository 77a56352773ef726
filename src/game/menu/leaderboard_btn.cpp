/*
 * Fills one leaderboard row and asks for the profile behind it when tapped. BestScoreSetinfo keeps
 * the user id beside the texts, and getuserprofile later sends that id, so a row has to be filled
 * before a tap can name a player.
 */
#include "game/menu/leaderboard_btn.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/backend/net_handler.h"
#include "game/backend/user_info.h"
#include "game/common/panel.h"
#include "game/common/avatar.h"
#include "game/menu/meta_format.h"
#include "game/menu/meta_scene.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"

namespace wordgame {

void LeaderboardBtn::fields(Fields& f) {
  f("Name", Name);
  f("Rank", Rank);
  f("ScoreNumber", ScoreNumber);
  f("Userid", Userid);
  f("Level", Level);
  f("Avatar", Avatar);
  f("ImageBack1st", ImageBack1st);
  f("ImageBack2nd", ImageBack2nd);
  f("ImageBack3rd", ImageBack3rd);
  f("ChampionRewardText1", ChampionRewardText1);
  f("ChampionRewardText2", ChampionRewardText2);
  f("ChampionRewardText3", ChampionRewardText3);
}

void LeaderboardBtn::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("getuserprofile", &LeaderboardBtn::getuserprofile);
  a("Clear", &LeaderboardBtn::Clear);
}

void LeaderboardBtn::BestScoreSetinfo(int rank, const std::string& name, int level, float score,
                                      const std::string& userid, int avatar) {
  setTextOf(Rank, std::to_string(rank));
  setTextOf(Name, name);
  Userid = userid;
  setTextOf(ScoreNumber, formatTwoDecimals(score));
  // The member Avatar hides the class of the same name, hence the qualified type.
  wordgame::Avatar* view = Avatar ? Avatar->get<wordgame::Avatar>() : nullptr;
  if (view != nullptr) view->SetAvatar(avatar);
  setTextOf(Level, std::to_string(level));
  // A row without the first background has no prize dressing at all: it ends here, and SetBag is
  // not called for it.
  if (!ImageBack1st) return;
  setShown(ImageBack1st, rank == 1);
  setShown(ImageBack2nd, rank == 2);
  setShown(ImageBack3rd, rank == 3);
  if (rank >= 1 && rank <= 3) {
    const Handle<userInfo> profile = findOnGameManager<userInfo>(engine());
    // Ranks 1 to 3 map to indexes 0 to 2: rank 2 reads weeklyChampions[1] and writes
    // ChampionRewardText2.
    const std::size_t k = static_cast<std::size_t>(rank - 1);
    // A prize the settings do not cover shows as 0 rather than a stale figure.
    const int prize = profile && k < profile->weeklyChampions.size() ? profile->weeklyChampions[k] : 0;
    const ObjectRef* texts[] = {&ChampionRewardText1, &ChampionRewardText2, &ChampionRewardText3};
    setTextOf(*texts[k], std::to_string(prize));
  }
  if (view != nullptr) view->SetBag(rank);
}

void LeaderboardBtn::getuserprofile() {
  showSceneLoading(engine(), scenes::kMainMenu, true);
  Handle<NetHandler> net = findOnGameManager<NetHandler>(engine());
  if (!net) {
    engine().log().line("LeaderboardBtn: no NetHandler for the profile of " + Userid);
    return;
  }
  net->GetOtheruserProfile(Userid);
}

// Blanks rank, name, score and id; level, avatar and backgrounds stay until the row is filled
// again.
void LeaderboardBtn::Clear() {
  setTextOf(Rank, "");
  setTextOf(Name, "");
  setTextOf(ScoreNumber, "");
  Userid.clear();
}

}  // namespace wordgame
