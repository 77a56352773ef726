/*
 * Pairs players from one in-memory list of waiters per league, longest wait at the front. Join
 * takes the front waiter or appends the player, while Leave and TakeWaitingSince remove waiters
 * and Requeue puts one back. The public methods here hold mutex_ for their whole run, and Queued
 * relies on its caller holding it, as std::mutex cannot be locked twice by one thread.
 */
#include "bus/local_bus.h"

#include <algorithm>

namespace wordgame::server {

bool LocalBus::Queued(AccountId player) const {
  for (const auto& [league, waiters] : queues_)
    for (const auto& waiter : waiters)
      if (waiter.player == player) return true;
  return false;
}

Result<JoinResult> LocalBus::Join(int league, AccountId player, TimePoint now) {
  std::lock_guard lock(mutex_);
  // Looks through all leagues, so a player waits in one at a time and cannot be paired with
  // themselves.
  if (Queued(player)) return JoinResult{JoinKind::AlreadyWaiting};
  auto& waiters = queues_[league];
  if (!waiters.empty()) {
    AccountId rival = waiters.front().player;
    waiters.erase(waiters.begin());
    return JoinResult{JoinKind::Paired, rival};
  }
  waiters.push_back({player, now});
  return JoinResult{JoinKind::Queued};
}

Result<bool> LocalBus::Leave(AccountId player) {
  std::lock_guard lock(mutex_);
  for (auto& [league, waiters] : queues_)
    if (std::erase_if(waiters, [&](const Waiter& w) { return w.player == player; }) > 0) return true;
  return false;
}

Result<bool> LocalBus::IsWaiting(AccountId player) {
  std::lock_guard lock(mutex_);
  return Queued(player);
}

Result<void> LocalBus::Requeue(int league, AccountId player, TimePoint since) {
  std::lock_guard lock(mutex_);
  auto& waiters = queues_[league];
  // Going back in front with the old `since` keeps the order TakeWaitingSince needs, as it tests
  // the front waiter alone.
  waiters.insert(waiters.begin(), {player, since});
  return {};
}

Result<std::optional<AccountId>> LocalBus::TakeWaitingSince(int league, TimePoint cutoff) {
  std::lock_guard lock(mutex_);
  auto& waiters = queues_[league];
  // A waiter since 10:00:05 is taken at cutoff 10:00:05 but stays at cutoff 10:00:04.
  if (waiters.empty() || waiters.front().since > cutoff) return std::optional<AccountId>{};
  AccountId player = waiters.front().player;
  waiters.erase(waiters.begin());
  return std::optional<AccountId>{player};
}

std::size_t LocalBus::WaitingCount() {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& [league, waiters] : queues_) n += waiters.size();
  return n;
}

}  // namespace wordgame::server
