// The catalogue and social answers against the recording HTTP client: what each body leaves in
// the holders on "Gamemanager" and which screen operations it calls, one table for all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "backend_test.h"
#include "game/backend/record_holders.h"

namespace wordgame::testing {
namespace {

// Tests built on this fixture share one order: reach the menu, make a request through net(),
// answer it with rig.answer, then read the holder or the recorded screen calls. The members are
// public because the table's check functions are plain lambdas that get the fixture by reference.
class CatalogueTest : public BackendTest {
 public:
  // Runs the start-up into the fixture main menu, leaving the start-up's catalogue, package and
  // news requests unanswered.
  void startToMenu() {
    // The settings request must be waiting before it can be answered, so this comes first. The
    // function returns void because the fatal ASSERT macros can only be used in a void function.
    startToSettings();
    ASSERT_TRUE(rig.answer("api/settings/list", 200, "[]"));
    // Half a second of frames lets the scene change finish before the active scene's name is read.
    rig.run(0.5);
    ASSERT_EQ(rig.engine.activeSceneName(), "MainMenu");
    // The overlay a screen shows before it asks; the answers that hide it find it shown.
    rig.engine.findPath("Canvas_MainMenu/UI_Loading", IncludeInactive::Yes)->setActive(true);
  }
  // Looks up "Gamemanager" on each call, so no pointer is kept across a scene change. Gives null
  // when there is no such object.
  template <class T>
  T* holder() {
    ObjectRef manager = rig.engine.find("Gamemanager");
    return manager ? manager->get<T>() : nullptr;
  }
  // Inactive objects are searched too, so a hidden one is found and reported as not live. A path
  // that finds nothing also gives false, and so does an object hidden through a parent.
  bool live(const char* path) {
    ObjectRef object = rig.engine.findPath(path, IncludeInactive::Yes);
    return object && object->activeInHierarchy();
  }
};

TEST_F(CatalogueTest, TheProfileInTheLoadingScreenAsksForSettingsAvatarsPackagesAndNewsInOrder) {
  startToSettings();
  std::vector<std::string> paths;
  // Cuts the host off and keeps the text from "api/" on: the + 1 skips the slash, so
  // ".../api/products" becomes "api/products". Entries stay at the same index as in sent().
  for (const auto& sent : rig.http.sent()) paths.push_back(sent.request.url.substr(sent.request.url.find("/api/") + 1));
  // Fatal, because end() - 4 below would step before the beginning of a shorter list.
  ASSERT_GE(paths.size(), 4u);
  // Only the last four are compared, as the start-up sends other requests before them.
  EXPECT_EQ(std::vector<std::string>(paths.end() - 4, paths.end()),
            (std::vector<std::string>{"api/settings/list", "api/assets/list", "api/products", "api/news/current"}));
  // Third from the end is the second of those four, the avatar list; with seven requests sent it
  // is index 4.
  EXPECT_EQ(rig.http.sent()[paths.size() - 3].request.body, "[1]");
}

// One table row: the call to make, the pending path to answer with this status and body, and what
// must follow.
struct Answer {
  const char* name;
  std::function<void(NetHandler&)> request;
  const char* path;
  long status;
  const char* body;
  // Compared as a whole and in order, so an empty list demands that the answer calls nothing on
  // the menu.
  std::vector<std::string> menuCalls;
  std::function<void(CatalogueTest&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Answer.
// Failures then show the row's name instead of the bytes of the struct.
void PrintTo(const Answer& c, std::ostream* out) { *out << c.name; }

class CatalogueAnswer : public CatalogueTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(CatalogueAnswer, FillsTheHolderAndCallsTheScreen) {
  startToMenu();
  const Answer& c = GetParam();
  c.request(*net());
  ASSERT_TRUE(rig.answer(c.path, c.status, c.body)) << "no request for " << c.path;
  // Read before the row's own check runs, so the calls compared are those made by the request and
  // its answer.
  EXPECT_EQ(panelCalls("Canvas_MainMenu"), c.menuCalls);
  c.check(*this);
}

// Requests kept apart from the table so that several rows can share them; weekly, history and
// avatars each serve two.
const auto weekly = [](NetHandler& n) { n.Bestuserweekly(); };
const auto history = [](NetHandler& n) { n.History(); };
const auto avatars = [](NetHandler& n) { n.AvatarList(); };
const auto packages = [](NetHandler& n) { n.products(); };

// The last argument makes each row's name part of the test name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Bodies, CatalogueAnswer,
    ::testing::Values(
        Answer{"WeeklyBoardWithNullAvatarAndOwnRow", weekly, "api/leaderboard/user-weekly/compound", 200,
               R"({"board":[["u1",null,"علی",7,"120"],["u2","3","سارا","4",95.5]],"me":["u-17",2,"مهمان",3,"40",12]})",
               {"OpenUI_Leaderboards(1)"},
               [](CatalogueTest& t) {
                 // Cells are id, avatar, name, level and score, and "me" adds the rank as a sixth.
                 // Numbers may come as JSON numbers or as text: level 7 and level "4" are both
                 // valid.
                 const auto* b = t.holder<leaderboards>();
                 ASSERT_EQ(b->BestuserweeklyList.size(), 2u);
                 // A null avatar reads as 0 and does not reject the row.
                 EXPECT_EQ(b->BestuserweeklyList[0].avatar, 0);
                 EXPECT_EQ(b->BestuserweeklyList[0].username, "علی");
                 EXPECT_EQ(b->BestuserweeklyList[0].Level, 7);
                 // Board rows carry no rank cell, so the field stays 0; only the player's own row
                 // has one, 12 here.
                 EXPECT_EQ(b->BestuserweeklyList[0].Rank, 0);
                 EXPECT_EQ(b->BestuserweeklyList[1].avatar, 3);
                 // The score is kept as text, so the JSON number 95.5 becomes "95.5".
                 EXPECT_EQ(b->BestuserweeklyList[1].score, "95.5");
                 EXPECT_EQ(b->PlayerWeeklyScore.Rank, 12);
                 EXPECT_EQ(b->PlayerWeeklyScore.score, "40");
                 EXPECT_TRUE(b->BestAllUserList.empty());
               }},
        Answer{"AllTimeBoardWithoutMeUsesTheProfile", [](NetHandler& n) { n.BestAllUser(); },
               "api/leaderboard/user-total/compound", 200, R"({"board":[]})", {"OpenUI_Leaderboards(0)"},
               [](CatalogueTest& t) {
                 // Without "me" in the body, id, name and level come from the loaded profile, with
                 // score "0" and rank 0.
                 const auto& mine = t.holder<leaderboards>()->PlayerAllScore;
                 EXPECT_EQ(mine.Userid, "u-17");
                 EXPECT_EQ(mine.username, "مهمان");
                 EXPECT_EQ(mine.Level, 3);
                 EXPECT_EQ(mine.score, "0");
                 EXPECT_EQ(mine.Rank, 0);
               }},
        Answer{"BoardRowMissingACellStopsBeforeTheScreen", weekly, "api/leaderboard/user-weekly/compound", 200,
               R"({"board":[["u1",1,"a",2,"5"],["u2",1,"b"]]})", {},
               [](CatalogueTest& t) { EXPECT_EQ(t.holder<leaderboards>()->BestuserweeklyList.size(), 1u); }},
        Answer{"HistoryRowsWithNullAvatar", history, "api/match/history", 200,
               R"([["o1","رقیب",null,5,"کتاب","victory"],["o2","b","4","2","درخت","draw"]])", {"OpenUI_Results"},
               [](CatalogueTest& t) {
                 const auto& rows = t.holder<HistoryLists>()->histories;
                 ASSERT_EQ(rows.size(), 2u);
                 // Avatar and level are text in this holder, so null becomes "0" and the number 5
                 // becomes "5".
                 EXPECT_EQ(rows[0].OpponentAvatar, "0");
                 EXPECT_EQ(rows[0].level, "5");
                 EXPECT_EQ(rows[0].matchAnswer, "کتاب");
                 EXPECT_EQ(rows[1].matchStatus, "draw");
                 // startToMenu showed this overlay, so finding it hidden proves that the answer
                 // hid it.
                 EXPECT_FALSE(t.live("Canvas_MainMenu/UI_Loading"));
                 // The history answer itself sends the request that clears the unseen count.
                 EXPECT_TRUE(t.rig.http.pending("api/match/history/notification/clear").has_value());
               }},
        Answer{"AnEmptyHistoryBodyStillOpensResultsAndClearsTheCount", history, "api/match/history", 200, "",
               {"OpenUI_Results"},
               [](CatalogueTest& t) {
                 // An empty body with status 200 counts as no rows, not as a failure.
                 EXPECT_TRUE(t.holder<HistoryLists>()->histories.empty());
                 ASSERT_TRUE(t.rig.answer("api/match/history/notification/clear", 200, ""));
                 EXPECT_FALSE(t.live("Canvas_MainMenu/ImageNotification"));
               }},
        Answer{"UnseenCount", [](NetHandler& n) { n.NotifHistory(); }, "api/match/history/notification", 200, "3\n",
               {"ChangeImageNotificationStatus(3)"}, [](CatalogueTest&) {}},
        Answer{"UnseenCountThatIsNotANumberIsIgnored", [](NetHandler& n) { n.NotifHistory(); },
               "api/match/history/notification", 200, "three", {}, [](CatalogueTest&) {}},
        Answer{"NewsFillsTheHolderAndCallsNothing", [](NetHandler& n) { n.GetNews(); }, "api/news/current", 200,
               R"({"id":"n-2","body":"خبر تازه","link":"https://127.0.0.1/n"})", {},
               [](CatalogueTest& t) {
                 const News* news = t.holder<News>();
                 EXPECT_EQ(news->id, "n-2");
                 EXPECT_EQ(news->Body, "خبر تازه");
                 EXPECT_EQ(news->Link, "https://127.0.0.1/n");
               }},
        Answer{"NewsAnswered500OpensNothingAndKeepsTheHolder", [](NetHandler& n) { n.GetNews(); },
               "api/news/current", 500, "{}", {}, [](CatalogueTest& t) { EXPECT_TRUE(t.holder<News>()->id.empty()); }},
        Answer{"AvatarPricesFreeOnceAndOwnership", avatars, "api/assets/list", 200,
               R"([{"id":1,"unlock":true,"price":"gold.0"},{"id":1,"price":"gold.300"},{"id":2,"price":"gold.150"},)"
               R"({"id":9,"price":"gold.5"}])",
               {},
               [](CatalogueTest& t) {
                 // Elements are applied in order to the scene's entries. Id 1 comes twice:
                 // "gold.0" marks it free, then "gold.300" sets the value to 300 without taking
                 // the mark away.
                 const auto& list = t.holder<AvatarsStatus>()->avatars;
                 ASSERT_EQ(list.size(), 4u);  // the scene's entries only; id 9 adds none
                 EXPECT_TRUE(list[1].Free);   // gold.0 first, then gold.300: still free
                 EXPECT_EQ(list[1].value, 300);
                 EXPECT_FALSE(list[1].Unlock);  // the later element had no "unlock"
                 EXPECT_FALSE(list[2].Free);
                 EXPECT_EQ(list[2].value, 150);
               }},
        Answer{"APriceWithoutADotStopsTheCatalogueThere", avatars, "api/assets/list", 200,
               R"([{"id":1,"price":"gold.10"},{"id":2,"price":"20"},{"id":3,"price":"gold.30"}])", {},
               [](CatalogueTest& t) {
                 // Id 1 is stored before the bad price "20" is reached; id 3 keeps 0 although its
                 // own price is well formed.
                 const auto& list = t.holder<AvatarsStatus>()->avatars;
                 EXPECT_EQ(list[1].value, 10);
                 EXPECT_EQ(list[2].value, 0);
                 EXPECT_EQ(list[3].value, 0);
               }},
        Answer{"PackagesInOrderUntilAValueWithoutADot", packages, "api/products", 200,
               R"([{"id":"pkg-1","price":1,"value":"gold.50"},{"id":"pkg-2","price":"2","value":"gold.120.9"},)"
               R"({"id":"pkg-3","price":3,"value":"200"},{"id":"pkg-4","price":5,"value":"gold.400"}])",
               {},
               [](CatalogueTest& t) {
                 // "200" in pkg-3 has no dot and ends the reading, so pkg-4 is not added and the
                 // two before it stay.
                 const auto& list = t.holder<products>()->productsList;
                 ASSERT_EQ(list.size(), 2u);
                 EXPECT_EQ(list[0].id, "pkg-1");
                 EXPECT_EQ(list[1].price, 2);
                 // The amount is the part after the first dot, up to the next: "gold.120.9" gives
                 // 120.
                 EXPECT_EQ(list[1].value, 120);
               }},
        Answer{"OtherPlayersProfileWithoutAvatar", [](NetHandler& n) { n.GetOtheruserProfile("u-9"); },
               "api/users/u-9", 200, R"({"mloss":2,"mwin":"7","name":"رقیب","level":4})", {"OpenUI_OtherPlayerStats"},
               [](CatalogueTest& t) {
                 // The arguments are avatar, losses, wins, name and level. The absent avatar is
                 // passed as 0, and the text "7" as a number.
                 EXPECT_EQ(t.screenCalls("Canvas_MainMenu/UI_OtherPlayerStats"),
                           std::vector<std::string>{"SetInfo([0,2,7,\"رقیب\",4])"});
               }},
        Answer{"OtherPlayersProfileMissingANameOpensNothing", [](NetHandler& n) { n.GetOtheruserProfile("u-9"); },
               "api/users/u-9", 200, R"({"mloss":2,"mwin":7,"level":4})", {},
               [](CatalogueTest& t) { EXPECT_TRUE(t.screenCalls("Canvas_MainMenu/UI_OtherPlayerStats").empty()); }}),
    [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

TEST_F(CatalogueTest, AnUnlockSelectsTheAvatarClosesTheBuyPanelAndCountsThePriceDown) {
  startToMenu();
  // Answers the request left open by the start-up, so that avatar 2 has its price of 150 before it
  // is unlocked.
  ASSERT_TRUE(rig.answer("api/assets/list", 200, R"([{"id":2,"price":"gold.150"}])"));
  net()->UnlockAvatar(2);
  EXPECT_EQ(rig.http.sent().back().request.url, "https://127.0.0.1:9/api/assets/unlock?assetId=2");
  EXPECT_EQ(rig.http.sent().back().request.body, "{}");
  ASSERT_TRUE(rig.answer("api/assets/unlock?assetId=2", 200, "{}"));
  EXPECT_EQ(panelCalls("Canvas_MainMenu"), std::vector<std::string>{"BackBtn"});
  EXPECT_TRUE(holder<AvatarsStatus>()->avatars[2].Unlock);
  // The unlock answer sends the selection by itself; the test makes no second call.
  ASSERT_TRUE(rig.http.pending("api/account").has_value());
  EXPECT_EQ(rig.http.sent().back().request.body, "{\"avatar\":2}");
  // Steps of 0.005 over one second give about 200 frames, enough for the 150 steps from 250 down
  // to 100. Larger steps could end the run before the count does.
  rig.run(1.0, 0.005);  // the counter moves one step a frame
  EXPECT_EQ(info()->Gold, 250 - 150);
  // One sound for the whole countdown, not one for each step.
  EXPECT_EQ(info()->goldSoundsPlayed(), 1);
  // The selection answer shows the avatar in the header and rebuilds the shop.
  ASSERT_TRUE(rig.answer("api/account", 200, "{}"));
  EXPECT_EQ(info()->Avatar, 2);
  EXPECT_EQ(screenCalls("Canvas_MainMenu/UI_Header"), std::vector<std::string>{"SetAvatar(2)"});
  EXPECT_EQ(screenCalls("Canvas_MainMenu/UI_Shop"), std::vector<std::string>{"SetAvatarList"});
}

TEST_F(CatalogueTest, AFailedBoardOrHistoryKeepsTheEarlierRows) {
  startToMenu();
  net()->Bestuserweekly();
  ASSERT_TRUE(rig.answer("api/leaderboard/user-weekly/compound", 200, R"({"board":[["u1",1,"a",2,"5"]]})"));
  net()->History();
  ASSERT_TRUE(rig.answer("api/match/history", 200, R"([["o1","b",1,2,"c","defeat"]])"));
  // The second round fails with 500 and 401; the row each list got from the first round must still
  // be there.
  net()->Bestuserweekly();
  ASSERT_TRUE(rig.answer("api/leaderboard/user-weekly/compound", 500, ""));
  net()->History();
  ASSERT_TRUE(rig.answer("api/match/history", 401, ""));
  EXPECT_EQ(holder<leaderboards>()->BestuserweeklyList.size(), 1u);
  EXPECT_EQ(holder<HistoryLists>()->histories.size(), 1u);
  const auto calls = panelCalls("Canvas_MainMenu");
  // Counted rather than compared whole, since the successful answers open screens on the same
  // canvas. Each of the two failures opens the error panel once.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "OpenUI_Panel_GeneralError"), 2);
}

TEST_F(CatalogueTest, AFailedSelectionKeepsTheAvatar) {
  startToMenu();
  // A known value different from the requested 3, so a selection applied despite the failure would
  // show.
  info()->Avatar = 1;
  net()->ChangeAvatar(3);
  ASSERT_TRUE(rig.answer("api/account", 408, ""));
  EXPECT_EQ(info()->Avatar, 1);
  EXPECT_EQ(panelCalls("Canvas_MainMenu"), std::vector<std::string>{"OpenUI_Panel_GeneralError"});
}

TEST_F(CatalogueTest, AClaimFromTheSoloScreenUsesThatScreensOverlayAndShop) {
  startToMenu();
  ASSERT_TRUE(rig.engine.loadSceneNow("Singleplayer").ok());
  // The package list is still unanswered here, so the claim works from the id alone.
  net()->CheckAdPackage("pkg-2");
  // The overlay is up as soon as the claim is sent, before any answer.
  EXPECT_TRUE(live("Canvas_Singleplayer/UI_Loading"));
  ASSERT_TRUE(rig.answer("api/products/pkg-2/claim", 200, "{}"));
  EXPECT_EQ(screenCalls("Canvas_Singleplayer/UI_Shop"), std::vector<std::string>{"GetReward"});
}

}  // namespace
}  // namespace wordgame::testing
