// How a solo match starts beyond the usual: on the daily word, and in hard mode. The daily word
// is a solo match (the solo league's rules, clock and fee) whose answer is the day's draw, one per
// player and Tehran day. A start first reads whether the player has had today's (so a refused
// start forfeits nothing); the unit of work that records the match then takes the day's key,
// which only one start can get, however many nodes it is sent to. Hard mode is the player's
// preference as it stands when the match starts, kept with the seat.
#include "game/daily_word.h"
#include "game/game_service.h"
#include "store/daily_plays.h"
#include "store/preferences.h"

namespace wordgame::server {

void GameService::StartDaily(AccountId player) {
  const long long day = TehranDay(d_.clock.Now());
  // Any whole number is a seed, a negative one too; a fraction is not (seed 0).
  const auto setting = d_.settings.Get("daily.seed");
  const std::uint64_t seed = setting.is_number_unsigned()  ? setting.get<std::uint64_t>()
                             : setting.is_number_integer() ? static_cast<std::uint64_t>(setting.get<std::int64_t>())
                                                           : 0;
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

bool GameService::ClaimDaily(AccountId player, MatchId match, bool hard, const StartTerms& terms) {
  if (!terms.daily_day) return true;
  auto claimed = DailyPlays(d_.db).Claim(*terms.daily_day, player, match, hard);
  if (!claimed) {
    d_.log.Line("cannot record a daily start: " + claimed.error().message);
    SendError(player, "room", "notready");
    return false;
  }
  if (!claimed.value()) SendError(player, "daily", "played");
  return claimed.value();
}

bool GameService::FixHardMode(int league, const std::vector<AccountId>& players, std::vector<SeatRecord>& seats) {
  if (league != kSoloLeague) return true;
  auto hard = Preferences(d_.db).HardMode(players[0]);
  if (!hard) {
    d_.log.Line("cannot read a player's preferences: " + hard.error().message);
    SendError(players[0], "room", "notready");
    return false;
  }
  seats[0].hard = hard.value();
  return true;
}

}  // namespace wordgame::server
