#include "game/matchscreens/match_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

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

// When a window at rest must wake for the clock: its next second, the submit cut-off, or the
// next column of the bar (drawn round(width * fill) wide).
TEST(MatchClock, TheFaceChangesAtTheNextSecondOrBarColumn) {
  struct Case {
    double remaining;
    int duration;
    int barPixels;
    double next;
  };
  const Case cases[] = {
      {150.25, 180, 0, 0.25},       // no bar: the next second
      {150.25, 180, 36, 0.25},      // 5 s a column: the second comes first
      {150.25, 180, 720, 0.125},    // 0.25 s a column: 601 columns, the step at 600.5
      {10.95, 20, 100, 0.05},       // 54.75 columns: the step at 54.5 comes first
      {0.9, 180, 0, 0.4},           // the submit cut-off at 0.5 s comes before the second
      {0.3, 180, 0, 0.3},           // then the end of the time
      {200, 180, 720, 0.0},         // on a whole second, over a full bar: the change is now
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remaining);
    const auto next = secondsUntilFaceChanges(c.remaining, c.duration, c.barPixels);
    ASSERT_TRUE(next);
    EXPECT_NEAR(*next, c.next, 1e-9);
    // Just past that time the face is indeed different, just before it is not.
    auto drawn = [&c](double remaining) {
      const auto face = clockFace(remaining, c.duration);
      const long width = face ? std::lround(c.barPixels * face->fill) : -1;
      return std::make_tuple(face.has_value(), face ? face->seconds : -1, width, face && face->submitEnd);
    };
    if (*next > 1e-4) {
      EXPECT_EQ(drawn(c.remaining), drawn(c.remaining - *next + 1e-4));
    }
    EXPECT_NE(drawn(c.remaining), drawn(c.remaining - *next - 1e-4));
  }
  EXPECT_FALSE(secondsUntilFaceChanges(-0.1, 180, 100));
}

}  // namespace
}  // namespace wordgame::matchscreens
