// The gold counter: one step per frame, the sizes the count gives, the sound on spending.
#include <gtest/gtest.h>

#include "backend_test.h"

namespace wordgame::testing {
namespace {


// Runs a count on a live holder and returns each frame's change of Gold.
std::vector<int> runCount(EngineRig& rig, userInfo& holder, int num) {
  const int before = holder.Gold;
  holder.addGold(num);
  std::vector<int> changes;
  int last = holder.Gold;
  for (int frame = 0; frame < 1000 && holder.Gold != before + num; ++frame) {
    rig.step(1.0 / 60);
    if (holder.Gold != last) changes.push_back(holder.Gold - last);
    last = holder.Gold;
  }
  rig.step(1.0 / 60, 5);
  EXPECT_EQ(holder.Gold, before + num);
  return changes;
}

std::vector<int> repeat(int value, int times) { return std::vector<int>(static_cast<std::size_t>(times), value); }

TEST_F(BackendTest, GoldCounterSteps) {
  ASSERT_TRUE(rig.engine.loadSceneNow("Loading").ok());  // no "TotPas": the manager stays idle
  rig.step();
  userInfo& holder = *info();
  struct Case {
    int num;
    std::vector<int> steps;
    int sounds;
  };
  std::vector<int> thousandAndOne = repeat(10, 100);
  thousandAndOne.push_back(1);
  const Case cases[] = {
      {250, repeat(2, 125), 0}, {50, repeat(1, 50), 0},     {1001, thousandAndOne, 0},
      {-150, repeat(-1, 150), 1}, {-1, {-1}, 1},          {0, {}, 0},
      {-250, repeat(-2, 125), 1}, {99, repeat(1, 99), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.num);
    const int soundsBefore = holder.goldSoundsPlayed();
    EXPECT_EQ(runCount(rig, holder, c.num), c.steps);
    EXPECT_EQ(holder.goldSoundsPlayed() - soundsBefore, c.sounds);
  }
}

TEST_F(BackendTest, OverlappingCountsAddExactlyTheirSum) {
  ASSERT_TRUE(rig.engine.loadSceneNow("Loading").ok());
  rig.step();
  userInfo& holder = *info();
  holder.Gold = 1000;
  holder.addGold(500);
  holder.addGold(-130);
  rig.step(1.0 / 60, 300);
  EXPECT_EQ(holder.Gold, 1370);
  EXPECT_EQ(rig.prefs.has(prefkeys::kGold), false);  // the counter never writes the store
}

TEST_F(BackendTest, AProfileDuringACountEndsAtTheServersBalance) {
  startToSettings();
  ASSERT_TRUE(rig.answer("api/settings/list", 200, "[]"));
  rig.run(0.5);
  userInfo& holder = *info();
  ASSERT_EQ(holder.Gold, 250);
  holder.addGold(-100);  // a hint bought: counted down one gold a frame
  rig.step(1.0 / 60, 30);
  ASSERT_GT(holder.Gold, 150);
  ASSERT_LT(holder.Gold, 250);
  // The refresh carries the balance with the price already paid.
  net()->GetUserInfo();
  ASSERT_TRUE(rig.answer("api/account", 200, profileBody().replace(profileBody().find("\"250\""), 5, "\"150\"")));
  rig.step(1.0 / 60, 200);
  EXPECT_EQ(holder.Gold, 150);
  // A count started after the refresh still runs to its end.
  holder.addGold(20);
  rig.step(1.0 / 60, 100);
  EXPECT_EQ(holder.Gold, 170);
}

TEST_F(BackendTest, TheHolderReadsTheStoreWhenItStartsAndPersists) {
  rig.prefs.setString(prefkeys::kDisplayName, "سارا");
  rig.prefs.setString(prefkeys::kToken, "t-1");
  ASSERT_TRUE(rig.engine.loadSceneNow("Loading").ok());
  rig.step();
  EXPECT_EQ(info()->Displayname, "سارا");
  EXPECT_EQ(info()->Token, "t-1");
  info()->addLevel(2);
  EXPECT_EQ(info()->level, 2);
  ASSERT_TRUE(rig.engine.loadSceneNow("MainMenu").ok());
  ASSERT_NE(info(), nullptr);
  EXPECT_EQ(info()->Displayname, "سارا");
}

}  // namespace
}  // namespace wordgame::testing
