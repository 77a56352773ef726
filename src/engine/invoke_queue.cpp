#include "engine/invoke_queue.h"

#include <algorithm>

#include "engine/guard.h"

namespace wordgame {
namespace {
// Clock readings are sums of frame steps; a call due at 1.0 s must not wait an extra frame
// because ten steps of 0.1 s add up to 0.9999999999.
constexpr double kTimeTolerance = 1e-9;
}  // namespace

InvokeId InvokeQueue::add(Component& owner, std::function<void()> fn, double due, double interval,
                          Clock clock) {
  const InvokeId id = nextId_++;
  entries_.push_back(Entry{id, nextSequence_++, &owner, owner.liveness(), std::move(fn), due,
                           interval > 0 ? interval : 0, clock});
  return id;
}

void InvokeQueue::cancel(InvokeId id) {
  for (auto& e : entries_) {
    if (e.id == id) e.cancelled = true;
  }
}

void InvokeQueue::cancelAll(const Component& owner) {
  for (auto& e : entries_) {
    if (e.owner == &owner) e.cancelled = true;
  }
}

bool InvokeQueue::pending(InvokeId id) const {
  for (const auto& e : entries_) {
    if (e.id == id) return !e.cancelled && e.ownerLife->alive;
  }
  return false;
}

void InvokeQueue::runDue(double gameNow, double realNow, Log& log) {
  runClock(Clock::Game, gameNow, log);
  runClock(Clock::Real, realNow, log);
  compact();
}

void InvokeQueue::runClock(Clock clock, double now, Log& log) {
  // Only calls present now are considered; the vector may grow while they run, so entries are
  // reached by index, never by a reference held across a call.
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.clock == clock && !e.cancelled && e.ownerLife->alive && e.due <= now + kTimeTolerance) due.push_back(i);
  }
  std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
    const Entry& x = entries_[a];
    const Entry& y = entries_[b];
    return x.due != y.due ? x.due < y.due : x.sequence < y.sequence;
  });
  for (std::size_t i : due) {
    if (entries_[i].cancelled || !entries_[i].ownerLife->alive) continue;
    if (entries_[i].interval > 0) {
      entries_[i].due += entries_[i].interval;
      Component* owner = entries_[i].owner;
      auto fn = entries_[i].fn;  // a copy: the call may cancel its own entry
      guarded(log, fn, [owner] { return "a delayed call of " + owner->typeName(); });
    } else {
      entries_[i].cancelled = true;
      Component* owner = entries_[i].owner;
      auto fn = std::move(entries_[i].fn);
      guarded(log, fn, [owner] { return "a delayed call of " + owner->typeName(); });
    }
  }
}

void InvokeQueue::compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.cancelled || !e.ownerLife->alive; });
}

}  // namespace wordgame
