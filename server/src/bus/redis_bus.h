// The bus shared by several nodes through one Redis. Three connections, each with one job:
//  - commands: the matchmaking scripts (each a single atomic script, so two nodes never take the
//    same waiter), routes and heartbeats' checks, forwarded player commands; called by the game;
//  - publisher: a thread of its own that sends messages for other nodes' players, and the word to
//    a sender that its forwarded command ran, in pipelined batches in the order given, and renews
//    this node's heartbeat, so the game never waits on a PUBLISH;
//  - subscriber: a thread of its own that listens to this node's command channel and to the
//    channel of every player connected here, and hands what arrives to this node's sessions or
//    the game.
// A message for a player is delivered to this node's sessions at once and published for the
// others; each node skips what it published itself. When Redis goes away every call fails fast
// with "bus unavailable: ...", the threads reconnect by themselves and subscribe again.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "bus/bus.h"
#include "bus/redis_link.h"

namespace wordgame::server {

class RedisBus final : public Bus {
 public:
  // Connects and claims the node's heartbeat; fails when Redis is unreachable or a live node
  // already runs under this name.
  static Result<std::unique_ptr<RedisBus>> Create(const std::string& url, std::string node, Outbox& sessions_here, Log& log);
  void TimeRoundTrips(Histogram* timing) override {
    commands_.TimeRoundTrips(timing);
    publisher_link_.TimeRoundTrips(timing);
  }
  ~RedisBus() override;

  const std::string& node() const override { return node_; }
  bool Shared() const override { return true; }
  void Send(AccountId to, Queue queue, const std::string& json_body) override;

  Result<JoinResult> Join(int league, AccountId player, TimePoint now) override;
  Result<bool> Leave(AccountId player) override;
  Result<bool> IsWaiting(AccountId player) override;
  Result<void> Requeue(int league, AccountId player, TimePoint since) override;
  Result<std::optional<AccountId>> TakeWaitingSince(int league, TimePoint cutoff) override;
  std::size_t WaitingCount() override;

  Result<void> Hold(MatchId match, const std::vector<AccountId>& players, Seconds keep_for) override;
  void Release(MatchId match, AccountId player) override;
  void LetGo(MatchId match) override;
  Result<std::optional<MatchRoute>> Locate(AccountId player) override;
  Result<bool> Forward(const MatchRoute& route, const std::string& command) override;
  void SendToNode(const std::string& node, const std::string& text) override;
  Result<bool> Adopt(const MatchRoute& route) override;
  Result<bool> NodeAlive(const std::string& node) override;
  void NoteHint(MatchId match, AccountId player, int kind) override;
  std::vector<std::pair<AccountId, int>> HintsBought(MatchId match) override;
  void OnCommand(std::function<void(const std::string&)> handler) override;
  void OnDeliveredFromElsewhere(std::function<void(AccountId, Queue, const std::string&)> handler) override;
  void OnReconnect(std::function<bool()> handler) override;

  void StopListening() override;
  void AwaitListening(AccountId player) override;
  void PlayerArrived(AccountId player) override;
  void PlayerLeft(AccountId player) override;

  // For tests: true once the subscriber listens to the player's channel.
  bool Listening(AccountId player);

 private:
  RedisBus(RedisAddress address, std::string node, Outbox& sessions_here, Log& log);
  Result<RedisReply> Script(const char* script, const std::vector<std::string>& keys, const std::vector<std::string>& args);
  void Publish();  // the publisher thread
  void QueuePublish(std::string channel, std::string payload);  // for the publisher thread, in order
  void Subscribe();
  bool SubscribeOnce(std::string& why);  // one connection's life; false when it broke
  // The steps of SubscribeOnce; the senders are false when the connection broke.
  static bool SendSubscription(redisContext* context, const char* verb, const std::vector<std::string>& channels);
  bool SendSubscriptionChanges(redisContext* context);
  void HandleSubscriberReplies(redisContext* context);
  void Received(const std::string& channel, const std::string& payload);

  RedisAddress address_;
  std::string node_;
  Outbox& sessions_here_;  // this node's sessions (the realtime broker)
  Log& log_;
  std::string delivery_prefix_;  // + player: messages for a player's sessions
  std::string command_prefix_;   // + node: commands forwarded to the node
  RedisLinks commands_;  // connected as each is first used
  RedisLink publisher_link_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> stop_listening_{false};

  std::mutex publish_mutex_;
  std::condition_variable publish_wake_;
  std::deque<std::pair<std::string, std::string>> outgoing_;  // channel, payload
  std::size_t dropped_ = 0;
  std::function<bool()> on_reconnect_;  // guarded by publish_mutex_
  bool publisher_was_down_ = false;     // guarded by publish_mutex_
  std::mutex callback_mutex_;           // held while the reconnect handler runs

  std::mutex subscribe_mutex_;
  std::condition_variable listening_changed_;
  std::map<AccountId, int> local_players_;  // sessions on this node, per player
  std::set<AccountId> listening_;
  std::deque<std::pair<bool, AccountId>> subscription_changes_;  // subscribe (true) or not
  int wake_fd_ = -1;
  std::function<void(const std::string&)> on_command_;
  std::function<void(AccountId, Queue, const std::string&)> on_delivered_;  // guarded by subscribe_mutex_
  bool subscriber_down_ = false;  // subscriber thread only

  std::thread publisher_;
  std::thread subscriber_;
};

}  // namespace wordgame::server
