/*
 * Checks toBase36 against a table: digits run 0 to 9, then A to Z (1295 = 35 * 36 + 35 gives
 * "ZZ"), with a leading minus, up to both 64-bit limits.
 */
#include "game/backend/friend_code.h"

#include <gtest/gtest.h>

#include <limits>

namespace wordgame {
namespace {

TEST(FriendCode, Base36) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {35, "Z"},
      {36, "10"},
      {1295, "ZZ"},
      {123456789, "21I3V9"},
      {-36, "-10"},
      {-1, "-1"},
      {std::numeric_limits<std::int64_t>::min(), "-1Y2P0IJ32E8E8"},
      {std::numeric_limits<std::int64_t>::max(), "1Y2P0IJ32E8E7"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(toBase36(value), text) << value;
}

}  // namespace
}  // namespace wordgame
