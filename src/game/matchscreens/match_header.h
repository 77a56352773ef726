#pragma once
// MatchHeader: what both match headers share. Each shows who plays, the player's and (in a
// league match) the rival's name and avatar, the two lists of compact mark rows, and a clock
// started from the match record's start and the league's duration. The compact and the expanded
// header derive from it and add their own parts (counts, levels, gold, the clock's end).
#include "engine/component.h"
#include "engine/ui.h"
#include "game/matchscreens/header_parts.h"

namespace wordgame {
class Avatar;
class MatchLink;
class userInfo;
}  // namespace wordgame

namespace wordgame::matchscreens {

class MatchHeader : public Component {
 public:
  Handle<Text> OwnPlayerName;
  Handle<wordgame::Avatar> OwnPlayerAvatar;
  Handle<Text> RivalPlayerName;
  Handle<wordgame::Avatar> RivalPlayerAvatar;
  ObjectRef IndicatorElement;  // the template of one row of five marks
  ObjectRef OwnList;
  ObjectRef RivalList;
  HeaderClock clock;
  Handle<Image> TimeMask;
  Handle<Text> Min;
  Handle<Text> Sec;

 protected:
  enum class Match { League, Solo };
  void findServices();
  // Fills the names, the avatars and the clock from the profile and the match record: the
  // rival only in a league match; a league index the settings lack leaves the clock's end where
  // it was. False (nothing written) without the profile or the link.
  bool fillOpening(Match match);

  Handle<MatchLink> Socket;
  Handle<wordgame::userInfo> profile;
};

}  // namespace wordgame::matchscreens
