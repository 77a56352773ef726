// The connectivity watch and the match link: closed while the network is gone, connected again
// when it is back, never two connects at once, failed connects retried with a capped back-off.
#include <gtest/gtest.h>

#include "game/matchlink/socket_handler.h"
#include "startup_test.h"

namespace wordgame::testing {
namespace {

using namespace std::string_literals;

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
  // A connection that opens a session resets the back-off: its loss is retried at once.
  ws->deliverOpen();
  rig.step(0.05);
  ws->deliverMessage("CONNECTED\nversion:1.2\nuser-name:u1\n\n"s + '\0');
  rig.step(0.05);
  ws->deliverError("reset");
  ws->deliverClose();
  EXPECT_LE(untilNextConnect(1.0), 0.1);
}

// A server that answers CONNECT with ERROR: the connection is dropped (it would stay open and
// answer pings with nothing subscribed) and the next one follows within the back-off; once the
// server answers CONNECTED, the three subscriptions follow.
TEST_F(LinkWatchTest, AnErrorAnswerToConnectDropsTheConnectionAndTheNextOneBacksOff) {
  rig.prefs.setString(prefkeys::kToken, "tok-secret-1");
  toMenuWithLink();
  const std::string refusal = "ERROR\nmessage:bad token tok-secret-1\n\n"s + '\0';
  // The first refusal (of the link's own connect) is retried at once, the next after 0.25-0.5 s.
  for (const double delay : {0.0, 0.5}) {
    SCOPED_TRACE(delay);
    ws->deliverOpen();
    rig.step(0.05);
    ASSERT_EQ(ws->sentCount(), 1u);  // CONNECT
    const int closesBefore = ws->closeCalls();
    ws->deliverMessage(refusal);
    EXPECT_EQ(ws->closeCalls(), closesBefore + 1);
    EXPECT_EQ(ws->state(), WebSocketState::Closing);
    ws->deliverClose();
    ws->clearSent();
    const double waited = untilNextConnect(20.0);
    ASSERT_GE(waited, 0) << "no new connection after the refusal";
    EXPECT_GE(waited, delay / 2 - 1e-9);
    EXPECT_LE(waited, delay + 0.1);
  }
  ws->deliverOpen();
  rig.step(0.05);
  ws->deliverMessage("CONNECTED\nversion:1.2\nuser-name:u1\n\n"s + '\0');
  const auto sent = ws->sent();
  ASSERT_EQ(sent.size(), 4u);  // CONNECT and the three subscriptions
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(sent[i].rfind("SUBSCRIBE\n", 0), 0u) << sent[i];
  // An ERROR inside the session is logged and keeps the connection.
  ws->deliverMessage("ERROR\nmessage:bad frame\n\n"s + '\0');
  EXPECT_EQ(ws->state(), WebSocketState::Open);
  bool refusalLogged = false;
  for (const auto& line : rig.allLogLines()) {
    EXPECT_EQ(line.find("tok-secret-1"), std::string::npos) << line;
    if (line.find("refused the STOMP session: bad token ***") != std::string::npos) refusalLogged = true;
  }
  EXPECT_TRUE(refusalLogged);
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
