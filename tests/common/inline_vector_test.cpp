#include "common/inline_vector.h"

#include <gtest/gtest.h>

namespace wordgame {
namespace {

// Items keep their order and values across the move from inline storage to the heap, and a copy
// (taken on either side of it) is independent of the original.
TEST(InlineVector, KeepsItemsAcrossTheSpillAndCopiesIndependently) {
  for (int count : {0, 1, 3, 4, 5, 9}) {
    SCOPED_TRACE(count);
    InlineVector<int, 4> list;
    for (int i = 0; i < count; ++i) list.push_back(i * 10);
    InlineVector<int, 4> copy = list;
    ASSERT_EQ(list.size(), static_cast<std::size_t>(count));
    ASSERT_EQ(copy.size(), list.size());
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(list[i], i * 10);
      EXPECT_EQ(copy[i], i * 10);
    }
    int expected = 0;
    for (int item : list) {
      EXPECT_EQ(item, expected);
      expected += 10;
    }
    EXPECT_EQ(expected, count * 10);
    if (count > 0) {
      copy[0] = -1;
      EXPECT_EQ(list[0], 0);
    }
    list.push_back(7);
    EXPECT_EQ(list[count], 7);
    EXPECT_EQ(copy.size(), static_cast<std::size_t>(count));
  }
}

}  // namespace
}  // namespace wordgame
