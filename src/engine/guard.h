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

}  // namespace wordgame
