// Keyboard play on the real "MainMenu" scene: Tab, Shift+Tab and the up and down arrows move the
// focus over the controls of the layer in view in reading order, Enter presses the focused one,
// and a layer that goes takes its focus with it.
#include <gtest/gtest.h>

#include <algorithm>

#include "meta_rig.h"

namespace wordgame::testing {
namespace {

class KeyboardFocusTest : public MetaTest {
 public:
  void press(Key key) {
    rig.engine.input().keyPress(key);
    rig.step(0.0);
  }
  std::string focusedName() {
    Button* b = rig.engine.input().focusedButton().get();
    return b ? b->object().name() : "";
  }
};

TEST_F(KeyboardFocusTest, TabWalksTheMenusControlsInReadingOrderAndEnterPressesOne) {
  rig.run(1.2);
  std::vector<Button*> order;
  for (int i = 0; i < 40; ++i) {
    press(Key::Tab);
    order.push_back(rig.engine.input().focusedButton().get());
  }
  // Every control reached is one of the main panel's, each once before the walk starts over.
  const auto again = std::find(order.begin() + 1, order.end(), order.front());
  ASSERT_NE(again, order.end()) << "the walk comes back round";
  const std::vector<Button*> cycle(order.begin(), again);
  EXPECT_GE(cycle.size(), 5u);
  std::vector<std::string> names;
  for (Button* b : cycle) {
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::count(cycle.begin(), cycle.end(), b), 1);
    names.push_back(b->object().name());
  }
  // Right to left within the bottom bar, as Persian reads, and the bar after the cards above it.
  const auto profile = std::find(names.begin(), names.end(), "Button_Profile");
  const auto shop = std::find(names.begin(), names.end(), "Button_Shop");
  EXPECT_EQ(std::count(names.begin(), names.end(), "PlayButton"), 1) << "only the league card in view";
  const auto play = std::find(names.begin(), names.end(), "PlayButton");
  ASSERT_TRUE(profile != names.end() && shop != names.end() && play != names.end());
  EXPECT_LT(profile, shop);
  EXPECT_LT(play, profile);
  // Shift+Tab and Up go back one; Down forward.
  Button* here = rig.engine.input().focusedButton().get();
  press(Key::BackTab);
  EXPECT_NE(rig.engine.input().focusedButton().get(), here);
  press(Key::Down);
  EXPECT_EQ(rig.engine.input().focusedButton().get(), here);
  press(Key::Up);
  EXPECT_NE(rig.engine.input().focusedButton().get(), here);

  for (int i = 0; i < 40 && focusedName() != "Button_Results"; ++i) press(Key::Tab);
  ASSERT_EQ(focusedName(), "Button_Results");
  press(Key::Enter);
  EXPECT_EQ(sentTo("api/match/history"), 1u) << "Enter pressed the results control";
}

TEST_F(KeyboardFocusTest, APanelOnTopHasItsOwnFocusAndItGoesWithThePanel) {
  rig.run(1.2);
  press(Key::Tab);
  EXPECT_FALSE(focusedName().empty());
  menu().OpenUI_PanelExit();
  rig.run(0.5);
  press(Key::Tab);
  EXPECT_EQ(rig.engine.input().focusedButton()->object().parent()->parent()->name(), "UI_PanelExit")
      << "the exit question's controls, not the menu's under it";
  for (int i = 0; i < 4 && focusedName() != "NoButton"; ++i) press(Key::Tab);
  ASSERT_EQ(focusedName(), "NoButton");
  press(Key::Enter);  // "stay": the question closes
  rig.run(0.5);
  EXPECT_EQ(topPanel(), "");
  EXPECT_TRUE(focusedName().empty()) << "the closed question's control is no longer focused";
  press(Key::Enter);
  EXPECT_EQ(topPanel(), "") << "Enter with nothing focused presses nothing";
}

TEST_F(KeyboardFocusTest, TypingIntoAFieldIsLeftAlone) {
  rig.run(1.2);  // the entry cover has gone
  menu().OpenUI_PlayerStats();
  rig.run(0.5);
  press(Key::Tab);
  ASSERT_FALSE(focusedName().empty());
  rig.engine.input().tap(at("UI_PlayerStats/PlayerName"));
  rig.step(0.0);
  rig.engine.input().text("ن");
  rig.step(0.0);
  EXPECT_TRUE(focusedName().empty());
  press(Key::Tab);
  EXPECT_TRUE(focusedName().empty()) << "Tab while a field takes the typing does not move the focus";
}

}  // namespace
}  // namespace wordgame::testing
