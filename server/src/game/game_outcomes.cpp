// What an outcome pays and tells. A win brings the league's gold, score points and experience;
// a draw gives the entry fee back; a loss counts in the record. Bots keep their record only.
// The outcome is decided in memory under the match's lock and recorded on a work thread, with no
// lock of the game held; its messages keep their place among the game's messages: everything
// sent before them leaves first, they follow the outcome's commit, and what is sent after them
// waits for them.
#include "core/time_text.h"
#include "game/game_service.h"
#include "game/progression.h"

namespace wordgame::server {

void GameService::Apply(Match& match, const Verdicts& verdicts) {
  if (verdicts.empty()) return;
  OutcomeRecord record{match.id, match.league, match.answer_text, {}, false, d_.clock.Now()};
  for (const auto& [index, outcome] : verdicts) {
    Seat& seat = match.seats[index];
    seat.outcome = outcome;
    record.seats.push_back({seat.account, seat.bot, seat.fee, outcome, IsCurrent(seat.account, match.id)});
    d_.log.Line(LogLevel::Info, OutcomeName(outcome), {.match = match.id, .player = seat.account});
  }
  record.decided = match.Decided();
  d_.outbox.InOrder([this, record = std::move(record)](Outbox& collected) { RecordOutcome(record, collected); });
}

void GameService::RecordOutcome(const OutcomeRecord& record, Outbox& collected) {
  // One commit for everything an outcome changes. Every statement of the unit is checked: SQLite
  // keeps a transaction open after a failed statement, so a commit alone would store the rest
  // without, say, the winner's gold. A unit with any failure is rolled back whole. The outcome
  // still stands in memory and is told to the players, without its prizes; the record stays
  // open, so the node's next start takes the match up again from what is stored. The players
  // hear of it only after the commit, so nobody is told of gold that is not stored.
  std::vector<std::pair<AccountId, nlohmann::ordered_json>> told;
  Transaction tx(d_.db);
  bool stored = tx.ok();
  if (!stored) d_.log.Line("cannot record an outcome: " + d_.db.LastError());
  for (const auto& seat : record.seats) {
    auto event = RecordSeatOutcome(record, seat, stored);
    if (!seat.bot) told.emplace_back(seat.account, std::move(event));
  }
  if (record.decided && d_.metrics) d_.metrics->matches_ended.Add(std::to_string(record.league));
  if (stored && record.decided) {
    auto ended = d_.records.End(record.match, "finished", record.at);
    if (!ended) {
      d_.log.Line("cannot close match record: " + ended.error().message);
      stored = false;
    }
  }
  if (stored && !tx.Commit()) {
    d_.log.Line("cannot commit an outcome: " + d_.db.LastError());
    stored = false;
  }
  if (!stored)
    for (auto& [account, event] : told)
      for (const char* prize : {"lvl1", "lvl2", "xp1", "xp2", "gold", "score"}) event.erase(prize);
  for (const auto& [account, event] : told)
    if (!(any_away_ && HoldForAway(account, event))) collected.Send(account, Queue::Match, event.dump());
}

nlohmann::ordered_json GameService::RecordSeatOutcome(const OutcomeRecord& record, const OutcomeSeat& seat,
                                                      bool& stored) {
  // Each failed write is logged once and fails the unit; later statements are skipped.
  auto check = [&](const Result<void>& written, const char* what) {
    if (!stored || written) return;
    d_.log.Line(std::string("cannot ") + what + " of match " + std::to_string(record.match) + ": " +
                written.error().message);
    stored = false;
  };
  if (stored) check(d_.records.SetOutcome(record.match, seat.account, OutcomeName(seat.outcome)), "record an outcome");
  nlohmann::ordered_json event = {
      {"event", OutcomeName(seat.outcome)}, {"current", seat.current}, {"answer", record.answer}};
  auto account = d_.accounts.Get(seat.account);
  // The database did not answer: the player still learns the outcome, without its prizes.
  if (!account) {
    stored = false;
    return event;
  }
  auto league = static_cast<std::size_t>(record.league);
  LevelState before{account->level, account->xp};
  LevelState after = before;
  if (seat.outcome == Outcome::Victory) {
    ++account->mwin;
    if (!seat.bot) {
      auto gold = d_.settings.ListNumber("match.prize.winner.gold", league);
      auto points = d_.settings.ListNumber("match.prize.winner.grail", league);
      after = AddExperience(before, d_.settings.ListNumber("match.prize.winner.xp", league),
                            static_cast<std::int64_t>(d_.settings.Number("xp.formula.x")),
                            static_cast<std::int64_t>(d_.settings.Number("xp.formula.y")));
      if (gold > 0 && stored) check(d_.accounts.AddGold(seat.account, gold), "pay the prize");
      if (points > 0 && stored)
        check(d_.leaderboard.AddPoints(seat.account, WeekKey(record.at), points), "add the score");
      event["lvl1"] = before.level;
      event["lvl2"] = after.level;
      event["xp1"] = before.xp;
      event["xp2"] = after.xp;
      event["gold"] = gold;
      event["score"] = points;
    }
  } else if (seat.outcome == Outcome::Defeat) {
    ++account->mloss;
  } else if (seat.outcome == Outcome::Draw && seat.fee > 0) {
    if (stored) check(d_.accounts.AddGold(seat.account, seat.fee), "refund the fee");
  }
  account->level = after.level;
  account->xp = after.xp;
  if (stored) check(d_.accounts.SaveProgress(*account), "save progress");
  return event;
}

}  // namespace wordgame::server
