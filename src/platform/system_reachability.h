#pragma once
// Reachability from the operating system: the network counts as reachable when an interface
// other than loopback is up and running and carries a route (IPv4 /proc/net/route or IPv6
// /proc/net/ipv6_route). When the game server itself is on a loopback address, a running
// loopback interface is enough: the server can be reached without any outside network.
//
// The answer is cached for `refreshSeconds` of steady time, because the connectivity watch asks
// every frame and the kernel tables need a few file reads.
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "platform/reachability.h"

namespace wordgame {

struct ReachabilityOptions {
  bool serverOnLoopback = false;
  double refreshSeconds = 0.5;
  std::string procNetDir = "/proc/net";  // tests point this at fixture tables
};

class SystemReachability final : public Reachability {
 public:
  explicit SystemReachability(ReachabilityOptions options = {});

  bool reachable() override;
  void setOverride(std::optional<bool> forced) override;

  // The uncached query.
  bool queryNow() const;

 private:
  ReachabilityOptions options_;
  std::mutex mutex_;
  std::optional<bool> override_;
  std::optional<bool> cached_;
  std::chrono::steady_clock::time_point cachedAt_{};
};

// Interface names with a usable route in the kernel's route tables under `procNetDir`
// (exposed for tests).
bool routeTableHasInterface(const std::string& procNetDir, const std::string& interfaceName);

// True when `host` (from a URL; may carry a port or brackets) is a loopback address or
// "localhost".
bool isLoopbackHost(std::string host);

}  // namespace wordgame
