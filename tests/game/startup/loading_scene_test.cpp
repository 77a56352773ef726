// The loading screen: first-start routing, the launch outcomes as panels, the panel controls and
// the walk to the main menu, on the real scenes.
#include <gtest/gtest.h>

#include "engine/geometry.h"
#include "game/backend/friend_list.h"
#include "game/startup/safe_area.h"
#include "startup_test.h"

namespace wordgame::testing {
namespace {

// Leaves the tutorial mark unset, which sends the loading screen to the tutorial instead of the
// launch handshake. The transition cover is already up after the first frame.
TEST_F(StartupTest, AFirstStartGoesToTheTutorialAfterAOneSecondTransition) {
  loadLoading(/*tutorialPassed=*/false);
  rig.step(0.05);
  EXPECT_TRUE(object("Canvas-Loading/UI_SceneChange")->activeInHierarchy());
  EXPECT_EQ(rig.analyticsLines, std::vector<std::string>{"Analytics: initialised"});
  EXPECT_EQ(rig.engine.targetFrameRate(), 300);
  // Brackets the one-second transition: 0.05 + 0.85 = 0.9 s is still "Loading", and another 0.2 s
  // makes 1.1 s, past the change.
  rig.run(0.85);
  EXPECT_EQ(rig.engine.activeSceneName(), "Loading");
  rig.run(0.2);
  EXPECT_EQ(rig.engine.activeSceneName(), "Tutorial");
  EXPECT_EQ(rig.http.count(), 0u);
  // The search includes inactive objects, so this also rules out a manager that was carried over
  // but switched off.
  EXPECT_FALSE(rig.engine.findPath("Gamemanager", IncludeInactive::Yes));
}

// Walks the whole handshake in its order: launch, guest registration, account, settings. Asserting
// each answer stops the test at the first request that was not waiting, rather than at a later,
// less telling check.
TEST_F(StartupTest, WithTheTutorialPassedTheStartUpEndsInTheMainMenu) {
  startToLaunch();
  ASSERT_TRUE(rig.answer("api/launch", 200, launchBody(false, false)));
  ASSERT_TRUE(rig.answer("api/register", 201, "{\"id_token\":\"guest-1\"}"));
  ASSERT_TRUE(rig.answer("api/account", 200,
                         "{\"name\":\"مهمان ۱\",\"id\":\"u1\",\"gold\":100,\"tag\":36,\"level\":1,\"mwin\":0,\"mloss\":0}"));
  // The setting's value is itself a string holding a JSON array, so it has to be parsed a second
  // time to give the four entry fees checked below.
  ASSERT_TRUE(rig.answer("api/settings/list", 200, R"([{"id":"match.entry.gold","value":"[10,20,30,0]"}])"));
  rig.run(0.3);
  ASSERT_EQ(rig.engine.activeSceneName(), "MainMenu");
  EXPECT_TRUE(rig.engine.find("Canvas_MainMenu"));
  EXPECT_TRUE(rig.engine.find("UI_Header"));
  ObjectRef manager = rig.engine.find("Gamemanager");
  ASSERT_TRUE(manager);
  // The account's tag is 36, and 36 written in base 36 is "10".
  EXPECT_EQ(manager->get<userInfo>()->FriendCode, "10");
  EXPECT_EQ(manager->get<userInfo>()->LeaguesEntryGold, (std::vector<int>{10, 20, 30, 0}));
  EXPECT_NE(manager->get<FriendList>(), nullptr) << "the friends holder lives on the manager";
  EXPECT_EQ(rig.prefs.getString(prefkeys::kToken), "guest-1");
  EXPECT_TRUE(openPanels().empty());
}

TEST_F(StartupTest, LaunchOutcomesOpenTheirPanel) {
  struct Case {
    long status;
    std::string body;
    const char* panel;
  };
  // The two flags matter in a 200 body, while a 400 with an empty body leads to the same update
  // panel as the outdated flag. The 503 stands for other server failures.
  const Case cases[] = {{200, launchBody(true, false), "UI_Panel_ServerDown"},
                        {200, launchBody(false, true), "UI_Panel_Update"},
                        {400, "", "UI_Panel_Update"},
                        {503, "", "UI_Panel_GeneralError"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    // Loads the screen afresh for every case, so a panel left open by the previous case cannot
    // satisfy the next one.
    startToLaunch();
    ASSERT_TRUE(rig.answer("api/launch", c.status, c.body));
    EXPECT_EQ(openPanels(), std::vector<std::string>{c.panel});
  }
}

// The start-up answers in order, each as a healthy server gives it.
struct StartupAnswer {
  const char* path;
  long status;
  std::string body;
};
// The order is the order of the requests: tests below answer a prefix of this table by index, so a
// new start-up request has to be inserted at its place in the sequence.
const StartupAnswer kHealthy[] = {
    {"api/launch", 200, StartupTest::launchBody(false, false)},
    {"api/register", 201, "{\"id_token\":\"guest-1\"}"},
    {"api/account", 200, "{\"name\":\"مهمان ۱\",\"id\":\"u1\",\"gold\":100,\"tag\":36,\"level\":1,\"mwin\":0,\"mloss\":0}"},
    {"api/settings/list", 200, R"([{"id":"match.entry.gold","value":"[10,20,30,0]"}])"},
};

// A start-up answer with status 200 whose body cannot be read opens the general error panel; its
// button starts the loading screen again, which reaches the menu once the server answers well.
TEST_F(StartupTest, AnUnreadableStartUpAnswerOpensTheErrorPanelWhoseRetryReachesTheMenu) {
  // Well-formed JSON nested 100,000 levels deep, which tests the parser's handling of depth rather
  // than of bad syntax.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Also well-formed, but over 8 MiB (8 << 20 bytes) and an array of numbers, which is not the
  // shape that the start-up requests expect.
  std::string big = "[0";
  while (big.size() < (8u << 20)) big += ",0";
  big += "]";
  const std::pair<const char*, std::string> bodies[] = {
      {"garbage", "\x1b[2J\xff\xfe not json"}, {"deep", deep}, {"8 MiB", big}};
  for (std::size_t bad = 0; bad < std::size(kHealthy); ++bad) {
    for (const auto& [kind, body] : bodies) {
      SCOPED_TRACE(std::string(kHealthy[bad].path) + ": " + kind);
      // Drops the token saved by the previous round, so that registration is asked for again. It
      // must come before startToLaunch, which sets the tutorial mark that this also erases.
      rig.prefs.eraseAll();
      startToLaunch();
      // Brings the start-up to the request under test. With bad = 2, launch and register are
      // answered well and the account request gets the unreadable body.
      for (std::size_t i = 0; i < bad; ++i) ASSERT_TRUE(rig.answer(kHealthy[i].path, kHealthy[i].status, kHealthy[i].body));
      ASSERT_TRUE(rig.answer(kHealthy[bad].path, kHealthy[bad].status, body));
      EXPECT_EQ(openPanels(), std::vector<std::string>{"UI_Panel_GeneralError"});
      ASSERT_TRUE(click(std::string(kPanels) + "UI_Panel_GeneralError/OkButton"));
      rig.step(0.05, 2);
      rig.run(1.1);
      for (const StartupAnswer& a : kHealthy) {
        // The second pass need not repeat every request, since preferences saved before the
        // failure are still there, so an answer is given just where one is awaited.
        if (rig.http.pending(a.path)) {
          ASSERT_TRUE(rig.answer(a.path, a.status, a.body));
        }
      }
      rig.run(0.3);
      EXPECT_EQ(rig.engine.activeSceneName(), "MainMenu");
    }
  }
}

// A setting this client does not know is skipped whatever its shape (here without "value"), so
// the start-up still ends in the menu with the known ones read.
TEST_F(StartupTest, AnUnknownSettingWithoutAValueIsSkipped) {
  startToLaunch();
  // Answers launch, register and account from the table, leaving the settings request for the body
  // below.
  for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(rig.answer(kHealthy[i].path, kHealthy[i].status, kHealthy[i].body));
  ASSERT_TRUE(rig.answer("api/settings/list", 200,
                         R"([{"id":"new.setting"},{"id":"match.entry.gold","value":"[10,20,30,0]"}])"));
  rig.run(0.3);
  EXPECT_EQ(rig.engine.activeSceneName(), "MainMenu");
  EXPECT_EQ(rig.engine.find("Gamemanager")->get<userInfo>()->LeaguesEntryGold, (std::vector<int>{10, 20, 30, 0}));
}

// Spending gold plays the game's gold sound (the manager of the loading screen binds it), and
// a gain plays none.
TEST_F(StartupTest, SpendingGoldPlaysTheGoldSound) {
  startToLaunch();
  userInfo& profile = *rig.engine.find("Gamemanager")->get<userInfo>();
  // Counts over everything played since the test began, so the expected values are running totals.
  auto plays = [this] {
    int n = 0;
    for (const auto& p : rig.audio.played()) n += p.clip == "gold_spend" ? 1 : 0;
    return n;
  };
  profile.addGold(40);
  // 60 frames of 0.05 s give 3 s, time enough for a late or repeated sound to show up in the
  // count.
  rig.step(0.05, 60);
  EXPECT_EQ(plays(), 0);
  profile.addGold(-30);
  rig.step(0.05, 60);
  EXPECT_EQ(plays(), 1);
  // Looks in the real asset folder, because the fixture's temporary copy holds scenes and prefabs
  // but no sounds.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(WORDGAME_ASSETS_DIR) / "sounds" / "gold_spend.wav"));
}

TEST_F(StartupTest, NoNetworkWhenTheManagerStartsShowsNoConnectionWithoutARequest) {
  rig.reachability.up = false;
  loadLoading();
  // Two seconds is past the moment when a launch request would be out (1.2 s) but short of the
  // watch's five-second count, so the panel comes from the manager's own check at start.
  rig.run(2.0);
  EXPECT_EQ(openPanels(), std::vector<std::string>{"UI_Panel_NoConnection"});
  EXPECT_EQ(rig.http.count(), 0u);
}

TEST_F(StartupTest, TheGeneralErrorOkTearsDownAndRestartsAtLoading) {
  startToLaunch();
  ObjectRef firstManager = rig.engine.find("Gamemanager");
  ObjectRef ads = rig.engine.createObject("AdAdmin");
  // Objects marked this way outlive a scene load, so their disappearance below shows that the
  // button destroys them itself.
  rig.engine.dontDestroyOnLoad(ads);
  ObjectRef banner = rig.engine.createObject("BannerManager");
  rig.engine.dontDestroyOnLoad(banner);
  ASSERT_TRUE(rig.answer("api/launch", 500, ""));
  ASSERT_TRUE(click(std::string(kPanels) + "UI_Panel_GeneralError/OkButton"));
  // Two frames are enough because this button reloads at once, without the one-second transition
  // that the server-down retry goes through.
  rig.step(0.05, 2);
  EXPECT_FALSE(firstManager);
  EXPECT_FALSE(ads);
  EXPECT_FALSE(banner);
  EXPECT_EQ(rig.engine.activeSceneName(), "Loading");
  EXPECT_TRUE(openPanels().empty());
  rig.run(1.1);
  EXPECT_EQ(rig.http.indicesOf("api/launch").size(), 2u);  // the handshake runs again
}

TEST_F(StartupTest, ServerDownRetryReloadsTheLoadingScreenAndItsFreshManagerReplacesTheOld) {
  startToLaunch();
  ASSERT_TRUE(rig.answer("api/launch", 200, launchBody(true, false)));
  ObjectRef oldManager = rig.engine.find("Gamemanager");
  ASSERT_TRUE(click(std::string(kPanels) + "UI_Panel_ServerDown/RetryButton"));
  // A second tap during the transition does not start a second change.
  ASSERT_TRUE(click(std::string(kPanels) + "UI_Panel_ServerDown/RetryButton"));
  // Covers the one-second transition. The later 1.1 s gives the new manager time to send its
  // launch request, and a total of two requests shows that the second tap added none.
  rig.run(1.2);
  EXPECT_EQ(rig.engine.activeSceneName(), "Loading");
  EXPECT_FALSE(oldManager);
  ObjectRef manager = rig.engine.find("Gamemanager");
  ASSERT_TRUE(manager);
  rig.run(1.1);
  EXPECT_EQ(rig.http.indicesOf("api/launch").size(), 2u);
}

TEST_F(StartupTest, TheUpdatePanelOpensTheStorePageAndExitQuits) {
  startToLaunch();
  ASSERT_TRUE(rig.answer("api/launch", 400, ""));
  ASSERT_TRUE(click(std::string(kPanels) + "UI_Panel_Update/UpdateButton"));
  EXPECT_EQ(rig.os.openedUrls(), std::vector<std::string>{"https://127.0.0.1:9/store/wordgame"});
  // Opening the store page leaves the client running; quitting is asked for by the exit button
  // alone.
  EXPECT_FALSE(rig.engine.quitRequested());
  ASSERT_TRUE(click(std::string(kPanels) + "UI_Panel_Update/ExitButton"));
  EXPECT_TRUE(rig.engine.quitRequested());
}

TEST_F(StartupTest, SafeAreaFitsThePanelAndWorksOutTheRenderHeight) {
  // Set before the scene loads, so the layout starts from this screen. The safe area leaves 80
  // pixels free at both ends: 80 + 2240 = 2320, and 2400 - 2320 = 80.
  rig.engine.screen() = ScreenInfo{1080, 2400, Rect{0, 80, 1080, 2240}};
  loadLoading();
  rig.step();
  ObjectRef content = object("Canvas-Loading/Content");
  const auto* safe = content->get<SafeArea>();
  ASSERT_NE(safe, nullptr);
  // The width is fixed at 720 and the height follows the screen's shape: 720 * 2400 / 1080 = 1600.
  EXPECT_EQ(safe->RenderHeight, 1600);
  // Anchors are fractions of the full screen, not of the safe area, hence the division by 2400.
  EXPECT_FLOAT_EQ(content->rect().anchorMin.y, 80.0f / 2400);
  EXPECT_FLOAT_EQ(content->rect().anchorMax.y, 2320.0f / 2400);
  EXPECT_FLOAT_EQ(content->rect().anchorMax.x, 1.0f);
  // The logical canvas takes that size: every screen is laid out 720 wide with the screen's shape.
  EXPECT_FLOAT_EQ(rig.engine.screen().canvas.x, 720.0f);
  EXPECT_FLOAT_EQ(rig.engine.screen().canvas.y, 1600.0f);
  const Rect root = worldRect(*object("Canvas-Loading"));
  EXPECT_FLOAT_EQ(root.w, 720.0f);
  EXPECT_FLOAT_EQ(root.h, 1600.0f);
}

}  // namespace
}  // namespace wordgame::testing
