#pragma once
// WebSocketClient on Boost.Beast over OpenSSL (wss only).
//
// Threads: every client owns one io thread that runs its Asio io_context; all connection state
// lives on one strand of it. `connect`, `close`, `send` and `ping` may be called from any thread:
// they only post work to the strand. `onMessage` runs on the io thread; `onOpen`, `onError` and
// `onClose` are handed to the executor. One thread per client keeps a slow handler of one
// connection from delaying another, and lets the destructor end everything with one join.
//
// TLS: 1.2 only; the chain is verified against `caFile` (else the system store) and the peer's
// name against the URL's host (an IP address is matched against the certificate's IP entries);
// SNI is sent for host names. Each stage (resolve, TCP connect, TLS, WebSocket handshake, close)
// has its own time-out of `handshakeTimeout`.
//
// Ownership: the client is destroyed on the executor's thread (the main thread in the game). The
// destructor closes the socket without a close handshake, joins the io thread, and drops
// notifications still waiting in the executor, so no handler runs after destruction.
#include <memory>

#include "common/result.h"
#include "platform/websocket_client.h"

namespace wordgame {

// The parts of a "wss://host[:port]/path?query" address.
struct WebSocketAddress {
  std::string host;    // without brackets for IPv6
  std::string port;    // "443" when absent
  std::string target;  // path and query, at least "/"
  // "wss://host:port/path" without the query, which may carry the access token.
  std::string loggable() const;
};

Result<WebSocketAddress> parseWebSocketAddress(const std::string& url);

class BeastWebSocketClient final : public WebSocketClient {
 public:
  // Fails on a malformed address or a missing executor. The CA file is read at every connect: an
  // attempt while it cannot be read fails ("TLS: cannot read the CA file ...").
  static Result<std::unique_ptr<BeastWebSocketClient>> create(WebSocketOptions options);
  ~BeastWebSocketClient() override;

  BeastWebSocketClient(const BeastWebSocketClient&) = delete;
  BeastWebSocketClient& operator=(const BeastWebSocketClient&) = delete;

  void setHandlers(WebSocketHandlers handlers) override;
  void connect() override;
  void close() override;
  Result<void> send(std::string text) override;
  void ping(std::chrono::milliseconds wait, std::function<void(bool answered)> done) override;
  WebSocketState state() const override;

  struct Impl;  // defined in the .cpp

 private:
  explicit BeastWebSocketClient(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace wordgame
