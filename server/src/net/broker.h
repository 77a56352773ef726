// Who is connected as whom. The game sends to an account; the broker hands the message to every
// realtime session of that account, each of which frames it for its own subscription.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "core/outbox.h"

namespace wordgame::server {

class QueueSink {
 public:
  virtual ~QueueSink() = default;
  // Called from any thread; the sink moves the work onto its own strand.
  virtual void Deliver(Queue queue, const std::string& json_body) = 0;
};

class Broker final : public Outbox {
 public:
  void Attach(AccountId account, const std::shared_ptr<QueueSink>& sink);
  void Detach(AccountId account, const QueueSink* sink);
  void Send(AccountId to, Queue queue, const std::string& json_body) override;
  std::size_t Sessions() const;
  // Told when an account gets its first session here (true) or loses its last one (false), so a
  // shared bus listens for that account's messages only while it is connected here.
  void OnPresence(std::function<void(AccountId, bool)> listener) { presence_ = std::move(listener); }

 private:
  std::function<void(AccountId, bool)> presence_;  // set before any session exists
  mutable std::mutex mutex_;
  std::multimap<AccountId, std::weak_ptr<QueueSink>> sinks_;
};

}  // namespace wordgame::server
