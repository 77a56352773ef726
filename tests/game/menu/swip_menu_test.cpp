// SwipeMenu: the bands of the scroll position, the focus, the glide after a release and its
// retarget, and the league texts from the settings.
#include <gtest/gtest.h>

#include "menu_rig.h"
#include "game/menu/swip_menu.h"

namespace wordgame::testing {
namespace {

class SwipMenuTest : public MenuTest {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    MenuTest::SetUp();
    auto loaded = rig.engine.loadSceneNow("Leagues");
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    userInfo* profile = rig.engine.findPath("Gamemanager")->get<userInfo>();
    profile->LeaguesWinnerGold = {100, 200, 400, 50};
    profile->LeaguesGrail = {10, 20, 30, 0};
    profile->LeaguesEntryGold = {50, 100};  // the third league not covered
    rig.step(kFrame);
  }
  SwipeMenu& swip() { return *rig.engine.findPath("Leagues")->get<SwipeMenu>(); }
  ScrollView& scroll() { return *rig.engine.findPath("Leagues")->get<ScrollView>(); }
  ObjectRef card(int i) { return rig.engine.findPath("Leagues/Content/Card" + std::to_string(i), IncludeInactive::Yes); }
  int focused() {
    int found = -1;
    for (int i = 0; i < 3; ++i) {
      if (card(i)->child("Effect")->activeSelf()) {
        EXPECT_EQ(found, -1) << "two effects shown";
        found = i;
      }
    }
    return found;
  }
};

TEST_F(SwipMenuTest, TheCardsShowTheLeagueSettings) {
  EXPECT_EQ(card(2)->child("Reward")->get<Text>()->text, "400");
  EXPECT_EQ(card(1)->child("Score")->get<Text>()->text, "20");
  EXPECT_EQ(card(1)->child("Entrance")->get<Text>()->text, "100");
  EXPECT_EQ(card(2)->child("Entrance")->get<Text>()->text, "-");
}

TEST_F(SwipMenuTest, BandEdgesDecideFocusAndTheLeagueChosenOnRelease) {
  struct Step {
    float x;
    int focus;  // the focused card after the frame (unchanged between bands)
    int index;  // the league chosen by a release there
  };
  const Step steps[] = {{0.33f, 0, 0}, {0.335f, 0, 0}, {0.66f, 1, 1}, {0.665f, 1, 1},
                        {0.67f, 2, 2}, {0.335f, 2, 2}, {0.34f, 1, 1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x);
    swip().DisableChange();
    scroll().setHorizontalNormalizedPosition(s.x);
    rig.engine.input().pointerLift();
    rig.step(kFrame);
    EXPECT_EQ(focused(), s.focus);
    EXPECT_EQ(card(s.focus)->siblingIndex(), 2);
    EXPECT_EQ(swip().index, s.index);
    EXPECT_TRUE(swip().ChangeFlag);
  }
}

TEST_F(SwipMenuTest, AGlideMovesTowardTheChosenLeagueAndStopsAFifthOfASecondAfterItBegan) {
  rig.step(kFrame, 15);  // the opening glide toward league 0 ends
  ASSERT_FALSE(swip().ChangeFlag);
  scroll().setHorizontalNormalizedPosition(0.8f);
  rig.engine.input().pointerLift();  // released in league 2's band: target 1
  rig.step(kFrame, 6);
  const float afterFirst = scroll().normalizedPosition.x;
  EXPECT_GT(afterFirst, 0.8f);
  // A release at 0.5 retargets the running glide to league 1; it still ends when the first
  // release's call fires.
  scroll().setHorizontalNormalizedPosition(0.5f);
  rig.engine.input().pointerLift();
  rig.step(kFrame);
  EXPECT_EQ(swip().index, 1);
  rig.step(kFrame, 4);
  EXPECT_TRUE(swip().ChangeFlag);
  rig.step(kFrame, 2);  // 0.2 s after the first release
  EXPECT_FALSE(swip().ChangeFlag);
  const float stopped = scroll().normalizedPosition.x;
  EXPECT_LT(stopped, afterFirst);
  EXPECT_EQ(SwipeMenu::bandOf(stopped), 1);
  rig.step(kFrame, 10);
  EXPECT_EQ(scroll().normalizedPosition.x, stopped);  // idle: the view stays where it is
  // The focused card grows toward full size, the others shrink toward scaleDown.
  EXPECT_GT(card(1)->scale.x, card(0)->scale.x);
  EXPECT_NEAR(card(0)->scale.x, 0.85f, 0.01f);
}

TEST_F(SwipMenuTest, ArrowKeysStepOneLeagueWithinTheThree) {
  rig.step(kFrame, 15);
  for (int i = 0; i < 3; ++i) {
    rig.engine.input().keyPress(Key::Right);
    rig.step(kFrame);
  }
  EXPECT_EQ(swip().index, 2);
  rig.step(kFrame, 30);
  EXPECT_GT(scroll().normalizedPosition.x, 0.6f);
  rig.engine.input().keyPress(Key::Left);
  rig.step(kFrame);
  EXPECT_EQ(swip().index, 1);
}

}  // namespace
}  // namespace wordgame::testing
