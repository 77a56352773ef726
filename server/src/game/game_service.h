// The referee: matchmaking per league, the solo match, bot opponents, rows, hints and outcomes.
// Every command and the periodic Tick() run under one lock, so a match changes in one order for
// everyone; the work under the lock is short (an evaluation and a few prepared statements).
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bus/bus.h"
#include "core/clock.h"
#include "core/log.h"
#include "core/metrics.h"
#include "core/random.h"
#include "game/match.h"
#include "game/outbox.h"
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
  Outbox& outbox;  // to the players, after the rows before it are committed
  Bus& bus;        // matchmaking queues and which node holds which match
  HeldNotices& held;  // events kept for players who were away when they happened
  Metrics* metrics = nullptr;  // matches started and ended, by league; null: not counted
};

class GameService {
 public:
  explicit GameService(GameDeps deps) : d_(deps) {}

  void Start(AccountId player, int league);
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

  void SendError(AccountId to, const char* entity, const std::string& type);
  void SendEvent(AccountId to, const nlohmann::ordered_json& body);
  // Keeps an outcome for a player of a match taken up at start-up who is not back yet; true when
  // it was kept and nobody here can be listening for it.
  bool HoldForAway(AccountId to, const nlohmann::ordered_json& body);
  Match* CurrentMatch(AccountId player);
  void LeaveCurrent(AccountId player);
  void ForfeitOpenMatch(AccountId player);
  std::optional<AccountId> FreeBot();
  void BeginMatch(int league, const std::vector<AccountId>& players, const std::vector<bool>& is_bot);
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
  void PlayRow(Match& match, Seat& seat, const std::string& normalised_word);
  void Apply(Match& match, const Verdicts& verdicts);
  // Records one outcome and returns what its player is to be told once it is committed.
  // Clears `stored` when a write fails (or the account cannot be read); the caller then rolls back.
  nlohmann::ordered_json ApplyOutcome(Match& match, Seat& seat, Outcome outcome, bool& stored);
  void BotMoves(TimePoint now);
  void BotArrivals(TimePoint now);
  void Deadlines(TimePoint now);
  void WeeklyPrizes(TimePoint now);
  TimePoint NextBotMove(TimePoint from);

  GameDeps d_;
  mutable std::mutex mutex_;
  std::map<MatchId, std::unique_ptr<Match>> matches_;
  std::map<AccountId, MatchId> current_;
  long long paid_week_ = -1;
  // People of matches taken up at start-up who have not been seen since.
  std::mutex away_mutex_;
  std::set<AccountId> away_;
  std::atomic<bool> any_away_{false};
};

}  // namespace wordgame::server
