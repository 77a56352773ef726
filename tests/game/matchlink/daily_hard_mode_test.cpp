// The match link's part in the daily word and hard mode: the daily start's frame, and the two
// error-queue refusals that belong to a screen of their own instead of the general error panel
// (a second daily start opens the day's finished board; a guess refused in hard mode empties the
// row and shows the notice naming the letter).
#include "engine/ui.h"
#include "game/backend/scene_controllers.h"
#include "link_rig.h"

namespace wordgame::testing {
namespace {

TEST_F(LinkTest, TheDailyStartIsItsOwnDestinationAndMarksTheSoloMatchAsTheDays) {
  openAndConnect();
  ASSERT_TRUE(socket()->startDaily().ok());
  auto frames = sentFrames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].header("destination"), "/topic/matcher/daily");
  EXPECT_EQ(frames[0].Body, "{}");
  EXPECT_EQ(socket()->ActiveLeagueIndex.load(), 3) << "played in the solo screen";
  EXPECT_TRUE(socket()->dailyMatch());
  ASSERT_TRUE(socket()->start(3).ok());
  EXPECT_FALSE(socket()->dailyMatch()) << "a plain solo start is no daily match";
}

TEST_F(LinkTest, ASecondDailyStartOpensTheFinishedBoardNotTheErrorPanel) {
  openAndConnect();
  Object* daily = findObjectNamed(rig.engine, "UI_Daily");
  ASSERT_NE(daily, nullptr);
  ASSERT_FALSE(daily->activeSelf());
  errorMessage(R"({"entity":"daily","type":"played"})");
  rig.step(0.0);
  rig.step(0.05, 10);  // the menu's panel transition
  EXPECT_TRUE(daily->activeSelf());
  EXPECT_FALSE(rig.engine.find("Canvas_MainMenu/SafeArea/UI_Panel_GeneralError"));
  ASSERT_TRUE(rig.http.pending("api/daily").has_value()) << "the board comes from the server";
  ASSERT_TRUE(rig.http.respondTo("api/daily", 200,
                                 R"({"day":5,"nextInSeconds":60,"played":true,"outcome":"defeat","rows":[[0,1,2,0,0]],)"
                                 R"("words":["کتابی"],"answer":"پرستو","seconds":300,"hard":false})"));
  rig.step(0.0, 2);
  Object* cell = daily->findDescendant("Body/Board/Row1/Cell3");
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->child("Correct")->activeSelf());
  EXPECT_EQ(cell->child("Letter")->get<Text>()->text, "ا");
  EXPECT_TRUE(daily->findDescendant("Body")->activeSelf());
}

TEST_F(LinkTest, AHardModeRefusalEmptiesTheRowAndNamesTheLetterInTheNotice) {
  openAndConnect();
  ScreenRecorder& screen = loadMatchScene("Singleplayer");
  rig.step(0.0);
  auto* board = rig.engine.find("GameHandler")->get<GameHandler>();
  board->AddWord("ک", {});
  ASSERT_FALSE(board->Words.empty());
  const struct {
    const char* body;
    const char* notice;
  } cases[] = {
      {R"({"entity":"match","type":"hard_mode","letter":"ب","place":0})", "حالت سخت: «ب» باید در خانهٔ ۱ بماند"},
      {R"({"entity":"match","type":"hard_mode","letter":"س"})", "حالت سخت: حدس باید «س» را داشته باشد"},
  };
  Object* notice = findObjectNamed(rig.engine, "UI_HardMode");
  ASSERT_NE(notice, nullptr);
  for (const auto& c : cases) {
    errorMessage(c.body);
    rig.step(0.0);
    EXPECT_TRUE(board->Words.empty()) << c.body;
    EXPECT_TRUE(notice->activeSelf()) << c.body;
    EXPECT_EQ(notice->child("Label")->get<Text>()->text, c.notice);
  }
  EXPECT_TRUE(screen.calls.empty()) << "no general error panel, no wrong-word notice";
  rig.step(0.1, 55);
  EXPECT_FALSE(notice->activeSelf()) << "the notice hides itself";
  // A refusal naming no letter the player could have seen is logged and shown nowhere.
  errorMessage(R"({"entity":"match","type":"hard_mode","letter":"بب","place":9})");
  rig.step(0.0);
  EXPECT_FALSE(notice->activeSelf());
  EXPECT_TRUE(screen.calls.empty());
}

}  // namespace
}  // namespace wordgame::testing
