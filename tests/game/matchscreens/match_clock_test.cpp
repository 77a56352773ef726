#include "game/matchscreens/match_clock.h"

#include <gtest/gtest.h>

namespace wordgame::matchscreens {
namespace {

TEST(MatchClock, FaceForRemainingTime) {
  struct Case {
    double remaining;
    int duration;
    int minutes, seconds;
    float fill;
    bool hintsEnd, submitEnd;
  };
  const Case cases[] = {
      {150, 180, 2, 30, 150.0f / 180, false, false},  // 180 s match, 30 s in
      {149.9, 180, 2, 29, 149.9f / 180, false, false},
      {3.1, 180, 0, 3, 3.1f / 180, false, false},
      {3.0, 180, 0, 3, 3.0f / 180, true, false},     // hints stop at 3 s
      {0.5, 180, 0, 0, 0.5f / 180, true, false},
      {0.4, 180, 0, 0, 0.4f / 180, true, true},      // submissions stop under 0.5 s
      {0, 180, 0, 0, 0, true, true},
      {65 * 60, 300, 5, 0, 1, false, false},         // the minutes part only; a full bar at most
      {90, 0, 1, 30, 0, false, false},               // no duration: an empty bar, no division
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remaining);
    const auto face = clockFace(c.remaining, c.duration);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->minutes, c.minutes);
    EXPECT_EQ(face->seconds, c.seconds);
    EXPECT_NEAR(face->fill, c.fill, 1e-6);
    EXPECT_EQ(face->hintsEnd, c.hintsEnd);
    EXPECT_EQ(face->submitEnd, c.submitEnd);
  }
}

TEST(MatchClock, NoFaceOnceTheTimeIsUp) {
  EXPECT_FALSE(clockFace(-0.01, 180));
  EXPECT_FALSE(clockFace(-1e12, 180));
}

}  // namespace
}  // namespace wordgame::matchscreens
