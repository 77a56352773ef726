// The connectivity watch and the match link: closed while the network is gone, connected again
// when it is back, never two connects at once, failed connects retried with a capped back-off.
#include <gtest/gtest.h>

#include "game/matchlink/socket_handler.h"
#include "startup_test.h"

namespace wordgame::testing {
namespace {

class LinkWatchTest : public StartupTest {
 public:
  RecordingWebSocket* ws = nullptr;

  // Start-up to the main menu, whose "socket" starts connecting.
  void toMenuWithLink() {
    startToLaunch();
    ASSERT_TRUE(rig.engine.loadSceneNow("MainMenu").ok());
    rig.step(0.05, 2);
    ws = webSockets.last();
    ASSERT_NE(ws, nullptr);
    ASSERT_EQ(ws->state(), WebSocketState::Connecting);
  }
  // Runs frames of `frame` seconds until a new connect call or `limit` seconds; the time taken.
  double untilNextConnect(double limit, double frame = 0.05) {
    const int before = ws->connectCalls();
    double waited = 0;
    while (ws->connectCalls() == before && waited < limit) {
      rig.step(frame);
      waited += frame;
    }
    return ws->connectCalls() == before ? -1 : waited;
  }
};

TEST_F(LinkWatchTest, AShortOutageClosesTheLinkAndTheFirstReachableFrameReconnectsIt) {
  toMenuWithLink();
  ws->deliverOpen();
  rig.step(0.05);
  rig.reachability.up = false;
  rig.step(0.1);
  EXPECT_EQ(ws->state(), WebSocketState::Closing);
  ws->deliverClose();
  rig.run(2.9, 0.1);
  EXPECT_EQ(ws->closeCalls(), 1);  // closing a closed link is not repeated
  EXPECT_EQ(ws->connectCalls(), 1);
  rig.reachability.up = true;
  rig.step(0.1);
  EXPECT_EQ(ws->connectCalls(), 2);
  EXPECT_EQ(ws->state(), WebSocketState::Connecting);
}

TEST_F(LinkWatchTest, NoSecondConnectStartsWhileOneIsInProgress) {
  toMenuWithLink();
  rig.run(20.0, 0.1);
  EXPECT_EQ(ws->connectCalls(), 1);
}

TEST_F(LinkWatchTest, FailedConnectsBackOffFromHalfASecondDoublingToEightWithJitter) {
  toMenuWithLink();
  // The delays after each failure of a watch's attempt; the first failure (the link's own
  // connect at start) is retried at once.
  const double delays[] = {0.0, 0.5, 1, 2, 4, 8, 8, 8};
  for (double delay : delays) {
    ws->failConnect("connection refused");
    const double waited = untilNextConnect(20.0);
    ASSERT_GE(waited, 0) << "no retry after a failure (delay " << delay << ")";
    EXPECT_GE(waited, delay / 2 - 1e-9) << delay;
    EXPECT_LE(waited, delay + 0.1) << delay;
  }
  // A connection that opens resets the back-off: its loss is retried at once.
  ws->deliverOpen();
  rig.step(0.05);
  ws->deliverError("reset");
  ws->deliverClose();
  EXPECT_LE(untilNextConnect(1.0), 0.1);
}

TEST_F(LinkWatchTest, TheJitterSpreadsTheWaits) {
  toMenuWithLink();
  ws->failConnect("connection refused");
  untilNextConnect(1.0);
  std::vector<double> waits;
  for (int i = 0; i < 12; ++i) {
    ws->failConnect("connection refused");
    waits.push_back(untilNextConnect(20.0, 0.01));
  }
  // Capped at 8 s, the later waits vary between 4 and 8 s.
  std::sort(waits.begin() + 5, waits.end());
  EXPECT_LT(waits[5] + 0.2, waits.back());
  EXPECT_LE(waits.back(), 8.01);
}

}  // namespace
}  // namespace wordgame::testing
