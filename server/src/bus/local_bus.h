// The bus of a node that plays alone: queues in memory, messages straight to this node's
// sessions, and no other node to route to.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "bus/bus.h"

namespace wordgame::server {

// Messages go straight to the sessions given at construction, and waiting players are kept in
// lists in this process, so nothing here outlives it. The calls about holding and routing matches
// have no one to tell: they succeed without effect, find no route, or answer false.
class LocalBus final : public Bus {
 public:
  // The sessions are kept by reference, so they must outlive this bus.
  LocalBus(std::string node, Outbox& sessions_here) : node_(std::move(node)), sessions_here_(sessions_here) {}

  const std::string& node() const override { return node_; }
  bool Shared() const override { return false; }
  void Send(AccountId to, Queue queue, const std::string& json_body) override { sessions_here_.Send(to, queue, json_body); }

  Result<JoinResult> Join(int league, AccountId player, TimePoint now) override;
  Result<bool> Leave(AccountId player) override;
  Result<bool> IsWaiting(AccountId player) override;
  Result<void> Requeue(int league, AccountId player, TimePoint since) override;
  Result<std::optional<AccountId>> TakeWaitingSince(int league, TimePoint cutoff) override;
  std::size_t WaitingCount() override;

  // With a single node there is no holder to record, so this succeeds at once and callers need no
  // special case.
  Result<void> Hold(MatchId, const std::vector<AccountId>&, Seconds) override { return {}; }
  void Release(MatchId, AccountId) override {}
  void LetGo(MatchId) override {}
  // An empty route is a success, not an error: no other node can hold the player's match.
  Result<std::optional<MatchRoute>> Locate(AccountId) override { return std::optional<MatchRoute>{}; }
  Result<bool> Forward(const MatchRoute&, const std::string&) override { return false; }
  void SendToNode(const std::string&, const std::string&) override {}  // there is no other node
  Result<bool> Adopt(const MatchRoute&) override { return false; }
  // A name other than this node's own counts as gone.
  Result<bool> NodeAlive(const std::string& node) override { return node == node_; }
  void OnCommand(std::function<void(const std::string&)>) override {}
  void PlayerArrived(AccountId) override {}
  void PlayerLeft(AccountId) override {}

 private:
  struct Waiter {
    AccountId player;
    TimePoint since;
  };
  bool Queued(AccountId player) const;

  std::string node_;
  Outbox& sessions_here_;  // this node's sessions (the realtime broker)
  std::mutex mutex_;
  // Waiters by league number; a league without an entry has nobody waiting.
  std::map<int, std::vector<Waiter>> queues_;
};

}  // namespace wordgame::server
