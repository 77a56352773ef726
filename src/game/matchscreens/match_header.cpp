/*
 * Fills the part of a match header that league and solo matches share. findServices must run
 * first, because fillOpening writes nothing without both handles; a derived header adds its own
 * texts after a true return.
 */
#include "game/matchscreens/match_header.h"

#include "engine/engine.h"
#include "game/backend/user_info.h"
#include "game/common/match_link.h"
#include "game/common/game_constants.h"

namespace wordgame::matchscreens {
namespace {
constexpr int kLastLeague = 2;
}  // namespace

void MatchHeader::findServices() {
  Socket = findMatchLink(engine());
  profile = findProfile(engine());
}

bool MatchHeader::fillOpening(Match match) {
  if (!profile || !Socket) return false;
  writeText(OwnPlayerName, profile->Displayname);
  showAvatar(OwnPlayerAvatar, profile->Avatar);
  int league = kSoloLeague;
  if (match == Match::League) {
    const MatchRival rival = Socket->rival();
    writeText(RivalPlayerName, rival.Displayname);
    showAvatar(RivalPlayerAvatar, rival.Avatar);
    league = Socket->activeLeagueIndex();
    // An index outside 0..2 becomes -1, which skips startAt below; MatchStart and flag are set all
    // the same.
    if (league < 0 || league > kLastLeague) league = -1;
  }
  clock.MatchStart = Socket->startTime();
  if (league >= 0 && static_cast<std::size_t>(league) < profile->LeaguesTime.size()) {
    clock.startAt(clock.MatchStart, profile->LeaguesTime[static_cast<std::size_t>(league)]);
  }
  clock.flag = true;
  return true;
}

}  // namespace wordgame::matchscreens
