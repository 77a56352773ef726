/*
 * Keeps a weak reference to each session's sink under its account, so the broker never prolongs a
 * session's life. Attach and Detach change the map under the mutex and report an account's first
 * and last entry; Send fans a message out to the sinks still alive.
 */
#include "net/broker.h"

#include <vector>

namespace wordgame::server {

void Broker::Attach(AccountId account, const std::shared_ptr<QueueSink>& sink) {
  bool first = false;
  {
    std::lock_guard lock(mutex_);
    first = sinks_.count(account) == 0;
    sinks_.emplace(account, sink);
  }
  // Called after the lock is released, so a listener may call back into the broker without
  // deadlocking.
  if (first && presence_) presence_(account, true);
}

void Broker::Detach(AccountId account, const QueueSink* sink) {
  bool gone = false;
  {
    std::lock_guard lock(mutex_);
    auto [first, last] = sinks_.equal_range(account);
    bool erased = false;
    for (auto it = first; it != last;) {
      // A sink already destroyed is compared by address only; it is never used.
      bool dead = it->second.expired();
      if (dead || it->second.lock().get() == sink) {
        it = sinks_.erase(it);
        erased = true;
      } else {
        ++it;
      }
    }
    // A Detach that erased nothing must not report the account as gone a second time.
    gone = erased && sinks_.count(account) == 0;
  }
  if (gone && presence_) presence_(account, false);
}

void Broker::Send(AccountId to, Queue queue, const std::string& json_body) {
  std::vector<std::shared_ptr<QueueSink>> targets;
  {
    std::lock_guard lock(mutex_);
    auto [first, last] = sinks_.equal_range(to);
    for (auto it = first; it != last; ++it)
      if (auto sink = it->second.lock()) targets.push_back(std::move(sink));
  }
  // The shared pointers keep each sink alive through its delivery, which runs outside the lock.
  for (auto& sink : targets) sink->Deliver(queue, json_body);
}

std::size_t Broker::Sessions() const {
  std::lock_guard lock(mutex_);
  return sinks_.size();
}

}  // namespace wordgame::server
