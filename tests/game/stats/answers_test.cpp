// The readers of the server's answers about statistics, the day's word and hard mode, and the
// texts built from them: what each accepts, what each refuses, and what the screens show.
#include <gtest/gtest.h>

#include <string>

#include "game/daily/daily_answer.h"
#include "game/hardmode/hard_mode_text.h"
#include "game/matchlink/hard_mode_refusal.h"
#include "game/matchscreens/share_text.h"
#include "game/stats/stats_answer.h"
#include "platform/json_read.h"

namespace wordgame {
namespace {

// Builds JSON bodies as text, turns them into Json here and hands them to the readers, then checks
// either the values read or that the result is not ok. The builders below give bodies that are
// accepted as they stand, and the refusal tables swap one fragment of such a body per case. Text
// that is not JSON fails the test at this point, so a typo in a body cannot pass for a refusal by
// the reader under test. After such a failure an empty Json is returned and the test runs on.
Json parsed(const std::string& text) {
  auto json = parseJson(text);
  EXPECT_TRUE(json.ok()) << text;
  return json.ok() ? json.value() : Json();
}

// The figures agree with one another: 3 + 1 + 1 = 5 played, 3 of 5 is 60 percent, and the
// distribution adds up to the 3 wins. Other tests search for exact fragments of this text, so a
// changed figure or an added space must be carried over to them.
std::string kind(const std::string& overrides = "") {
  return R"({"played":5,"wins":3,"losses":1,"draws":1,"winRate":60,"currentStreak":2,"bestStreak":3,)"
         R"("distribution":[0,1,2,0,0,0,0,0,0,0],"last":{"outcome":"victory","rows":3})" + overrides + "}";
}
std::string statsBody(const std::string& league, const std::string& solo) {
  return R"({"league":)" + league + R"(,"solo":)" + solo + "}";
}

TEST(StatsAnswer, ReadsBothKindsApart) {
  // Differs from the league kind in its counts and has a null last match, so a reader that mixed
  // up the two kinds would be caught.
  const std::string solo = R"({"played":2,"wins":0,"losses":2,"draws":0,"winRate":0,"currentStreak":0,)"
                           R"("bestStreak":0,"distribution":[0,0,0,0,0,0,0,0,0,0],"last":null})";
  auto read = stats::parsePlayerStats(parsed(statsBody(kind(), solo)));
  ASSERT_TRUE(read.ok()) << read.error().message;
  const auto& league = read.value().league;
  EXPECT_EQ(league.played, 5);
  EXPECT_EQ(league.wins, 3);
  EXPECT_EQ(league.winRate, 60);
  EXPECT_EQ(league.currentStreak, 2);
  EXPECT_EQ(league.bestStreak, 3);
  // Entry i counts the wins that took i + 1 rows, so index 2 holds the three-row wins.
  EXPECT_EQ(league.distribution[2], 2);
  ASSERT_TRUE(league.last.has_value());
  EXPECT_EQ(league.last->rows, 3);
  EXPECT_EQ(stats::lastMatchBar(league), 2);
  // The fullest entry, 2, is a whole bar, so the single two-row win at index 1 gives 1 / 2.
  EXPECT_FLOAT_EQ(stats::barShare(league, 1), 0.5f);
  EXPECT_FLOAT_EQ(stats::barShare(league, 2), 1.0f);
  const auto& lost = read.value().solo;
  EXPECT_EQ(lost.losses, 2);
  EXPECT_FALSE(lost.last.has_value());
  EXPECT_EQ(stats::lastMatchBar(lost), -1);
  EXPECT_FLOAT_EQ(stats::barShare(lost, 0), 0.0f) << "nothing won: every bar is empty, no 0/0";
}

// The bar index is rows - 1 for a win: 1 row gives 0 and 10 rows give 9. A ten-row defeat gives
// -1, although a win with the same count has a bar. A victory with 0 rows is still read without
// error, but has no bar.
TEST(StatsAnswer, OnlyAWonLastMatchHasABar) {
  const struct {
    const char* last;
    int bar;
  } cases[] = {{R"({"outcome":"victory","rows":1})", 0}, {R"({"outcome":"victory","rows":10})", 9},
               {R"({"outcome":"defeat","rows":10})", -1}, {R"({"outcome":"draw","rows":4})", -1},
               {R"({"outcome":"victory","rows":0})", -1}};
  for (const auto& c : cases) {
    // Cuts the body just before its last member and closes it again with the case's own. This
    // relies on "last" being the final member.
    const std::string body = kind().substr(0, kind().find(R"("last")")) + R"("last":)" + c.last + "}";
    auto read = stats::parsePlayerStats(parsed(statsBody(body, kind())));
    ASSERT_TRUE(read.ok()) << c.last << ": " << read.error().message;
    EXPECT_EQ(stats::lastMatchBar(read.value().league), c.bar) << c.last;
  }
}

TEST(StatsAnswer, RefusesWhatTheScreenCouldNotShowHonestly) {
  const std::string base = kind();
  // Replaces the first match only. If the fragment is no longer in the base text, find gives npos
  // and replace throws, so a stale case fails instead of testing an unchanged body.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string out = base;
    out.replace(out.find(from), from.size(), to);
    return out;
  };
  // The altered kind goes in as league beside a valid solo, except in the final two cases, which
  // break the outer object.
  const struct {
    std::string body;
    const char* why;
  } cases[] = {
      {statsBody(with(R"("played":5)", R"("played":-1)"), kind()), "negative count"},
      {statsBody(with(R"("winRate":60)", R"("winRate":101)"), kind()), "win rate above 100"},
      {statsBody(with("[0,1,2,0,0,0,0,0,0,0]", "[0,1,2]"), kind()), "short distribution"},
      {statsBody(with("[0,1,2,0,0,0,0,0,0,0]", "[0,1,2,0,0,0,0,0,0,0,7]"), kind()), "long distribution"},
      {statsBody(with("[0,1,2,0,0,0,0,0,0,0]", R"([0,"x",2,0,0,0,0,0,0,0])"), kind()), "entry not a count"},
      {statsBody(with(R"("outcome":"victory")", R"("outcome":"won")"), kind()), "unknown outcome"},
      {statsBody(with(R"("rows":3)", R"("rows":11)"), kind()), "more than ten rows"},
      {statsBody(with(R"(,"last":{"outcome":"victory","rows":3})", ""), kind()), "no last member"},
      {R"({"league":)" + kind() + "}", "no solo kind"},
      {"[]", "not an object"},
  };
  for (const auto& c : cases) EXPECT_FALSE(stats::parsePlayerStats(parsed(c.body)).ok()) << c.why;
}

// Rows and words run in parallel: the second row's five 2s belong to the second word, which is the
// answer.
std::string dayBody(const std::string& rest = "") {
  return R"({"day":12,"nextInSeconds":3661,"played":true,"outcome":"victory","rows":[[0,1,0,0,2],[2,2,2,2,2]],)"
         R"("words":["ابجده","سلامت"],"answer":"سلامت","seconds":75,"hard":true)" + rest + "}";
}

TEST(DailyAnswer, ReadsTheFinishedDay) {
  auto read = daily::parseDailyDay(parsed(dayBody()));
  ASSERT_TRUE(read.ok()) << read.error().message;
  const auto& day = read.value();
  EXPECT_EQ(day.day, 12);
  EXPECT_EQ(day.nextInSeconds, 3661);
  EXPECT_EQ(day.outcome, "victory");
  ASSERT_EQ(day.rows.size(), 2u);
  EXPECT_EQ(day.rows[0][1], 1);
  EXPECT_EQ(day.words[1], "سلامت");
  EXPECT_EQ(day.seconds, 75);
  EXPECT_TRUE(day.hard);
  // Before it is decided the answer, outcome and time are null.
  auto open = daily::parseDailyDay(parsed(
      R"({"day":1,"nextInSeconds":10,"played":false,"outcome":null,"rows":[],"words":[],"answer":null,"seconds":null,"hard":false})"));
  ASSERT_TRUE(open.ok()) << open.error().message;
  // A null in the body is read as an empty string, so empty() tells an undecided day from a
  // finished one.
  EXPECT_TRUE(open.value().outcome.empty());
  EXPECT_TRUE(open.value().answer.empty());
}

TEST(DailyAnswer, RefusesImpossibleDays) {
  auto with = [](const std::string& from, const std::string& to) {
    std::string out = dayBody();
    out.replace(out.find(from), from.size(), to);
    return out;
  };
  // A day has 86400 seconds, so a countdown of 90000 is an hour too long. The answer case names
  // the whole member because the same word also stands in the words list, where a bare search
  // would find it first.
  const struct {
    std::string body;
    const char* why;
  } cases[] = {
      {with(R"("day":12)", R"("day":0)"), "day before the first"},
      {with(R"("nextInSeconds":3661)", R"("nextInSeconds":90000)"), "countdown beyond a day"},
      {with(R"("nextInSeconds":3661)", R"("nextInSeconds":-1)"), "negative countdown"},
      {with("[0,1,0,0,2]", "[0,1,0,2]"), "a row of four marks"},
      {with("[0,1,0,0,2]", "[0,1,0,0,3]"), "a mark outside 0..2"},
      {with(R"([[0,1,0,0,2],[2,2,2,2,2]])", "[" + std::string(10 * 12, ' ') + "[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],"
                "[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0]]"),
       "eleven rows"},
      {with(R"("outcome":"victory")", R"("outcome":"won")"), "unknown outcome"},
      {with(R"("answer":"سلامت")", R"("answer":")" + std::string(300, 'a') + "\""), "answer too long"},
  };
  for (const auto& c : cases) EXPECT_FALSE(daily::parseDailyDay(parsed(c.body)).ok()) << c.why;
}

