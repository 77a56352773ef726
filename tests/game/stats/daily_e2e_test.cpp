// End to end: the day's word against the real server. The daily control starts the day's solo
// match; another player gets the same answer; a second start the same day is refused and shows
// the finished board from the server, with the countdown; the share text is headed with the
// day's number; the day's winners list the player.
#include <gtest/gtest.h>

#include "game/matchscreens/share_text.h"
#include "played_match.h"
#include "support/stomp_test_client.h"

namespace wordgame::testing {
namespace {

using matchscreens::persianDigits;

class DailyEndToEnd : public PlayedMatchTest {};

TEST_F(DailyEndToEnd, OneDailyADayThenTheFinishedBoardAndTheDaysWinners) {
  toMenu();
  const std::string answer = startSolo("tap " + kSafe + "MainPanel/Button_Daily");
  ASSERT_FALSE(answer.empty());
  guess(answer, 1);
  ok("wait live " + canvas + "/UI_ResultWin 20 0.002");
  Json day = serverGet("/api/daily");
  ASSERT_TRUE(day["day"].is_number_integer()) << day.dump();
  const int number = day["day"].get<int>();
  // The share text is headed with the day's number (the day's facts came from the server).
  ok("wait value MatchMarks MatchMarks.dailyDay " + std::to_string(number) + " 10 0.02");
  ok("tap " + canvas + "/UI_ResultWin/Card/ShareButton");
  const std::string shared = ok("clipboard")["text"].get<std::string>();
  EXPECT_EQ(shared.rfind("واژه‌یاب — واژهٔ روز " + persianDigits(number) + " — " + persianDigits(1) + "/", 0), 0u)
      << shared;
  leaveFrom("UI_ResultWin");

  // Another player gets the same word that day.
  {
    server::testing::HttpsClient http(static_cast<unsigned short>(server->port()), server->caFile().string());
    server::testing::StompTestClient other(static_cast<unsigned short>(server->port()), server->caFile().string(), http.RegisterGuest());
    other.Handshake();
    other.Send("/topic/matcher/daily", "{}");
    other.Event("started");
    EXPECT_EQ(newestAnswer(), answer);
  }

  // A second start: refused by the server, no match; the day's finished board instead.
  ok("log");
  ok("tap " + kSafe + "MainPanel/Button_Daily");
  const std::string panel = kSafe + "UI_Daily/";
  ok("wait live " + panel + "Body 10 0.02");
  ok("expect Canvas_MainMenu/UI_Loading live false");
  EXPECT_EQ(ok("scene")["scene"], "MainMenu");
  bool refused = false;
  const Json lines = ok("log")["lines"];
  for (const auto& line : lines) refused |= line.get<std::string>().find(R"("type":"played")") != std::string::npos;
  EXPECT_TRUE(refused) << "the server refused the second start";
  day = serverGet("/api/daily");
  EXPECT_EQ(day["played"], true);
  EXPECT_EQ(day["outcome"], "victory");
  ASSERT_EQ(day["rows"].size(), 1u) << day.dump();
  EXPECT_EQ(text(panel + "Body/DayTitle"), "واژهٔ روز " + persianDigits(number));
  const std::u32string letters = *utf8::decode(answer);
  for (int c = 0; c < 5; ++c) {
    const std::string cell = panel + "Body/Board/Row1/Cell" + std::to_string(c + 1) + "/";
    EXPECT_EQ(day["rows"][0][static_cast<std::size_t>(c)], 2);
    ok("expect " + cell + "Correct live true");
    EXPECT_EQ(text(cell + "Letter"), utf8::encode(letters[static_cast<std::size_t>(c)]));
  }
  ok("expect " + panel + "Body/Board/Row2/Cell1/Wrong live false");
  EXPECT_EQ(text(panel + "Body/Answer"), "واژه: " + answer);
  EXPECT_EQ(text(panel + "Body/Countdown").rfind("واژهٔ بعدی تا ", 0), 0u) << text(panel + "Body/Countdown");

  // The day's winners: the player, with one row.
  ok("tap " + panel + "Body/Button_DailyBoard");
  const std::string board = kSafe + "UI_DailyLeaderboard/";
  ok("wait live " + board + "DailyList/Content/Row0 10 0.02");
  const Json winners = serverGet("/api/leaderboard/daily");
  ASSERT_EQ(winners["board"].size(), 1u) << winners.dump();
  EXPECT_EQ(text(board + "DailyList/Content/Row0/Name"), winners["board"][0][2].get<std::string>());
  EXPECT_EQ(text(board + "DailyList/Content/Row0/Rows"), persianDigits(1) + " حدس");
  ok("expect " + board + "OwnRow live true");
  EXPECT_EQ(text(board + "OwnRow/Rank"), persianDigits(winners["me"][6].get<int>()));
}

}  // namespace
}  // namespace wordgame::testing
