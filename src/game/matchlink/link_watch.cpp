#include "game/matchlink/link_watch.h"

#include <algorithm>

namespace wordgame {

void LinkWatch::networkUp(Engine& engine, const Link& link) {
  WebSocketClient* client = link.client;
  if (client == nullptr) return;
  const WebSocketState state = client->state();
  if (state == WebSocketState::Open) {
    // Only a STOMP session counts as a success: a server that refuses CONNECT keeps the back-off.
    if (link.sessionOpen) {
      attempting_ = false;
      delay_ = 0;
    }
    return;
  }
  if (state != WebSocketState::Closed) return;  // connecting or closing: never a second connect

  const double now = engine.time().realtime();
  if (attempting_) {
    attempting_ = false;
    if (link.opens == opensAtAttempt_) {
      delay_ = delay_ == 0 ? kFirstDelay : std::min(delay_ * 2, kMaxDelay);
      const double share = 0.5 + 0.5 * engine.random().range(0, 1001) / 1000.0;
      notBefore_ = now + delay_ * share;
    } else {
      delay_ = 0;  // it opened and dropped since: retry at once
      notBefore_ = now;
    }
  }
  if (now < notBefore_) return;
  attempting_ = true;
  opensAtAttempt_ = link.opens;
  client->connect();
}

// A connection that comes back after an outage starts with no back-off.
void LinkWatch::networkDown(const Link& link) {
  attempting_ = false;
  delay_ = 0;
  notBefore_ = 0;
  WebSocketClient* client = link.client;
  if (client == nullptr) return;
  const WebSocketState state = client->state();
  if (state == WebSocketState::Open || state == WebSocketState::Connecting) client->close();
}

}  // namespace wordgame
