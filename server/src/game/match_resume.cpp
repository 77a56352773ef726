// Taking a match up from the store. A node holds a running match in memory; when that node is
// gone (or restarted under the same name) another node rebuilds the match from what was
// committed: its answer and clock, the seats with their fees and outcomes, and every row. Rows
// are acknowledged only after their commit, so a player finds every row the game answered.
#include "common/utf8.h"
#include "game/game_service.h"
#include "game/hard_mode.h"
#include "words/evaluation.h"

namespace wordgame::server {

namespace {
Outcome OutcomeFromName(const std::string& name) {
  for (Outcome outcome : {Outcome::Victory, Outcome::Defeat, Outcome::Draw})
    if (name == OutcomeName(outcome)) return outcome;
  return Outcome::None;
}

std::optional<std::vector<int>> Marks(const std::string& json) {
  auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (!parsed.is_array() || parsed.size() != 5) return std::nullopt;
  std::vector<int> marks;
  for (const auto& mark : parsed) {
    if (!mark.is_number_integer()) return std::nullopt;
    marks.push_back(mark.get<int>());
  }
  return marks;
}
}  // namespace

Result<bool> GameService::Resume(MatchId id) {
  {
    std::lock_guard lock(registry_);
    if (matches_.contains(id)) return true;
  }
  auto loaded = d_.records.Load(id);
  if (!loaded) return Error{loaded.error().message};
  if (!loaded.value()) return false;
  const StoredMatch& stored = *loaded.value();
  auto answer = utf8::decode(stored.answer);
  if (!answer || stored.seats.empty()) return Error{"match " + std::to_string(id) + " is unreadable in the store"};

  auto live = std::make_shared<LiveMatch>();
  Match* match = &live->match;
  match->id = id;
  match->league = stored.league;
  match->answer_text = stored.answer;
  match->answer = *answer;
  match->created = stored.created;
  match->deadline = stored.deadline;
  if (stored.deadline <= stored.created) {
    // Recorded before matches kept their deadline: the league's duration as it stands now.
    match->deadline = stored.created + MatchLength(stored.league);
  }
  TimePoint now = d_.clock.Now();
  for (const auto& stored_seat : stored.seats) {
    auto seat = SeatFromStore(stored_seat, stored.rows, now);
    if (!seat) return Error{"match " + std::to_string(id) + " has an unreadable row"};
    match->seats.push_back(std::move(*seat));
  }
  auto hints = stored.hints;
  for (const auto& bought : d_.bus.HintsBought(id)) hints.push_back(bought);
  for (const auto& [player, kind] : hints)
    if (Seat* seat = match->SeatOf(player); seat && kind >= 0 && kind < static_cast<int>(seat->hints_bought.size()))
      seat->hints_bought[static_cast<std::size_t>(kind)] = true;
  for (const auto& [player, shown] : stored.hints_shown)
    if (Seat* seat = match->SeatOf(player)) NoteHint(seat->clues, nlohmann::json::parse(shown, nullptr, false));
  if (auto held = d_.records.SetHolder(id, d_.bus.node()); !held)
    d_.log.Line("cannot record match " + std::to_string(id) + " as held here: " + held.error().message);
  // A player who has moved on to another match keeps that one.
  std::vector<AccountId> still_in;
  for (const auto& seat : match->seats) {
    if (seat.bot) continue;
    auto route = d_.bus.Locate(seat.account);
    if (!d_.bus.Shared() || (route && route.value() && route.value()->match == id)) still_in.push_back(seat.account);
  }
  ScheduleDue(live, NextDue(live->match, now));  // before any other thread can see it
  {
    std::lock_guard lock(registry_);
    if (matches_.contains(id)) return true;  // taken up by another command meanwhile
    for (const auto& seat : match->seats)
      if (seat.bot && !current_.contains(seat.account)) current_[seat.account] = id;
    for (AccountId player : still_in) current_[player] = id;
    matches_[id] = live;
  }
  d_.log.Line("match " + std::to_string(id) + " taken up from the store (" + std::to_string(stored.rows.size()) +
              " rows)");
  return true;
}

std::optional<Seat> GameService::SeatFromStore(const StoredSeat& stored_seat, const std::vector<StoredRow>& rows,
                                               TimePoint now) {
  Seat seat;
  seat.account = stored_seat.account;
  seat.fee = stored_seat.fee;
  seat.hard = stored_seat.hard;
  seat.outcome = OutcomeFromName(stored_seat.outcome);
  auto account = d_.accounts.Get(stored_seat.account);
  seat.bot = account && account->is_bot;
  for (const auto& stored_row : rows) {
    if (stored_row.account != seat.account) continue;
    auto marks = Marks(stored_row.marks);
    if (!marks) return std::nullopt;
    Row row{stored_row.word, *marks, stored_row.after_loss};
    if (AllCorrect(row.marks)) (row.after_loss ? seat.found_after_loss : seat.found) = true;
    seat.rows.push_back(std::move(row));
  }
  if (seat.bot) seat.next_bot_move = NextBotMove(now);
  return seat;
}

bool GameService::HoldAgain() {
  TimePoint now = d_.clock.Now();
  auto all = AllMatches();
  for (const auto& live : all) {
    std::vector<AccountId> people;
    MatchId id;
    TimePoint deadline;
    {
      std::lock_guard lock(live->mutex);
      id = live->match.id;
      deadline = live->match.deadline;
      for (const auto& seat : live->match.seats)
        if (!seat.bot && IsCurrent(seat.account, id)) people.push_back(seat.account);
    }
    if (!d_.bus.Hold(id, people, Seconds(deadline - now) + Seconds(kKeepAfterDeadlineSeconds))) return false;
  }
  d_.log.Line("bus: " + std::to_string(all.size()) + " matches held here recorded again");
  return true;
}

}  // namespace wordgame::server
