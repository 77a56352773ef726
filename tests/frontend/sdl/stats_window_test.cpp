// The statistics, the day's word and hard mode in the window, built as the app builds it, in the
// normal and the high-contrast palette. No server: each screen is opened the way its control
// opens it and then handed the server's answer as the REST client would hand it. Each picture is
// saved in the build folder, checked not blank, with ink where its texts are and one Persian
// text shaped into joined forms, and the marks' colours are checked in the pixels.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/actions.h"
#include "frontend/sdl/palette.h"
#include "game/backend/user_info.h"
#include "game/daily/daily_board_panel.h"
#include "game/daily/daily_panel.h"
#include "game/hardmode/hard_mode_setting.h"
#include "game/menu/main_menu_handler.h"
#include "game/stats/stats_panel.h"
#include "menu_window_rig.h"
#include "support/recording_match_link.h"
#include "xvfb_main.h"

namespace wordgame::sdl {
namespace {

// Feeds fixed JSON replies to the statistics, daily and hard-mode components and checks the texts,
// bars and marks they produce. Each server-backed test opens its screen, steps the clock, calls
// onAnswer() directly and steps again before reading anything. bothPalettes() then takes the
// pictures and runs the colour checks once per palette, using the palette that SetUp loaded from
// the theme file. The last fixture replaces the menu with the solo scene and gets its data from a
// recording link instead of a reply.
const std::string kSafe = "Canvas_MainMenu/SafeArea/";

// Wraps a body as a successful reply with status 200, so the tests here exercise only the success
// path of onAnswer().
HttpResponse answer(std::string body) {
  HttpResponse out;
  out.status = 200;
  out.body = std::move(body);
  return out;
}

class StatsWindowTest : public MenuWindowRig {
 protected:
  void SetUp() override {
    open("stats_prefs", [](Engine& engine, Object& manager) {
      engine.prefs().setString("Displayname", "سارا");
      engine.prefs().setInt("Rate", 1);  // no rating prompt over the screens
      auto& profile = manager.add<userInfo>();
      profile.Displayname = "سارا";
      profile.Gold = 640;
      profile.level = 4;
      profile.win = 9;
      profile.loss = 4;
      profile.LeaguesEntryGold = {50, 120, 300, 0};
    });
    // An assertion that fails in open() ends only that call; without this return, step() would run
    // on a half-built fixture.
    if (HasFatalFailure()) return;
    step(1.4);  // the enter cover goes after 1 s
    auto loaded = Palette::load(WORDGAME_ASSETS_DIR "/theme/palette.json");
    // Checked before value() is taken, since expectColour() relies on this palette for each
    // expected colour.
    ASSERT_TRUE(loaded.ok());
    palette = loaded.value();
  }
  MainMenuHandler& menu() { return *at("Canvas_MainMenu")->get<MainMenuHandler>(); }
  // The colour at the centre of `o` is the palette colour `name` as the palette in use draws it.
  void expectColour(Object* o, const std::string& name, bool highContrast) {
    // A failed ASSERT leaves only this helper, not the calling test, so the remaining colour
    // checks still run.
    ASSERT_NE(o, nullptr);
    auto shot = window->capture();
    ASSERT_TRUE(shot.ok());
    const Rect r = worldRect(*o);
    const CanvasMapping& m = window->mapping();
    // Samples the middle of the width but only 3 canvas units below the top edge, which avoids a
    // letter or label drawn in the middle. A rectangle at x 100, y 200 and 60 wide is read at
    // canvas (130, 203), then scaled and shifted to window pixels.
    const Rgba seen = pixelAt(shot.value(), static_cast<int>((r.x + r.w / 2) * m.scale + m.offsetX),
                              static_cast<int>((r.y + 3) * m.scale + m.offsetY));
    EXPECT_TRUE(near(seen, palette.map(palette.named(name), highContrast), 4)) << o->path() << " in " << name;
  }
  // Both palettes: the picture `file` (with "_high_contrast" in the second) and its checks.
  void bothPalettes(const std::string& file, const std::vector<Object*>& texts,
                    const std::function<void(bool)>& colours = {}) {
    // The order matters: switch, draw, then read. No engine time passes between the rounds, so
    // countdowns and timed notices look the same in both pictures, and the object pointers in
    // `texts` have to stay valid throughout.
    for (bool highContrast : {false, true}) {
      SCOPED_TRACE(highContrast ? "high contrast" : "normal");
      window->setHighContrast(highContrast);
      window->drawFrame();
      checkPicture(file + (highContrast ? "_high_contrast.png" : ".png"), texts);
      // An empty std::function tests false, so callers without marks to check can leave the
      // argument out.
      if (colours) colours(highContrast);
    }
    window->setHighContrast(false);
  }
  Palette palette;
};

// The figures agree with each other: the league distribution adds up to its 9 wins and the solo
// one to its 4. Entry n of a distribution belongs to Row n + 1, so the league's longest bar, 3, is
// in Row3.
constexpr const char* kStats =
    R"({"league":{"played":13,"wins":9,"losses":3,"draws":1,"winRate":69,"currentStreak":2,"bestStreak":5,)"
    R"("distribution":[0,1,3,2,2,1,0,0,0,0],"last":{"outcome":"victory","rows":4}},)"
    R"("solo":{"played":6,"wins":4,"losses":2,"draws":0,"winRate":66,"currentStreak":0,"bestStreak":3,)"
    R"("distribution":[0,0,1,2,1,0,0,0,0,0],"last":{"outcome":"defeat","rows":10}}})";

TEST_F(StatsWindowTest, TheStatisticsWithTheLastMatchsBarHighlighted) {
  menu().OpenUI_PlayerStats();
  step(1.0);
  auto* panel = at(kSafe + "UI_Statistics")->get<stats::StatsPanel>();
  // 0 opens the league tab, which is why the solo tab's Inactive label is expected to have ink
  // below.
  panel->Open(0);
  step(1.0);
  panel->onAnswer(answer(kStats));
  step(0.2);
  const std::string body = kSafe + "UI_Statistics/Body/";
  EXPECT_EQ(at(body + "WinRateBox/WinRate")->get<Text>()->text, "69");
  // The last league match ended in row 4, so that row swaps its plain bar for LastBar.
  // activeInHierarchy() also requires the parents to be active.
  EXPECT_TRUE(at(body + "Row4/LastBar")->activeInHierarchy());
  EXPECT_FALSE(at(body + "Row4/Bar")->activeInHierarchy());
  // The longest bar is the full width; the others in proportion, growing from the right.
  EXPECT_FLOAT_EQ(at(body + "Row3/Bar")->rect().size.x, 420.0f);
  // Row 4 counts 2 against the longest 3, about 280 of the 420 units by proportion; the check asks
  // only that it be shorter.
  EXPECT_LT(at(body + "Row4/LastBar")->rect().size.x, 420.0f);
  bothPalettes("stats_league",
               {at(body + "DistributionTitle"), at(kSafe + "UI_Statistics/Title"), at(body + "PlayedBox/Caption"),
                at(body + "Row4/Count"), at(kSafe + "UI_Statistics/TabSolo/Inactive/Label")},
               [&](bool highContrast) {
                 expectColour(at(body + "Row4/LastBar"), "tile.correct", highContrast);
                 expectColour(at(body + "Row3/Bar"), "key.general", highContrast);
               });
}

TEST_F(StatsWindowTest, TheDaysFinishedBoardWithItsCountdown) {
  auto* daily = at(kSafe + "UI_Daily")->get<daily::DailyPanel>();
  daily->ShowPlayed();
  step(1.0);
  // In `rows`, 1 is drawn as Included and 2 as Correct, as the colour checks on Row1/Cell2 and
  // Row3/Cell3 confirm. Three rows are sent, so Row4 is the first one left unplayed.
  daily->onAnswer(answer(
      R"({"day":42,"nextInSeconds":20000,"played":true,"outcome":"victory","rows":[[0,1,0,0,2],[2,1,0,1,2],[2,2,2,2,2]],)"
      R"("words":["کتابی","پرسان","پرستو"],"answer":"پرستو","seconds":95,"hard":true})"));
  step(1.0);
  const std::string body = kSafe + "UI_Daily/Body/";
  EXPECT_EQ(at(body + "DayTitle")->get<Text>()->text, "واژهٔ روز ۴۲ — حالت سخت");
  // The first letter stands at the right; a second later the countdown has moved on.
  EXPECT_EQ(at(body + "Board/Row3/Cell1/Letter")->get<Text>()->text, "پ");
  EXPECT_GT(worldRect(*at(body + "Board/Row3/Cell1")).x, worldRect(*at(body + "Board/Row3/Cell5")).x);
  // 20000 seconds are 5 h 33 min 20 s; the one-second step after the answer takes off one, giving
  // 19, in Persian digits.
  EXPECT_EQ(at(body + "Countdown")->get<Text>()->text, "واژهٔ بعدی تا ۰۵:۳۳:۱۹");
  EXPECT_FALSE(at(body + "Board/Row4/Cell1/Wrong")->activeSelf()) << "a row not played shows no mark";
  bothPalettes("daily_board", {at(body + "Outcome"), at(body + "DayTitle"), at(body + "Countdown"),
                               at(body + "Answer"), at(body + "Board/Row3/Cell1/Letter")},
               [&](bool highContrast) {
                 expectColour(at(body + "Board/Row1/Cell2/Included"), "tile.included", highContrast);
                 expectColour(at(body + "Board/Row3/Cell3/Correct"), "tile.correct", highContrast);
               });
}

TEST_F(StatsWindowTest, TheDaysWinnersAndTheOwnRow) {
  auto* board = at(kSafe + "UI_DailyLeaderboard")->get<daily::DailyBoardPanel>();
  board->Open();
  step(1.0);
  // The own entry repeats the board's second row with one more value, 2, at its end.
  board->onAnswer(answer(R"({"day":42,"board":[["7",3,"مریم",9,2,51],["9",2,"سارا",4,3,95],["4",5,"پویا",12,3,130]],)"
                         R"("me":["9",2,"سارا",4,3,95,2]})"));
  step(0.5);
  const std::string panel = kSafe + "UI_DailyLeaderboard/";
  // Rows of this list count from 0, while the rows of the daily board and the statistics count
  // from 1.
  Object* first = at(panel + "DailyList/Content/Row0");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->child("Name")->get<Text>()->text, "مریم");
  // 51 seconds: the minutes take no leading zero here, unlike the hours of the countdown.
  EXPECT_EQ(first->child("Time")->get<Text>()->text, "۰:۵۱");
  EXPECT_EQ(at(panel + "OwnRow/Rank")->get<Text>()->text, "۲");
  bothPalettes("daily_winners", {at(panel + "Title"), first->child("Name"), first->child("Rows"), at(panel + "OwnRow/Name")});
}

TEST_F(StatsWindowTest, TheProfilesHardModeSettingAsTheServerHoldsIt) {
  menu().OpenUI_PlayerStats();
  step(1.0);
  const std::string profile = kSafe + "UI_PlayerStats/";
  auto* setting = at(profile + "HardMode")->get<hardmode::HardModeSetting>();
  // The reply is handed over without pressing the control, so the label and the On mark must
  // follow what the server says.
  setting->onAnswer(answer(R"({"hardMode":true})"));
  step(0.1);
  EXPECT_EQ(at(profile + "HardMode/Label")->get<Text>()->text, "حالت سخت: روشن");
  bothPalettes("profile_hard_mode", {at(profile + "HardModeNote"), at(profile + "HardMode/Label"),
                                     at(profile + "Button_Stats/Label")},
               [&](bool highContrast) { expectColour(at(profile + "HardMode/On"), "gold", highContrast); });
}

// The solo screen with a recording link that names the letter of a refused guess.
class HardModeNoticeWindowTest : public StatsWindowTest {
 protected:
  // Stands in for StatsWindowTest::SetUp without calling it, so it must fill context, window and
  // palette itself. The profile and the link are created before the first scene loads, and the
  // window opens only once that scene is there.
  void SetUp() override {
    prefsDir = std::filesystem::path(WORDGAME_SDL_OUTPUT) / "hard_mode_prefs";
    auto created = wordgame::testing::manualAppContext("Singleplayer", prefsDir);
    ASSERT_TRUE(created.ok()) << created.error().message;
    context = std::move(created.value());
    Engine& e = context->engine();
    ObjectRef manager = e.createObject("Gamemanager");
    auto& profile = manager->add<userInfo>();
    profile.Displayname = "سارا";
    profile.LeaguesTime = {180, 240, 300, 300};
    profile.HintCost = {{10, 20, 30}, {20, 30, 40}, {40, 50, 60}, {5, 6, 7}};
    // Keeps the manager alive through the scene load below; the socket object needs the same.
    e.dontDestroyOnLoad(manager);
    ObjectRef socket = e.createObject("socket");
    link = &socket->add<testing::RecordingMatchLink>();
    link->league = 3;
    link->start = e.wallClock().now();
    // The place counts from 0: 1 here is shown to the player as place 2.
    link->refusal = {"ب", 1};
    e.dontDestroyOnLoad(socket);
    ASSERT_TRUE(context->loadFirstScene().ok());
    SdlFrontendOptions options;
    options.windowWidth = 720;
    options.windowHeight = 1280;
    options.softwareRenderer = true;
    auto opened = SdlFrontend::create(e, options);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    window = std::move(opened.value());
    step(1.4);
    auto loaded = Palette::load(WORDGAME_ASSETS_DIR "/theme/palette.json");
    ASSERT_TRUE(loaded.ok());
    palette = loaded.value();
  }
  // Not owned: the component belongs to the socket object and lives as long as that does.
  testing::RecordingMatchLink* link = nullptr;
};

TEST_F(HardModeNoticeWindowTest, ARefusedGuessNamesTheLetterAndItsPlace) {
  Object* notice = at("Canvas_Singleplayer/UI_HardMode");
  // Show takes no argument; the letter and place come from the link's refusal.
  ASSERT_TRUE(invokeAction(*notice, "HardModeNotice", "Show").ok());
  step(0.1);
  EXPECT_EQ(notice->child("Label")->get<Text>()->text, "حالت سخت: «ب» باید در خانهٔ ۲ بماند");
  bothPalettes("solo_hard_mode_notice", {notice->child("Label")},
               [&](bool highContrast) { expectColour(notice, "gold", highContrast); });
  // The pictures above were taken 0.1 s after Show, while the notice was still up; five more
  // seconds must be enough to hide it.
  step(5.0);
  EXPECT_FALSE(notice->activeSelf()) << "the notice hides itself";
}

}  // namespace
}  // namespace wordgame::sdl

// The display has the same 720 by 1280 size as the window requested in HardModeNoticeWindowTest.
WORDGAME_XVFB_TEST_MAIN(720, 1280)
