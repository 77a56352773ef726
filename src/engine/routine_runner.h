#pragma once
// RoutineRunner: the running routines of all components, resumed once per frame in the routines
// phase. A stopped routine is never resumed again; its coroutine frame is freed at the next
// sweep (never while it runs).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"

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

 private:
  struct Entry {
    RoutineId id;
    Component* owner;
    std::unique_ptr<RoutineCallableBase> callable;  // declared before `routine`: outlives it
    Routine routine;
    bool stopped = false;
  };
  // Runs one step; false when the routine has ended.
  bool step(Entry& entry, std::uint64_t frame, double gameNow, double realNow, Log& log);
  static void noteWait(Routine::CoHandle root, std::uint64_t frame, double gameNow,
                       double realNow);
  static Routine::CoHandle leaf(Routine::CoHandle root);
  // Asks an until() condition; one that throws is logged and stops its routine.
  static bool untilHolds(Entry& entry, const std::function<bool()>& predicate, Log& log);

  std::vector<std::unique_ptr<Entry>> entries_;
  RoutineId nextId_ = 1;
  int running_ = 0;  // > 0 while a step runs: sweeping waits
};

}  // namespace wordgame
