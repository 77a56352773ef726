// The reachability watch and the loading-overlay watchdog, on the manual clock.
#include <gtest/gtest.h>

#include "game/startup/check_internet_connection.h"
#include "game/startup/loading_panel.h"
#include "startup_test.h"

namespace wordgame::testing {
namespace {

// Runs frames of 0.1 s for `seconds` with the network as given; returns the time (from the start
// of this run) at which the no-connection panel was first open, or -1.
double outage(StartupTest& t, double seconds) {
  t.rig.reachability.up = false;
  double openedAt = -1;
  const int frames = static_cast<int>(seconds * 10 + 0.5);
  for (int i = 1; i <= frames; ++i) {
    t.rig.step(0.1);
    if (openedAt < 0 && t.panelOpen("UI_Panel_NoConnection")) openedAt = i * 0.1;
  }
  t.rig.reachability.up = true;
  t.rig.step(0.1);
  return openedAt;
}

TEST_F(StartupTest, AThreeSecondOutageShowsNoPanel) {
  startToLaunch();
  EXPECT_LT(outage(*this, 3.0), 0);
  EXPECT_TRUE(openPanels().empty());
  // The count starts again after the network came back: another 3 s shows nothing either.
  EXPECT_LT(outage(*this, 3.0), 0);
}

TEST_F(StartupTest, ASixSecondOutageShowsThePanelAfterFiveSeconds) {
  startToLaunch();
  const double openedAt = outage(*this, 6.0);
  EXPECT_GT(openedAt, 5.0 - 1e-6);
  EXPECT_LT(openedAt, 5.25);
  // The panel stays open after the network is back; the watch only opens it.
  EXPECT_TRUE(panelOpen("UI_Panel_NoConnection"));
}

TEST_F(StartupTest, TheWatchCountsGameTimeAndResetsOnEveryReachableFrame) {
  startToLaunch();
  auto* watch = rig.engine.find("Gamemanager")->get<CheckInternetConnection>();
  rig.reachability.up = false;
  rig.step(0.1, 20);
  EXPECT_NEAR(watch->time, 3.0f, 1e-3f);
  EXPECT_EQ(watch->sceneName, "Loading");
  rig.reachability.up = true;
  rig.step(0.1);
  EXPECT_FLOAT_EQ(watch->time, 5.0f);
}

TEST_F(StartupTest, NoConnectionRoutingInTheTutorialDoesNothing) {
  startToLaunch();
  ObjectRef manager = rig.engine.find("Gamemanager");
  ASSERT_TRUE(rig.engine.loadSceneNow("Tutorial").ok());
  rig.reachability.up = false;
  rig.step(0.1, 80);
  EXPECT_TRUE(manager);  // still watching, without a screen to show the panel on
  EXPECT_EQ(manager->get<CheckInternetConnection>()->sceneName, "Tutorial");
}

TEST_F(StartupTest, AnOverlayHiddenAt29SecondsAndShownAgainGetsAFresh30Seconds) {
  startToLaunch();
  ObjectRef overlay = rig.engine.createObject("UI_Loading", rig.engine.find("Canvas-Loading"));
  overlay->setActive(false);
  auto& watchdog = overlay->add<LoadingPanel>();
  overlay->setActive(true);
  rig.run(29.0, 0.1);
  EXPECT_TRUE(watchdog.flag);
  EXPECT_FALSE(panelOpen("UI_Panel_NoConnection"));
  overlay->setActive(false);
  EXPECT_FALSE(watchdog.flag);
  rig.run(5.0, 0.1);
  overlay->setActive(true);
  EXPECT_FLOAT_EQ(watchdog.time, 30.0f);
  rig.run(29.5, 0.1);
  EXPECT_FALSE(panelOpen("UI_Panel_NoConnection"));
  rig.run(0.7, 0.1);
  EXPECT_TRUE(panelOpen("UI_Panel_NoConnection"));
  EXPECT_EQ(watchdog.sceneName, "Loading");
}

TEST_F(StartupTest, TheMainMenuOverlayIsShownAndHiddenThroughTheWatch) {
  startToLaunch();
  ObjectRef manager = rig.engine.find("Gamemanager");
  ASSERT_TRUE(rig.engine.loadSceneNow("MainMenu").ok());
  auto* watch = manager->get<CheckInternetConnection>();
  ObjectRef overlay = rig.engine.findPath("Canvas_MainMenu/UI_Loading", IncludeInactive::Yes);
  ASSERT_TRUE(overlay);
  EXPECT_FALSE(overlay->activeSelf());
  watch->OpenLoading();
  EXPECT_TRUE(overlay->activeInHierarchy());
  EXPECT_TRUE(overlay->get<LoadingPanel>()->flag);
  watch->CloseLoading();
  EXPECT_FALSE(overlay->activeSelf());
}

}  // namespace
}  // namespace wordgame::testing
