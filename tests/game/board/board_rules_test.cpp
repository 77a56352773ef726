// The small rules of the board: key-mark precedence and the scroll follow.
#include <gtest/gtest.h>

#include "game/board/scroll_follow.h"
#include "game/common/letter_status.h"

namespace wordgame {
namespace {

TEST(KeyMarkPrecedence, BestMarkWinsAndUnknownCodesAreIgnored) {
  struct Case {
    int shown;
    int incoming;
    int expected;
  };
  const Case cases[] = {
      {0, 0, 0}, {0, 1, 1}, {0, 2, 2},   // unmarked or Wrong
      {1, 0, 1}, {1, 1, 1}, {1, 2, 2},   // Included
      {2, 0, 2}, {2, 1, 2}, {2, 2, 2},   // Correct
      {1, 9, 1}, {0, -1, 0}, {2, 3, 2},  // codes that mark nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyMarkAfter(c.shown, c.incoming), c.expected) << "shown " << c.shown << " incoming " << c.incoming;
  }
}

TEST(ScrollFollow, TargetByEvaluatedRows) {
  const std::pair<int, std::optional<float>> cases[] = {
      {0, 1.0f},  {1, 1.0f},  {2, 1.0f},  {3, 0.86f}, {4, 0.72f},     {5, 0.58f},      {6, 0.44f},
      {7, 0.30f}, {8, 0.16f}, {9, 0.02f}, {10, std::nullopt}, {11, std::nullopt}, {-1, 1.0f},
  };
  for (const auto& [rows, target] : cases) {
    SCOPED_TRACE(rows);
    const auto got = scrollTargetForRows(rows);
    ASSERT_EQ(got.has_value(), target.has_value());
    if (target) {
      EXPECT_FLOAT_EQ(*got, *target);
    }
  }
}

TEST(ScrollFollow, MovesAFractionOfTheWayAndNeverOvershoots) {
  // speed 5 at 1/10 s: half way from (0.4, 1) to (0, 0.72).
  const Vec2 half = scrollFollowStep({0.4f, 1.0f}, 0.72f, 0.1f, 5);
  EXPECT_FLOAT_EQ(half.x, 0.2f);
  EXPECT_FLOAT_EQ(half.y, 0.86f);
  // A long frame clamps the fraction to 1: the view lands on the target.
  const Vec2 landed = scrollFollowStep({0.4f, 1.0f}, 0.72f, 2.0f, 5);
  EXPECT_FLOAT_EQ(landed.x, 0.0f);
  EXPECT_FLOAT_EQ(landed.y, 0.72f);
}

}  // namespace
}  // namespace wordgame
