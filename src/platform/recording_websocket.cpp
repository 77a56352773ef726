/*
 * A WebSocket double whose state moves only as the test directs, and a factory that tracks the
 * sockets still living. Client calls such as connect and close record themselves and at most start
 * a transition; the deliver methods and failConnect finish it and inform the handlers. The mutex
 * guards the recorded data and is released before any handler or ping callback runs, so these may
 * call back into the socket.
 */
#include "platform/recording_websocket.h"

#include <algorithm>

namespace wordgame {

RecordingWebSocket::RecordingWebSocket(std::string url, Executor executor)
    : url_(std::move(url)), executor_(std::move(executor)) {}

RecordingWebSocket::~RecordingWebSocket() {
  if (onDestroyed) onDestroyed(this);
}

// An empty task is ignored, so callers can pass a handler that was never set. Without an executor
// the task runs before notify returns.
void RecordingWebSocket::notify(std::function<void()> task) {
  if (!task) return;
  if (!executor_) return task();
  // Like the real client: a notification still queued when the socket goes is dropped.
  executor_([token = std::weak_ptr<int>(alive_), task = std::move(task)] {
    if (token.lock()) task();
  });
}

WebSocketHandlers RecordingWebSocket::handlersCopy() const {
  std::lock_guard lock(mutex_);
  return handlers_;
}

void RecordingWebSocket::setHandlers(WebSocketHandlers handlers) {
  std::lock_guard lock(mutex_);
  handlers_ = std::move(handlers);
}

void RecordingWebSocket::connect() {
  std::lock_guard lock(mutex_);
  ++connectCalls_;
  // Only a closed socket starts connecting; in other states the call is just counted. It stays
  // Connecting until deliverOpen or failConnect.
  if (state_ == WebSocketState::Closed) state_ = WebSocketState::Connecting;
}

void RecordingWebSocket::close() {
  std::lock_guard lock(mutex_);
  ++closeCalls_;
  // Goes no further than Closing; deliverClose makes it Closed and reports it.
  if (state_ == WebSocketState::Connecting || state_ == WebSocketState::Open) state_ = WebSocketState::Closing;
}

Result<void> RecordingWebSocket::send(std::string text) {
  std::lock_guard lock(mutex_);
  // A refused text is not recorded, so sent() holds only what was accepted while open.
  if (state_ != WebSocketState::Open) return fail("the connection is not open");
  sent_.push_back(std::move(text));
  return {};
}

void RecordingWebSocket::ping(std::chrono::milliseconds wait, std::function<void(bool answered)> done) {
  {
    std::lock_guard lock(mutex_);
    // The wait is recorded even when the socket is not open, and no timer runs on it: a queued
    // ping waits for answerPings or deliverClose.
    lastPingWait_ = wait;
    if (state_ == WebSocketState::Open) {
      pings_.push_back(std::move(done));
      return;
    }
  }
  // Reached only when not open, after the inner block has released the lock.
  done(false);
}

WebSocketState RecordingWebSocket::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::vector<std::string> RecordingWebSocket::sent() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

std::size_t RecordingWebSocket::sentCount() const {
  std::lock_guard lock(mutex_);
  return sent_.size();
}

int RecordingWebSocket::connectCalls() const {
  std::lock_guard lock(mutex_);
  return connectCalls_;
}

int RecordingWebSocket::closeCalls() const {
  std::lock_guard lock(mutex_);
  return closeCalls_;
}

std::size_t RecordingWebSocket::pendingPings() const {
  std::lock_guard lock(mutex_);
  return pings_.size();
}

std::chrono::milliseconds RecordingWebSocket::lastPingWait() const {
  std::lock_guard lock(mutex_);
  return lastPingWait_;
}

void RecordingWebSocket::clearSent() {
  std::lock_guard lock(mutex_);
  sent_.clear();
}

void RecordingWebSocket::deliverOpen() {
  {
    std::lock_guard lock(mutex_);
    // Set before the notification, so an onOpen handler that runs at once can already send.
    state_ = WebSocketState::Open;
  }
  notify(handlersCopy().onOpen);
}

void RecordingWebSocket::deliverError(std::string reason) {
  auto onError = handlersCopy().onError;
  // The check is needed because the wrapping lambda is never empty, so notify could not filter out
  // a missing handler. The handler is fixed here; a later setHandlers does not change a queued
  // error.
  if (onError) notify([onError, reason = std::move(reason)] { onError(reason); });
}

void RecordingWebSocket::deliverClose() {
  std::vector<std::function<void(bool)>> unanswered;
  {
    std::lock_guard lock(mutex_);
    state_ = WebSocketState::Closed;
    // Taken out under the lock and answered outside it. A callback that pings again finds the
    // socket Closed and gets false at once.
    unanswered.swap(pings_);
  }
  for (auto& done : unanswered) done(false);  // the real client fails waiting pings on close
  notify(handlersCopy().onClose);
}

void RecordingWebSocket::failConnect(std::string reason) {
  {
    std::lock_guard lock(mutex_);
    state_ = WebSocketState::Closed;
  }
  // The error is passed on before the close, and both after the state is already Closed.
  deliverError(std::move(reason));
  notify(handlersCopy().onClose);
}

void RecordingWebSocket::deliverMessage(const std::string& text) {
  auto onMessage = handlersCopy().onMessage;
  // Runs directly in the caller, not through the executor, so with a queueing executor a message
  // can arrive before an onOpen still in the queue.
  if (onMessage) onMessage(text);
}

std::size_t RecordingWebSocket::answerPings(bool answered) {
  std::vector<std::function<void(bool)>> waiting;
  {
    std::lock_guard lock(mutex_);
    // Only pings waiting now are answered and counted; one sent from a callback joins the emptied
    // list for the next call.
    waiting.swap(pings_);
  }
  for (auto& done : waiting) done(answered);
  return waiting.size();
}

// Shared by the factory and, weakly, by its sockets: one that outlives the factory finds the
// registry gone and skips its removal.
struct RecordingWebSocketFactory::Registry {
  mutable std::mutex mutex;
  std::vector<RecordingWebSocket*> alive;
};

RecordingWebSocketFactory::RecordingWebSocketFactory(Executor executor)
    : executor_(std::move(executor)), registry_(std::make_shared<Registry>()) {}

RecordingWebSocketFactory::~RecordingWebSocketFactory() = default;

std::unique_ptr<WebSocketClient> RecordingWebSocketFactory::create(std::string url) {
  auto socket = std::make_unique<RecordingWebSocket>(std::move(url), executor_);
  socket->onDestroyed = [registry = std::weak_ptr<Registry>(registry_)](RecordingWebSocket* gone) {
    if (auto alive = registry.lock()) {
      std::lock_guard lock(alive->mutex);
      std::erase(alive->alive, gone);
    }
  };
  {
    std::lock_guard lock(registry_->mutex);
    registry_->alive.push_back(socket.get());
  }
  ++created_;
  return socket;
}

RecordingWebSocket* RecordingWebSocketFactory::last() const {
  std::lock_guard lock(registry_->mutex);
  // The newest socket still living: after creating A then B and destroying B, this gives A.
  return registry_->alive.empty() ? nullptr : registry_->alive.back();
}

std::vector<RecordingWebSocket*> RecordingWebSocketFactory::alive() const {
  std::lock_guard lock(registry_->mutex);
  // The pointers own nothing and hold good only while each socket's owner keeps it.
  return registry_->alive;
}

}  // namespace wordgame
