#pragma once
// Runs game code so that an exception it throws (a failed JSON read, a bad optional access)
// ends that one call with a log line instead of the whole game; the frame goes on. The name of
// what ran is only built when something threw, so the common path costs nothing.
#include <exception>
#include <string>

#include "engine/log.h"

namespace wordgame {

template <class F, class Name>
void guarded(Log& log, F&& fn, Name&& name) {
  try {
    fn();
  } catch (const std::exception& e) {
    log.line(std::string(name()) + " threw: " + e.what());
  } catch (...) {
    log.line(std::string(name()) + " threw a non-standard exception");
  }
}

// Raises a depth counter for one scope and lowers it however the scope ends, so an exception
// that escapes game code can never leave the engine believing it is still inside a hook.
class ScopedDepth {
 public:
  explicit ScopedDepth(int& counter) : counter_(counter) { ++counter_; }
  ~ScopedDepth() { --counter_; }
  ScopedDepth(const ScopedDepth&) = delete;
  ScopedDepth& operator=(const ScopedDepth&) = delete;

 private:
  int& counter_;
};

// The same for a flag: set for one scope, cleared however it ends.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = false; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace wordgame
