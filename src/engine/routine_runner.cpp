#include "engine/routine_runner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/guard.h"
#include "engine/log.h"
#include "engine/object.h"

namespace wordgame {
namespace {
// std::push_heap keeps the largest on top; this order puts the earliest deadline there (ties:
// the routine started first).
struct LaterFirst {
  template <class S>
  bool operator()(const S& a, const S& b) const {
    return a.deadline != b.deadline ? a.deadline > b.deadline : a.id > b.id;
  }
};

}  // namespace

Routine::CoHandle RoutineRunner::leaf(Routine::CoHandle root) {
  Routine::CoHandle h = root;
  while (h.promise().child) h = h.promise().child;
  return h;
}

void RoutineRunner::noteWait(Routine::CoHandle root, std::uint64_t frame, double gameNow,
                             double realNow) {
  auto& p = leaf(root).promise();
  p.suspendedFrame = frame;
  if (!p.deadlineSet) {
    if (p.wait == WaitKind::GameSeconds) p.deadline = gameNow + p.seconds;
    if (p.wait == WaitKind::RealSeconds) p.deadline = realNow + p.seconds;
    p.deadlineSet = true;
  }
}

RoutineId RoutineRunner::start(Component& owner, std::unique_ptr<RoutineCallableBase> callable,
                               std::uint64_t frame, double gameNow, double realNow, Log& log) {
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = &owner;
  entry->callable = std::move(callable);
  // The callable runs game code before the routine's first line (argument evaluation, a lambda
  // body that builds the routine): what it throws ends this start only.
  guarded(log, [&] { entry->routine = entry->callable->call(); },
          [&] { return "starting a routine of " + owner.typeName(); });
  if (!entry->routine.valid()) return 0;
  Entry& started = *entry;
  const RoutineId id = entry->id;
  // Kept before the first step, so the routine can stop itself (or be stopped) while it runs.
  entries_.emplace(id, std::move(entry));
  byOwner_[&owner].push_back(id);
  if (step(started, frame, gameNow, realNow, log)) file(started);
  return id;
}

bool RoutineRunner::step(Entry& entry, std::uint64_t frame, double gameNow, double realNow,
                         Log& log) {
  Routine::CoHandle root = entry.routine.handle();
  {
    ScopedDepth running(running_);
    leaf(root).resume();
  }
  if (root.done()) {
    if (root.promise().exception) {
      std::string what = "unknown exception";
      try {
        std::rethrow_exception(root.promise().exception);
      } catch (const std::exception& e) {
        what = e.what();
      } catch (...) {
      }
      log.line("routine of " + entry.owner->typeName() + " ended by an exception: " + what);
    }
    markStopped(entry);
    return false;
  }
  if (entry.stopped) return false;
  noteWait(root, frame, gameNow, realNow);
  return true;
}

void RoutineRunner::file(const Entry& entry) {
  const auto& p = leaf(entry.routine.handle()).promise();
  if (p.wait == WaitKind::GameSeconds || p.wait == WaitKind::RealSeconds) {
    std::vector<Slot>& slots = heap(p.wait == WaitKind::GameSeconds ? Clock::Game : Clock::Real);
    // Stopped routines leave their slots behind until they come up; when they far outnumber
    // the routines (a long wait restarted again and again), the heap is rebuilt without them.
    if (slots.size() > 2 * entries_.size() + 64) {
      std::erase_if(slots, [this](const Slot& slot) {
        auto it = entries_.find(slot.id);
        return it == entries_.end() || it->second->stopped;
      });
      std::make_heap(slots.begin(), slots.end(), LaterFirst{});
    }
    slots.push_back(Slot{p.deadline, entry.id});
    std::push_heap(slots.begin(), slots.end(), LaterFirst{});
  } else {
    polled_.push_back(entry.id);
  }
}

bool RoutineRunner::untilHolds(Entry& entry, const std::function<bool()>& predicate, Log& log) {
  bool holds = false;
  bool threw = true;
  guarded(log, [&] {
    holds = predicate();
    threw = false;
  }, [&] { return "the until() condition of a routine of " + entry.owner->typeName(); });
  // A condition that throws would throw again every frame: its routine ends here.
  if (threw) markStopped(entry);
  return holds;
}

void RoutineRunner::markStopped(Entry& entry) {
  entry.stopped = true;
  needsSweep_ = true;
}

void RoutineRunner::stop(RoutineId id) {
  if (auto it = entries_.find(id); it != entries_.end()) markStopped(*it->second);
}

void RoutineRunner::stopAll(const Component& owner) {
  auto owned = byOwner_.find(&owner);
  if (owned == byOwner_.end()) return;
  for (RoutineId id : owned->second) {
    if (auto it = entries_.find(id); it != entries_.end()) markStopped(*it->second);
  }
}

bool RoutineRunner::running(RoutineId id) const {
  auto it = entries_.find(id);
  return it != entries_.end() && !it->second->stopped && !it->second->routine.done();
}

void RoutineRunner::dropStaleTops(std::vector<Slot>& slots) {
  while (!slots.empty()) {
    auto it = entries_.find(slots.front().id);
    if (it != entries_.end() && !it->second->stopped) return;
    std::pop_heap(slots.begin(), slots.end(), LaterFirst{});
    slots.pop_back();
  }
}

void RoutineRunner::popDue(std::vector<Slot>& slots, double now, std::vector<RoutineId>& out) {
  for (dropStaleTops(slots); !slots.empty() && now + kDueTolerance >= slots.front().deadline; dropStaleTops(slots)) {
    out.push_back(slots.front().id);
    std::pop_heap(slots.begin(), slots.end(), LaterFirst{});
    slots.pop_back();
  }
}

std::optional<double> RoutineRunner::nextDeadline(Clock clock) {
  std::vector<Slot>& slots = heap(clock);
  dropStaleTops(slots);
  if (slots.empty()) return std::nullopt;
  return slots.front().deadline;
}

void RoutineRunner::resumeDue(std::uint64_t frame, double gameNow, double realNow, Log& log) {
  // The routines that may be ready, in the order they were started; routines started while
  // these run are not among them (they ran their first step already).
  std::vector<RoutineId> candidates;
  candidates.swap(polled_);
  popDue(gameHeap_, gameNow, candidates);
  popDue(realHeap_, realNow, candidates);
  std::sort(candidates.begin(), candidates.end());
  for (RoutineId id : candidates) {
    auto it = entries_.find(id);
    if (it == entries_.end()) continue;
    Entry& e = *it->second;
    if (e.stopped || e.routine.done()) continue;
    auto& p = leaf(e.routine.handle()).promise();
    bool ready = frame > p.suspendedFrame;  // a wait never ends in the frame it began
    if (ready) {
      switch (p.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
          break;
        case WaitKind::GameSeconds:
          ready = gameNow + kDueTolerance >= p.deadline;
          break;
        case WaitKind::RealSeconds:
          ready = realNow + kDueTolerance >= p.deadline;
          break;
        case WaitKind::Until:
          ready = !p.predicate || untilHolds(e, p.predicate, log);
          break;
      }
    }
    if (e.stopped) continue;  // the predicate stopped it
    if (!ready) {
      file(e);
      continue;
    }
    p.wait = WaitKind::None;
    p.predicate = nullptr;
    if (step(e, frame, gameNow, realNow, log)) file(e);
  }
  sweep();
}

void RoutineRunner::sweep() {
  if (running_ > 0 || !needsSweep_) return;
  needsSweep_ = false;
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Entry& e = *it->second;
    if (!e.stopped && !e.routine.done()) {
      ++it;
      continue;
    }
    if (auto owned = byOwner_.find(e.owner); owned != byOwner_.end()) {
      std::erase(owned->second, e.id);
      if (owned->second.empty()) byOwner_.erase(owned);
    }
    it = entries_.erase(it);
  }
  std::erase_if(polled_, [this](RoutineId id) { return !entries_.contains(id); });
}

}  // namespace wordgame
