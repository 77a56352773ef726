// MainMenuHandler: the panel stack on the manual clock, the start-up prompts, the league fee
// check and matchmaking, the back key, notifications, sound and the header.
#include <gtest/gtest.h>

#include "game/menu/header.h"
#include "menu_rig.h"

namespace wordgame::testing {
namespace {

TEST_F(MenuTest, StartCreatesTheSocketAsksForTheUnseenCountAndHidesTheEnterCover) {
  openMenu();
  EXPECT_TRUE(rig.engine.find("socket"));
  EXPECT_EQ(rig.engine.targetFrameRate(), 300);
  EXPECT_TRUE(rig.http.pending("api/match/history/notification").has_value());
  // openMenu only steps by 0.0, so the clock still stands at zero here. The two runs end at 0.9 s
  // and 1.1 s and so bracket the moment the cover goes.
  rig.run(0.9);
  EXPECT_TRUE(shown("EnterAnim"));
  rig.run(0.2);
  EXPECT_FALSE(shown("EnterAnim"));
  EXPECT_FALSE(shown("UI_SceneChange"));
  // The answer's body is the bare count. The badge must show as soon as the answer is handled,
  // with no further run of the clock.
  ASSERT_TRUE(rig.answer("api/match/history/notification", 200, "2"));
  EXPECT_TRUE(shown("ImageNotification"));
}

TEST_F(MenuTest, APushTakesAnimTimeAndBlocksOtherOpeningsMeanwhile) {
  openMenu();
  menu().OpenUI_Results();
  EXPECT_FALSE(menu().AllowOpenMenu);
  EXPECT_TRUE(flag("UI_Results", "Open"));  // flags first, the panel itself still hidden
  EXPECT_FALSE(shown("UI_Results"));
  EXPECT_TRUE(flag("MainPanel", "Exit"));
  menu().OpenUI_PanelExit();  // ignored: a transition runs
  // 0.5 - 0.1 leaves the clock at 0.4 s, inside the transition. The step of 0.15 then takes it to
  // 0.55 s, just past AnimTime, where the old and new panels swap and the guard is released
  // together.
  rig.run(kAnim - 0.1);
  EXPECT_FALSE(shown("UI_Results"));
  EXPECT_TRUE(shown("MainPanel"));
  rig.step(0.15);
  EXPECT_TRUE(menu().AllowOpenMenu);
  EXPECT_TRUE(shown("UI_Results"));
  EXPECT_FALSE(shown("MainPanel"));
  EXPECT_FALSE(shown("UI_PanelExit"));
  EXPECT_EQ(stackNames(), std::vector<std::string>{"UI_Results"});
}

TEST_F(MenuTest, ReopeningTheTopPanelChangesNothing) {
  openMenu();
  menu().OpenUI_Results();
  rig.run(kAnim + 0.05);
  // The first opening is complete, so the guard cannot be what stops this one. AllowOpenMenu still
  // being true right after the call shows that no transition began, and the run after it shows
  // that nothing was left to happen later.
  menu().OpenUI_Results();
  EXPECT_TRUE(menu().AllowOpenMenu);
  rig.run(kAnim + 0.05);
  EXPECT_EQ(stackNames(), std::vector<std::string>{"UI_Results"});
  EXPECT_TRUE(shown("UI_Results"));
}

TEST_F(MenuTest, BackWalksDownTheStackToTheMainPanelAndBringsTheHeaderBack) {
  openMenu();
  menu().OpenUI_PlayerStats();  // takes the header out
  rig.run(kAnim + 0.05);
  EXPECT_FALSE(shown("UI_Header"));
  menu().OpenUI_Results();
  rig.run(kAnim + 0.05);
  EXPECT_FALSE(shown("UI_PlayerStats"));  // hidden under the new top, still listed
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"UI_PlayerStats", "UI_Results"}));

  menu().BackBtn();  // animated top: exit flags now, the pop AnimTime later
  EXPECT_TRUE(flag("UI_Results", "Exit"));
  EXPECT_TRUE(shown("UI_Results"));
  rig.run(kAnim + 0.05);
  EXPECT_EQ(stackNames(), std::vector<std::string>{"UI_PlayerStats"});
  EXPECT_TRUE(shown("UI_PlayerStats"));
  EXPECT_TRUE(shown("UI_Header"));
  EXPECT_TRUE(flag("UI_Header", "Open"));

  menu().BackBtn();
  rig.run(kAnim + 0.05);
  EXPECT_TRUE(stackNames().empty());
  EXPECT_TRUE(shown("MainPanel"));
  EXPECT_TRUE(flag("MainPanel", "Open"));
}

