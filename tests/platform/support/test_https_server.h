#pragma once
// A small HTTPS server on 127.0.0.1 for tests: one thread per connection, one request per
// connection, answers from a handler the test gives. A reply marked `hang` is never sent: the
// connection stays open until the server stops.
//
// To provoke a client time-out without racing it, hold connections (holdConnections): a held
// connection is accepted and then never served — no TLS handshake, no answer — so the client
// times out however short its time-out and however loaded the machine, and each attempt shows
// as one accepted connection.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "test_pki.h"

namespace wordgame::testing {

struct TestHttpRequest {
  std::string method;
  std::string target;                          // path and query, e.g. "/api/launch"
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

struct TestHttpReply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  bool hang = false;
};

class TestHttpsServer {
 public:
  using Handler = std::function<TestHttpReply(const TestHttpRequest&)>;

  TestHttpsServer(const TestPki& pki, Handler handler);
  ~TestHttpsServer();
  TestHttpsServer(const TestHttpsServer&) = delete;
  TestHttpsServer& operator=(const TestHttpsServer&) = delete;

  int port() const { return port_; }
  std::string baseUrl() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

  std::vector<TestHttpRequest> requests() const;
  std::size_t countTarget(const std::string& target) const;
  // The next `count` connections are held unserved until the server stops.
  void holdConnections(std::size_t count);
  // Connections accepted so far (held ones included).
  std::size_t acceptedConnections() const;
  // Waits until at least `count` connections were accepted; false when `limit` passed first.
  bool waitForConnections(std::size_t count, std::chrono::seconds limit) const;
  // Replaces the handler (used between phases of a test).
  void setHandler(Handler handler);
  void stop();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

}  // namespace wordgame::testing
