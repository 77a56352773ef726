#pragma once
// Network reachability: whether the device has a usable network. The real implementation asks the
// operating system; automation and tests can force the answer.
#include <optional>

namespace wordgame {

class Reachability {
 public:
  virtual ~Reachability() = default;
  // True when the network is reachable (or the override says so).
  virtual bool reachable() = 0;
  // Forces reachable() to the given answer; std::nullopt returns to the real query.
  virtual void setOverride(std::optional<bool> forced) = 0;
};

}  // namespace wordgame
