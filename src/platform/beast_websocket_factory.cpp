/*
 * Copies the factory's options into each new client and, when that client cannot be built,
 * substitutes an object that replays the build error on connect. The substitute shares a lifetime
 * token with its posted tasks, so it can be destroyed while a report is still queued.
 */
#include "platform/beast_websocket_factory.h"

#include <atomic>

#include "platform/beast_websocket_client.h"

namespace wordgame {
namespace {

// Stands in for a client that could not be built; it never opens.
class UnusableWebSocket final : public WebSocketClient {
 public:
  UnusableWebSocket(std::string reason, Executor executor)
      : reason_(std::move(reason)), executor_(std::move(executor)) {}

  void setHandlers(WebSocketHandlers handlers) override { handlers_ = std::move(handlers); }
  void connect() override {
    // Reported like a failed attempt, later and through the executor; dropped once this is gone.
    if (!executor_) return;
    // Handlers and reason are captured by value, so a later setHandlers does not change a report
    // already posted. The weak token must not become a shared one, or the queued task would keep
    // it alive and the check would always pass.
    executor_([token = std::weak_ptr<int>(alive_), handlers = handlers_, reason = reason_] {
      if (!token.lock()) return;
      if (handlers.onError) handlers.onError(reason);
      if (handlers.onClose) handlers.onClose();
    });
  }
  void close() override {}
  Result<void> send(std::string) override { return fail("the connection is not open"); }
  // Answers inside the call itself, not through the executor.
  void ping(std::chrono::milliseconds, std::function<void(bool)> done) override { done(false); }
  WebSocketState state() const override { return WebSocketState::Closed; }

 private:
  std::string reason_;
  Executor executor_;
  WebSocketHandlers handlers_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace

std::unique_ptr<WebSocketClient> BeastWebSocketFactory::create(std::string url) {
  WebSocketOptions options;
  options.url = std::move(url);
  options.caFile = options_.caFile;
  options.executor = options_.executor;
  options.log = options_.log;
  auto client = BeastWebSocketClient::create(std::move(options));
  if (client.ok()) return std::move(client).value();
  const std::string reason = "WebSocket client unavailable: " + client.error().message;
  if (options_.log) options_.log(reason);
  return std::make_unique<UnusableWebSocket>(reason, options_.executor);
}

}  // namespace wordgame
