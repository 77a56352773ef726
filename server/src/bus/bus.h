// What the nodes of one game share: the matchmaking queues, which node holds which match, and the
// delivery of messages to a player wherever the player is connected. One node alone uses the
// in-process bus (local_bus.h); several nodes share a Redis one (redis_bus.h). The game sees only
// this interface: every failure of the shared service arrives as an error text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "core/clock.h"
#include "core/ids.h"
#include "core/metrics.h"
#include "core/outbox.h"

namespace wordgame::server {

enum class JoinKind { Queued, Paired, AlreadyWaiting };

struct JoinResult {
  JoinKind kind = JoinKind::Queued;
  AccountId rival = 0;  // when paired: the waiter taken from the queue, now out of it
};

// The match a player is in and the node that holds it.
struct MatchRoute {
  MatchId match = 0;
  std::string holder;
};

class Bus : public Outbox {
 public:
  // The name of this node; matches it starts are recorded as held by it.
  virtual const std::string& node() const = 0;
  // False for the in-process bus: no other node exists, so nothing is ever routed elsewhere.
  virtual bool Shared() const = 0;

  // Matchmaking. Join pairs the player with the first one waiting in the league or queues the
  // player, in one step no other node can interleave with: a waiter is taken by one node only.
  virtual Result<JoinResult> Join(int league, AccountId player, TimePoint now) = 0;
  virtual Result<bool> Leave(AccountId player) = 0;  // true when the player was waiting
  virtual Result<bool> IsWaiting(AccountId player) = 0;
  // Puts a player taken by Join back at the front of the queue (the match could not begin).
  virtual Result<void> Requeue(int league, AccountId player, TimePoint since) = 0;
  // Takes the first waiter of the league when it has waited since `cutoff` or longer.
  virtual Result<std::optional<AccountId>> TakeWaitingSince(int league, TimePoint cutoff) = 0;
  virtual std::size_t WaitingCount() = 0;

  // Holding. A node that starts or adopts a match holds it; players' commands go to that node.
  virtual Result<void> Hold(MatchId match, const std::vector<AccountId>& players, Seconds keep_for) = 0;
  // The player has moved on from the match (left it for a new one, or it was let go).
  virtual void Release(MatchId match, AccountId player) = 0;
  virtual void LetGo(MatchId match) = 0;
  // The player's match, when another node may hold it.
  virtual Result<std::optional<MatchRoute>> Locate(AccountId player) = 0;
  // Hands a player's command to the node holding the match; false when no node took it.
  virtual Result<bool> Forward(const MatchRoute& route, const std::string& command) = 0;
  // Sends TEXT to NODE's command channel behind every message sent from here before it, so the
  // node has those messages first; whether anyone takes it is not waited for.
  virtual void SendToNode(const std::string& node, const std::string& text) = 0;
  // Takes over a match whose holder is gone (its heartbeat has lapsed); false while it lives.
  virtual Result<bool> Adopt(const MatchRoute& route) = 0;
  virtual Result<bool> NodeAlive(const std::string& node) = 0;
  // Hints bought in a match, kept beside it so a node that takes the match over knows them.
  virtual void NoteHint(MatchId, AccountId, int /*kind*/) {}
  virtual std::vector<std::pair<AccountId, int>> HintsBought(MatchId) { return {}; }
  // Where commands forwarded to this node go; called on the bus's own thread, in arrival order.
  virtual void OnCommand(std::function<void(const std::string&)> handler) = 0;
  // Called on the bus's own thread with each message another node sent to a player connected
  // here, once it has been handed to the player's sessions (the router sees in it the answer to a
  // command it forwarded, even when the holder died before saying it ran the command).
  virtual void OnDeliveredFromElsewhere(std::function<void(AccountId, Queue, const std::string&)>) {}
  // Called on the bus's own thread when the shared service is back after an outage (it may have
  // lost what it held), so the node can record its matches again.
  // The handler says whether it managed; it is called again later when it did not.
  virtual void OnReconnect(std::function<bool()>) {}

  // Stops taking commands from other nodes (the node is stopping); delivery goes on.
  virtual void StopListening() {}
  // Round trips to the bus's server are timed into `timing` (a bus in memory has none).
  virtual void TimeRoundTrips(Histogram*) {}

  // Returns once this node listens for the player's messages (bounded): before a player is
  // queued, since a rival's node may tell it "started" at once. Called without the game's lock.
  virtual void AwaitListening(AccountId) {}

  // A player's first session on this node arrived, or the last one left.
  virtual void PlayerArrived(AccountId player) = 0;
  virtual void PlayerLeft(AccountId player) = 0;
};

}  // namespace wordgame::server