TEST_F(MenuTest, BackOnAnEmptyStackAsksToQuitAndBackAgainClosesTheQuestion) {
  openMenu();
  // Nothing has been opened, so there is no panel to pop. The quit question goes onto the stack
  // like any other panel, which is why a second back can take it off again.
  menu().BackBtn();
  rig.run(kAnim + 0.05);
  EXPECT_EQ(stackNames(), std::vector<std::string>{"UI_PanelExit"});
  menu().BackBtn();
  rig.run(kAnim + 0.05);
  EXPECT_FALSE(shown("UI_PanelExit"));
  EXPECT_TRUE(shown("MainPanel"));
}

TEST_F(MenuTest, BackIsNotGuardedAndAPanelWithoutAnimationClosesAtOnce) {
  openMenu();
  menu().OpenUI_Results();
  rig.run(kAnim + 0.05);
  menu().OpenUI_Leaderboards(7);  // no animation controller
  rig.run(kAnim + 0.05);
  // The stack is read with no clock run after this call, so the pop has to happen inside BackBtn
  // itself. An animated top would still be listed until AnimTime had passed.
  menu().BackBtn();
  EXPECT_EQ(stackNames(), std::vector<std::string>{"UI_Results"});
  menu().BackBtn();  // within AnimTime of the first: a second panel closes
  rig.run(kAnim + 0.05);
  EXPECT_TRUE(stackNames().empty());
}

TEST_F(MenuTest, ErrorPanelsHideTheLoadingOverlayUnlessATransitionRuns) {
  openMenu();
  // The overlay is switched on by hand, so its state below depends only on whether the error
  // panel's opening was accepted or refused.
  panel("UI_Loading")->setActive(true);
  menu().OpenUI_Results();
  menu().OpenUI_Panel_GeneralError();  // during the transition: nothing, the overlay stays
  EXPECT_TRUE(shown("UI_Loading"));
  rig.run(kAnim + 0.05);
  menu().OpenUI_Panel_GeneralError();
  EXPECT_FALSE(shown("UI_Loading"));
  rig.run(kAnim + 0.05);
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"UI_Results", "UI_Panel_GeneralError"}));
}

// One row of the rating table: the profile and stored keys before the menu opens, then whether the
// prompt shows and which key value is left behind.
struct RateCase {
  // Wins and losses together. The test splits the sum, for example 5 into 3 wins and 2 losses, so
  // a check that counted only one of them would fail.
  int games;
  int rate;         // 0: never answered
  int lastSeen;     // -1: never offered
  bool prompt;
  int lastSeenAfter;  // -1: still absent
};

TEST_F(MenuTest, TheRatingPromptIsDueAtFiveGamesThenEveryTenUntilAnswered) {
  // With no earlier offer, 4 games are too few and 5 are enough. After an offer at 5 the next is
  // due at 5 + 10 = 15, so 14 stays quiet and 15 prompts and stores 15. The rows with 50 games are
  // past both limits, so only the stored rate holds the prompt back.
  const RateCase cases[] = {
      {4, 0, -1, false, -1}, {5, 0, -1, true, 5}, {14, 0, 5, false, 5},
      {15, 0, 5, true, 15},  {50, 1, -1, false, -1}, {50, 1, 5, false, 5},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE("games " + std::to_string(c.games) + " rate " + std::to_string(c.rate) + " last " +
                 std::to_string(c.lastSeen));
    // Preferences outlive a scene load, so each row starts from none. This has to come before
    // openMenu, which stores the display name again and runs the menu's first frame.
    rig.prefs.eraseAll();
    if (c.rate != 0) rig.prefs.setInt(prefkeys::kRate, c.rate);
    if (c.lastSeen >= 0) rig.prefs.setInt(prefkeys::kLastSeenRatePanel, c.lastSeen);
    openMenu(100, c.games - c.games / 2, c.games / 2);
    rig.run(1.05);  // CheckRate runs 1 s after start
    // The check only starts the opening. The panel itself becomes active AnimTime later, so a
    // second run is needed before looking at it.
    rig.run(kAnim + 0.05);
    EXPECT_EQ(shown("UI_PanelRating"), c.prompt);
    EXPECT_EQ(rig.prefs.has(prefkeys::kLastSeenRatePanel), c.lastSeenAfter >= 0);
    if (c.lastSeenAfter >= 0) {
      EXPECT_EQ(rig.prefs.getInt(prefkeys::kLastSeenRatePanel), c.lastSeenAfter);
    }
  }
}

