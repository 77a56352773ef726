#include "net/broker.h"

#include <vector>

namespace wordgame::server {

void Broker::Attach(AccountId account, const std::shared_ptr<QueueSink>& sink) {
  std::lock_guard lock(mutex_);
  sinks_.emplace(account, sink);
}

void Broker::Detach(AccountId account, const QueueSink* sink) {
  std::lock_guard lock(mutex_);
  auto [first, last] = sinks_.equal_range(account);
  for (auto it = first; it != last;) {
    auto held = it->second.lock();
    if (!held || held.get() == sink)
      it = sinks_.erase(it);
    else
      ++it;
  }
}

void Broker::Send(AccountId to, Queue queue, const std::string& json_body) {
  std::vector<std::shared_ptr<QueueSink>> targets;
  {
    std::lock_guard lock(mutex_);
    auto [first, last] = sinks_.equal_range(to);
    for (auto it = first; it != last; ++it)
      if (auto sink = it->second.lock()) targets.push_back(std::move(sink));
  }
  for (auto& sink : targets) sink->Deliver(queue, json_body);
}

std::size_t Broker::Sessions() const {
  std::lock_guard lock(mutex_);
  return sinks_.size();
}

}  // namespace wordgame::server
