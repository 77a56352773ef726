#pragma once
// The WebSocket client game code talks to (the realtime match channel). The real implementation
// runs Boost.Beast over OpenSSL on its own io thread; tests use a recording double. Game code never
// sees Beast or Asio types.
//
// Contract every implementation keeps:
// - `connect` returns at once; the handshake runs in the background. Success delivers `onOpen`;
//   a failed attempt delivers `onError` (the reason) and then `onClose`. An open connection that
//   ends delivers `onError` first when it ended abnormally, then `onClose`, exactly once.
// - `onOpen`, `onError` and `onClose` are delivered through the executor given at creation (in
//   the game: the engine's main-thread queue, drained at the start of a frame).
// - `onMessage` is called on the client's io thread ("the receive thread"), one message at a
//   time, in arrival order; the next message is not delivered before the call returns.
// - `send` may be called from any thread; each text leaves as one whole text message, in call
//   order. Sending while not open fails at once with a reason and sends nothing.
// - `ping` sends a ping and reports through `done` (on the io thread) whether the pong came back
//   within the given wait; on a connection that is not open it reports false at once.
// - An inbound message larger than the configured limit closes the connection (logged); the
//   client never allocates what the peer announces beyond that limit.
// - The address given at creation carries the access token in its query: it is never logged.
//   Log lines name the host and path only.
// - A client object can be connected, closed and connected again any number of times.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "common/result.h"
#include "platform/http_client.h"  // Executor

namespace wordgame {

enum class WebSocketState { Closed, Connecting, Open, Closing };

struct WebSocketHandlers {
  std::function<void()> onOpen;                                // executor
  std::function<void(const std::string& error)> onError;       // executor
  std::function<void()> onClose;                               // executor
  std::function<void(const std::string& text)> onMessage;      // io thread
};

struct WebSocketOptions {
  std::string url;                 // "wss://host:port/path?query"; the query is never logged
  std::string caFile;              // empty: the system's trust store
  std::size_t maxMessageBytes = 1 << 20;
  std::chrono::milliseconds handshakeTimeout{10000};
  Executor executor;               // where onOpen/onError/onClose run
  std::function<void(const std::string&)> log;  // one line per call; may be empty
};

class WebSocketClient {
 public:
  virtual ~WebSocketClient() = default;
  virtual void setHandlers(WebSocketHandlers handlers) = 0;
  // Starts connecting unless already connecting or open (then it does nothing).
  virtual void connect() = 0;
  // Normal close (code 1000). Nothing happens when already closed.
  virtual void close() = 0;
  // Queues one text message; fails at once (nothing sent) when the connection is not open.
  virtual Result<void> send(std::string text) = 0;
  virtual void ping(std::chrono::milliseconds wait, std::function<void(bool answered)> done) = 0;
  virtual WebSocketState state() const = 0;
};

// Makes connections for game code: the engine's service locator holds one of these, so tests can
// hand the game a factory of recording doubles.
class WebSocketFactory {
 public:
  virtual ~WebSocketFactory() = default;
  // `url` as in WebSocketOptions; the factory supplies the CA file, the executor and the log.
  virtual std::unique_ptr<WebSocketClient> create(std::string url) = 0;
};

}  // namespace wordgame
