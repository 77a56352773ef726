#pragma once
// RoutineRunner: the running routines of all components, resumed once per frame in the routines
// phase. A stopped routine is never resumed again; its coroutine frame is freed at the next
// sweep (never while it runs).
//
// A routine waiting for seconds costs nothing per frame: it sits in a min-heap per clock keyed
// by its deadline, and a frame looks only at the heap tops. Routines waiting for the next frame
// or for a condition are kept in a list looked at every frame. Routines due in the same frame
// resume in the order they were started, as before.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/time.h"

namespace wordgame {

class Log;

class RoutineRunner {
 public:
  // Runs the routine at once up to its first wait; returns its id (the routine may already be
  // finished, in which case it is not kept).
  RoutineId start(Component& owner, std::unique_ptr<RoutineCallableBase> callable,
                  std::uint64_t frame, double gameNow, double realNow, Log& log);
  void stop(RoutineId id);
  void stopAll(const Component& owner);
  bool running(RoutineId id) const;
  // Resumes every routine whose wait is over.
  void resumeDue(std::uint64_t frame, double gameNow, double realNow, Log& log);
  // Frees the frames of stopped and finished routines.
  void sweep();
  std::size_t size() const { return entries_.size(); }
  // The earliest deadline of the routines waiting on `clock`, if any.
  std::optional<double> nextDeadline(Clock clock);
  // Some routine waits for the next frame or for a condition: every frame must look at it.
  bool anyPolled() const { return !polled_.empty(); }

 private:
  struct Entry {
    RoutineId id;
    Component* owner;
    std::unique_ptr<RoutineCallableBase> callable;  // declared before `routine`: outlives it
    Routine routine;
    bool stopped = false;
  };
  struct Slot {
    double deadline;
    RoutineId id;
  };
  // Runs one step; false when the routine has ended.
  bool step(Entry& entry, std::uint64_t frame, double gameNow, double realNow, Log& log);
  // Files a suspended routine where its wait will be looked at: a heap or the polled list.
  void file(const Entry& entry);
  void markStopped(Entry& entry);
  std::vector<Slot>& heap(Clock clock) { return clock == Clock::Game ? gameHeap_ : realHeap_; }
  void popDue(std::vector<Slot>& slots, double now, std::vector<RoutineId>& out);
  void dropStaleTops(std::vector<Slot>& slots);
  static void noteWait(Routine::CoHandle root, std::uint64_t frame, double gameNow,
                       double realNow);
  static Routine::CoHandle leaf(Routine::CoHandle root);
  // Asks an until() condition; one that throws is logged and stops its routine.
  bool untilHolds(Entry& entry, const std::function<bool()>& predicate, Log& log);

  std::unordered_map<RoutineId, std::unique_ptr<Entry>> entries_;
  std::unordered_map<const Component*, std::vector<RoutineId>> byOwner_;
  std::vector<Slot> gameHeap_;
  std::vector<Slot> realHeap_;
  std::vector<RoutineId> polled_;
  RoutineId nextId_ = 1;
  int running_ = 0;         // > 0 while a step runs: sweeping waits
  bool needsSweep_ = false; // some entry stopped or ended since the last sweep
};

}  // namespace wordgame
