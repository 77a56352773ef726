// End to end: the statistics screen against the real server. The figures come from the matches
// the server stored; the test plays them through the client and compares the screen with the
// server's own answer.
#include <gtest/gtest.h>

#include "played_match.h"
#include "support/stomp_test_client.h"

namespace wordgame::testing {
namespace {

class StatsEndToEnd : public PlayedMatchTest {
 public:
  // The figures the statistics screen at `screen` shows, against the server's kind `kind`.
  void expectScreenShows(const std::string& screen, const Json& kind) {
    const std::string body = screen + "/Body/";
    ok("wait live " + body + "PlayedBox/Played 10 0.02");
    EXPECT_EQ(text(body + "PlayedBox/Played"), std::to_string(kind["played"].get<int>()));
    EXPECT_EQ(text(body + "WinsBox/Wins"), std::to_string(kind["wins"].get<int>()));
    EXPECT_EQ(text(body + "WinRateBox/WinRate"), std::to_string(kind["winRate"].get<int>()));
    EXPECT_EQ(text(body + "CurrentStreakBox/CurrentStreak"), std::to_string(kind["currentStreak"].get<int>()));
    EXPECT_EQ(text(body + "BestStreakBox/BestStreak"), std::to_string(kind["bestStreak"].get<int>()));
    const bool lastWon = kind["last"].is_object() && kind["last"]["outcome"] == "victory";
    for (int rows = 1; rows <= 10; ++rows) {
      const std::string row = body + "Row" + std::to_string(rows) + "/";
      EXPECT_EQ(text(row + "Count"), std::to_string(kind["distribution"][static_cast<std::size_t>(rows - 1)].get<int>()))
          << "bar " << rows;
      const bool highlighted = lastWon && kind["last"]["rows"] == rows;
      EXPECT_EQ(live(row + "LastBar"), highlighted) << "bar " << rows;
      EXPECT_EQ(live(row + "Bar"), !highlighted) << "bar " << rows;
    }
  }
};

TEST_F(StatsEndToEnd, AWonAndALostSoloMatchAreCountedAndTheWinsBarIsHighlighted) {
  // A league match ends in a draw after two seconds (the bot joins at once and never guesses);
  // the solo match keeps its five minutes.
  toMenu({"bot.wait.seconds=1", "bot.pace.seconds=1000", "match.duration.seconds=[2,2,2,300]"});
  // A win on the second row; its result panel links to the statistics, solo shown first.
  std::string answer = startSolo();
  ASSERT_FALSE(answer.empty());
  guess(missingWords(answer, 1)[0], 1);
  guess(answer, 2);
  ok("wait live " + canvas + "/UI_ResultWin 20 0.002");
  ok("wait reachable " + canvas + "/UI_ResultWin/Card/StatsButton 10 0.02");
  ok("tap " + canvas + "/UI_ResultWin/Card/StatsButton");
  const std::string matchStats = canvas + "/UI_Statistics";
  ok("wait live " + matchStats + "/Body 10 0.02");
  Json stats = serverGet("/api/account/stats");
  ASSERT_EQ(stats["solo"]["played"], 1) << stats.dump();
  EXPECT_EQ(stats["solo"]["wins"], 1);
  EXPECT_EQ(stats["solo"]["distribution"][1], 1);
  EXPECT_EQ(stats["solo"]["last"]["rows"], 2);
  EXPECT_EQ(stats["league"]["played"], 0);
  ok("expect " + matchStats + "/TabSolo/Active live true");
  expectScreenShows(matchStats, stats["solo"]);
  ok("expect " + matchStats + "/Body/Row2/LastBar live true");  // the win's bar, as played
  // The statistics close back onto the result panel.
  ok("tap " + matchStats + "/CloseButton");
  ok("advance 0.5 0.02");
  ok("expect " + canvas + "/UI_ResultWin live true");
  leaveFrom("UI_ResultWin");

  // A loss by rows: the streak ends, the best stays, no bar is the last match's.
  answer = startSolo();
  ASSERT_FALSE(answer.empty());
  const auto misses = missingWords(answer, 10);
  for (int i = 0; i < 10; ++i) guess(misses[static_cast<std::size_t>(i)], i + 1);
  ok("wait live " + canvas + "/UI_ResultLose 20 0.002");
  leaveFrom("UI_ResultLose");
  stats = serverGet("/api/account/stats");
  ASSERT_EQ(stats["solo"]["played"], 2) << stats.dump();
  EXPECT_EQ(stats["solo"]["losses"], 1);
  EXPECT_EQ(stats["solo"]["winRate"], 50);
  EXPECT_EQ(stats["solo"]["currentStreak"], 0);
  EXPECT_EQ(stats["solo"]["bestStreak"], 1);
  // From the profile: the league tab first (nothing played), then solo.
  ok("tap " + kSafe + "MainPanel/BottomBar/Button_Profile");
  ok("wait reachable " + kSafe + "UI_PlayerStats/Button_Stats 5 0.05");
  ok("tap " + kSafe + "UI_PlayerStats/Button_Stats");
  const std::string menuStats = kSafe + "UI_Statistics";
  ok("wait live " + menuStats + "/Body 10 0.05");
  ok("expect " + menuStats + "/TabLeague/Active live true");
  expectScreenShows(menuStats, stats["league"]);
  ok("tap " + menuStats + "/TabSolo");
  expectScreenShows(menuStats, stats["solo"]);

  // A drawn league match, played as this account from outside the client: counted in the league
  // figures only, in no bar.
  ok("back");
  ok("advance 0.5 0.02");
  {
    const std::string token = ok("prefs get-string Token")["value"].get<std::string>();
    server::testing::StompTestClient link(static_cast<unsigned short>(server->port()), server->caFile().string(), token);
    link.Handshake();
    link.Send("/topic/matcher/start", R"({"matchType":0,"lang":"en"})");
    link.Event("started");
    link.Event("draw");
  }
  stats = serverGet("/api/account/stats");
  ASSERT_EQ(stats["league"]["played"], 1) << stats.dump();
  EXPECT_EQ(stats["league"]["draws"], 1);
  EXPECT_EQ(stats["solo"]["played"], 2);
  ok("tap " + kSafe + "UI_PlayerStats/Button_Stats");
  ok("wait live " + menuStats + "/Body 10 0.05");
  expectScreenShows(menuStats, stats["league"]);
}

}  // namespace
}  // namespace wordgame::testing
