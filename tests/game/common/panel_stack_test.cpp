#include "game/common/panel_stack.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/test_engine.h"

namespace wordgame {
namespace {

class PanelStackTest : public ::testing::Test {
 protected:
  TestEngine rig;
  Engine& engine = rig.engine;
  ObjectRef a = engine.createObject("A");
  ObjectRef b = engine.createObject("B");
  PanelStack stack;
};

TEST_F(PanelStackTest, PushingOverAnotherPanelHidesTheStackAndPoppingShowsTheNewTop) {
  stack.push(a);
  stack.push(a);  // already on top: nothing
  EXPECT_EQ(stack.size(), 1u);
  EXPECT_TRUE(a->activeSelf());

  stack.push(b);  // hides what is stacked; showing b is the opener's job
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(stack.top(), b);

  stack.popTop();
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(stack.top(), a);

  stack.pop(5);  // outside the stack: nothing
  EXPECT_EQ(stack.size(), 1u);
  stack.popTop();
  EXPECT_TRUE(stack.empty());
  EXPECT_FALSE(a->activeSelf());
  stack.popTop();  // empty: nothing
  EXPECT_TRUE(stack.empty());
}

}  // namespace
}  // namespace wordgame