TEST(DailyAnswer, ReadsTheWinnersInOrderWithTheOwnRow) {
  // Board entries have six elements and carry no rank: it comes from their position, so index 1 is
  // rank 2. The own row has a seventh element holding its rank, since the player may stand
  // anywhere.
  auto read = daily::parseDailyBoard(parsed(
      R"({"day":3,"board":[["7",2,"مینا",4,2,40],["9",0,"رضا",1,3,20]],"me":["9",0,"رضا",1,3,20,2]})"));
  ASSERT_TRUE(read.ok()) << read.error().message;
  ASSERT_EQ(read.value().board.size(), 2u);
  EXPECT_EQ(read.value().board[0].name, "مینا");
  EXPECT_EQ(read.value().board[1].rank, 2);
  ASSERT_TRUE(read.value().me.has_value());
  EXPECT_EQ(read.value().me->rank, 2);
  // A missing own row is accepted, unlike the statistics' last match, which must be present even
  // when null.
  auto noMe = daily::parseDailyBoard(parsed(R"({"day":3,"board":[]})"));
  ASSERT_TRUE(noMe.ok());
  EXPECT_FALSE(noMe.value().me.has_value());
  // In turn: a fifth element of 0, a row cut to four elements, a negative second element, and an
  // own row without its rank.
  for (const char* bad : {R"({"day":3,"board":[["7",2,"مینا",4,0,40]]})", R"({"day":3,"board":[["7",2,"مینا",4]]})",
                          R"({"day":3,"board":[["7",-2,"مینا",4,2,40]]})", R"({"day":3,"board":[],"me":["9",0,"رضا",1,3,20]})"})
    EXPECT_FALSE(daily::parseDailyBoard(parsed(bad)).ok()) << bad;
}

