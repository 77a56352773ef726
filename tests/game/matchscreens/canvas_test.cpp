// The match screen's panel stack, back key, result openers, waiting mode, notices and leaving.
#include "game/matchscreens/result.h"
#include "match_fixture.h"

namespace wordgame::testing {
namespace {

// Starts every test on the loaded match screen with the match clock just begun and the entry cover
// gone, so panels can be opened at once. Checks read the panel stack, whether an object is live,
// and the animator flags; these can differ while a panel animates out.
class CanvasTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    link->start = now();
    load("Multiplayer");
    step(1.1);  // the entry cover goes after a second
  }
  // Runs one frame after the key, so the screen has handled it by the time the caller checks.
  void pressBack() {
    engine.input().back();
    engine.frame();
  }
  // Panels set "Open" and "Exit" on their animator, which tells a panel on its way out from one
  // that is still open.
  bool flag(const std::string& panel, const std::string& name) {
    return at(panel)->get<Animator>()->get(name);
  }
};

TEST_F(CanvasTest, EntryCoverHidesAfterASecond) {
  // SetUp has already stepped 1.1 seconds, so nothing more has to pass here.
  EXPECT_FALSE(live("UI_SceneChange"));
  EXPECT_FALSE(live("EnterAnim"));
}

TEST_F(CanvasTest, BackKeyOpensTheExitConfirmationAndASecondOneClosesIt) {
  pressBack();
  EXPECT_EQ(panelStack(), std::vector<std::string>{"UI_PanelExitMatch"});
  EXPECT_TRUE(live("UI_PanelExitMatch"));
  EXPECT_TRUE(flag("UI_PanelExitMatch", "Open"));
  pressBack();
  EXPECT_TRUE(flag("UI_PanelExitMatch", "Exit"));
  // The second key press only starts the exit; the panel is switched off once its animation has
  // had time to run.
  step(0.4);
  EXPECT_TRUE(panelStack().empty());
  EXPECT_FALSE(live("UI_PanelExitMatch"));
}

TEST_F(CanvasTest, BackKeyDoesNothingWhileAResultShows) {
  for (auto open : {&matchscreens::Canvas_MultiPlayer::OpenUI_ResultWin,
                    &matchscreens::Canvas_MultiPlayer::OpenUI_ResultLose2,
                    &matchscreens::Canvas_MultiPlayer::OpenUI_ResultLoseFindWord}) {
    (screen().*open)();
    // The results are opened one after another without closing, so the stack is recorded anew for
    // each instead of being compared with a fixed list.
    const auto before = panelStack();
    pressBack();
    // Longer than a panel's exit takes, so a close that was merely delayed would be noticed as
    // well.
    step(0.5);
    EXPECT_EQ(panelStack(), before);
  }
}

TEST_F(CanvasTest, TheRivalsAvatarAndNameOpenTheRivalsProfileFromTheMatchRecord) {
  // The last two numbers give the card its figures: 1 + 3 = 4 games, and 1 of 4 is a win rate of
  // 25.
  link->rivalInfo = MatchRival{"نیما", 12, 2, 1, 3};
  ASSERT_TRUE(exists("UI_Header_Multiplayer/OpenRivalStats"));
  tap("UI_Header_Multiplayer/OpenRivalStats");
  step(0.4);
  EXPECT_EQ(panelStack(), std::vector<std::string>{"UI_OtherPlayerStats"});
  ASSERT_TRUE(live("UI_OtherPlayerStats"));
  const std::string card = "UI_OtherPlayerStats/Card/";
  EXPECT_EQ(textOf(card + "PlayerName"), "نیما");
  EXPECT_EQ(textOf(card + "Games/RtlText_PlayNumber"), "4");
  EXPECT_EQ(textOf(card + "WinRate/RtlText_WinrateNumber"), "25");
  EXPECT_EQ(textOf(card + "Level/RtlText_LevelNumberNow"), "12");
  // The tap target covers the rival's avatar and name in the header.
  const Rect target = worldRect(*at("UI_Header_Multiplayer/OpenRivalStats"));
  for (const char* part : {"RivalPlayerAvatar", "RivalPlayerName"}) {
    const Rect shown = worldRect(*at(std::string("UI_Header_Multiplayer/") + part));
    // The centre of each part has to lie inside the target; touching its edge is not enough.
    EXPECT_TRUE(target.contains({shown.x + shown.w / 2, shown.y + shown.h / 2})) << part;
  }
  tap("UI_OtherPlayerStats/Card/CloseButton");
  step(0.4);
  EXPECT_TRUE(panelStack().empty());
  EXPECT_FALSE(live("UI_OtherPlayerStats"));
}

