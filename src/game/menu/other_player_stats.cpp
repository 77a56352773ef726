/*
 * Fills one profile panel from two sources that meet in fill(). In the main menu the values arrive
 * from outside through SetInfo or its text form; in other scenes onEnable pulls the rival from the
 * match link. Nothing is stored besides what the texts and the avatar view show.
 */
#include "game/menu/other_player_stats.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/json.h"
#include "game/common/match_link.h"
#include "game/common/avatar.h"
#include "game/menu/meta_format.h"
#include "game/menu/meta_scene.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"

namespace wordgame {

void UI_OtherPlayerStats::fields(Fields& f) {
  f("PlayerName", PlayerName);
  f("RtlText_PlayNumber", RtlText_PlayNumber);
  f("RtlText_WinrateNumber", RtlText_WinrateNumber);
  f("RtlText_LevelNumberNow", RtlText_LevelNumberNow);
  f("Avatar", Avatar);
}

void UI_OtherPlayerStats::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("SetInfo", &UI_OtherPlayerStats::SetInfoFromText);
  a("setinfo", &UI_OtherPlayerStats::setinfo);
}

// In the main menu opening changes nothing, so the values last set stay until SetInfo brings new
// ones.
void UI_OtherPlayerStats::onEnable() {
  // In a match the panel shows the rival of the match record, read each time it opens.
  if (!inScene(engine(), scenes::kMainMenu)) setinfo();
}

void UI_OtherPlayerStats::setinfo() {
  const Handle<MatchLink> link = findMatchLink(engine());
  if (!link) {
    engine().log().line("UI_OtherPlayerStats: no match link for the opponent");
    return;
  }
  const MatchRival other = link->rival();
  // Loss comes before win here and in SetInfo, and both are int, so swapping them would compile
  // and show a wrong win rate.
  fill(other.Avatar, other.loss, other.win, other.Displayname, other.level);
}

void UI_OtherPlayerStats::SetInfo(int avatar, int loss, int win, const std::string& DisplayName, int level) {
  engine().log().line("Other player: avatar " + std::to_string(avatar) + ", loss " + std::to_string(loss) + ", win " +
                      std::to_string(win) + ", name " + DisplayName + ", level " + std::to_string(level));
  fill(avatar, loss, win, DisplayName, level);
}

void UI_OtherPlayerStats::SetInfoFromText(const std::string& values) {
  // Exceptions are turned off for the parse: malformed text gives a value that is not an array and
  // so fails the check below instead of throwing.
  const Json parsed = Json::parse(values, nullptr, false);
  // The size is tested before any element is indexed, and the types before any get. A quoted
  // number or a fraction such as 3.5 fails the whole text, so the panel is never half filled.
  const bool shaped = parsed.is_array() && parsed.size() == 5 && parsed[0].is_number_integer() &&
                      parsed[1].is_number_integer() && parsed[2].is_number_integer() && parsed[3].is_string() &&
                      parsed[4].is_number_integer();
  if (!shaped) {
    engine().log().line("UI_OtherPlayerStats: unreadable profile values");
    return;
  }
  SetInfo(parsed[0].get<int>(), parsed[1].get<int>(), parsed[2].get<int>(), parsed[3].get<std::string>(),
          parsed[4].get<int>());
}

// For example, the text [3, 10, 20, "Ana", 7] arrives as loss 10 and win 20, and shows 30 games, a
// win rate of "66.67" and level 7.
void UI_OtherPlayerStats::fill(int avatar, int loss, int win, const std::string& name, int level) {
  setTextOf(PlayerName, name);
  setTextOf(RtlText_PlayNumber, std::to_string(win + loss));
  setTextOf(RtlText_WinrateNumber, winRateText(win, loss));
  setTextOf(RtlText_LevelNumberNow, std::to_string(level));
  // The type needs its namespace because the member Avatar hides the class name inside this class.
  if (wordgame::Avatar* view = Avatar ? Avatar->get<wordgame::Avatar>() : nullptr) view->SetAvatar(avatar);
}

}  // namespace wordgame
