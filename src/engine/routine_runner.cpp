#include "engine/routine_runner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/guard.h"
#include "engine/log.h"
#include "engine/object.h"

namespace wordgame {
namespace {
// As for delayed calls: frame steps that add up to 0.9999999999 s end a 1 s wait.
constexpr double kTimeTolerance = 1e-9;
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
  entries_.push_back(std::move(entry));
  step(started, frame, gameNow, realNow, log);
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
    entry.stopped = true;
    return false;
  }
  if (entry.stopped) return false;
  noteWait(root, frame, gameNow, realNow);
  return true;
}

bool RoutineRunner::untilHolds(Entry& entry, const std::function<bool()>& predicate, Log& log) {
  bool holds = false;
  bool threw = true;
  guarded(log, [&] {
    holds = predicate();
    threw = false;
  }, [&] { return "the until() condition of a routine of " + entry.owner->typeName(); });
  // A condition that throws would throw again every frame: its routine ends here.
  if (threw) entry.stopped = true;
  return holds;
}

void RoutineRunner::stop(RoutineId id) {
  for (auto& e : entries_) {
    if (e->id == id) e->stopped = true;
  }
}

void RoutineRunner::stopAll(const Component& owner) {
  for (auto& e : entries_) {
    if (e->owner == &owner) e->stopped = true;
  }
}

bool RoutineRunner::running(RoutineId id) const {
  for (const auto& e : entries_) {
    if (e->id == id) return !e->stopped && !e->routine.done();
  }
  return false;
}

void RoutineRunner::resumeDue(std::uint64_t frame, double gameNow, double realNow, Log& log) {
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.stopped || e.routine.done()) continue;
    auto& p = leaf(e.routine.handle()).promise();
    if (frame <= p.suspendedFrame) continue;  // a wait never ends in the frame it began
    bool ready = true;
    switch (p.wait) {
      case WaitKind::None:
      case WaitKind::NextFrame:
        break;
      case WaitKind::GameSeconds:
        ready = gameNow + kTimeTolerance >= p.deadline;
        break;
      case WaitKind::RealSeconds:
        ready = realNow + kTimeTolerance >= p.deadline;
        break;
      case WaitKind::Until:
        ready = !p.predicate || untilHolds(e, p.predicate, log);
        break;
    }
    if (!ready || e.stopped) continue;
    p.wait = WaitKind::None;
    p.predicate = nullptr;
    step(e, frame, gameNow, realNow, log);
  }
  sweep();
}

void RoutineRunner::sweep() {
  if (running_ > 0) return;
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
    return e->stopped || e->routine.done();
  });
}

}  // namespace wordgame
