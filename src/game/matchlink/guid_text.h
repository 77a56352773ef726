#pragma once
// New random GUID texts for subscription ids and message ids: 36 characters, lower-case hex in
// groups of 8, 4, 4, 4 and 12 joined by hyphens (version 4, variant 1). Thread-safe: the receive
// thread makes ids for its subscriptions while the main thread makes them for commands.
#include <cstdint>
#include <mutex>
#include <random>
#include <string>

namespace wordgame {

class GuidSource {
 public:
  GuidSource();
  explicit GuidSource(std::uint64_t seed) : engine_(seed) {}
  std::string next();

 private:
  std::mutex mutex_;
  std::mt19937_64 engine_;
};

}  // namespace wordgame
