#include "engine/invoke_queue.h"

#include <algorithm>

#include "engine/guard.h"

namespace wordgame {
namespace {
// std::push_heap keeps the largest on top; this order puts the earliest (due, sequence) there.
struct LaterFirst {
  template <class S>
  bool operator()(const S& a, const S& b) const {
    return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
  }
};

}  // namespace

InvokeId InvokeQueue::add(Component& owner, std::function<void()> fn, double due, double interval,
                          Clock clock) {
  const InvokeId id = nextId_++;
  Entry& entry = entries_.emplace(id, Entry{nextSequence_++, &owner, owner.liveness(), std::move(fn), due,
                                            interval > 0 ? interval : 0, clock})
                     .first->second;
  byOwner_[&owner].push_back(id);
  schedule(id, entry);
  return id;
}

void InvokeQueue::schedule(InvokeId id, const Entry& entry) {
  std::vector<Slot>& slots = heap(entry.clock);
  // Cancelled calls far in the future would pile up (a timer restarted every frame): when the
  // heap holds many more slots than calls, it is rebuilt from the calls.
  if (slots.size() > 2 * entries_.size() + 64) {
    std::erase_if(slots, [this](const Slot& slot) {
      auto it = entries_.find(slot.id);
      return it == entries_.end() || it->second.due != slot.due;
    });
    std::make_heap(slots.begin(), slots.end(), LaterFirst{});
  }
  slots.push_back(Slot{entry.due, entry.sequence, id});
  std::push_heap(slots.begin(), slots.end(), LaterFirst{});
}

void InvokeQueue::erase(InvokeId id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  if (auto owned = byOwner_.find(it->second.owner); owned != byOwner_.end()) {
    std::vector<InvokeId>& ids = owned->second;
    if (auto at = std::find(ids.begin(), ids.end(), id); at != ids.end()) {
      *at = ids.back();
      ids.pop_back();
    }
    if (ids.empty()) byOwner_.erase(owned);
  }
  entries_.erase(it);
}

void InvokeQueue::cancel(InvokeId id) { erase(id); }

void InvokeQueue::cancelAll(const Component& owner) {
  auto owned = byOwner_.find(&owner);
  if (owned == byOwner_.end()) return;
  const std::vector<InvokeId> ids = std::move(owned->second);
  byOwner_.erase(owned);
  for (InvokeId id : ids) entries_.erase(id);
}

bool InvokeQueue::pending(InvokeId id) const {
  auto it = entries_.find(id);
  return it != entries_.end() && it->second.ownerLife->alive;
}

void InvokeQueue::dropStaleTops(std::vector<Slot>& slots) {
  while (!slots.empty()) {
    auto it = entries_.find(slots.front().id);
    if (it != entries_.end() && it->second.ownerLife->alive && it->second.due == slots.front().due) return;
    // A call whose owner died without cancelling is let go here.
    if (it != entries_.end() && !it->second.ownerLife->alive) erase(slots.front().id);
    std::pop_heap(slots.begin(), slots.end(), LaterFirst{});
    slots.pop_back();
  }
}

std::optional<double> InvokeQueue::nextDue(Clock clock) {
  std::vector<Slot>& slots = heap(clock);
  dropStaleTops(slots);
  if (slots.empty()) return std::nullopt;
  return slots.front().due;
}

void InvokeQueue::runDue(double gameNow, double realNow, Log& log) {
  runClock(Clock::Game, gameNow, log);
  runClock(Clock::Real, realNow, log);
}

void InvokeQueue::runClock(Clock clock, double now, Log& log) {
  // Only calls due before the first one runs are taken: a call added (or a repeating call
  // rescheduled) while they run waits for a later frame, even when it is due already.
  std::vector<Slot>& slots = heap(clock);
  std::vector<InvokeId> due;
  for (dropStaleTops(slots); !slots.empty() && slots.front().due <= now + kDueTolerance; dropStaleTops(slots)) {
    due.push_back(slots.front().id);
    std::pop_heap(slots.begin(), slots.end(), LaterFirst{});
    slots.pop_back();
  }
  for (InvokeId id : due) {
    // Looked up afresh: an earlier call may have cancelled this one or added others.
    auto it = entries_.find(id);
    if (it == entries_.end()) continue;
    Entry& entry = it->second;
    if (!entry.ownerLife->alive) {
      erase(id);
      continue;
    }
    Component* owner = entry.owner;
    std::function<void()> fn;
    if (entry.interval > 0) {
      entry.due += entry.interval;
      schedule(id, entry);
      fn = entry.fn;  // a copy: the call may cancel its own entry
    } else {
      fn = std::move(entry.fn);
      erase(id);
    }
    guarded(log, fn, [owner] { return "a delayed call of " + owner->typeName(); });
  }
}

}  // namespace wordgame