// Keyboard play over the board: the focused control takes Enter (once: the board's own Enter
// would press the panel's main button as well), and typing a letter gives Enter back to the row.
TEST_F(CanvasTest, EnterPressesTheFocusedControlOnceAndTypingGivesItBackToTheRow) {
  screen().OpenUI_PanelExitMatch();
  step(0.4);
  auto press = [&](Key key) {
    engine.input().keyPress(key);
    engine.frame();
  };
  press(Key::Tab);
  // Tab is pressed up to three more times until "NoButton" has the focus, so the test does not
  // depend on the order of the panel's buttons. The asserts below report it if the button is never
  // reached.
  for (int i = 0; i < 3 && (!engine.input().focusedButton() ||
                             engine.input().focusedButton()->object().name() != "NoButton"); ++i)
    press(Key::Tab);
  ASSERT_TRUE(engine.input().focusedButton());
  ASSERT_EQ(engine.input().focusedButton()->object().name(), "NoButton");
  press(Key::Enter);  // "continue": the question closes and nothing else happens
  step(0.5);
  EXPECT_TRUE(panelStack().empty());
  EXPECT_FALSE(live("UI_PanelExitMatch"));

  press(Key::Tab);  // the hint bar's controls are in view now
  ASSERT_TRUE(engine.input().focusedButton());
  engine.input().text("س");
  engine.frame();
  EXPECT_FALSE(engine.input().focusedButton()) << "typing on the board drops the focus";
  // The letter that drops the focus is not swallowed: it also lands in the row.
  EXPECT_EQ(board().Words, "س");
}

TEST_F(CanvasTest, ShopFromTheNotEnoughGoldPanelReplacesItAtOnce) {
  screen().OpenUI_Panel_abilityNoCoin();
  screen().OpenUI_Shop();
  // No frame runs between the two calls, so the swap happens inside OpenUI_Shop() itself, without
  // waiting for an exit animation.
  EXPECT_EQ(panelStack(), std::vector<std::string>{"UI_Shop"});
  EXPECT_FALSE(live("UI_Panel_abilityNoCoin"));
  EXPECT_TRUE(live("UI_Shop"));
}

TEST_F(CanvasTest, OpeningTheTopPanelAgainDoesNotStackItTwice) {
  screen().OpenUI_OtherPlayerStats();
  screen().OpenUI_OtherPlayerStats();
  // A second entry would make the player close the same panel twice.
  EXPECT_EQ(panelStack(), std::vector<std::string>{"UI_OtherPlayerStats"});
}

TEST_F(CanvasTest, WaitingAfterTheWordIsFoundClosesThePanelAndStopsTyping) {
  screen().OpenUI_ResultFindWord();
  engine.frame();
  screen().WaitingModeEnable();
  // The panel leaves the stack at once but stays live until its exit animation ends, so the stack
  // and live() disagree for a moment.
  EXPECT_TRUE(panelStack().empty());
  EXPECT_TRUE(flag("UI_ResultFindWord", "Exit"));
  EXPECT_TRUE(live("UI_ResultFindWord"));  // animating out
  step(0.4);
  EXPECT_FALSE(live("UI_ResultFindWord"));
  typeLetters({"س", "ل"});
  // The panel is gone by now, so it is waiting mode that keeps the letters out of the row.
  EXPECT_EQ(board().Words, "");
}

