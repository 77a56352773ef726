// The leaderboards and the recent results: the windowed lists and their content heights, rank
// decorations and prizes, the own row, and the result rows' badges.
#include <gtest/gtest.h>

#include "game/common/avatar.h"
#include "game/menu/leader_board.h"
#include "game/menu/leaderboard_btn.h"
#include "game/menu/meta_format.h"
#include "game/menu/ui_results.h"
#include "meta_rig.h"

namespace wordgame::testing {
namespace {

const std::string kBoard = "UI_Leaderboards/";

class LeaderboardTest : public MetaTest {
 public:
  // Replaces the weekly entries with n new ones, best score first. Entry i has the id "u" + i and
  // the score 1000 - i with ".5" added, so entry 11 is "u11" with "989.5". Clearing first keeps
  // the cases of one test from piling up.
  void fillWeekly(int n) {
    auto& boards = holder<leaderboards>();
    boards.BestuserweeklyList.clear();
    for (int i = 0; i < n; ++i)
      boards.AddUserLeaderboardItems("u" + std::to_string(i), std::to_string(i % 16), "بازیکن " + std::to_string(i),
                                     i + 1, std::to_string(1000 - i) + ".5");
  }
  // Moves the list's view away from the bottom and back, as a player scrolling down does.
  void scrollToBottom(const std::string& list) {
    auto* view = at(list)->get<ScrollView>();
    // Each position gets its own step, so the list sees the view leave the bottom before it
    // arrives there. Writing 0 over 0 would be no movement.
    view->setVerticalNormalizedPosition(0.6f);
    rig.step(0.0);
    view->setVerticalNormalizedPosition(0.0f);
    rig.step(0.0);
  }
  float height(const std::string& content) { return at(content)->rect().size.y; }
};

TEST_F(LeaderboardTest, TheWeeklyListGrowsTenRowsAtATimeAsTheBottomIsReached) {
  struct Case {
    int entries;
    std::vector<int> rowsAfterEachBottom;  // opened, then after each time the bottom is reached
  };
  // With 25 entries the list opens with 10 rows, then has 20, then the last 5 for 25. The repeated
  // number at the end of a case checks that reaching the bottom adds nothing once all entries have
  // a row.
  const Case cases[] = {{0, {0, 0}}, {10, {10, 10}}, {11, {10, 11, 11}}, {25, {10, 20, 25, 25}}};
  const std::string content = kBoard + "WeeklyList/Content";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    fillWeekly(c.entries);
    // Opening again must start over at the first ten rows: the case with 25 entries follows one
    // that ended with 11 rows.
    menu().OpenUI_Leaderboards(1);
    rig.run(0.5);
    for (std::size_t k = 0; k < c.rowsAfterEachBottom.size(); ++k) {
      // Step 0 is the list as opened, before any scrolling.
      if (k > 0) scrollToBottom(kBoard + "WeeklyList");
      const int expected = c.rowsAfterEachBottom[k];
      EXPECT_EQ(rows(content).size(), static_cast<std::size_t>(expected)) << "step " << k;
      // Each row takes 120 and the list keeps 300 extra: 10 rows give 1500, 25 give 3300, and an
      // empty list still has 300.
      EXPECT_EQ(height(content), static_cast<float>(expected) * 120 + 300) << "step " << k;
    }
  }
  // Rows carry their position as rank and their entry's name, in order.
  const auto built = rows(content);
  // The rows are those of the last case, with 25 entries. Index 24 lies in the last batch and
  // index 11 in the second, so rank and entry are checked past the first ten rows.
  ASSERT_EQ(built.size(), 25u);
  EXPECT_EQ(built[24]->get<LeaderboardBtn>()->Userid, "u24");
  EXPECT_EQ(built[24]->child("Rank")->get<Text>()->text, "25");
  EXPECT_EQ(built[11]->child("ScoreNumber")->get<Text>()->text, "989.5");
}

TEST_F(LeaderboardTest, RanksOneToThreeGetTheirBackgroundAndWeeklyPrizeAndTheOwnRowShowsTheProfile) {
  fillWeekly(5);
  // The own row has its own data, apart from the list: rank 42 shows although the board holds five
  // entries.
  holder<leaderboards>().SetPlayerWeeklyscore("u-self", "2", "سارا", 7, "12.345", 42);
  menu().OpenUI_Leaderboards(1);
  rig.run(0.5);
  const auto built = rows(kBoard + "WeeklyList/Content");
  ASSERT_EQ(built.size(), 5u);
  const char* backs[] = {"ImageBack1st", "ImageBack2nd", "ImageBack3rd"};
  const char* prizes[] = {"3000", "2000", "1000"};
  // Goes one row past the prizes, so that rank 4 is seen to have none of the three backgrounds.
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r + 1);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(built[r]->child(backs[b])->activeSelf(), r == b) << backs[b];
    if (r < 3) {
      const std::string reward = "ChampionRewardText" + std::to_string(r + 1);
      // The prize text sits inside the background of its own rank and carries that rank's number,
      // such as ChampionRewardText1 in ImageBack1st.
      EXPECT_EQ(built[r]->child(backs[r])->child(reward)->get<Text>()->text, prizes[r]);
    }
  }
  EXPECT_TRUE(built[0]->child("Avatar")->child("ImageFrame1st")->activeSelf());
  EXPECT_TRUE(built[3]->child("Avatar")->child("ImageFrameGeneral")->activeSelf());
  EXPECT_EQ(textOf(kBoard + "OwnWeekly/Rank"), "42");
  EXPECT_EQ(textOf(kBoard + "OwnWeekly/Name"), "سارا");
  // The score "12.345" is shown rounded to two decimals.
  EXPECT_EQ(textOf(kBoard + "OwnWeekly/ScoreNumber"), "12.35");
  EXPECT_EQ(textOf(kBoard + "OwnWeekly/Level"), "7");
  EXPECT_FALSE(loadingShown());
}

