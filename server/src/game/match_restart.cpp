// Playing on after a restart. A node that starts again takes up the open matches it held, the way
// a node takes over a dead node's, so a player whose client reconnects plays on. Its people
// reconnect a few seconds later at the earliest, and a match may be decided before they are back
// (its clock ran out while the node was down, or a bot found the word): such an outcome is kept
// in the store and told on the player's next match subscription, on whichever node that is.
#include "game/game_service.h"
#include "game/rules.h"

namespace wordgame::server {

namespace {
bool IsOutcome(const nlohmann::ordered_json& body) {
  auto name = body.find("event");
  if (name == body.end() || !name->is_string()) return false;
  for (Outcome outcome : {Outcome::Victory, Outcome::Defeat, Outcome::Draw})
    if (*name == OutcomeName(outcome)) return true;
  return false;
}
}  // namespace

bool GameService::TakeUpAfterRestart(MatchId id) {
  auto resumed = Resume(id);
  if (!resumed || !resumed.value()) {
    d_.log.Warn(std::string("match cannot be taken up: ") +
                    (resumed ? std::string("it is not in the store") : resumed.error().message),
                {.match = id});
    return false;
  }
  MatchPtr live;
  {
    std::lock_guard registry(registry_);
    live = matches_.at(id);
  }
  std::lock_guard lock(live->mutex);
  Match& match = live->match;
  {
    std::lock_guard away(away_mutex_);
    for (const auto& seat : match.seats)
      if (!seat.bot && IsCurrent(seat.account, id)) away_.insert(seat.account);
    any_away_ = !away_.empty();
  }
  // A row that was stored when the outcome it brought was not (the database failed under it)
  // decides the match now; its people hear of it when they are back.
  Apply(match, DecideAfterRow(match));
  return true;
}

bool GameService::HoldForAway(AccountId to, const nlohmann::ordered_json& body) {
  if (!IsOutcome(body)) return false;
  std::lock_guard lock(away_mutex_);
  if (!away_.contains(to)) return false;
  MatchId match = 0;
  {
    std::lock_guard registry(registry_);
    auto current = current_.find(to);
    if (current != current_.end()) match = current->second;
  }
  auto held = d_.held.Hold(to, match, body.dump());
  if (!held) {
    d_.log.Error("cannot keep an outcome: " + held.error().message, {.match = match, .player = to});
    return false;
  }
  // Alone, nobody here listens for a player not back yet. With other nodes the player may still
  // be connected to one of them, so it is told now as well.
  return !d_.bus.Shared();
}

void GameService::NoteBack(AccountId player) {
  if (!any_away_) return;
  std::lock_guard lock(away_mutex_);
  away_.erase(player);
  any_away_ = !away_.empty();
}

void GameService::DeliverHeld(AccountId player) {
  // Back first: an outcome decided from here on is told as it happens, not kept.
  NoteBack(player);
  if (!d_.bus.Shared() && !d_.held.MayHoldAny()) return;  // alone, this node wrote all there is
  auto taken = d_.held.Take(player);
  if (!taken) return d_.log.Error("cannot read what was kept: " + taken.error().message, {.player = player});
  if (taken.value().empty()) return;
  MatchId now_in = 0;
  {
    std::lock_guard registry(registry_);
    if (auto current = current_.find(player); current != current_.end()) now_in = current->second;
  }
  if (now_in == 0 && d_.bus.Shared()) {
    auto located = d_.bus.Locate(player);
    if (located && located.value()) now_in = located.value()->match;
  }
  for (const auto& notice : taken.value()) {
    auto body = nlohmann::ordered_json::parse(notice.body, nullptr, false);
    if (!body.is_object()) {
      d_.log.Warn("an unreadable kept event was dropped", {.match = notice.match, .player = player});
      continue;
    }
    // The match it tells of is the player's current one unless the player has moved on since.
    if (body.contains("current")) body["current"] = body["current"] == true && (now_in == 0 || now_in == notice.match);
    d_.log.Line(LogLevel::Info, "told what was kept while away", {.match = notice.match, .player = player});
    d_.outbox.Send(player, Queue::Match, body.dump());
  }
}

}  // namespace wordgame::server
