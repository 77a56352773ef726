#pragma once
// A small WebSocket-over-TLS server on 127.0.0.1 for tests, on Boost.Beast with one io thread.
// It records every text it receives (from all connections, in arrival order), can send to every
// open connection, and can be told never to read, so that pings get no pong.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "test_pki.h"

namespace wordgame::testing {

struct TestWssOptions {
  unsigned short port = 0;       // 0: any free port
  bool readMessages = true;      // false: never reads after the handshake (pings stay unanswered)
  bool echo = false;             // sends every received text straight back
  int minTlsVersion = 0;         // e.g. TLS1_3_VERSION to refuse TLS 1.2 clients; 0: 1.2 and up
  std::string greeting;          // sent to every connection right after its handshake, if any
  std::size_t maxMessageBytes = 8u << 20;
};

class TestWssServer {
 public:
  explicit TestWssServer(const TestPki& pki, TestWssOptions options = {});
  ~TestWssServer();
  TestWssServer(const TestWssServer&) = delete;
  TestWssServer& operator=(const TestWssServer&) = delete;

  unsigned short port() const;
  // "wss://127.0.0.1:PORT" followed by `target`.
  std::string url(const std::string& target = "/ws") const;

  std::vector<std::string> received() const;
  // Bounded waits for what the client does; true once it happened.
  bool waitForReceived(std::size_t count, std::chrono::seconds limit = std::chrono::seconds(20)) const;
  bool waitForSessions(std::size_t count, std::chrono::seconds limit = std::chrono::seconds(20)) const;
  bool waitForNoOpenSessions(std::chrono::seconds limit = std::chrono::seconds(20)) const;

  // WebSocket handshakes accepted so far, and what the latest one showed.
  std::size_t sessions() const;
  std::string lastTarget() const;       // path and query of the upgrade request
  std::string lastServerName() const;   // the SNI the client sent ("" without one)
  std::string lastTlsVersion() const;   // e.g. "TLSv1.2"

  // To the connections whose handshake the server has finished (see waitForSessions).
  void sendToAll(const std::string& text);
  // Closes every open connection with a WebSocket close frame of `code`.
  void closeAll(unsigned short code = 1000);
  // Sends a close frame of `code` and drops the connection at once, without waiting for the
  // client's answer or ending TLS (a server that goes away right after its close).
  void closeAndDropAll(unsigned short code = 1000);
  // Stops listening and drops every connection (no close frame); also done by the destructor.
  void stop();

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace wordgame::testing