TEST_F(MenuTest, NewsIsOfferedOncePerIdAndNeverForAnEmptyId) {
  struct Case {
    const char* stored;  // nullptr: absent
    const char* id;
    bool opens;
  };
  for (const Case c : {Case{nullptr, "n-1", true}, Case{"n-1", "n-1", false}, Case{"n-1", "n-2", true},
                       Case{nullptr, "", false}}) {
    SCOPED_TRACE(std::string("id ") + c.id);
    rig.prefs.eraseAll();
    if (c.stored != nullptr) rig.prefs.setString(prefkeys::kNewsLastId, c.stored);
    openMenu();
    // The id is set after the menu's first frame, so the offer has to read it later, when the
    // delayed check runs within the next 2.05 s.
    news().id = c.id;
    rig.run(2.05);
    rig.run(kAnim + 0.05);
    EXPECT_EQ(shown("UI_PanelNews"), c.opens);
    // An offer stores the id it showed, so n-2 replaces n-1. Without an offer the stored value
    // must stay as it was.
    EXPECT_EQ(rig.prefs.getString(prefkeys::kNewsLastId), c.opens ? c.id : (c.stored ? c.stored : ""));
  }
}

TEST_F(MenuTest, GoldEqualToTheFeeStartsMatchmakingOneShortOpensTheNoGoldNotice) {
  openMenu(100);
  menu().StartMatchReq(1);  // fee 100
  // Read before the clock moves: the start goes out during the call and does not wait for the
  // matchmaking panel's transition.
  EXPECT_EQ(socketCalls(), std::vector<std::string>{"start(1)"});
  rig.run(kAnim + 0.05);
  EXPECT_TRUE(shown("UI_Matchmaking"));
  EXPECT_FALSE(shown("UI_Matchmaking/League0"));
  EXPECT_TRUE(shown("UI_Matchmaking/League1"));
  EXPECT_FALSE(shown("UI_Matchmaking/League2"));
  EXPECT_FALSE(shown("UI_PanelNoCoin"));

  // Opening the menu again ends with a new session, which clears the link's list of sent messages.
  // The empty list expected below therefore covers this second attempt alone.
  openMenu(99);
  menu().StartMatchReq(1);
  rig.run(kAnim + 0.05);
  EXPECT_TRUE(shown("UI_PanelNoCoin"));
  EXPECT_FALSE(shown("UI_Matchmaking"));
  EXPECT_TRUE(socketCalls().empty());
}

TEST_F(MenuTest, TheStartIsSentEvenWhileATransitionRunsAndSoloSkipsTheFee) {
  openMenu(0);
  menu().StartSingle();
  EXPECT_TRUE(shown("UI_Loading"));
  EXPECT_EQ(socketCalls(), std::vector<std::string>{"start(3)"});
  // League 2 costs 200 in the fixture, so 500 gold passes the fee check. The transition begun by
  // OpenUI_Results is then the only thing in the way: it keeps the matchmaking panel off the stack
  // but does not hold back the start.
  info()->Gold = 500;
  menu().OpenUI_Results();
  menu().StartMatchReq(2);
  rig.run(kAnim + 0.05);
  EXPECT_EQ(socketCalls(), (std::vector<std::string>{"start(3)", "start(2)"}));
  EXPECT_EQ(stackNames(), std::vector<std::string>{"UI_Results"});
}

