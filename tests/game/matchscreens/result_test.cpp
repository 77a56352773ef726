// The result panels' fills and the staged experience bar, on the real match scenes.
#include <algorithm>

#include "game/matchscreens/result.h"
#include "match_fixture.h"

namespace wordgame::testing {
namespace {

using matchscreens::barFraction;
using matchscreens::Result;

TEST(ExperienceBar, FractionOfTheLevelsNeed) {
  EXPECT_FLOAT_EQ(barFraction(200, 800), 0.25f);  // need(3) with 100 × 3 + 500
  EXPECT_FLOAT_EQ(barFraction(0, 800), 0.0f);
  // The fraction is not capped at 1: 900 / 800 comes back as 1.125, so a caller that needs a limit
  // has to apply it itself.
  EXPECT_FLOAT_EQ(barFraction(900, 800), 1.125f);
  EXPECT_FLOAT_EQ(barFraction(10, 0), 1.0f);  // no usable need: a full bar, no division
  EXPECT_FLOAT_EQ(barFraction(10, -5), 1.0f);
}

class ResultTest : public MatchFixture {
 protected:
  Result& result(const std::string& panel) { return *at(panel)->get<Result>(); }
  float bar() { return at("UI_ResultWin/Card/ExperienceBar")->get<Slider>()->value; }
  // Joins both level numbers, such as "3-4", so that one string comparison notices the move to a
  // new stage.
  std::string labels() {
    return textOf("UI_ResultWin/Card/RtlText_LevelNumberNow") + "-" + textOf("UI_ResultWin/Card/RtlText_LevelNumberNext");
  }
  Object* effect() { return at("UI_ResultWin/Card/Text_CurrentLevelEffect"); }
  // Each xp value counts within its own level: fromXp is measured against need(fromLevel), toXp
  // against need(toLevel). The link's data has to be set before the panel opens, because the bar
  // already stands at its first fraction when the call returns.
  void openWin(int fromLevel, int toLevel, int fromXp, int toXp) {
    link->progress = {fromLevel, toLevel, fromXp, toXp};
    link->answer = "سلامت";
    screen().OpenUI_ResultWin();
  }
};

TEST_F(ResultTest, WinWithoutALevelFillsOnceAndShowsNoEffect) {
  load("Multiplayer");
  openWin(3, 3, 200, 600);  // need(3) = 800
  EXPECT_FLOAT_EQ(bar(), 0.25f);
  EXPECT_EQ(labels(), "3-4");
  // The fill goes from 200 / 800 = 0.25 to 600 / 800 = 0.75. Half a second in, the bar must be
  // strictly between the two, which rules out a jump; after 1.5 seconds it must have arrived.
  step(0.5);
  EXPECT_GT(bar(), 0.25f);
  EXPECT_LT(bar(), 0.75f);
  step(1.0);
  EXPECT_NEAR(bar(), 0.75f, 0.02f);
  EXPECT_FALSE(effect()->activeSelf());
  EXPECT_EQ(textOf("UI_ResultWin/Card/AnswerWord"), "سلامت");
  EXPECT_EQ(textOf("UI_ResultWin/Card/RtlText_CoinNumber"), "50");
}

TEST_F(ResultTest, WinOverTwoLevelsRunsThreeStagesWithTwoEffects) {
  load("Multiplayer");
  openWin(3, 5, 400, 350);  // ends at 350 / need(5) = 350 / 1000
  // Seeded with the labels at opening, since the loop first looks after a frame has already
  // passed.
  std::vector<std::string> seenLabels{labels()};
  std::vector<std::string> effects;
  for (int i = 0; i < 300; ++i) {
    step(0.02);
    if (labels() != seenLabels.back()) seenLabels.push_back(labels());
    // A hidden effect counts as empty whatever text it still holds, so a level enters the list
    // when its effect is really switched on.
    const std::string shown = effect()->activeSelf() ? textOf("UI_ResultWin/Card/Text_CurrentLevelEffect") : "";
    if (!shown.empty() && (effects.empty() || effects.back() != shown)) effects.push_back(shown);
  }
  EXPECT_EQ(seenLabels, (std::vector<std::string>{"3-4", "4-5", "5-6"}));
  EXPECT_EQ(effects, (std::vector<std::string>{"4", "5"}));
  // One restart for each level gained, 3 to 4 and 4 to 5. The last stage stops at 0.35 and adds
  // none.
  EXPECT_EQ(effect()->get<Animator>()->restartCount(), 2);
  EXPECT_NEAR(bar(), 0.35f, 0.02f);
}

// Each stage of the bar can be followed: it fills for over a second, and after a level-up the
// full bar and the new level stay a moment before the next stage starts; the effect stands
// clear of the answer word.
TEST_F(ResultTest, EachStageTakesAReadableTimeAndTheEffectKeepsClearOfTheAnswer) {
  load("Multiplayer");
  openWin(3, 5, 400, 350);
  // Time 0 stands for the start of the first stage, so neighbouring entries differ by the length
  // of one stage, and two level changes give three entries.
  std::vector<double> labelChanges{0};
  std::string last = labels();
  // A fullSince of -1 means that the bar is not full at the moment.
  double fullSince = -1, longestFull = 0;
  for (int i = 1; i <= 300; ++i) {
    step(0.02);
    const double now = i * 0.02;
    if (labels() != last) labelChanges.push_back(now), last = labels();
    if (bar() >= 1.0f) {
      if (fullSince < 0) fullSince = now;
      longestFull = std::max(longestFull, now - fullSince);
    } else {
      // A frame below full ends the spell, so the full bars of the two level-ups are timed apart
      // and not added together.
      fullSince = -1;
    }
  }
  // Stops the test when a stage is missing, as the checks below index entries 1 and 2.
  ASSERT_EQ(labelChanges.size(), 3u);
  EXPECT_GE(labelChanges[1] - labelChanges[0], 1.1) << "the first stage";
  EXPECT_GE(labelChanges[2] - labelChanges[1], 1.1) << "the middle stage";
  EXPECT_GE(longestFull, 0.5) << "the full bar and the new level stay in view";
  const Rect effectRect = worldRect(*effect()), answer = worldRect(*at("UI_ResultWin/Card/AnswerWord"));
  // The rectangles must overlap on both axes to count, and the strict comparisons let edges that
  // just touch pass.
  const bool overlaps = effectRect.x < answer.x + answer.w && answer.x < effectRect.x + effectRect.w &&
                        effectRect.y < answer.y + answer.h && answer.y < effectRect.y + effectRect.h;
  EXPECT_FALSE(overlaps) << "effect at y " << effectRect.y << ", answer at y " << answer.y;
  const Rect card = worldRect(*at("UI_ResultWin/Card"));
  EXPECT_GE(effectRect.y, card.y);
  EXPECT_LE(effectRect.y + effectRect.h, card.y + card.h);
  for (const char* button : {"MenuButton", "ShareButton"}) {
    const Rect b = worldRect(*at(std::string("UI_ResultWin/Card/") + button));
    EXPECT_LE(effectRect.y + effectRect.h, b.y) << button;
  }
}

TEST_F(ResultTest, AFinalStageThatReachesFullShowsTheEffect) {
  load("Multiplayer");
  // The bar starts at 700 / 800 = 0.875. The level is 3 on both sides, so it is the bar reaching
  // full that brings up the effect here, with the next level, 4, as its text.
  openWin(3, 3, 700, 900);  // 900 of 800
  step(1.4);
  EXPECT_TRUE(effect()->activeSelf());
  EXPECT_EQ(textOf("UI_ResultWin/Card/Text_CurrentLevelEffect"), "4");
}

TEST_F(ResultTest, ANeedOfZeroGivesFullBarsAndEnds) {
  // The need becomes 0 × level + 0 = 0 for each level, so barFraction gives 1 at every stage. The
  // labels must still get from level 1 to "3-4" within the 5.5 seconds.
  profile->formulaX = 0;
  profile->formulaY = 0;
  load("Multiplayer");
  openWin(1, 3, 5, 5);
  step(5.5);
  EXPECT_FLOAT_EQ(bar(), 1.0f);
  EXPECT_EQ(labels(), "3-4");
}

TEST_F(ResultTest, LossWhileGuessingOnHoldsTheAnswerBackAndTheFinalLossShowsIt) {
  load("Multiplayer");
  link->answer = "سلامت";
  screen().OpenUI_ResultLose2();
  // The lookup includes inactive objects, so the answer is not just hidden on this panel: there is
  // no object for it that could give the word away.
  EXPECT_FALSE(exists("UI_ResultLose2/Card/AnswerWord"));
  screen().OpenUI_ResultLose();
  EXPECT_EQ(textOf("UI_ResultLose/Card/AnswerWord"), "سلامت");
}

TEST_F(ResultTest, FirstShowingFillsPlayersAndTries) {
  link->own = {RowMarks{0, 0, 0, 0, 0}, RowMarks{2, 2, 2, 2, 2}};
  // The rival has one row, which would read "1" if it were counted; the checks below expect "؟"
  // both before and after the common fill.
  link->rivals = {RowMarks{1, 1, 1, 1, 1}};
  load("Multiplayer");
  screen().OpenUI_ResultFindWord();
  EXPECT_EQ(textOf("UI_ResultFindWord/Card/RivalTryNumber"), "؟");
  engine.frame();  // the common fill runs when the panel's component starts
  EXPECT_EQ(textOf("UI_ResultFindWord/Card/OwnPlayerName"), "من");
  EXPECT_EQ(textOf("UI_ResultFindWord/Card/RivalPlayerName"), "حریف");
  EXPECT_EQ(textOf("UI_ResultFindWord/Card/OwnTryNumber"), "2");
  // The rival is still playing: the common fill keeps "؟" for the rival's rows.
  EXPECT_EQ(textOf("UI_ResultFindWord/Card/RivalTryNumber"), "؟");
  EXPECT_EQ(textOf("UI_ResultFindWord/Card/RivalLevel"), "7");
}

TEST_F(ResultTest, AWinFramesThePlayerAsWinnerAndTheRivalAsLoser) {
  useAvatarCatalogue();
  profile->Avatar = 3;
  link->rivalInfo.Avatar = 1;
  load("Multiplayer");
  openWin(3, 3, 200, 600);
  const std::string card = "UI_ResultWin/Card/";
  // No frame runs between opening the panel and these checks, so pictures and frames must be in
  // place when the opening call returns. Avatar 3 is the catalogue position that holds
  // "avatar_03".
  EXPECT_EQ(pictureOf(card + "OwnPlayerAvatar"), "avatar_03");
  EXPECT_EQ(pictureOf(card + "RivalPlayerAvatar"), "avatar_01");
  EXPECT_TRUE(at(card + "OwnPlayerAvatar/ImageFrameWin")->activeSelf());
  EXPECT_FALSE(at(card + "OwnPlayerAvatar/ImageFrameGeneral")->activeSelf());
  EXPECT_TRUE(at(card + "RivalPlayerAvatar/ImageFrameLose")->activeSelf());
  EXPECT_FALSE(at(card + "RivalPlayerAvatar/ImageFrameWin")->activeSelf());
}

TEST_F(ResultTest, SoloPanelsWriteNoRival) {
  link->league = 3;
  link->answer = "کتاب";
  load("Singleplayer");
  screen().OpenUI_ResultLose();
  engine.frame();
  EXPECT_EQ(textOf("UI_ResultLose/Card/AnswerWord"), "کتاب");
  EXPECT_EQ(textOf("UI_ResultLose/Card/OwnPlayerName"), "من");
  // The solo scene has no object for the rival's name, so the fill that ran in the frame above had
  // to cope without one.
  EXPECT_FALSE(exists("UI_ResultLose/Card/RivalPlayerName"));
}

}  // namespace
}  // namespace wordgame::testing
