#pragma once
// The WebSocketFactory the app hands to game code: every connection it makes is a
// BeastWebSocketClient with the app's CA file, the main-thread executor and the engine's log.
// An address the client cannot use still yields a client: its every connect reports the reason
// through onError and onClose, so game code has one failure path. The CA file is read by each
// connection attempt, so one that appears later is used.
#include <functional>
#include <string>

#include "platform/websocket_client.h"

namespace wordgame {

struct BeastWebSocketFactoryOptions {
  std::string caFile;  // empty: the system's trust store
  Executor executor;   // where onOpen/onError/onClose run
  std::function<void(const std::string&)> log;
};

class BeastWebSocketFactory final : public WebSocketFactory {
 public:
  explicit BeastWebSocketFactory(BeastWebSocketFactoryOptions options) : options_(std::move(options)) {}
  std::unique_ptr<WebSocketClient> create(std::string url) override;

 private:
  BeastWebSocketFactoryOptions options_;
};

}  // namespace wordgame
