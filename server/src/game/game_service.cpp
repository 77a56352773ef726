// Player commands. Each one checks the player's state first and answers a command that does not
// fit it (no match, no gold, a word not in the dictionary) on the player's error queue.
#include "game/game_service.h"

#include <algorithm>

#include "common/utf8.h"
#include "game/bot_player.h"
#include "game/hard_mode.h"
#include "game/hints.h"
#include "game/match_view.h"
#include "game/rules.h"
#include "words/evaluation.h"

namespace wordgame::server {

void GameService::SendError(AccountId to, const char* entity, const std::string& type) {
  nlohmann::ordered_json body = {{"entity", entity}, {"type", type}};
  d_.outbox.Send(to, Queue::Error, body.dump());
}

// With any_away_ off, HoldForAway is not called at all. When it returns true the event is not sent
// from here, the same rule RecordOutcome applies to outcome messages.
void GameService::SendEvent(AccountId to, const nlohmann::ordered_json& body) {
  if (any_away_ && HoldForAway(to, body)) return;
  d_.outbox.Send(to, Queue::Match, body.dump());
}

void GameService::RejectCommand(AccountId player, const std::string& type) { SendError(player, "frame", type); }

void GameService::RefuseUnanswered(AccountId player) { SendError(player, "room", "notready"); }

// Two lookups under one lock: player to match id, then id to match. The registry is unlocked again
// on return, so a caller has to take the match's own mutex before it reads or changes the match.
// Null means the player has no entry, or the entry names a match that is not in matches_.
GameService::MatchPtr GameService::CurrentMatch(AccountId player) const {
  std::lock_guard lock(registry_);
  auto it = current_.find(player);
  if (it == current_.end()) return nullptr;
  auto match = matches_.find(it->second);
  return match == matches_.end() ? nullptr : match->second;
}

// Apply calls this with a match's mutex held, so the lock order is match first, registry second.
// Taking a match's mutex while holding registry_ could therefore deadlock.
bool GameService::IsCurrent(AccountId player, MatchId match) const {
  std::lock_guard lock(registry_);
  auto it = current_.find(player);
  return it != current_.end() && it->second == match;
}

bool GameService::HoldsMatchOf(AccountId player) const { return CurrentMatch(player) != nullptr; }

// Finds and erases under one hold of the lock, so two callers cannot both get the same match id.
// Only the player's entry goes; the match itself stays in matches_ for its other seat and its
// outcome.
std::optional<MatchId> GameService::DetachCurrent(AccountId player) {
  std::lock_guard lock(registry_);
  auto it = current_.find(player);
  if (it == current_.end()) return std::nullopt;
  MatchId left = it->second;
  current_.erase(it);
  return left;
}

// The bus is told after DetachCurrent has let go of the registry, and only if there was a match to
// leave.
void GameService::LeaveCurrent(AccountId player) {
  if (auto left = DetachCurrent(player)) d_.bus.Release(*left, player);
}

// The match is fetched before LeaveCurrent, because CurrentMatch would find nothing afterwards.
// Detaching comes before Apply, which asks IsCurrent for each seat and so marks the leaver's
// result as not current.
void GameService::ForfeitOpenMatch(AccountId player) {
  MatchPtr live = CurrentMatch(player);
  if (!live) return;
  LeaveCurrent(player);  // the player has moved on: results of that match are not "current"
  std::lock_guard lock(live->mutex);
  Match& match = live->match;
  Seat* seat = match.SeatOf(player);
  if (!seat || seat->outcome != Outcome::None) return;
  d_.log.Line(LogLevel::Info, "player left; forfeit", {.match = match.id, .player = player});
  // Apply wants seat indexes, so the index is the seat's distance from the start of the vector. If
  // the player in seat 1 of two leaves, the verdicts are seat 1 Defeat and seat 0 Victory; in a
  // solo match there is just the Defeat.
  Verdicts verdicts{{static_cast<std::size_t>(seat - match.seats.data()), Outcome::Defeat}};
  for (std::size_t i = 0; i < match.seats.size(); ++i)
    if (match.seats[i].account != player && match.seats[i].outcome == Outcome::None)
      verdicts.emplace_back(i, Outcome::Victory);
  Apply(match, verdicts);
}

void GameService::Start(AccountId player, int league) { StartMatch(player, league, {}); }

// Checks run from cheap to costly, and the ones that can refuse a start come before the open match
// is forfeited. A solo start goes straight to BeginMatch; other leagues go through the bus, which
// either pairs the player or leaves them waiting.
void GameService::StartMatch(AccountId player, int league, const StartTerms& terms) {
  // Cancel takes the same lock, so one player's start and cancel cannot interleave on this node.
  std::lock_guard lock(StartLockOf(player));
  // Has to come before the league is used as a list index: a negative number cast to size_t would
  // become a huge one.
  if (league < 0 || league >= kLeagueCount) return SendError(player, "room", "bad_league");
  auto waiting = d_.bus.IsWaiting(player);
  if (!waiting) {
    d_.log.Line("cannot start a match: " + waiting.error().message);
    return SendError(player, "room", "notready");
  }
  if (waiting.value()) return SendError(player, "room", "full");
  auto account = d_.accounts.Get(player);
  if (!account) return SendError(player, "room", "notready");
  auto fee = d_.settings.ListNumber("match.entry.gold", static_cast<std::size_t>(league));
  // An early look at the balance, so that a player who cannot pay keeps the open match. The gold
  // is taken later by TakeEntryFees, which can still find too little.
  if (account->gold < fee) return SendError(player, "gold", "insufficient");
  if (RefuseDailyAgain(player, terms)) return;
  // From here on the open match is lost, whatever becomes of the new one.
  ForfeitOpenMatch(player);
  if (league == kSoloLeague) return BeginMatch(league, {player}, {false}, terms);
  auto joined = d_.bus.Join(league, player, d_.clock.Now());
  if (!joined) {
    d_.log.Line("cannot queue a player: " + joined.error().message);
    return SendError(player, "room", "notready");
  }
  // A player who was queued without a rival gets no message here; "started" follows when a later
  // Join pairs them. The rival who waited takes seat 0 and the player who completed the pair seat
  // 1.
  if (joined->kind == JoinKind::AlreadyWaiting) return SendError(player, "room", "full");
  if (joined->kind == JoinKind::Paired) BeginMatch(league, {joined->rival, player}, {false, false});
}

// A bus that failed and a player who was not waiting get the same "notready" answer; only the
// failure is logged.
void GameService::Cancel(AccountId player) {
  std::lock_guard lock(StartLockOf(player));
  auto left = d_.bus.Leave(player);
  if (!left) d_.log.Line("cannot cancel a wait: " + left.error().message);
  if (left && left.value()) return SendEvent(player, {{"event", "canceled"}});
  SendError(player, "room", "notready");
}

void GameService::TellNotReady(const std::vector<AccountId>& players, const std::vector<bool>& is_bot) {
  for (std::size_t i = 0; i < players.size(); ++i)
    if (!is_bot[i]) SendError(players[i], "room", "notready");
}

// Must run inside the caller's transaction. The result has one record per player in the order of
// the players, so index i means the same person in both. On nothing, the players have already been
// told and the caller only has to return. Example: with a fee of 100, if the first player pays and
// the second has 40, the first charge is rolled back, the second hears "insufficient" and the
// first is queued again.
std::optional<std::vector<SeatRecord>> GameService::TakeEntryFees(int league, const std::vector<AccountId>& players,
                                                                  const std::vector<bool>& is_bot) {
  auto fee = d_.settings.ListNumber("match.entry.gold", static_cast<std::size_t>(league));
  std::vector<SeatRecord> paid;
  for (std::size_t i = 0; i < players.size(); ++i) {
    std::int64_t charge = is_bot[i] ? 0 : fee;
    // Bots and free leagues never reach SpendGold; they count as paid with the charge recorded,
    // and a recorded 0 also means a draw refunds nothing.
    auto spent = charge > 0 ? d_.accounts.SpendGold(players[i], charge) : AccountStore::Spend::Spent;
    if (spent == AccountStore::Spend::Failed) {
      d_.log.Line("cannot take an entry fee: " + d_.db.LastError());
      TellNotReady(players, is_bot);
      return std::nullopt;
    }
    if (spent == AccountStore::Spend::NotEnough) {
      // The caller returns without Commit(), which rolls back the fees already taken.
      SendError(players[i], "gold", "insufficient");
      // The others did nothing wrong, so each person among them goes back to waiting. In a solo
      // match there is nobody else and the loop does nothing.
      for (std::size_t j = 0; j < players.size(); ++j)
        if (j != i && !is_bot[j])
          if (auto back = d_.bus.Requeue(league, players[j], d_.clock.Now()); !back)
            d_.log.Line("cannot put player " + std::to_string(players[j]) + " back in the queue: " + back.error().message);
      return std::nullopt;
    }
    paid.push_back({players[i], charge});
  }
  return paid;
}

// Gives back a match with answer, league and times, but no id and no seats; BeginMatch adds those
// once the record exists. The answer list must not be empty.
std::unique_ptr<Match> GameService::DrawMatch(int league, const std::vector<AccountId>& players,
                                              const std::vector<bool>& is_bot) {
  // A player who meets the same word again soon has learnt nothing: the answers of each person's
  // last matches are left out, unless that leaves no answer at all.
  constexpr int kRecentMatches = 30;
  const auto& answers = d_.dictionary.Answers();
  std::vector<std::string> recent;
  for (std::size_t i = 0; i < players.size(); ++i) {
    if (is_bot[i]) continue;
    auto theirs = d_.records.RecentAnswers(players[i], kRecentMatches);
    recent.insert(recent.end(), theirs.begin(), theirs.end());
  }
  std::vector<const std::string*> fresh;
  // Pointers into the dictionary's list avoid copying the strings. With two people at most 60
  // recent answers are searched for each candidate.
  for (const auto& answer : answers)
    if (std::find(recent.begin(), recent.end(), answer) == recent.end()) fresh.push_back(&answer);
  auto match = std::make_unique<Match>();
  match->league = league;
  match->answer_text = fresh.empty() ? answers[d_.random.Below(answers.size())] : *fresh[d_.random.Below(fresh.size())];
  match->answer = *utf8::decode(match->answer_text);
  match->created = d_.clock.Now();
  match->deadline = match->created + MatchLength(league);
  return match;
}

// A setting of zero or less falls back to 300 seconds, five minutes, so a deadline lies after the
// match's creation.
TimePoint::duration GameService::MatchLength(int league) {
  auto seconds = d_.settings.ListNumber("match.duration.seconds", static_cast<std::size_t>(league));
  return ToDuration(static_cast<double>(seconds > 0 ? seconds : 300));
}

// First the database, then memory: fees, hard mode, match record and daily claim share one
// transaction, and the match enters the registry only after the commit. An earlier return drops
// the transaction uncommitted, so no half-started match is left to clean up. Whichever step fails
// has its players told before the return.
void GameService::BeginMatch(int league, const std::vector<AccountId>& players, const std::vector<bool>& is_bot,
                             const StartTerms& terms) {
  // Drawn before the unit of work: its reads need not wait for the writers' turn.
  auto match = DrawMatch(league, players, is_bot);
  // The day's word replaces the drawn one. Text and decoded letters must change together: guesses
  // are judged by the letters, while the record and messages use the text.
  if (terms.answer) {
    match->answer_text = *terms.answer;
    match->answer = *utf8::decode(match->answer_text);
  }
  Transaction tx(d_.db);  // fees and the match record land together or not at all
  if (!tx.ok()) {
    d_.log.Line("cannot start a match: " + d_.db.LastError());
    return TellNotReady(players, is_bot);
  }
  auto paid = TakeEntryFees(league, players, is_bot);
  if (!paid) return;
  if (!FixHardMode(league, players, *paid)) return;
  auto id = d_.records.Create(league, match->answer_text, match->created, *paid, d_.bus.node(), match->deadline);
  if (!id) {
    TellNotReady(players, is_bot);
    d_.log.Line("cannot record a new match: " + id.error().message);
    return;
  }
  // The daily claim stores this id, so the record has to be created before the claim.
  match->id = id.value();
  if (!ClaimDaily(players[0], match->id, (*paid)[0].hard, terms)) return;  // rolled back: no fee, no match
  if (!tx.Commit()) {
    d_.log.Line("cannot commit a new match: " + d_.db.LastError());
    return TellNotReady(players, is_bot);
  }
  std::vector<AccountId> people;
  // Seats are filled in the order of players and paid, which keeps the three lists in step. Only
  // people are collected for the bus, not bots.
  for (std::size_t i = 0; i < players.size(); ++i) {
    if (!is_bot[i]) people.push_back(players[i]);
    Seat seat;
    seat.account = players[i];
    seat.bot = is_bot[i];
    seat.fee = (*paid)[i].fee;
    seat.hard = (*paid)[i].hard;
    if (seat.bot) seat.next_bot_move = NextBotMove(match->created);
    match->seats.push_back(std::move(seat));
  }
  d_.log.Line(LogLevel::Info, "match started in league " + std::to_string(league), {.match = match->id});
  if (d_.metrics) d_.metrics->matches_started.Add(std::to_string(league));
  MatchId mid = match->id;
  // The match goes on here either way; a bus that was away records it again when it is back.
  if (auto held = d_.bus.Hold(mid, people, Seconds(match->deadline - d_.clock.Now()) + Seconds(kKeepAfterDeadlineSeconds));
      !held)
    d_.log.Line("bus: cannot record match " + std::to_string(mid) + " as held here: " + held.error().message);
  auto live = std::make_shared<LiveMatch>();
  live->match = std::move(*match);
  // Has to stand before the registry block, which moves live away.
  ScheduleDue(live, NextDue(live->match, d_.clock.Now()));
  {
    std::lock_guard lock(registry_);
    matches_[mid] = std::move(live);
    // Both maps change under one lock, so CurrentMatch cannot meet a player's entry whose match is
    // not there yet.
    for (AccountId seated : players) current_[seated] = mid;
  }
  // Sent after registration, so a client that answers "started" with a fetch or a guess finds its
  // match.
  for (std::size_t i = 0; i < players.size(); ++i)
    if (!is_bot[i]) SendEvent(players[i], {{"event", "started"}, {"matchId", mid}, {"league", league}});
}

void GameService::Fetch(AccountId player) {
  MatchPtr live = CurrentMatch(player);
  if (!live) return SendError(player, "room", "notready");
  Match copy;
  {
    std::lock_guard lock(live->mutex);
    // A full copy shows the match at one instant, even if a row is played while the event is being
    // built.
    copy = live->match;
  }
  // The players' profiles are read with the match unlocked.
  SendEvent(player, MatchRecordEvent(copy, d_.accounts));
}

// The caller holds the match's mutex and has checked the seat and the word, which is why decoding
// is not tested here. Marks are worked out first, then the row is stored, both sides are told and
// the outcome is decided.
void GameService::PlayRow(Match& match, Seat& seat, const std::string& word) {
  auto letters = *utf8::decode(word);
  Row row{word, Evaluate(letters, match.answer), false};
  seat.found = AllCorrect(row.marks);
  // The row number is the count of rows before this one is appended, so the first guess is row 0.
  // Storing must stay ahead of the push_back.
  auto stored = d_.records.AddRow(match.id, seat.account, static_cast<int>(seat.rows.size()), word,
                                  nlohmann::json(row.marks).dump(), false);
  if (!stored) d_.log.Line("cannot record a row: " + stored.error().message);
  seat.rows.push_back(row);
  nlohmann::ordered_json own = {{"event", "submitted"}, {"me", true}, {"entity", row.marks}, {"done", seat.found}};
  // Asked after the append, so that this row counts: the answer is revealed only to a player whose
  // last row missed.
  if (!seat.found && seat.Exhausted()) own["answer"] = match.answer_text;
  if (!seat.bot) SendEvent(seat.account, own);
  // The opponent sees the marks but not the word.
  for (const auto& other : match.seats)
    if (other.account != seat.account && !other.bot)
      SendEvent(other.account, {{"event", "submitted"}, {"me", false}, {"entity", row.marks}});
  // Comes last so that both "submitted" events leave before the outcome's messages. Without
  // verdicts Apply does nothing.
  Apply(match, DecideAfterRow(match));
}

namespace {
// The normalised word, or nothing when it is not five Persian letters of the dictionary.
std::optional<std::string> CheckedWord(const std::string& raw, const Dictionary& dictionary) {
  auto letters = FiveLetterWord(raw);
  if (!letters) return std::nullopt;
  // The dictionary is asked about the normalised letters, and this same string is what is judged
  // and stored, not the raw text.
  std::string word = utf8::encode(*letters);
  if (!dictionary.Accepts(word)) return std::nullopt;
  return word;
}
}  // namespace

void GameService::Submit(AccountId player, const std::string& raw_word) {
  MatchPtr live = CurrentMatch(player);
  if (!live) return SendError(player, "room", "notready");
  std::lock_guard lock(live->mutex);
  Match* match = &live->match;
  Seat* seat = match->SeatOf(player);
  // A guess arriving exactly at the deadline is late. It settles the match first; clearing the
  // seat then sends the command to the refusal below.
  if (d_.clock.Now() >= match->deadline) {
    Apply(*match, DecideAtDeadline(*match));
    seat = nullptr;
  }
  if (!seat || seat->outcome != Outcome::None || seat->found || seat->Exhausted())
    return SendError(player, "room", "notready");
  auto word = CheckedWord(raw_word, d_.dictionary);
  if (!word) return SendError(player, "match", "wrong_word");
  // Hard mode is judged after the dictionary and before PlayRow, so a refused guess uses up no
  // row. The clues come from hints bought earlier.
  if (seat->hard)
    if (auto breach = CheckHardMode(seat->rows, seat->clues, *utf8::decode(*word)))
      return d_.outbox.Send(player, Queue::Error, HardModeRefusal(*breach).dump());
  PlayRow(*match, *seat, *word);
}

// Plays a row much as PlayRow does, but marks it as made after the loss, tells no opponent and
// never calls Apply, so the outcome stands. Hard mode needs no check, since FixHardMode sets it
// for solo matches and those are refused here.
void GameService::Validate(AccountId player, const std::string& raw_word) {
  MatchPtr live = CurrentMatch(player);
  if (!live) return SendError(player, "room", "notready");
  std::lock_guard lock(live->mutex);
  Match* match = &live->match;
  Seat* seat = match->SeatOf(player);
  // Guessing on is for a league player who lost with time and rows left; the answer the client
  // sends along is not trusted, the match's own answer is used.
  if (!seat || match->Solo() || seat->outcome != Outcome::Defeat || seat->found_after_loss ||
      seat->Exhausted() || d_.clock.Now() >= match->deadline)
    return SendError(player, "room", "notready");
  auto word = CheckedWord(raw_word, d_.dictionary);
  if (!word) return SendError(player, "match", "wrong_word");
  Row row{*word, Evaluate(*utf8::decode(*word), match->answer), true};
  seat->found_after_loss = AllCorrect(row.marks);
  auto stored = d_.records.AddRow(match->id, player, static_cast<int>(seat->rows.size()), *word,
                                  nlohmann::json(row.marks).dump(), true);
  if (!stored) d_.log.Line("cannot record a row: " + stored.error().message);
  seat->rows.push_back(row);
  SendEvent(player, {{"event", "validated"}, {"entity", row.marks}});
}

namespace {
// Whether the seat may still buy a hint: it can still guess, in play or guessing on after a loss.
bool CanGuess(const Match& match, const Seat& seat, TimePoint now) {
  return !seat.Exhausted() && now < match.deadline &&
         (seat.outcome == Outcome::None ? !seat.found : seat.outcome == Outcome::Defeat && !seat.found_after_loss);
}

// Prices are a list per league of a list per kind: with [[10, 20], [30, 40]], league 1 and kind 0
// cost 30. Each level is checked before it is indexed. A missing or non-integer price gives 0,
// which Hint treats as free.
std::int64_t HintPrice(const nlohmann::json& prices, int league, std::size_t kind) {
  auto index = static_cast<std::size_t>(league);
  if (prices.is_array() && index < prices.size() && prices[index].is_array() && kind < prices[index].size() &&
      prices[index][kind].is_number_integer())
    return prices[index][kind].get<std::int64_t>();
  return 0;
}
}  // namespace

// Works in three steps: reserve and make the hint under the match's mutex, pay with the mutex
// released so the database does not hold up the match, then lock again to confirm or undo the
// reservation.
void GameService::Hint(AccountId player, int kind) {
  MatchPtr live = CurrentMatch(player);
  if (!live) return SendError(player, "room", "notready");
  auto index = static_cast<std::size_t>(kind);
  int league = 0;
  MatchId id = 0;
  nlohmann::json hint;
  {
    std::lock_guard lock(live->mutex);
    Seat* seat = live->match.SeatOf(player);
    if (!seat || !CanGuess(live->match, *seat, d_.clock.Now())) return SendError(player, "room", "notready");
    // Must come before hints_bought is indexed, since kind is the client's number and index is
    // just its cast.
    if (kind < kHintWrong || kind > kHintCorrect) return SendError(player, "hint", "bad_type");
    if (seat->hints_bought[index]) return SendError(player, "hint", "used");
    seat->hints_bought[index] = true;  // taken while the price is paid, so it is not sold twice
    // Made now so that the payment's unit records what it shows: hard mode holds later guesses
    // to it, on whichever node takes the match up.
    hint = MakeHint(static_cast<HintKind>(kind), live->match, *seat, d_.random);
    league = live->match.league;
    id = live->match.id;
  }
  std::int64_t price = HintPrice(d_.settings.Get("match.hint.cost.gold"), league, index);
  // The payment and the record of the hint in one unit, so a node that takes the match up later
  // knows it was bought.
  auto spent = AccountStore::Spend::Failed;
  {
    Transaction paid(d_.db);
    spent = price > 0 ? d_.accounts.SpendGold(player, price) : AccountStore::Spend::Spent;
    // If the hint cannot be recorded, Commit is not tried. Either failure turns the result to
    // Failed, and leaving the block uncommitted gives the gold back.
    if (spent == AccountStore::Spend::Spent && (!d_.records.AddHint(id, player, kind, hint.dump()) || !paid.Commit()))
      spent = AccountStore::Spend::Failed;
  }
  // The seat is looked up anew, as the pointer found earlier was good only under the earlier lock.
  std::lock_guard lock(live->mutex);
  Seat* seat = live->match.SeatOf(player);
  if (spent != AccountStore::Spend::Spent) {
    // Frees the reservation, so the player can try to buy the same hint again.
    seat->hints_bought[index] = false;
    // A database that did not answer is not a lack of gold.
    return SendError(player, spent == AccountStore::Spend::Failed ? "room" : "gold",
                     spent == AccountStore::Spend::Failed ? "notready" : "insufficient");
  }
  d_.bus.NoteHint(id, player, kind);
  // The clues are added only once the hint is paid for, and before the event moves the hint away.
  NoteHint(seat->clues, hint);
  SendEvent(player, {{"event", "hinted"}, {"hint", std::move(hint)}});
}

void GameService::SetPresence(AccountId player, bool present) {
  if (MatchPtr live = CurrentMatch(player)) {
    std::lock_guard lock(live->mutex);
    if (Seat* seat = live->match.SeatOf(player)) seat->present = present;
  }
  d_.log.Line("player " + std::to_string(player) + (present ? " present" : " absent"));
}

// Counts matches held in memory, including one its player has left, because leaving erases only
// the player's entry.
std::size_t GameService::LiveMatches() const {
  std::lock_guard lock(registry_);
  return matches_.size();
}

std::size_t GameService::Waiting() const { return d_.bus.WaitingCount(); }

}  // namespace wordgame::server