// The verdict on the last row and the outcome may be dispatched in one frame, the outcome first.
TEST_F(CanvasTest, AWaitingPanelNeverHidesTheOutcome) {
  screen().OpenUI_ResultWin();
  screen().OpenUI_ResultFindWord();
  // A waiting panel that arrives after the outcome is dropped rather than queued beneath it, and
  // the same holds for the second one below.
  EXPECT_EQ(panelStack(), std::vector<std::string>{"UI_ResultWin"});
  screen().OpenUI_ResultNoMoreTries();
  EXPECT_TRUE(live("UI_ResultWin"));
  EXPECT_FALSE(live("UI_ResultNoMoreTries"));
}

TEST_F(CanvasTest, LossWithTimeLeftLetsThePlayerGuessOn) {
  screen().OpenUI_ResultLose2();
  // Opening the panel marks the defeat on the board, yet after "guess on" the board accepts
  // letters again, unlike in waiting mode.
  EXPECT_TRUE(board().DefeatFlag);
  EXPECT_TRUE(live("UI_ResultLose2"));
  tap("UI_ResultLose2/Card/GuessOnButton");
  step(0.4);
  EXPECT_FALSE(live("UI_ResultLose2"));
  typeLetters({"س"});
  EXPECT_EQ(board().Words, "س");
}

TEST_F(CanvasTest, MatchNotificationShowsItsVariantOffTheStack) {
  // Type 2 shows the win variant and type 1 the loss; each switches the other off.
  screen().OpenUI_MatchNotification(2);
  EXPECT_TRUE(live("UI_MatchNotification/Card/NotifWin"));
  EXPECT_FALSE(live("UI_MatchNotification/Card/NotifLoss"));
  screen().OpenUI_MatchNotification(1);
  EXPECT_TRUE(live("UI_MatchNotification/Card/NotifLoss"));
  screen().OpenUI_MatchNotification(5);  // an unknown type keeps the last variant
  EXPECT_TRUE(live("UI_MatchNotification/Card/NotifLoss"));
  EXPECT_FALSE(live("UI_MatchNotification/Card/NotifWin"));
  EXPECT_TRUE(panelStack().empty());  // not on the stack
}

TEST_F(CanvasTest, WrongWordNoticeHidesTheBusyOverlayAndItselfAfterFiveSeconds) {
  screen().showLoading(true);
  screen().OpenUI_WrongWord();
  EXPECT_FALSE(live("UI_Loading"));
  EXPECT_TRUE(live("UI_WrongWord"));
  // 4.9 and then 0.2 seconds put the two checks on either side of the five-second limit.
  step(4.9);
  EXPECT_TRUE(live("UI_WrongWord"));
  step(0.2);
  EXPECT_FALSE(live("UI_WrongWord"));
}

TEST_F(CanvasTest, ErrorPanelsHideTheBusyOverlay) {
  screen().showLoading(true);
  screen().OpenUI_Panel_NoConnection();
  // The error panel has to take the overlay down itself, since nothing else in this test does.
  EXPECT_FALSE(live("UI_Loading"));
  EXPECT_EQ(panelStack(), std::vector<std::string>{"UI_Panel_NoConnection"});
}

TEST_F(CanvasTest, LeavingForTheMainMenuClosesThePanelClearsTheMatchAndLoadsTheMenu) {
  screen().OpenUI_PanelExitMatch();
  tap("UI_PanelExitMatch/Card/YesButton");
  EXPECT_TRUE(flag("UI_PanelExitMatch", "Exit"));
  // Checked right after the tap, before any time passes: the match is cleared when leaving begins,
  // not when the menu has loaded.
  EXPECT_EQ(link->resets, 1);
  EXPECT_TRUE(live("UI_SceneChange/ExitAnim"));
  EXPECT_TRUE(logHas("interstitial advert requested"));
  // The exit animation gets time to show: after 0.2 seconds the match scene is still active, and
  // by 0.5 seconds in total the menu has replaced it.
  step(0.2);
  EXPECT_EQ(engine.activeSceneName(), "Multiplayer");
  step(0.3);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
}

}  // namespace
}  // namespace wordgame::testing
