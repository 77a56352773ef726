#pragma once
// Test double of WebSocketClient: records every text sent and every connect, close and ping, and
// lets the test play the server: open, fail or close the connection, deliver a message, answer a
// ping. Notifications keep the real client's threads as far as a test needs: open, error and
// close go through the executor (queued for the next frame in a game test; at once without
// one); a message runs on the caller's thread, which stands for the io thread.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/websocket_client.h"

namespace wordgame {

class RecordingWebSocket final : public WebSocketClient {
 public:
  explicit RecordingWebSocket(std::string url, Executor executor = {});

  void setHandlers(WebSocketHandlers handlers) override;
  void connect() override;
  void close() override;
  Result<void> send(std::string text) override;
  void ping(std::chrono::milliseconds wait, std::function<void(bool answered)> done) override;
  WebSocketState state() const override;

  // --- The test's side. ---
  const std::string& url() const { return url_; }
  // Texts sent while open, in order (thread-safe copy).
  std::vector<std::string> sent() const;
  // Drops the record of sent texts.
  void clearSent();
  int connectCalls() const;
  int closeCalls() const;
  // The pending connect succeeds: state Open, then onOpen.
  void acceptConnect();
  // The pending connect fails: state Closed, then onError(reason) and onClose.
  void refuseConnect(const std::string& reason = "connection refused");
  // An open connection ends from the far side: onError(reason) when given, then onClose.
  void dropConnection(const std::string& reason = {});
  // Delivers one inbound message to onMessage on this thread.
  void deliver(const std::string& text);
  // Pings waiting for an answer.
  std::size_t pendingPings() const;
  // Answers the oldest pending ping (true: the pong came in time).
  bool answerPing(bool answered);
  // The wait the last ping asked for.
  std::chrono::milliseconds lastPingWait() const;

 private:
  void notify(std::function<void()> call);

  std::string url_;
  Executor executor_;
  mutable std::mutex mutex_;
  WebSocketHandlers handlers_;
  WebSocketState state_ = WebSocketState::Closed;
  std::vector<std::string> sent_;
  std::vector<std::function<void(bool)>> pings_;
  std::chrono::milliseconds lastPingWait_{0};
  int connectCalls_ = 0;
  int closeCalls_ = 0;
};

// Makes RecordingWebSockets and keeps a pointer to each (valid while its owner keeps it).
class RecordingWebSocketFactory final : public WebSocketFactory {
 public:
  explicit RecordingWebSocketFactory(Executor executor = {}) : executor_(std::move(executor)) {}
  std::unique_ptr<WebSocketClient> create(std::string url) override;

  const std::vector<RecordingWebSocket*>& made() const { return made_; }
  RecordingWebSocket* last() const { return made_.empty() ? nullptr : made_.back(); }

 private:
  Executor executor_;
  std::vector<RecordingWebSocket*> made_;
};

}  // namespace wordgame
