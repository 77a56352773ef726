#include "platform/recording_websocket.h"

namespace wordgame {

RecordingWebSocket::RecordingWebSocket(std::string url, Executor executor)
    : url_(std::move(url)), executor_(std::move(executor)) {}

void RecordingWebSocket::notify(std::function<void()> call) {
  if (!call) return;
  if (executor_) {
    executor_(std::move(call));
  } else {
    call();
  }
}

void RecordingWebSocket::setHandlers(WebSocketHandlers handlers) {
  std::lock_guard lock(mutex_);
  handlers_ = std::move(handlers);
}

void RecordingWebSocket::connect() {
  std::lock_guard lock(mutex_);
  ++connectCalls_;
  if (state_ == WebSocketState::Closed) state_ = WebSocketState::Connecting;
}

// A normal close: the close notification follows, as from the real client.
void RecordingWebSocket::close() {
  std::function<void()> onClose;
  std::vector<std::function<void(bool)>> unanswered;
  {
    std::lock_guard lock(mutex_);
    ++closeCalls_;
    if (state_ == WebSocketState::Closed) return;
    state_ = WebSocketState::Closed;
    onClose = handlers_.onClose;
    unanswered.swap(pings_);
  }
  for (auto& done : unanswered) done(false);
  notify(onClose);
}

Result<void> RecordingWebSocket::send(std::string text) {
  std::lock_guard lock(mutex_);
  if (state_ != WebSocketState::Open) return fail("the connection is not open");
  sent_.push_back(std::move(text));
  return {};
}

void RecordingWebSocket::ping(std::chrono::milliseconds wait, std::function<void(bool)> done) {
  std::unique_lock lock(mutex_);
  lastPingWait_ = wait;
  if (state_ != WebSocketState::Open) {
    lock.unlock();
    done(false);
    return;
  }
  pings_.push_back(std::move(done));
}

WebSocketState RecordingWebSocket::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::vector<std::string> RecordingWebSocket::sent() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

void RecordingWebSocket::clearSent() {
  std::lock_guard lock(mutex_);
  sent_.clear();
}

int RecordingWebSocket::connectCalls() const {
  std::lock_guard lock(mutex_);
  return connectCalls_;
}

int RecordingWebSocket::closeCalls() const {
  std::lock_guard lock(mutex_);
  return closeCalls_;
}

void RecordingWebSocket::acceptConnect() {
  std::function<void()> onOpen;
  {
    std::lock_guard lock(mutex_);
    state_ = WebSocketState::Open;
    onOpen = handlers_.onOpen;
  }
  notify(onOpen);
}

void RecordingWebSocket::refuseConnect(const std::string& reason) {
  std::function<void(const std::string&)> onError;
  std::function<void()> onClose;
  {
    std::lock_guard lock(mutex_);
    state_ = WebSocketState::Closed;
    onError = handlers_.onError;
    onClose = handlers_.onClose;
  }
  if (onError) notify([onError, reason] { onError(reason); });
  notify(onClose);
}

void RecordingWebSocket::dropConnection(const std::string& reason) {
  std::function<void(const std::string&)> onError;
  std::function<void()> onClose;
  std::vector<std::function<void(bool)>> unanswered;
  {
    std::lock_guard lock(mutex_);
    if (state_ == WebSocketState::Closed) return;
    state_ = WebSocketState::Closed;
    onError = handlers_.onError;
    onClose = handlers_.onClose;
    unanswered.swap(pings_);
  }
  for (auto& done : unanswered) done(false);
  if (onError && !reason.empty()) notify([onError, reason] { onError(reason); });
  notify(onClose);
}

void RecordingWebSocket::deliver(const std::string& text) {
  std::function<void(const std::string&)> onMessage;
  {
    std::lock_guard lock(mutex_);
    onMessage = handlers_.onMessage;
  }
  if (onMessage) onMessage(text);
}

std::size_t RecordingWebSocket::pendingPings() const {
  std::lock_guard lock(mutex_);
  return pings_.size();
}

bool RecordingWebSocket::answerPing(bool answered) {
  std::function<void(bool)> done;
  {
    std::lock_guard lock(mutex_);
    if (pings_.empty()) return false;
    done = std::move(pings_.front());
    pings_.erase(pings_.begin());
  }
  done(answered);
  return true;
}

std::chrono::milliseconds RecordingWebSocket::lastPingWait() const {
  std::lock_guard lock(mutex_);
  return lastPingWait_;
}

std::unique_ptr<WebSocketClient> RecordingWebSocketFactory::create(std::string url) {
  auto client = std::make_unique<RecordingWebSocket>(std::move(url), executor_);
  made_.push_back(client.get());
  return client;
}

}  // namespace wordgame
