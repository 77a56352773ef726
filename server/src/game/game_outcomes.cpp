// What an outcome pays and tells. A win brings the league's gold, score points and experience;
// a draw gives the entry fee back; a loss counts in the record. Bots keep their record only.
#include "core/time_text.h"
#include "game/game_service.h"
#include "game/progression.h"

namespace wordgame::server {

void GameService::Apply(Match& match, const Verdicts& verdicts) {
  if (verdicts.empty()) return;
  // One commit for everything an outcome changes: fewer disk writes while the game waits.
  // When the unit cannot begin the outcome still stands in memory and is told to the players;
  // the record stays open, so the node's next start takes the match up again from what is stored.
  // The players hear of it only after the commit, so nobody is told of gold a failed commit took
  // back; when the commit fails they hear the outcome without its prizes.
  std::vector<std::pair<AccountId, nlohmann::ordered_json>> told;
  Transaction tx(d_.db);
  if (!tx.ok()) d_.log.Line("cannot record an outcome: " + d_.db.LastError());
  for (const auto& [index, outcome] : verdicts) {
    Seat& seat = match.seats[index];
    auto event = ApplyOutcome(match, seat, outcome);
    if (!seat.bot) told.emplace_back(seat.account, std::move(event));
  }
  if (!verdicts.empty() && match.Decided()) {
    if (d_.metrics) d_.metrics->matches_ended.Add(std::to_string(match.league));
    auto ended = d_.records.End(match.id, "finished", d_.clock.Now());
    if (!ended) d_.log.Line("cannot close match record: " + ended.error().message);
  }
  if (tx.ok() && !tx.Commit()) {
    d_.log.Line("cannot commit an outcome: " + d_.db.LastError());
    for (auto& [account, event] : told)
      for (const char* prize : {"lvl1", "lvl2", "xp1", "xp2", "gold", "score"}) event.erase(prize);
  }
  for (const auto& [account, event] : told) SendEvent(account, event);
}

nlohmann::ordered_json GameService::ApplyOutcome(Match& match, Seat& seat, Outcome outcome) {
  seat.outcome = outcome;
  auto recorded = d_.records.SetOutcome(match.id, seat.account, OutcomeName(outcome));
  if (!recorded) d_.log.Line("cannot record an outcome: " + recorded.error().message);
  bool current = CurrentMatch(seat.account) == &match;
  nlohmann::ordered_json event = {{"event", OutcomeName(outcome)}, {"current", current}, {"answer", match.answer_text}};
  auto account = d_.accounts.Get(seat.account);
  // The database did not answer: the player still learns the outcome, without its prizes.
  if (!account) return event;
  auto league = static_cast<std::size_t>(match.league);
  LevelState before{account->level, account->xp};
  LevelState after = before;
  if (outcome == Outcome::Victory) {
    ++account->mwin;
    if (!seat.bot) {
      auto gold = d_.settings.ListNumber("match.prize.winner.gold", league);
      auto points = d_.settings.ListNumber("match.prize.winner.grail", league);
      after = AddExperience(before, d_.settings.ListNumber("match.prize.winner.xp", league),
                            static_cast<std::int64_t>(d_.settings.Number("xp.formula.x")),
                            static_cast<std::int64_t>(d_.settings.Number("xp.formula.y")));
      if (gold > 0) d_.accounts.AddGold(seat.account, gold);
      if (points > 0) d_.leaderboard.AddPoints(seat.account, WeekKey(d_.clock.Now()), points);
      event["lvl1"] = before.level;
      event["lvl2"] = after.level;
      event["xp1"] = before.xp;
      event["xp2"] = after.xp;
      event["gold"] = gold;
      event["score"] = points;
    }
  } else if (outcome == Outcome::Defeat) {
    ++account->mloss;
  } else if (outcome == Outcome::Draw && seat.fee > 0) {
    d_.accounts.AddGold(seat.account, seat.fee);
  }
  account->level = after.level;
  account->xp = after.xp;
  auto saved = d_.accounts.SaveProgress(*account);
  if (!saved) d_.log.Line("cannot save progress: " + saved.error().message);
  d_.log.Line(LogLevel::Info, OutcomeName(outcome), {.match = match.id, .player = seat.account});
  return event;
}

}  // namespace wordgame::server