TEST(DailyAnswer, ClockTextsInPersianDigits) {
  // 3661 is 3600 + 60 + 1, one of each unit. A countdown already past its end stays at zero
  // instead of showing a minus sign.
  EXPECT_EQ(daily::countdownText(3661), "۰۱:۰۱:۰۱");
  EXPECT_EQ(daily::countdownText(86399), "۲۳:۵۹:۵۹");
  EXPECT_EQ(daily::countdownText(-5), "۰۰:۰۰:۰۰");
  // Durations have no hours and leave the minutes unpadded: 75 is 60 + 15, shown as 1:15.
  EXPECT_EQ(daily::durationText(75), "۱:۱۵");
  EXPECT_EQ(daily::durationText(600), "۱۰:۰۰");
}

TEST(HardMode, TheRefusalNamesTheLetterAndItsPlace) {
  // Places count from 0 in the error and from 1 in the notice, so place 1 is shown as 2. Without a
  // place the reader gives -1, and the notice only says that the guess must contain the letter.
  auto placed = readHardModeRefusal(parsed(R"({"entity":"match","type":"hard_mode","letter":"ب","place":1})"));
  ASSERT_TRUE(placed.ok()) << placed.error().message;
  EXPECT_EQ(hardmode::refusalNotice(placed.value()), "حالت سخت: «ب» باید در خانهٔ ۲ بماند");
  auto included = readHardModeRefusal(parsed(R"({"entity":"match","type":"hard_mode","letter":"س"})"));
  ASSERT_TRUE(included.ok()) << included.error().message;
  EXPECT_EQ(included.value().place, -1);
  EXPECT_EQ(hardmode::refusalNotice(included.value()), "حالت سخت: حدس باید «س» را داشته باشد");
  // The letter must be exactly one and the place within 0..4. An explicit -1 is refused too,
  // although the reader itself uses that value for an absent place.
  for (const char* bad : {R"({"letter":"سب"})", R"({"letter":""})", R"({"letter":"ب","place":5})",
                          R"({"letter":"ب","place":-1})", R"({"place":2})"})
    EXPECT_FALSE(readHardModeRefusal(parsed(bad)).ok()) << bad;
}

