#pragma once
// InvokeQueue: delayed calls bound to components. Due calls run in due order (ties in the order
// they were made), game-time calls before real-time calls. A call whose component is destroyed
// is dropped.
//
// A waiting call costs nothing per frame: the calls sit in one min-heap per clock keyed by (due,
// order made), and a frame looks only at the heap tops. A cancelled call leaves its heap slot
// behind and is skipped when that slot comes up; calls are also indexed by owner, so a
// component going away cancels its own calls without a walk over everyone's.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/time.h"

namespace wordgame {

class Log;

class InvokeQueue {
 public:
  InvokeId add(Component& owner, std::function<void()> fn, double due, double interval,
               Clock clock);
  void cancel(InvokeId id);
  void cancelAll(const Component& owner);
  bool pending(InvokeId id) const;
  // Runs every call due at `gameNow` / `realNow`; calls added while running wait for a later
  // frame. A call that throws is logged and the rest still run.
  void runDue(double gameNow, double realNow, Log& log);
  // Calls not yet run or cancelled (a repeating call counts until it is cancelled).
  std::size_t size() const { return entries_.size(); }
  // The earliest due time of the calls on `clock`, if any: what an idle frame loop may wait for.
  std::optional<double> nextDue(Clock clock);

 private:
  struct Entry {
    std::uint64_t sequence;
    Component* owner;
    std::shared_ptr<Liveness> ownerLife;
    std::function<void()> fn;
    double due;
    double interval;  // 0: once
    Clock clock;
  };
  struct Slot {
    double due;
    std::uint64_t sequence;
    InvokeId id;
  };
  std::vector<Slot>& heap(Clock clock) { return clock == Clock::Game ? gameHeap_ : realHeap_; }
  void schedule(InvokeId id, const Entry& entry);
  // Drops the heap tops whose call is gone, so top() names a waiting call.
  void dropStaleTops(std::vector<Slot>& slots);
  void runClock(Clock clock, double now, Log& log);
  void erase(InvokeId id);

  std::unordered_map<InvokeId, Entry> entries_;
  std::unordered_map<const Component*, std::vector<InvokeId>> byOwner_;
  std::vector<Slot> gameHeap_;
  std::vector<Slot> realHeap_;
  InvokeId nextId_ = 1;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace wordgame
