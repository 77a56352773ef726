// The profile and settings answers: what lands in the preference store and in userInfo, and
// where the start-up goes next.
#include <gtest/gtest.h>

#include "backend_test.h"

namespace wordgame::testing {
namespace {

// The profile lands under different names on each side: its id is kUserName in the store and Id in
// the holder, and its tag is kTag and FriendCode. The avatar comes as text and xp as a number, and
// both end up as integers.
TEST_F(BackendTest, TheProfileIsStoredAndCopiedIntoTheHolder) {
  startToLaunch("tok-1");
  ASSERT_TRUE(rig.answer("api/launch", 200, launchBody(false, false)));
  ASSERT_TRUE(rig.answer("api/account", 201, profileBody(",\"avatar\":\"6\",\"email\":\"a@b.test\",\"xp\":77")));
  EXPECT_EQ(rig.prefs.getString(prefkeys::kDisplayName), "مهمان");
  EXPECT_EQ(rig.prefs.getString(prefkeys::kUserName), "u-17");
  EXPECT_EQ(rig.prefs.getInt(prefkeys::kGold), 250);
  EXPECT_EQ(rig.prefs.getString(prefkeys::kTag), "21I3V9");
  userInfo* holder = info();
  EXPECT_EQ(holder->Displayname, "مهمان");
  EXPECT_EQ(holder->Id, "u-17");
  EXPECT_EQ(holder->Gold, 250);
  EXPECT_EQ(holder->FriendCode, "21I3V9");
  EXPECT_EQ(holder->level, 3);
  EXPECT_EQ(holder->win, 4);
  EXPECT_EQ(holder->loss, 5);
  EXPECT_EQ(holder->Avatar, 6);
  EXPECT_EQ(holder->Email, "a@b.test");
  EXPECT_EQ(holder->xp, 77);
  // In "Loading" the profile asks for the eight settings, in order (then the catalogue, the
  // packages and the news).
  ASSERT_TRUE(rig.http.pending("api/settings/list").has_value());
  // Guards the subtraction below. The size is unsigned, so with fewer than four requests it would
  // wrap round to a huge index. Settings, catalogue, packages and news go out in that order, which
  // puts the settings fourth from the end.
  ASSERT_GE(rig.http.sent().size(), 4u);
  EXPECT_EQ(rig.http.sent()[rig.http.sent().size() - 4].request.body,
            "{\"ids\":[\"match.prize.winner.grail\",\"match.prize.winner.gold\",\"match.entry.gold\","
            "\"match.duration.seconds\",\"xp.formula.x\",\"xp.formula.y\",\"match.hint.cost.gold\","
            "\"leaderboard.user.weekly.prize.gold\"]}");
}

TEST_F(BackendTest, OptionalProfileFieldsKeepTheirValuesWhenAbsent) {
  startToLaunch("tok-1");
  ASSERT_TRUE(rig.answer("api/launch", 200, launchBody(false, false)));
  // Set after the launch and before the profile answer, so only the profile handler could
  // overwrite these values.
  info()->Avatar = 9;
  info()->Email = "kept@b.test";
  info()->xp = 1234;
  ASSERT_TRUE(rig.answer("api/account", 200, profileBody()));
  EXPECT_EQ(info()->Avatar, 9);
  EXPECT_EQ(info()->Email, "kept@b.test");
  EXPECT_EQ(info()->xp, 1234);
  // Proves that the profile was really copied. Otherwise the kept values could just mean that the
  // handler did nothing.
  EXPECT_EQ(info()->level, 3);
}

// Fields go to the store one by one as they are read, so the name and id before the bad gold stay
// stored. The holder is filled later: its level is still 0 although the body says 3, and the
// settings are not requested.
TEST_F(BackendTest, AnUnreadableProfileFieldStopsTheHandlerThere) {
  startToLaunch("tok-1");
  ASSERT_TRUE(rig.answer("api/launch", 200, launchBody(false, false)));
  ASSERT_TRUE(rig.answer("api/account", 200,
                         "{\"name\":\"n\",\"id\":\"u\",\"gold\":\"lots\",\"tag\":1,\"level\":3,\"mwin\":1,\"mloss\":1}"));
  EXPECT_EQ(rig.prefs.getString(prefkeys::kDisplayName), "n");
  EXPECT_EQ(rig.prefs.getString(prefkeys::kUserName), "u");
  EXPECT_FALSE(rig.prefs.has(prefkeys::kGold));
  EXPECT_EQ(info()->level, 0);
  EXPECT_FALSE(rig.http.pending("api/settings/list").has_value());
  EXPECT_TRUE(rig.logged("field \"gold\""));
}

TEST_F(BackendTest, AFailedProfileShowsTheGeneralErrorPanel) {
  startToLaunch("tok-1");
  ASSERT_TRUE(rig.answer("api/launch", 200, launchBody(false, false)));
  ASSERT_TRUE(rig.answer("api/account", 401, "{}"));
  EXPECT_EQ(panelCalls(), std::vector<std::string>{"OpenUI_Panel_GeneralError"});
}

// Each list is JSON written inside a JSON string, so it is parsed twice, and the escaped "200" in
// the durations is a text element that must become the number 200. The key xp.formula.x is left
// out to show that its field keeps its value. The unknown key holds a plain array, which would be
// an error for a known list but is skipped here.
const char* kSettings = R"([
  {"id":"match.prize.winner.grail","value":"[10,20,30,0]"},
  {"id":"match.prize.winner.gold","value":"[100,200,400,50]"},
  {"id":"match.entry.gold","value":"[50,100,200,0]"},
  {"id":"match.duration.seconds","value":"[180,240,300,\"200\"]"},
  {"id":"xp.formula.y","value":"100"},
  {"id":"match.hint.cost.gold","value":"[[5,10,20,99,98],[6,12,24],[7,14,28],[1,2,3]]"},
  {"id":"leaderboard.user.weekly.prize.gold","value":"[1000,500,250]"},
  {"id":"some.future.key","value":[1,2]}
])";

