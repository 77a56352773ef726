// Where a player's command runs. One node alone runs every command itself. With a shared bus a
// command runs on the node that holds the player's match: a local one at once; a match held by
// another node gets the command forwarded there, and the answers come back through the bus. When
// the holder does not take it, this node takes the match over once the holder's heartbeat has
// lapsed; until then the command waits (a few seconds at most, in order behind the player's
// other waiting commands) and is then answered `room`/`notready`.
#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>

#include "bus/bus.h"
#include "core/log.h"
#include "game/game_service.h"

namespace wordgame::server {

struct PlayerCommand {
  enum class Op { Start, Cancel, Fetch, Submit, Validate, Hint, Absent, Present };
  Op op = Op::Fetch;
  AccountId player = 0;
  int number = 0;    // league or hint kind
  std::string word;  // submit and validate
};

std::string EncodeCommand(const PlayerCommand& command);
std::optional<PlayerCommand> DecodeCommand(const std::string& text);

class CommandRouter {
 public:
  CommandRouter(GameService& game, Bus& bus, Log& log);

  void Start(AccountId player, int league) { Route({PlayerCommand::Op::Start, player, league, {}}); }
  void Cancel(AccountId player) { Route({PlayerCommand::Op::Cancel, player, 0, {}}); }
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

  // A command another node forwarded to this one.
  void Forwarded(const std::string& text);
  // Tries the waiting commands again; called every tick.
  void Tick();
  std::size_t WaitingCommands() const;

 private:
  struct Waiting {
    PlayerCommand command;
    std::chrono::steady_clock::time_point give_up;
  };
  enum class Delivery { Done, HolderSilent };

  void Route(const PlayerCommand& command);
  Delivery TryDeliver(const PlayerCommand& command);
  void Run(const PlayerCommand& command);
  void Refuse(const PlayerCommand& command);

  GameService& game_;
  Bus& bus_;
  Log& log_;
  mutable std::mutex mutex_;
  std::deque<Waiting> waiting_;
};

}  // namespace wordgame::server
