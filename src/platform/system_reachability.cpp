/*
 * Answers whether the network can be reached by joining two sources: the interface list from
 * getifaddrs and the kernel's route tables read as text. An outside interface counts only when it
 * is running and also has a route that is up. The result is cached under a mutex, and a forced
 * answer takes precedence over both the cache and a new query.
 */
#include "platform/system_reachability.h"

#include <arpa/inet.h>
#include <algorithm>
#include <ifaddrs.h>
#include <net/if.h>

#include <fstream>
#include <set>
#include <sstream>

namespace wordgame {
namespace {

constexpr unsigned kRouteUp = 0x0001;  // RTF_UP

// Interfaces that are up and running, with the loopback ones apart.
struct RunningInterfaces {
  std::set<std::string> outside;
  bool loopback = false;
};

// If getifaddrs fails, the result is empty and counts as no network. The list holds one entry per
// address, so an interface with both IPv4 and IPv6 addresses comes up repeatedly; the set keeps
// its name once.
RunningInterfaces runningInterfaces() {
  RunningInterfaces found;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return found;
  for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    const unsigned flags = entry->ifa_flags;
    if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || entry->ifa_name == nullptr) continue;
    if (entry->ifa_addr == nullptr) continue;
    const int family = entry->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    if ((flags & IFF_LOOPBACK) != 0) found.loopback = true;
    else found.outside.insert(entry->ifa_name);
  }
  freeifaddrs(list);
  return found;
}

bool ipv4RouteVia(const std::string& file, const std::string& name) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);  // column titles
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string iface, destination, gateway, flags;
    if (!(fields >> iface >> destination >> gateway >> flags)) continue;
    if (iface != name) continue;
    // The flags column is hexadecimal text: "0003" gives 3, whose lowest bit marks the route as
    // up.
    unsigned value = 0;
    std::istringstream(flags) >> std::hex >> value;
    if ((value & kRouteUp) != 0) return true;
  }
  return false;
}

// ipv6_route columns: dest plen src plen nexthop metric refcnt use flags device.
bool ipv6RouteVia(const std::string& file, const std::string& name) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string column[10];
    int count = 0;
    while (count < 10 && fields >> column[count]) ++count;
    if (count < 10 || column[9] != name) continue;
    unsigned value = 0;
    std::istringstream(column[8]) >> std::hex >> value;
    // Link-local routes alone (fe80::/64) do not reach anything beyond the link.
    if ((value & kRouteUp) != 0 && !column[0].starts_with("fe80")) return true;
  }
  return false;
}

}  // namespace

bool routeTableHasInterface(const std::string& procNetDir, const std::string& interfaceName) {
  return ipv4RouteVia(procNetDir + "/route", interfaceName) ||
         ipv6RouteVia(procNetDir + "/ipv6_route", interfaceName);
}

bool isLoopbackHost(std::string host) {
  if (host.starts_with('[')) {
    const auto close = host.find(']');
    host = host.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  } else if (std::count(host.begin(), host.end(), ':') == 1) {
    host = host.substr(0, host.find(':'));  // drop the port
  }
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

SystemReachability::SystemReachability(ReachabilityOptions options) : options_(std::move(options)) {}

bool SystemReachability::queryNow() const {
  const RunningInterfaces interfaces = runningInterfaces();
  if (options_.serverOnLoopback && interfaces.loopback) return true;
  for (const auto& name : interfaces.outside) {
    if (routeTableHasInterface(options_.procNetDir, name)) return true;
  }
  return false;
}

bool SystemReachability::reachable() {
  std::lock_guard lock(mutex_);
  // The override leaves the cache untouched, so once it is cleared, an earlier answer is used
  // again if it is still younger than refreshSeconds.
  if (override_) return *override_;
  const auto now = std::chrono::steady_clock::now();
  const auto maxAge = std::chrono::duration<double>(options_.refreshSeconds);
  if (!cached_ || now - cachedAt_ >= maxAge) {
    cached_ = queryNow();
    cachedAt_ = now;
  }
  return *cached_;
}

void SystemReachability::setOverride(std::optional<bool> forced) {
  std::lock_guard lock(mutex_);
  override_ = forced;
}

}  // namespace wordgame