TEST(HardMode, ThePreferenceIsABoolean) {
  EXPECT_TRUE(hardmode::parseHardModePreference(parsed(R"({"hardMode":true})")).value());
  EXPECT_FALSE(hardmode::parseHardModePreference(parsed(R"({"hardMode":false})")).value());
  // A wrong type or a missing member is an error and is not read as hard mode being off.
  EXPECT_FALSE(hardmode::parseHardModePreference(parsed(R"({"hardMode":"maybe"})")).ok());
  EXPECT_FALSE(hardmode::parseHardModePreference(parsed(R"({})")).ok());
}

TEST(ShareText, HeadedWithTheDayAndSayingHardMode) {
  // One row of marks on a win gives the 1/10 in the heading.
  const std::vector<RowMarks> rows = {RowMarks{2, 2, 2, 2, 2}};
  matchscreens::ShareFacts facts{matchscreens::ShareOutcome::Win, false, false};
  facts.dailyDay = 12;
  facts.hardMode = true;
  const std::string text = matchscreens::shareText(facts, rows);
  EXPECT_EQ(text.substr(0, text.find('\n')), "واژه‌یاب — واژهٔ روز ۱۲ — ۱/۱۰ — حالت سخت");
  // Day 0 stands for a match that is not the day's word, so the heading falls back to the solo
  // title, and the hard mode part goes with its flag.
  facts.dailyDay = 0;
  facts.hardMode = false;
  const std::string plain = matchscreens::shareText(facts, rows);
  EXPECT_EQ(plain.substr(0, plain.find('\n')), "واژه‌یاب — بازی تک‌نفره — ۱/۱۰");
}

}  // namespace
}  // namespace wordgame
