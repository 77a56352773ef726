// HAProxy from the distribution in front of several nodes, as operators run it: TCP mode (TLS
// passes through to the nodes, the WebSocket upgrade with it), each node checked on its admin
// port's /readyz, a connection to a node that is down sent to another. Started on a free
// loopback port for one test and stopped with it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wordgame::server::testing {

struct HaproxyBackend {
  std::string name;
  int port = 0;        // the node's TLS port
  int admin_port = 0;  // its health and metrics port
};

class HaproxyFront {
 public:
  // The haproxy program, or empty when it is not installed.
  static std::string Program();
  // `balance` is HAProxy's algorithm ("roundrobin"; "first" keeps every connection on the first
  // node that is up, so a test knows where its players are). Null (with `error`) when it does not
  // come up.
  static std::unique_ptr<HaproxyFront> Start(const std::vector<HaproxyBackend>& nodes, const std::string& balance,
                                             std::string* error);
  // One HAProxy with a front port per order of the same nodes (with "first", front i sends its
  // connections to the first node of orders[i] that is up): players who must start on different
  // nodes each come in through a port of their own, and every one fails over like the others.
  static std::unique_ptr<HaproxyFront> Start(const std::vector<std::vector<HaproxyBackend>>& orders,
                                             const std::string& balance, std::string* error);
  ~HaproxyFront();
  HaproxyFront(const HaproxyFront&) = delete;
  HaproxyFront& operator=(const HaproxyFront&) = delete;

  int port(std::size_t front = 0) const { return ports_.at(front); }
  std::string Log() const;
  // The configuration it runs, as docs/server.md gives it for production (with test timings).
  static std::string Config(const std::vector<std::vector<HaproxyBackend>>& orders, const std::string& balance,
                            const std::vector<int>& ports);

 private:
  HaproxyFront() = default;
  pid_t pid_ = -1;
  std::vector<int> ports_;
  std::filesystem::path dir_;
};

}  // namespace wordgame::server::testing