// A start pressed while the link is still connecting is held by the menu and sent once when the
// link's session opens; the menu says meanwhile that it is connecting.
TEST_F(MenuTest, AStartBeforeTheLinkOpensIsSentOnceWhenItOpens) {
  struct Case {
    const char* what;
    void (*press)(MainMenuHandler&);
    const char* call;
    const char* busy;  // what shows that the start is under way
  };
  // League 0 costs 50 and openMenuConnecting gives 100 gold, so the league start passes the fee
  // check and has only the link to wait for.
  const Case cases[] = {
      {"solo", [](MainMenuHandler& m) { m.StartSingle(); }, "start(3)", "UI_Loading"},
      {"league", [](MainMenuHandler& m) { m.StartMatchReq(0); }, "start(0)", "UI_Matchmaking"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This destroys the socket object of the previous case, so each case holds its start against a
    // connection of its own.
    openMenuConnecting();
    RecordingWebSocket* link = webSockets.last();
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(shown("LinkState"));
    EXPECT_TRUE(shown("LinkState/LinkConnecting"));
    c.press(menu());
    // Two seconds are longer than AnimTime, so the matchmaking panel has had time to appear, yet
    // shorter than the hold, so the start is still kept.
    rig.run(2.0);
    EXPECT_TRUE(socketCalls().empty());
    EXPECT_TRUE(shown(c.busy));
    openSession(*link);  // clears what was sent before the session: nothing was
    rig.run(0.1);
    EXPECT_EQ(socketCalls(), std::vector<std::string>{c.call});
    EXPECT_FALSE(shown("LinkState"));
    rig.run(2.0);
    EXPECT_EQ(socketCalls(), std::vector<std::string>{c.call});  // once
  }
}

// A link that does not open within the hold: the start is dropped and the no-connection panel
// opens; the menu names the failing game server meanwhile.
TEST_F(MenuTest, AStartTheLinkNeverTakesOpensTheNoConnectionPanel) {
  openMenuConnecting();
  RecordingWebSocket* link = webSockets.last();
  ASSERT_NE(link, nullptr);
  link->failConnect("connection refused");
  // A step of no length lets the menu react to the failure without using up any of the hold time
  // measured below.
  rig.step(0.0);
  EXPECT_TRUE(shown("LinkState/LinkNoServer"));
  EXPECT_FALSE(shown("LinkState/LinkConnecting"));
  menu().StartSingle();
  // The hold is counted from the press: nothing may have happened at 9.5 s, and by 10.5 s the
  // start must have been given up.
  rig.run(9.5);
  EXPECT_FALSE(shown("UI_Panel_NoConnection"));
  rig.run(1.0);
  EXPECT_TRUE(shown("UI_Panel_NoConnection"));
  EXPECT_FALSE(shown("UI_Loading"));
  // The link comes up only after the hold has ended. A start still kept by the menu would go out
  // during the second that follows.
  link->connect();
  openSession(*link);
  rig.run(1.0);
  EXPECT_TRUE(socketCalls().empty());  // the dropped start stays dropped
  // The session was opened just before, so the missing network must be reported even though the
  // link had come up.
  rig.reachability.up = false;
  rig.step(0.0);
  EXPECT_TRUE(shown("LinkState/LinkNoNetwork"));
}

TEST_F(MenuTest, TheBackKeyDuringMatchmakingSendsACancelAndLeavesThePanelOpen) {
  openMenu(100);
  menu().StartMatchReq(0);
  rig.run(kAnim + 0.05);
  rig.engine.input().back();
  // The run is longer than AnimTime, so a panel that the key had begun to close would be gone by
  // now.
  rig.run(kAnim + 0.05);
  EXPECT_EQ(socketCalls(), (std::vector<std::string>{"start(0)", "CancelMatch"}));
  EXPECT_TRUE(shown("UI_Matchmaking"));
  // The server's confirmation arrives as BackBtn: the panel (not animated) closes at once.
  menu().BackBtn();
  EXPECT_FALSE(shown("UI_Matchmaking"));
  // Elsewhere the back key is BackBtn.
  rig.engine.input().back();
  rig.run(kAnim + 0.05);
  // The pop above left the stack empty, so the key leads to the quit question here.
  EXPECT_TRUE(shown("UI_PanelExit"));
}

TEST_F(MenuTest, MatchNotificationsShowTheirVariantAndTheBadge) {
  struct Case {
    int type;
    bool win, loss, draw;
  };
  // Types 2, 1 and 0 select win, loss and draw. An unknown type switches none of the parts, so the
  // last case depends on openMenu loading the scene afresh after the draw case.
  for (const Case c : {Case{2, true, false, false}, Case{1, false, true, false}, Case{0, false, false, true},
                       Case{5, true, false, false}}) {  // 5: the parts as the scene left them
    SCOPED_TRACE(c.type);
    openMenu();
    // Counted after openMenu because the menu's start sends requests of its own. The notification
    // may add exactly one, the profile request checked below.
    const std::size_t before = rig.http.count();
    menu().OpenUI_MatchNotification(c.type);
    EXPECT_EQ(shown("UI_MatchNotification/NotifWin"), c.win);
    EXPECT_EQ(shown("UI_MatchNotification/NotifLoss"), c.loss);
    EXPECT_EQ(shown("UI_MatchNotification/NotifDraw"), c.draw);
    EXPECT_TRUE(shown("ImageNotification"));
    EXPECT_TRUE(shown("UI_MatchNotification"));
    EXPECT_EQ(rig.http.count(), before + 1);
    EXPECT_TRUE(rig.http.pending("api/account").has_value());
  }
}

TEST_F(MenuTest, MuteIsStoredAndAppliedAtTheNextStart) {
  openMenu();
  menu().mute();
  EXPECT_TRUE(rig.audio.muted());
  EXPECT_EQ(rig.prefs.getInt(prefkeys::kMute), 1);
  EXPECT_FALSE(shown("Button_Mute"));
  EXPECT_TRUE(shown("Button_Unmute"));
  // The audio is unmuted behind the menu's back while the stored key stays 1, so only the next
  // start reading that key can mute it again.
  rig.audio.setMuted(false);
  openMenu();
  EXPECT_TRUE(rig.audio.muted());
  EXPECT_TRUE(shown("Button_Unmute"));
  menu().unmute();
  EXPECT_FALSE(rig.audio.muted());
  EXPECT_EQ(rig.prefs.getInt(prefkeys::kMute), 0);
  EXPECT_TRUE(shown("Button_Mute"));
}

TEST_F(MenuTest, TheHeaderShowsTheProfileAndFollowsItsChanges) {
  openMenu(340);
  Header& header = *panel("UI_Header")->get<Header>();
  header.setTextsValue();
  EXPECT_EQ(panel("UI_Header/Coins")->get<Text>()->text, "340");
  EXPECT_EQ(panel("UI_Header/Level")->get<Text>()->text, "4");
  EXPECT_EQ(panel("UI_Header/Name")->get<Text>()->text, "مهمان");
  // The holder is changed directly. Hiding and showing the header then makes it read the profile
  // again, and Avatar 2 comes out as the sprite a2.
  info()->Avatar = 2;
  panel("UI_Header")->setActive(false);
  panel("UI_Header")->setActive(true);  // shown again: texts and avatar afresh
  EXPECT_EQ(panel("UI_Header/Avatar/Picture")->get<Image>()->sprite.name, "a2");
  header.DisableShop();
  EXPECT_FALSE(shown("UI_Header/Shop"));
}

TEST_F(MenuTest, LeavingForAMatchShowsTheCoverAndLoadsAfterAnimTimeOfRealTime) {
  openMenu();
  rig.engine.time().setTimeScale(0.0);  // game time stopped: the wait is real time
  menu().OpenMultiPlayScene();
  EXPECT_TRUE(shown("UI_SceneChange"));
  EXPECT_TRUE(shown("UI_SceneChange/ExitAnim"));
  // With the time scale at zero a wait in game time would never end. At 0.4 s of real time the
  // menu scene must still be active, and the steps that follow carry the wait past 0.5 s.
  rig.run(kAnim - 0.1);
  EXPECT_EQ(rig.engine.activeSceneName(), "MainMenu");
  rig.step(0.15, 3);
  EXPECT_EQ(rig.engine.activeSceneName(), "Multiplayer");
}

}  // namespace
}  // namespace wordgame::testing