TEST_F(LeaderboardTest, ChangingTabsShowsThatTabAndAsksForItsBoard) {
  LeaderBoard& board = *at("UI_Leaderboards")->get<LeaderBoard>();
  board.ChangeTabs(0);
  EXPECT_TRUE(at(kBoard + "AllTimeList")->activeSelf());
  EXPECT_FALSE(at(kBoard + "WeeklyList")->activeSelf());
  EXPECT_TRUE(at(kBoard + "OwnAllTime")->activeSelf());
  EXPECT_TRUE(at(kBoard + "Tab0/Active")->activeSelf());
  EXPECT_FALSE(at(kBoard + "Tab1/Active")->activeSelf());
  EXPECT_EQ(sentTo("api/leaderboard/user-total/compound"), 1u);
  EXPECT_TRUE(loadingShown());
  board.ChangeTabs(5);  // no such tab: everything hidden, nothing asked
  EXPECT_FALSE(at(kBoard + "AllTimeList")->activeSelf());
  // The two counts together are still the 1 from ChangeTabs(0), so the unknown tab asked for
  // neither board.
  EXPECT_EQ(sentTo("api/leaderboard/user-total/compound") + sentTo("api/leaderboard/user-weekly/compound"), 1u);
}

// Each switch leaves every tab with exactly one look: the chosen tab selected, the other not.
TEST_F(LeaderboardTest, EverySwitchShowsOneLookOnEachTab) {
  LeaderBoard& board = *at("UI_Leaderboards")->get<LeaderBoard>();
  // Goes to each tab twice, so a look left on by an earlier switch would show up on the way back.
  for (const int chosen : {1, 0, 1, 0}) {
    SCOPED_TRACE(chosen);
    board.ChangeTabs(chosen);
    for (int tab = 0; tab < 2; ++tab) {
      const std::string base = kBoard + "Tab" + std::to_string(tab);
      EXPECT_EQ(at(base + "/Active")->activeSelf(), tab == chosen) << tab;
      // Both looks are checked, since a tab could otherwise show the two at once or none.
      EXPECT_EQ(at(base + "/Inactive")->activeSelf(), tab != chosen) << tab;
    }
  }
}

// The menu's button asks for the weekly board; after a visit to the all-time tab its answer must
// open on the weekly tab, where the fresh rows are built.
TEST_F(LeaderboardTest, TheBoardOpensOnTheTabItsAnswerFilled) {
  LeaderBoard& board = *at("UI_Leaderboards")->get<LeaderBoard>();
  // Leaves the all-time tab selected, so the opening below has to switch tabs and cannot pass on
  // the state it finds.
  board.ChangeTabs(0);
  fillWeekly(3);
  menu().OpenUI_Leaderboards(1);
  rig.step(0.5);
  EXPECT_TRUE(live(kBoard + "WeeklyList"));
  EXPECT_FALSE(at(kBoard + "AllTimeList")->activeSelf());
  EXPECT_TRUE(live(kBoard + "OwnWeekly"));
  EXPECT_TRUE(live(kBoard + "Tab1/Active"));
  EXPECT_TRUE(live(kBoard + "Tab0/Inactive"));
  EXPECT_EQ(rows(kBoard + "WeeklyList/Content").size(), 3u);
}

TEST_F(LeaderboardTest, TappingARowAsksForThatPlayersProfile) {
  fillWeekly(3);
  menu().OpenUI_Leaderboards(1);
  rig.run(0.5);
  // Index 1 is the second row, built from the entry "u1"; that id, not the rank 2, goes into the
  // request.
  rig.engine.input().tap(rows(kBoard + "WeeklyList/Content")[1]->ref());
  rig.step(0.0);
  EXPECT_EQ(sentTo("api/users/u1"), 1u);
  EXPECT_TRUE(loadingShown());
}

