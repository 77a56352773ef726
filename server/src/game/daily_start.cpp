// The daily word's start: a solo match (the solo league's rules, clock and fee) whose answer is
// the day's draw, one per player and Tehran day. A start first reads whether the player has had
// today's (so a refused start forfeits nothing); the unit of work that records the match then
// takes the day's key, which only one start can get, however many nodes it is sent to.
#include "game/daily_word.h"
#include "game/game_service.h"
#include "store/daily_plays.h"

namespace wordgame::server {

void GameService::StartDaily(AccountId player) {
  const long long day = TehranDay(d_.clock.Now());
  const auto seed = static_cast<std::uint64_t>(d_.settings.Number("daily.seed"));
  StartMatch(player, kSoloLeague, {DailyAnswer(d_.dictionary.Answers(), day, seed), day});
}

bool GameService::RefuseDailyAgain(AccountId player, const StartTerms& terms) {
  if (!terms.daily_day) return false;
  auto played = DailyPlays(d_.db).Played(*terms.daily_day, player);
  if (!played) {
    d_.log.Line("cannot read the daily word's plays: " + played.error().message);
    SendError(player, "room", "notready");
    return true;
  }
  if (played.value()) SendError(player, "daily", "played");
  return played.value();
}

bool GameService::ClaimDaily(AccountId player, MatchId match, const StartTerms& terms) {
  if (!terms.daily_day) return true;
  auto claimed = DailyPlays(d_.db).Claim(*terms.daily_day, player, match, false);
  if (!claimed) {
    d_.log.Line("cannot record a daily start: " + claimed.error().message);
    SendError(player, "room", "notready");
    return false;
  }
  if (!claimed.value()) SendError(player, "daily", "played");
  return claimed.value();
}

}  // namespace wordgame::server
