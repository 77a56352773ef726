// The referee: matchmaking per league, the solo match, bot opponents, rows, hints and outcomes.
// Each match has a lock of its own, so a match changes in one order for everyone while other
// matches go on beside it. The work under a match's lock is short: an evaluation, a row queued
// to the writer, the messages queued behind it. No database call runs under it: an outcome is
// recorded on a work thread (its messages keep their place and leave after that commit), a hint's price is taken
// with the match unlocked, and a match start pays its fees before the match exists in memory.
// The registry of matches (which match each player is in) has its own short lock, always taken
// after a match's lock, never before it.
#pragma once

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "bus/bus.h"
#include "core/clock.h"
#include "core/log.h"
#include "core/metrics.h"
#include "core/random.h"
#include "game/match.h"
#include "game/commit_ordered_outbox.h"
#include "game/rules.h"
#include "store/accounts.h"
#include "store/held_notices.h"
#include "store/leaderboard.h"
#include "store/match_records.h"
#include "store/settings.h"
#include "words/dictionary.h"

namespace wordgame::server {

struct GameDeps {
  Database& db;
  AccountStore& accounts;
  MatchRecords& records;
  LeaderboardStore& leaderboard;
  Settings& settings;
  const Dictionary& dictionary;
  const Clock& clock;
  Random& random;
  Log& log;
  CommitOrderedOutbox& outbox;  // to the players, after the rows before it are committed
  Bus& bus;        // matchmaking queues and which node holds which match
  HeldNotices& held;  // events kept for players who were away when they happened
  Metrics* metrics = nullptr;  // matches started and ended, by league; null: not counted
};

class GameService {
 public:
  explicit GameService(GameDeps deps) : d_(deps) {}

  void Start(AccountId player, int league);
  // The solo match on the daily word of today (Tehran time), once per player and day
  // (daily_start.cpp).
  void StartDaily(AccountId player);
  void Cancel(AccountId player);
  void Fetch(AccountId player);
  void Submit(AccountId player, const std::string& word);
  void Validate(AccountId player, const std::string& word);
  void Hint(AccountId player, int kind);
  void SetPresence(AccountId player, bool present);
  // Reports a command the server could not read on the player's error queue.
  void RejectCommand(AccountId player, const std::string& type);
  // A command this node handed to another that never ran it: answered as a command that
  // cannot run now (room/notready), so the client may try again.
  void RefuseUnanswered(AccountId player);
  // Bot arrivals, bot guesses, match clocks, weekly prizes. Called every 100 ms in production
  // and explicitly by tests after moving the manual clock.
  void Tick();

  // True when this node holds the match the player is in.
  bool HoldsMatchOf(AccountId player) const;
  // Takes a match up from the store (its holder is gone, or this node restarted): its answer,
  // clock, seats, outcomes and every recorded row. False when the store has no playing or
  // finished match of that id.
  Result<bool> Resume(MatchId id);
  // Records every match held here on the bus again (the bus may have lost it in an outage).
  bool HoldAgain();
  // At start-up, a match this node held before it stopped: taken up as above, and until each of
  // its people is back (subscribed or sending a command here) their outcomes are also kept in
  // the store for their next subscription. False when the match cannot be taken up.
  bool TakeUpAfterRestart(MatchId id);
  // The player subscribes to the match queue here: the events kept for the player are told now.
  void DeliverHeld(AccountId player);
  // A command of the player reached this node: the player is back.
  void NoteBack(AccountId player);

  std::size_t LiveMatches() const;
  std::size_t Waiting() const;

 private:
  // A match in memory with the lock that orders its changes. Held by shared pointer, so a command
  // that found it keeps it while the registry lets it go.
  struct LiveMatch {
    std::mutex mutex;
    Match match;
  };
  using MatchPtr = std::shared_ptr<LiveMatch>;
  // What an outcome records once the writer takes it up: the match and each seat decided.
  struct OutcomeSeat {
    AccountId account;
    bool bot;
    std::int64_t fee;
    Outcome outcome;
    bool current;  // the player is still in this match
  };
  struct OutcomeRecord {
    MatchId match;
    int league;
    std::string answer;
    std::vector<OutcomeSeat> seats;
    bool decided;  // every seat has its outcome: the match record is closed
    TimePoint at;
  };