TEST_F(BackendTest, TheSettingsFillTheLeaguesAndLoadTheMainMenu) {
  startToSettings();
  // A recognisable value, so that an unchanged field can be told from one reset to a default.
  info()->formulaX = 77;
  ASSERT_TRUE(rig.answer("api/settings/list", 200, kSettings));
  userInfo* holder = info();
  EXPECT_EQ(holder->LeaguesGrail, (std::vector<int>{10, 20, 30, 0}));
  EXPECT_EQ(holder->LeaguesWinnerGold, (std::vector<int>{100, 200, 400, 50}));
  EXPECT_EQ(holder->LeaguesEntryGold, (std::vector<int>{50, 100, 200, 0}));
  EXPECT_EQ(holder->LeaguesTime, (std::vector<int>{180, 240, 300, 200}));
  EXPECT_EQ(holder->formulaX, 77);  // absent: unchanged
  EXPECT_EQ(holder->formulaY, 100);
  // Hint price lists are cut to three.
  EXPECT_EQ(holder->HintCost,
            (std::vector<std::vector<int>>{{5, 10, 20}, {6, 12, 24}, {7, 14, 28}, {1, 2, 3}}));
  EXPECT_EQ(holder->weeklyChampions, (std::vector<int>{1000, 500, 250}));
  // The main menu follows 0.2 s of real time later, with the manager carried over.
  rig.step(0.1);
  EXPECT_EQ(rig.engine.activeSceneName(), "Loading");
  // The first of these three frames brings the total to 0.1 + 0.15 = 0.25 s, past the 0.2 s delay,
  // and the other two leave room for the scene change to finish.
  rig.step(0.15, 3);
  EXPECT_EQ(rig.engine.activeSceneName(), "MainMenu");
  EXPECT_EQ(info()->Gold, 250);
}

// A settings answer that must fail, and whether a good entry-gold list comes before the faulty
// part.
struct BadSettings {
  const char* name;
  const char* body;
  bool firstListKept;
};

void PrintTo(const BadSettings& c, std::ostream* out) { *out << c.name; }

class SettingsFailure : public BackendTest, public ::testing::WithParamInterface<BadSettings> {};

// Settings are applied element by element with no rollback, so a list read before the fault stays
// while the faulty one adds nothing.
TEST_P(SettingsFailure, StopsThereAndKeepsTheLoadingScreen) {
  startToSettings();
  ASSERT_TRUE(rig.answer("api/settings/list", 200, GetParam().body));
  if (GetParam().firstListKept) {
    EXPECT_EQ(info()->LeaguesEntryGold, (std::vector<int>{1, 2}));
  }
  EXPECT_TRUE(info()->LeaguesWinnerGold.empty());
  EXPECT_TRUE(info()->HintCost.empty());
  // Five times the 0.2 s delay, so a main menu load that had been scheduled in spite of the error
  // would have happened by now.
  rig.run(1.0);
  EXPECT_EQ(rig.engine.activeSceneName(), "Loading");
  // The player is not left on the loading screen with nothing to do.
  EXPECT_EQ(panelCalls(), std::vector<std::string>{"OpenUI_Panel_GeneralError"});
}

