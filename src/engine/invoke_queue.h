#pragma once
// InvokeQueue: delayed calls bound to components. Due calls run in due order (ties in the order
// they were made), game-time calls before real-time calls. A call whose component is destroyed
// is dropped.
#include <cstdint>
#include <functional>
#include <memory>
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
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    InvokeId id;
    std::uint64_t sequence;
    Component* owner;
    std::shared_ptr<Liveness> ownerLife;
    std::function<void()> fn;
    double due;
    double interval;  // 0: once
    Clock clock;
    bool cancelled = false;
  };
  void runClock(Clock clock, double now, Log& log);
  void compact();

  std::vector<Entry> entries_;
  InvokeId nextId_ = 1;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace wordgame