  void SendError(AccountId to, const char* entity, const std::string& type);
  void SendEvent(AccountId to, const nlohmann::ordered_json& body);
  // Keeps an outcome for a player of a match taken up at start-up who is not back yet; true when
  // it was kept and nobody here can be listening for it.
  bool HoldForAway(AccountId to, const nlohmann::ordered_json& body);
  MatchPtr CurrentMatch(AccountId player) const;
  bool IsCurrent(AccountId player, MatchId match) const;
  // Takes the player out of the registry's current match; the match left, if any.
  std::optional<MatchId> DetachCurrent(AccountId player);
  void LeaveCurrent(AccountId player);
  void ForfeitOpenMatch(AccountId player);
  std::optional<AccountId> FreeBot();
  // What a start fixes beforehand instead of the usual draw: the daily word's answer and day.
  struct StartTerms {
    std::optional<std::string> answer;
    std::optional<long long> daily_day;
  };
  void StartMatch(AccountId player, int league, const StartTerms& terms);
  // Refuses a daily start the player has had today (told on the error queue); true when refused.
  bool RefuseDailyAgain(AccountId player, const StartTerms& terms);
  // Inside the start's unit of work: the day's one attempt taken for the match; false (the
  // player told) when the player has had it or the store does not answer.
  bool ClaimDaily(AccountId player, MatchId match, bool hard, const StartTerms& terms);
  // Inside the start's unit of work: a solo seat takes the player's hard-mode preference, fixed
  // for the match; false (the player told) when the store does not answer (daily_start.cpp).
  bool FixHardMode(int league, const std::vector<AccountId>& players, std::vector<SeatRecord>& seats);
  void BeginMatch(int league, const std::vector<AccountId>& players, const std::vector<bool>& is_bot,
                  const StartTerms& terms = {});
  // The steps of BeginMatch: the people seated are told it cannot start; each person's entry
  // fee inside the caller's transaction (nothing when the match cannot go ahead, everyone told);
  // a match drawn for the league, not yet recorded, its answer none of the people's recent ones
  // while the answer list has others.
  void TellNotReady(const std::vector<AccountId>& players, const std::vector<bool>& is_bot);
  std::optional<std::vector<SeatRecord>> TakeEntryFees(int league, const std::vector<AccountId>& players,
                                                       const std::vector<bool>& is_bot);
  std::unique_ptr<Match> DrawMatch(int league, const std::vector<AccountId>& players, const std::vector<bool>& is_bot);
  TimePoint::duration MatchLength(int league);  // the league's setting, five minutes when unset
  // A seat of a match taken up from the store, with its rows; nothing when a row is unreadable.
  std::optional<Seat> SeatFromStore(const StoredSeat& stored_seat, const std::vector<StoredRow>& rows, TimePoint now);
  // Under the match's lock.
  void PlayRow(Match& match, Seat& seat, const std::string& normalised_word);
  // Under the match's lock: decides the seats in memory and hands the recording to the writer.
  void Apply(Match& match, const Verdicts& verdicts);
  // On a work thread: one unit of work for the outcome; its messages go to `collected`, which
  // sends them in their place once that comes.
  void RecordOutcome(const OutcomeRecord& record, Outbox& collected);
  // Records one seat's outcome inside that unit; what its player is to be told.
  // Clears `stored` when a write fails (or the account cannot be read); the caller then rolls back.
  nlohmann::ordered_json RecordSeatOutcome(const OutcomeRecord& record, const OutcomeSeat& seat, bool& stored);
  std::vector<MatchPtr> AllMatches() const;
  void BotArrivals(TimePoint now);
  // The matches whose next bot move, clock or time to be let go has come; a tick touches only
  // those, so its cost follows what happens, not how many matches are held.
  void DueMatches(TimePoint now);
  // Under the match's lock: its bots' moves and its clock, and false once it is to be let go.
  bool AdvanceMatch(Match& match, TimePoint now);
  // Under the match's lock: when the tick next has something to do for it.
  TimePoint NextDue(const Match& match, TimePoint now) const;
  void ScheduleDue(const MatchPtr& live, TimePoint at);
  // Takes a match whose time is over out of memory and off the bus.
  void ForgetMatch(const MatchPtr& live);
  void WeeklyPrizes(TimePoint now);
  TimePoint NextBotMove(TimePoint from);
  // Starts and cancels of one player run one at a time (a player with two connections cannot
  // start two matches at once); players of different stripes start side by side.
  std::mutex& StartLockOf(AccountId player) { return start_locks_[static_cast<std::size_t>(player) % start_locks_.size()]; }

  GameDeps d_;
  mutable std::mutex registry_;  // matches_, current_; taken last, held briefly
  std::map<MatchId, MatchPtr> matches_;
  std::map<AccountId, MatchId> current_;
  std::array<std::mutex, 64> start_locks_;
  std::mutex ticking_;     // Tick() runs once at a time
  // Each match held, by the time the tick next has work for it (earliest first). An entry of a
  // match that has been let go finds it gone.
  struct Due {
    TimePoint at;
    MatchId id;
    std::weak_ptr<LiveMatch> live;
    bool operator>(const Due& other) const { return at > other.at; }
  };
  std::mutex due_mutex_;
  std::priority_queue<Due, std::vector<Due>, std::greater<>> due_;
  long long paid_week_ = -1;  // under ticking_
  // People of matches taken up at start-up who have not been seen since.
  std::mutex away_mutex_;
  std::set<AccountId> away_;
  std::atomic<bool> any_away_{false};
};

}  // namespace wordgame::server
