// The compact and expanded headers on the real match scenes: names, rows as colours, the clock
// on server time, the cut-offs and the end of the clock.
#include "game/tutorial/tutorials_handler.h"
#include "game/board/word_frame.h"
#include "game/matchscreens/canvas_multiplayer.h"
#include "game/matchscreens/ui_header_multiplayer_extended.h"
#include "match_fixture.h"

namespace wordgame::testing {
namespace {

using std::chrono::seconds;
using matchscreens::UI_Header_Multiplayer;
using matchscreens::UI_Header_MultiplayerExtended;

// Sets up a match through the recording link, the profile and the manual clock, loads a scene, and
// reads back the texts, bar fill and row looks the headers produce. The link and profile outlive a
// scene load, so values set before load() are there when the start hooks run, and values changed
// later show after a further frame. In the match scenes the time left is the league's duration
// minus the time since link->start, shortened by the stored server offset. load() runs its frames
// without advancing the clock, so expected times are exact.
class HeaderTest : public MatchFixture {
 protected:
  UI_Header_Multiplayer& header() { return *at("UI_Header_Multiplayer")->get<UI_Header_Multiplayer>(); }
  UI_Header_MultiplayerExtended& extended() {
    return *at("UI_Header_MultiplayerExtended")->get<UI_Header_MultiplayerExtended>();
  }
  float barFill(const std::string& header) { return at(header + "/TimeBar/Fill")->get<Image>()->fillAmount; }
  // The looks shown by each mark of the row at `index` under `list`, e.g. "CIW--".
  std::string marks(const std::string& list, std::size_t index) {
    const auto& rows = at(list)->children();
    // A missing row becomes a readable mismatch in the failing expectation instead of an
    // out-of-range access.
    if (index >= rows.size()) return "<no row>";
    std::string out;
    for (const auto& mark : rows[index]->children()) {
      const Object* look = mark->get<WordFrame>()->visibleLook();
      // A mark without a visible look gives "-". Every look other than ImageCorrect and
      // ImageIncluded falls through to "W", so a new look would read as wrong here.
      out += !look ? "-" : look->name() == "ImageCorrect" ? "C" : look->name() == "ImageIncluded" ? "I" : "W";
    }
    return out;
  }
};

// League 0 lasts 180 s and 30 s have passed, so 150 s remain: 2:30 and a bar of 150/180. With the
// offset set to 30 the remainder is 120 s, shown as 2:00 with a seconds text of "0", not "00".
TEST_F(HeaderTest, LeagueClockRunsOnServerTime) {
  link->league = 0;  // 180 seconds
  link->start = now() - seconds(30);
  load("Multiplayer");
  EXPECT_EQ(textOf("UI_Header_Multiplayer/OwnPlayerName"), "من");
  EXPECT_EQ(textOf("UI_Header_Multiplayer/RivalPlayerName"), "حریف");
  EXPECT_EQ(textOf("UI_Header_Multiplayer/Clock/Min"), "2");
  EXPECT_EQ(textOf("UI_Header_Multiplayer/Clock/Sec"), "30");
  EXPECT_NEAR(barFill("UI_Header_Multiplayer"), 150.0f / 180, 1e-4);

  // A server clock 30 seconds ahead of the phone makes the time left 30 seconds shorter.
  rig.prefs.setFloat(prefkeys::kServerTimeOffset, 30.0f);
  // The clock does not advance here, so the changed display comes from the offset alone, which is
  // picked up while the match is running.
  engine.frame();
  EXPECT_EQ(textOf("UI_Header_Multiplayer/Clock/Min"), "2");
  EXPECT_EQ(textOf("UI_Header_Multiplayer/Clock/Sec"), "0");
}

TEST_F(HeaderTest, BothHeadersShowThePlayersPicturesFromTheCatalogue) {
  useAvatarCatalogue();
  profile->Avatar = 2;
  link->rivalInfo.Avatar = 1;
  load("Multiplayer");
  screen().OpenUI_Header_MultiplayerExtended();
  engine.frame();
  // The expanded header keeps its views under Card, hence the longer prefix; the views below it
  // have the same names in both headers.
  for (const std::string header : {"UI_Header_Multiplayer", "UI_Header_MultiplayerExtended/Card"}) {
    EXPECT_EQ(pictureOf(header + "/OwnPlayerAvatar"), "avatar_02") << header;
    EXPECT_EQ(pictureOf(header + "/RivalPlayerAvatar"), "avatar_01") << header;
  }
}

TEST_F(HeaderTest, HintsStopAtThreeSecondsAndSubmissionsUnderHalfASecond) {
  link->league = 0;
  // Leaves 3.1 s on the clock, just above the hint cut-off. One 0.1 s frame brings it to 3.0,
  // which already counts as ended for hints, while submissions stay open until less than 0.5 s
  // remains.
  link->start = now() - seconds(180) + std::chrono::milliseconds(3100);
  load("Multiplayer");
  EXPECT_FALSE(board().HintTimeEnd);
  EXPECT_FALSE(board().SubmitTimeEnd);
  step(0.1, 0.1);
  EXPECT_TRUE(board().HintTimeEnd);
  EXPECT_FALSE(board().SubmitTimeEnd);
  step(2.6, 0.1);  // 0.4 s left
  EXPECT_TRUE(board().SubmitTimeEnd);
}

TEST_F(HeaderTest, EndOfClockRaisesLoseOnceOnlyAfterADefeat) {
  for (const bool lost : {false, true}) {
    SCOPED_TRACE(lost);
    link->league = 0;
    // The link persists across the two scene loads, so the count from one pass would otherwise
    // carry into the next.
    link->loseRaised = 0;
    link->lost = lost;
    link->start = now() - seconds(179);
    load("Multiplayer");
    // One second is left at the start, so these twelve frames run about two seconds past the end.
    // A lose event raised on every frame after the end would show up as a count above 1.
    step(3, 0.25);
    EXPECT_EQ(link->loseRaised, lost ? 1 : 0);
    EXPECT_EQ(textOf("UI_Header_Multiplayer/Clock/Sec"), "0");  // the display stays as last shown
  }
}

// Behind an outcome the clock stands still (and asks for no more frames); a waiting panel
// leaves it running, since the rival still plays.
TEST_F(HeaderTest, TheClockStopsWhenAnOutcomeOpensAndRunsBehindAWaitingPanel) {
  struct Case {
    void (matchscreens::Canvas_MultiPlayer::*open)();
    bool stops;
  };
  const Case cases[] = {{&matchscreens::Canvas_MultiPlayer::OpenUI_ResultWin, true},
                        {&matchscreens::Canvas_MultiPlayer::OpenUI_ResultDraw, true},
                        {&matchscreens::Canvas_MultiPlayer::OpenUI_ResultLose, true},
                        {&matchscreens::Canvas_MultiPlayer::OpenUI_ResultNoMoreTries, false}};
  for (const Case& c : cases) {
    link->league = 0;
    link->start = now() - seconds(30);
    load("Multiplayer");
    step(0.5, 0.25);
    ASSERT_TRUE(engine.requestedFrame().has_value());
    EXPECT_LE(*engine.requestedFrame() - engine.time().realtime(), 1.0);
    (screen().*c.open)();
    step(5, 0.25);
    EXPECT_EQ(textOf("UI_Header_Multiplayer/Clock/Sec"), c.stops ? "29" : "24");
    EXPECT_EQ(engine.requestedFrame().has_value(), !c.stops);
    if (c.stops) {
      EXPECT_NEAR(barFill("UI_Header_Multiplayer"), 149.5f / 180, 1e-3);
    }
  }
}

TEST_F(HeaderTest, RowsShowMarksOnlyAndRebuildFromTheMatchState) {
  link->start = now();
  load("Multiplayer");
  header().SetOwnRow({2, 1, 0, 2, 9});
  header().SetRivalRow({0, 0, 1, 1, 2});
  engine.frame();
  EXPECT_EQ(marks("UI_Header_Multiplayer/OwnList", 0), "CIWC-");
  EXPECT_EQ(marks("UI_Header_Multiplayer/RivalList", 0), "WWIIC");
  EXPECT_EQ(textOf("UI_Header_Multiplayer/OwnPlayerTrys"), "1");
  EXPECT_EQ(textOf("UI_Header_Multiplayer/RivalPlayerTrys"), "1");

  link->own = {RowMarks{0, 0, 0, 0, 0}, RowMarks{1, 1, 1, 1, 1}, RowMarks{2, 2, 2, 2, 2}};
  header().SetOwnMatrixRows();
  extended().SetOwnMatrixRows();
  engine.frame();
  EXPECT_EQ(textOf("UI_Header_Multiplayer/OwnPlayerTrys"), "3");
  ASSERT_EQ(at("UI_Header_Multiplayer/OwnList")->children().size(), 3u);
  EXPECT_EQ(marks("UI_Header_Multiplayer/OwnList", 2), "CCCCC");
  EXPECT_EQ(marks("UI_Header_MultiplayerExtended/Card/OwnList", 0), "WWWWW");
  // Later rows stack below earlier ones.
  EXPECT_GT(at("UI_Header_Multiplayer/OwnList")->children()[1]->rect().position.y,
            at("UI_Header_Multiplayer/OwnList")->children()[0]->rect().position.y);
}

// Rebuilds (each opening of the expanded header refills both headers) place the rows from the
// rows that stay, so a verdict after them lands below the last row, not on an earlier one.
TEST_F(HeaderTest, RowsAfterRebuildsStackFromTheTopWithoutGaps) {
  link->start = now();
  load("Multiplayer");
  link->own = {RowMarks{0, 0, 0, 0, 0}, RowMarks{1, 1, 1, 1, 1}, RowMarks{2, 2, 2, 2, 2}};
  for (int rebuild = 0; rebuild < 3; ++rebuild) {
    header().SetOwnMatrixRows();
    extended().SetOwnMatrixRows();
  }
  header().SetOwnRow({2, 1, 0, 0, 0});
  engine.frame();
  EXPECT_EQ(textOf("UI_Header_Multiplayer/OwnPlayerTrys"), "4");
  for (const char* list : {"UI_Header_Multiplayer/OwnList", "UI_Header_MultiplayerExtended/Card/OwnList"}) {
    SCOPED_TRACE(list);
    const auto& rows = at(list)->children();
    const std::size_t expected = std::string(list).find("Extended") == std::string::npos ? 4 : 3;
    ASSERT_EQ(rows.size(), expected);
    const float pitch = rows[0]->rect().size.y + 3;
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_FLOAT_EQ(rows[i]->rect().position.y, i * pitch) << i;
  }
  EXPECT_EQ(marks("UI_Header_Multiplayer/OwnList", 3), "CIWWW");
}

TEST_F(HeaderTest, SoloHeaderShowsGoldAndLevelAndNoRivalRows) {
  link->league = 3;  // 120 seconds
  link->start = now();
  load("Singleplayer");
  auto& solo = *at("UI_Header_Singleplayer")->get<UI_Header_Multiplayer>();
  EXPECT_EQ(textOf("UI_Header_Singleplayer/Coin"), "500");
  EXPECT_EQ(textOf("UI_Header_Singleplayer/PlayerLevel"), "4");
  EXPECT_EQ(textOf("UI_Header_Singleplayer/Clock/Min"), "2");
  EXPECT_EQ(textOf("UI_Header_Singleplayer/Clock/Sec"), "0");
  solo.SetRivalRow({2, 2, 2, 2, 2});
  solo.SetOwnRow({2, 2, 2, 2, 2});  // the solo header keeps no row lists
  EXPECT_EQ(textOf("UI_Header_Singleplayer/OwnPlayerName"), "من");
}

// The match record may reach the client after the match screen has been shown: the header
// takes the new start time and rival when it comes.
TEST_F(HeaderTest, AMatchRecordArrivingLateRefillsTheHeader) {
  // At 4000 s old this record is long past its end, so the header starts with an expired clock. It
  // has to leave that state within one frame of the new start time: 180 - 10 = 170 s, shown as
  // 2:50.
  link->start = now() - seconds(4000);  // the previous match's record
  link->rivalInfo.Displayname = "قبلی";
  load("Multiplayer");
  link->start = now() - seconds(10);
  link->rivalInfo.Displayname = "تازه";
  engine.frame();
  EXPECT_EQ(textOf("UI_Header_Multiplayer/RivalPlayerName"), "تازه");
  EXPECT_EQ(textOf("UI_Header_Multiplayer/Clock/Min"), "2");
  EXPECT_EQ(textOf("UI_Header_Multiplayer/Clock/Sec"), "50");
}

TEST_F(HeaderTest, ExpandedHeaderFillsWhenOpened) {
  link->league = 1;  // 240 seconds
  link->start = now() - seconds(40);
  load("Multiplayer");
  screen().OpenUI_Header_MultiplayerExtended();
  engine.frame();
  // The count covers loading as well as opening, so a second request from either would make it 2.
  EXPECT_EQ(link->fetches, 1);
  EXPECT_EQ(textOf("UI_Header_MultiplayerExtended/Card/RivalPlayerLevel"), "7");
  EXPECT_EQ(textOf("UI_Header_MultiplayerExtended/Card/OwnPlayerLevel"), "4");
  EXPECT_EQ(textOf("UI_Header_MultiplayerExtended/Card/RtlText_CoinNumber"), "500");
  // 240 - 40 = 200 s remain, which is 3:20.
  EXPECT_EQ(textOf("UI_Header_MultiplayerExtended/Card/Clock/Min"), "3");
  EXPECT_EQ(textOf("UI_Header_MultiplayerExtended/Card/Clock/Sec"), "20");
}

TEST_F(HeaderTest, TutorialClockIsFiveMinutesAndEndsTheGameOnce) {
  rig.prefs.setFloat(prefkeys::kServerTimeOffset, -5000.0f);
  rig.random.range(0, 1);
  auto loaded = engine.loadSceneNow("Tutorial");
  ASSERT_TRUE(loaded.ok()) << loaded.error().message;
  canvasName = "Canvas_Tutorial";
  engine.frame();
  EXPECT_EQ(textOf("Header/Clock/Min"), "5");
  EXPECT_EQ(textOf("Header/Clock/Sec"), "0");
  auto& tutorial = *at("")->get<TutorialsHandler>();
  step(301, 0.5);
  EXPECT_TRUE(live("UI_ResultLoseSingleplayer"));
  ASSERT_TRUE(tutorial.panelStack().top());
  EXPECT_EQ(tutorial.panelStack().top()->name(), "UI_ResultLoseSingleplayer");
  EXPECT_EQ(rig.prefs.getInt(prefkeys::kTutorialPassed, 0), 1);
  // Closing it does not bring it back: the end of the clock is acted on once.
  tutorial.Back();
  step(5, 0.5);
  EXPECT_FALSE(live("UI_ResultLoseSingleplayer"));
}

}  // namespace
}  // namespace wordgame::testing