// A hint list may be longer than three prices, as it is cut, but a shorter one is an error. In the
// last two cases the body has no elements to read, so there is no first list to check.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsFailure,
    ::testing::Values(
        BadSettings{"ListValueIsAnArrayNotText",
                    R"([{"id":"match.entry.gold","value":"[1,2]"},{"id":"match.prize.winner.gold","value":[1,2]}])", true},
        BadSettings{"ListTextIsNotJson",
                    R"([{"id":"match.entry.gold","value":"[1,2]"},{"id":"match.prize.winner.gold","value":"[1,"}])", true},
        BadSettings{"HintListShorterThanThree",
                    R"([{"id":"match.entry.gold","value":"[1,2]"},{"id":"match.hint.cost.gold","value":"[[1,2]]"}])", true},
        BadSettings{"ElementWithoutValue", R"([{"id":"match.entry.gold","value":"[1,2]"},{"id":"xp.formula.x"}])", true},
        BadSettings{"BodyIsNotAnArray", R"({"id":"match.entry.gold"})", false},
        BadSettings{"BodyIsNotJson", "Service Unavailable", false}),
    [](const ::testing::TestParamInfo<BadSettings>& info) { return std::string(info.param.name); });

// A failed status must leave the holder alone: {9} survives, though a good answer would have
// emptied the list before filling it. 408 is also the status used for a request that got no
// answer.
TEST_F(BackendTest, AFailedSettingsRequestShowsTheGeneralErrorPanel) {
  for (long status : {500L, 408L, 404L}) {
    SCOPED_TRACE(status);
    startToSettings();
    info()->LeaguesEntryGold = {9};
    // A body that reads as settings must not be taken from a failed answer either.
    ASSERT_TRUE(rig.answer("api/settings/list", status, R"([{"id":"match.entry.gold","value":"[1]"}])"));
    EXPECT_EQ(panelCalls(), std::vector<std::string>{"OpenUI_Panel_GeneralError"});
    EXPECT_EQ(info()->LeaguesEntryGold, std::vector<int>{9});
    rig.run(1.0);
    EXPECT_EQ(rig.engine.activeSceneName(), "Loading");
  }
}

// The entry-gold list is emptied even though the answer does not mention it. Durations and weekly
// prizes are appended to what is there, so {1} becomes {1, 180} and a second settings answer would
// lengthen them again.
TEST_F(BackendTest, TheSettingsListsAreEmptiedButTimesAndPrizesOnlyGrow) {
  startToSettings();
  info()->LeaguesEntryGold = {9, 9};
  info()->LeaguesTime = {1};
  info()->weeklyChampions = {2};
  ASSERT_TRUE(rig.answer("api/settings/list", 200, R"([
      {"id":"match.duration.seconds","value":"[180]"},
      {"id":"leaderboard.user.weekly.prize.gold","value":"[7]"}])"));
  EXPECT_TRUE(info()->LeaguesEntryGold.empty());
  EXPECT_EQ(info()->LeaguesTime, (std::vector<int>{1, 180}));
  EXPECT_EQ(info()->weeklyChampions, (std::vector<int>{2, 7}));
}

TEST_F(BackendTest, AProfileOutsideTheLoadingScreenOnlyUpdatesTheHolder) {
  startToSettings();
  // An empty array is a valid answer: nothing is filled in, but the main menu still loads.
  ASSERT_TRUE(rig.answer("api/settings/list", 200, "[]"));
  rig.run(0.5);
  ASSERT_EQ(rig.engine.activeSceneName(), "MainMenu");
  ASSERT_TRUE(rig.engine.loadSceneNow("Multiplayer").ok());
  const std::size_t before = rig.http.count();
  net()->GetUserInfo();
  // The replacement covers the 9 characters of "level":3 with its quotes. If profileBody() ever
  // stops holding exactly that text, find returns npos and replace throws std::out_of_range.
  ASSERT_TRUE(rig.answer("api/account", 200, profileBody().replace(profileBody().find("\"level\":3"), 9, "\"level\":8")));
  EXPECT_EQ(info()->level, 8);
  // The one extra request is the profile request itself.
  EXPECT_EQ(rig.http.count(), before + 1);  // no settings request
  EXPECT_TRUE(panelCalls("Canvas_Multiplayer").empty());
}

// The panel has to open on the controller of the scene that is active at the time of the call, not
// on that of the scene where the manager started.
TEST_F(BackendTest, TheGeneralErrorPanelIsTheCurrentScreens) {
  struct Case {
    const char* scene;
    const char* controller;
  };
  for (const Case c : {Case{"MainMenu", "Canvas_MainMenu"}, Case{"Multiplayer", "Canvas_Multiplayer"},
                       Case{"Tutorial", nullptr}}) {
    SCOPED_TRACE(c.scene);
    startToLaunch();
    ASSERT_TRUE(rig.engine.loadSceneNow(c.scene).ok());
    net()->OpenErrorConnection();
    EXPECT_EQ(net()->sceneName, c.scene);
    // No controller is named for the Tutorial scene, so that pass only checks that the call
    // returns and that the scene name is right.
    if (c.controller != nullptr) {
      EXPECT_EQ(panelCalls(c.controller), std::vector<std::string>{"OpenUI_Panel_GeneralError"});
    }
  }
}

}  // namespace
}  // namespace wordgame::testing
