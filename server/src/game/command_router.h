// Where a player's command runs. One node alone runs every command itself. With a shared bus a
// command runs on the node that holds the player's match: a local one at once; a match held by
// another node gets the command forwarded there, and the answers come back through the bus. When
// the holder does not take it, this node takes the match over once the holder's heartbeat has
// lapsed; until then the command waits (a few seconds at most, in order behind the player's
// other waiting commands) and is then answered `room`/`notready`. A forwarded command is answered:
// the holder, once it has run it, tells the sending node so; when that word does not come within
// a short bound (the holder died with the command unread), the player gets `room`/`notready` on
// the error queue. The command is never run a second time: the holder may have run it. The
// holder's word leaves behind the command's answers (after the commit they wait for), so a holder
// that dies between the two leaves the sender waiting for its word, not the player for an answer.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bus/bus.h"
#include "core/log.h"
#include "core/work_threads.h"
#include "game/commit_ordered_outbox.h"
#include "game/game_service.h"

namespace wordgame::server {

struct PlayerCommand {
  enum class Op { Start, Cancel, Fetch, Submit, Validate, Hint, Absent, Present, Daily };
  Op op = Op::Fetch;
  AccountId player = 0;
  int number = 0;    // league or hint kind
  std::string word;  // submit and validate
  // Set on a forwarded command: the node that forwarded it and its number there, so the holder
  // can tell that node it has run it.
  std::string from;
  std::uint64_t id = 0;
};

std::string EncodeCommand(const PlayerCommand& command);
std::optional<PlayerCommand> DecodeCommand(const std::string& text);
// What a holder sends back once it has run forwarded command `id`.
std::string EncodeRunNotice(std::uint64_t id);
std::optional<std::uint64_t> DecodeRunNotice(const std::string& text);

class CommandRouter {
 public:
  // ANSWERS is the game's outbox: the word to a sender follows the answers in it.
  CommandRouter(GameService& game, Bus& bus, CommitOrderedOutbox& answers, const Clock& clock, Log& log);

  // A start or a cancel waits on the database and the bus (the fees, the match's record, the
  // queues): it runs on one of a few start lanes, a player's always on the same one, never on the
  // I/O thread that received it. `done` is called on the lane once it has run, so the caller can
  // read the player's next command only then and the player's commands keep their order.
  void Start(AccountId player, int league, std::function<void()> done = {}) {
    OnStartLane({PlayerCommand::Op::Start, player, league, {}}, std::move(done));
  }
  void StartDaily(AccountId player, std::function<void()> done = {}) {
    OnStartLane({PlayerCommand::Op::Daily, player, 0, {}}, std::move(done));
  }
  void Cancel(AccountId player, std::function<void()> done = {}) {
    OnStartLane({PlayerCommand::Op::Cancel, player, 0, {}}, std::move(done));
  }
  void Fetch(AccountId player) { Route({PlayerCommand::Op::Fetch, player, 0, {}}); }
  void Submit(AccountId player, const std::string& word) { Route({PlayerCommand::Op::Submit, player, 0, word}); }
  void Validate(AccountId player, const std::string& word) { Route({PlayerCommand::Op::Validate, player, 0, word}); }
  void Hint(AccountId player, int kind) { Route({PlayerCommand::Op::Hint, player, kind, {}}); }
  void SetPresence(AccountId player, bool present) {
    Route({present ? PlayerCommand::Op::Present : PlayerCommand::Op::Absent, player, 0, {}});
  }
  // The player subscribed to the match queue here; what was kept for the player is told.
  void Subscribed(AccountId player) { game_.DeliverHeld(player); }
  // An unreadable frame is answered by this node; nothing to route.
  void RejectCommand(AccountId player, const std::string& type) { game_.RejectCommand(player, type); }

  // A command another node forwarded to this one, or its holder's word that it ran one of ours.
  // A command runs on one of a few lanes, a player's always on the same one, so the bus thread
  // that received it is free for the next message and the player's commands keep their order.
  // A message from another node reached PLAYER here: when it is the answer to the oldest of the
  // player's forwarded commands of its kind, that command is answered, whether or not its holder
  // lives to say it ran it (otherwise a holder dying between the two would leave the player a
  // second answer, the refusal, after the first).
  void DeliveredFromElsewhere(AccountId player, Queue queue, const std::string& body);
  void Forwarded(const std::string& text);
  // Runs the starts, cancels and forwarded commands still queued; later ones run on the caller's
  // thread.
  void DrainForwarded();
  // Tries the waiting commands again; called every tick.
  void Tick();
  std::size_t WaitingCommands() const;
  // Commands forwarded from here whose holder has not yet said it ran them.
  std::size_t UnansweredCommands() const;

 private:
  struct Waiting {
    PlayerCommand command;
    std::chrono::steady_clock::time_point give_up;
  };
  enum class Delivery { Done, HolderSilent };

  void Route(const PlayerCommand& command);
  void OnStartLane(const PlayerCommand& command, std::function<void()> done);
  Delivery TryDeliver(const PlayerCommand& command);
  void Run(const PlayerCommand& command);
  void Refuse(const PlayerCommand& command);

  // A command handed to its holder, until the holder says it ran it.
  struct InFlight {
    std::uint64_t id;
    AccountId player;
    TimePoint give_up;
    PlayerCommand::Op op;
  };
  void AnswerUnanswered(TimePoint now);
  // The forwarded command `id` needs no answer from here any more.
  void Settle(std::uint64_t id);

  GameService& game_;
  Bus& bus_;
  CommitOrderedOutbox& answers_;
  const Clock& clock_;
  Log& log_;
  mutable std::mutex mutex_;
  std::deque<Waiting> waiting_;
  std::mutex lanes_mutex_;
  std::vector<std::unique_ptr<WorkThreads>> lanes_;        // forwarded commands; one thread each
  std::vector<std::unique_ptr<WorkThreads>> start_lanes_;  // starts and cancels; one thread each
  std::deque<InFlight> in_flight_;  // in the order they were sent; guarded by mutex_
  std::uint64_t next_id_ = 0;       // guarded by mutex_
};

}  // namespace wordgame::server