TEST_F(LeaderboardTest, TheResultsListGrowsAndEachRowShowsItsOutcome) {
  auto& history = holder<HistoryLists>();
  const char* statuses[] = {"draw", "victory", "defeat", "bogus"};
  for (int i = 0; i < 12; ++i)
    history.SetList("o" + std::to_string(i), "حریف", "5", "3", "سلام", statuses[std::min(i, 3)]);
  menu().OpenUI_Results();
  rig.run(0.5);
  const std::string content = "UI_Results/ResultList/Content";
  EXPECT_EQ(rows(content).size(), 10u);
  // Result rows take 150 each with the same 300 extra: 10 × 150 + 300 = 1800, and 2100 for 12
  // rows.
  EXPECT_EQ(at(content)->rect().size.y, 1800);
  auto* view = at("UI_Results/ResultList")->get<ScrollView>();
  // Away from the bottom and back, with a step for each, so that this list too sees the view
  // arrive and adds its last two rows.
  view->setVerticalNormalizedPosition(0.5f);
  rig.step(0.0);
  view->setVerticalNormalizedPosition(0.0f);
  rig.step(0.0);
  EXPECT_EQ(rows(content).size(), 12u);
  EXPECT_EQ(at(content)->rect().size.y, 2100);

  const auto built = rows(content);
  // Joins the names of the backgrounds and avatar frames that are switched on, so one string also
  // shows a look that should have been off.
  auto look = [](Object* row) {
    std::string shown;
    for (const char* n : {"ImageBackDraw", "ImageBackWin", "ImageBackLose"})
      if (row->child(n)->activeSelf()) shown += n;
    for (const char* n : {"ImageFrameWin", "ImageFrameLose"})
      if (row->child("GeneralAvatar")->child(n)->activeSelf()) shown += std::string(" ") + n;
    return shown;
  };
  EXPECT_EQ(look(built[0]), "ImageBackDraw");
  EXPECT_EQ(look(built[1]), "ImageBackWin ImageFrameWin");
  EXPECT_EQ(look(built[2]), "ImageBackLose ImageFrameLose");
  EXPECT_EQ(look(built[3]), "") << "an unknown status keeps the template's look";
  EXPECT_EQ(built[0]->child("RtlText_AnswerWord")->get<Text>()->text, "سلام");
  // The avatar was given as the text "5" and ends up as the picture "avatar_05".
  EXPECT_EQ(built[0]->child("GeneralAvatar")->child("Picture")->get<Image>()->sprite.name, "avatar_05");
  EXPECT_EQ(built[0]->get<ResultElement>()->userid, "o0");
}

TEST_F(LeaderboardTest, TheListControlKeepsTheVerticalPositionWithinTheList) {
  auto* view = at("UI_Results/ResultList")->get<ScrollView>();
  menu().OpenUI_Results();
  rig.run(0.5);
  for (const auto& [written, kept] : std::vector<std::pair<float, float>>{{-0.4f, 0}, {1.7f, 1}, {0.3f, 0.3f}}) {
    // Writes the field directly instead of calling the setter, so the limit has to be applied
    // during the step. The horizontal 0.25 must come through unchanged.
    view->normalizedPosition = Vec2{0.25f, written};
    rig.step(0.0);
    EXPECT_FLOAT_EQ(view->normalizedPosition.y, kept);
    EXPECT_FLOAT_EQ(view->normalizedPosition.x, 0.25f);
  }
}

TEST(MetaFormat, NumbersAndWinRates) {
  EXPECT_EQ(winRateText(3, 1), "75");
  // The rate is wins out of all decided matches: 2 / (2 + 1) = 66.67 percent.
  EXPECT_EQ(winRateText(2, 1), "66.67");
  EXPECT_EQ(winRateText(1, 0), "100");
  // With no matches there is nothing to divide by, and the text is "0".
  EXPECT_EQ(winRateText(0, 0), "0");
  EXPECT_EQ(formatTwoDecimals(12.5f), "12.5");
  // Zeros at the end of the decimals are dropped, together with the point when none are left.
  EXPECT_EQ(formatTwoDecimals(3.0f), "3");
  EXPECT_EQ(formatTwoDecimals(0.004f), "0");
  // A small negative number rounds to zero and must not show as "-0".
  EXPECT_EQ(formatTwoDecimals(-0.001f), "0");
  // A large number is written out in full, without an exponent.
  EXPECT_EQ(formatTwoDecimals(1234567.0f), "1234567");
}

}  // namespace
}  // namespace wordgame::testing
