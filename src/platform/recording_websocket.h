#pragma once
// Test double of WebSocketClient: records what the game does with the connection (connects,
// closes, sent texts, pings) and lets the test play the server's and the network's part: open,
// error, close, inbound messages and ping answers, at the moment the test chooses.
//
// With an executor, open/error/close notifications are queued the way the real client queues
// them (for the next frame); without one they run at once on the test's thread. `deliverMessage`
// calls onMessage at once on the calling thread, which stands for the io thread. Sending, the
// sent-text record and the state are thread-safe, so a test may deliver messages from another
// thread while the main thread sends.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/websocket_client.h"

namespace wordgame {

class RecordingWebSocket final : public WebSocketClient {
 public:
  explicit RecordingWebSocket(std::string url = {}, Executor executor = {});
  ~RecordingWebSocket() override;

  // WebSocketClient. connect() moves Closed to Connecting and close() moves Connecting or Open
  // to Closing; neither notifies: the test completes them with deliverOpen/deliverClose.
  void setHandlers(WebSocketHandlers handlers) override;
  void connect() override;
  void close() override;
  Result<void> send(std::string text) override;  // recorded only while Open
  void ping(std::chrono::milliseconds wait, std::function<void(bool answered)> done) override;
  WebSocketState state() const override;

  // What the game did.
  const std::string& url() const { return url_; }
  std::vector<std::string> sent() const;
  std::size_t sentCount() const;
  int connectCalls() const;  // every call, also those that did nothing
  int closeCalls() const;
  std::size_t pendingPings() const;
  std::chrono::milliseconds lastPingWait() const;
  void clearSent();

  // The other side. deliverOpen: state Open, then onOpen. deliverError: onError only (the state
  // is left as it is). deliverClose: state Closed, then onClose. failConnect(reason): state
  // Closed, then onError(reason) and onClose, as a failed attempt is reported.
  void deliverOpen();
  void deliverError(std::string reason);
  void deliverClose();
  void failConnect(std::string reason);
  void deliverMessage(const std::string& text);
  // Runs every waiting ping's callback with `answered`, oldest first; returns how many.
  std::size_t answerPings(bool answered);

  // Set by RecordingWebSocketFactory: called from the destructor.
  std::function<void(RecordingWebSocket*)> onDestroyed;

 private:
  void notify(std::function<void()> task);
  WebSocketHandlers handlersCopy() const;

  const std::string url_;
  Executor executor_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  mutable std::mutex mutex_;
  WebSocketHandlers handlers_;
  WebSocketState state_ = WebSocketState::Closed;
  std::vector<std::string> sent_;
  std::vector<std::function<void(bool)>> pings_;
  std::chrono::milliseconds lastPingWait_{0};
  int connectCalls_ = 0;
  int closeCalls_ = 0;
};

// Makes RecordingWebSockets and keeps track of the ones still alive, so a test can reach the
// connection a component made.
class RecordingWebSocketFactory final : public WebSocketFactory {
 public:
  explicit RecordingWebSocketFactory(Executor executor = {});
  ~RecordingWebSocketFactory() override;
  std::unique_ptr<WebSocketClient> create(std::string url) override;

  std::size_t createdCount() const { return created_; }
  // The newest connection still alive, or null.
  RecordingWebSocket* last() const;
  // Every connection still alive, oldest first.
  std::vector<RecordingWebSocket*> alive() const;

 private:
  struct Registry;
  Executor executor_;
  std::shared_ptr<Registry> registry_;
  std::size_t created_ = 0;
};

}  // namespace wordgame
