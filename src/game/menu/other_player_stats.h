#pragma once
// UI_OtherPlayerStats: another player's profile: name, games, win rate, level and avatar. In the
// menu the profile answer of a leaderboard row fills it (SetInfo); in a match scene it shows the
// current opponent held by the match link (the match record's rival) each time it opens (setinfo).
#include <string>

#include "engine/component.h"
#include "engine/handle.h"

namespace wordgame {

class UI_OtherPlayerStats : public Component {
 public:
  ObjectRef PlayerName;
  ObjectRef RtlText_PlayNumber;
  ObjectRef RtlText_WinrateNumber;
  ObjectRef RtlText_LevelNumberNow;
  ObjectRef Avatar;  // carries the Avatar view

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void onEnable() override;

  void setinfo();
  void SetInfo(int avatar, int loss, int win, const std::string& DisplayName, int level);
  // The named operation's form: one JSON-array text [avatar, loss, win, name, level]; anything
  // else is logged and changes nothing.
  void SetInfoFromText(const std::string& values);

 private:
  void fill(int avatar, int loss, int win, const std::string& name, int level);
};

}  // namespace wordgame
