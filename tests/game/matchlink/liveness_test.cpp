// The liveness probe on the manual clock: one probe every 6 s of real time with a 5 s wait for the
// pong; unanswered probes count up and never reopen the link; an answered one resets the count.
#include "link_rig.h"

namespace wordgame::testing {
namespace {

TEST_F(LinkTest, AProbeEverySixRealSecondsCountsUnansweredOnesAndResetsOnAPong) {
  openMenu();  // the link stays closed (connecting)
  rig.engine.time().setTimeScale(0.25);  // the probe runs on real time, not game time
  rig.run(5.9, 0.1);
  EXPECT_EQ(socket()->pingCheck.load(), 0);
  rig.run(12.2, 0.1);
  EXPECT_EQ(socket()->pingCheck.load(), 3);
  EXPECT_EQ(socket()->connectionLostNumber.load(), 3);
  EXPECT_FALSE(socket()->ConnectionLive.load());
  EXPECT_EQ(ws()->connectCalls(), 1);  // a probe never reconnects
  EXPECT_TRUE(ws()->sent().empty());

  connect();
  rig.run(6.0, 0.1);
  ASSERT_EQ(ws()->pendingPings(), 1u);
  EXPECT_EQ(ws()->lastPingWait(), std::chrono::milliseconds(5000));
  ws()->answerPings(true);
  EXPECT_EQ(socket()->connectionLostNumber.load(), 0);
  EXPECT_TRUE(socket()->ConnectionLive.load());
  // A pong that missed its wait is reported as no answer by the client.
  rig.run(6.0, 0.1);
  ws()->answerPings(false);
  EXPECT_EQ(socket()->connectionLostNumber.load(), 1);
  EXPECT_FALSE(socket()->ConnectionLive.load());
}

TEST_F(LinkTest, ProbesOverlapWhenAPongIsSlowerThanTheirSpacing) {
  openMenu();
  connect();
  rig.run(12.05, 0.1);
  EXPECT_EQ(ws()->pendingPings(), 2u);
  EXPECT_EQ(ws()->answerPings(true), 2u);
  EXPECT_EQ(socket()->connectionLostNumber.load(), 0);
}

}  // namespace
}  // namespace wordgame::testing
