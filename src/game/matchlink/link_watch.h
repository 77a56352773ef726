#pragma once
// The link's reconnect policy, driven by the connectivity watch through MatchLink::connect and
// MatchLink::close: while the device reports no network the link is closed; while it reports
// one, a closed link is connected again. Two rules keep the link from being hammered: no connect
// starts while one is in progress, and a connect that fails is retried after a back-off that
// doubles from 0.5 s up to 8 s, with jitter (a random wait between half and all of it, so many
// clients do not retry in step). A connection whose STOMP session opened (CONNECTED came back)
// and later dropped is retried at once; one the server refused with ERROR counts as a failed
// attempt. Time is the engine's real time, so tests move it by hand.
#include "engine/engine.h"
#include "platform/websocket_client.h"

namespace wordgame {

class LinkWatch {
 public:
  static constexpr double kFirstDelay = 0.5;
  static constexpr double kMaxDelay = 8.0;

  // What the watch reads of the link: its client, how many STOMP sessions have opened, and
  // whether the current connection has one.
  struct Link {
    WebSocketClient* client = nullptr;
    int opens = 0;
    bool sessionOpen = false;
  };

  // Called every frame with network, outside the loading screen.
  void networkUp(Engine& engine, const Link& link);
  // Called every frame without network, outside the loading screen.
  void networkDown(const Link& link);

  // The back-off after the failures so far (0 before the first failure).
  double delay() const { return delay_; }
  // Real time before which no attempt starts.
  double notBefore() const { return notBefore_; }

 private:
  bool attempting_ = false;  // a connect of ours was started and has not been judged
  int opensAtAttempt_ = 0;   // the link's open count when it was started
  double delay_ = 0;
  double notBefore_ = 0;
};

}  // namespace wordgame
