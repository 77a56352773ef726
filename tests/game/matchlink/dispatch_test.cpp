// WebsocketResponseAction: the order of the steps within a frame, the targets by scene, the loss
// decision, and flags consumed even where a step has no target.
#include "game/matchdispatch/loss_decision.h"
#include "game/menu/main_menu_handler.h"
#include "link_rig.h"

namespace wordgame::testing {
namespace {

using std::chrono::seconds;

// One message both colours the row and reports the word as found, so two steps have work in the
// same frame. The recorder's boardRows tells their order: it would read 0 if the panel had opened
// before the row was applied.
TEST_F(LinkTest, AWinningRowIsColouredBeforeTheFoundWordPanelOpens) {
  openAndConnect();
  socket()->ActiveLeagueIndex.store(3);
  ScreenRecorder& screen = loadMatchScene("Singleplayer");
  rig.step(0.0);
  // The message carries five marks and no letters, so a word of five letters has to be in place
  // before it arrives.
  socket()->Answertemp.set("کتابی");
  message(R"({"event":"submitted","me":true,"entity":[2,2,2,2,2],"done":true})");
  rig.step(0.0);
  ASSERT_EQ(screen.methods(), std::vector<std::string>{"OpenUI_ResultFindWord"});
  EXPECT_EQ(screen.calls[0].boardRows, 1);  // the row was applied first
  EXPECT_EQ(rig.engine.find("GameHandler")->get<GameHandler>()->ActiveIndex, 1);
  EXPECT_FALSE(socket()->OwnsubmittedFlag.load());
  EXPECT_FALSE(socket()->findword.load());
}

// The second pass connects again because the first one ends in the Multiplayer scene, and a start
// is dispatched from the menu.
TEST_F(LinkTest, AMatchStartLoadsItsSceneAndResetsAMatrixRaisedInTheSameFrame) {
  for (int league : {0, 3}) {
    openAndConnect();
    // Counted after connecting, so requests made while opening stay out of the difference and the
    // start accounts for exactly one.
    const std::size_t before = profileRequests();
    socket()->ActiveLeagueIndex.store(league);
    // A row is stored along with the flag; with an empty list the check after the step would pass
    // even if nothing had been reset.
    socket()->RivalPlayerRows.set({RowMarks{1, 1, 1, 1, 1}});
    socket()->LoadRivalMatrix.store(true);
    socket()->StartedFlag.store(true);
    rig.step(0.0);
    EXPECT_FALSE(socket()->LoadRivalMatrix.load());
    EXPECT_TRUE(socket()->RivalPlayerRows.get().empty());
    EXPECT_EQ(profileRequests(), before + 1);
    rig.run(0.5, 0.05);  // the menu's transition, then the load
    EXPECT_EQ(rig.engine.activeSceneName(), league == 3 ? "Singleplayer" : "Multiplayer");
  }
}

// The answer arrives as "abc" in the message itself, so an empty AnswerWord after the step means
// it was cleared, not that it was never set.
TEST_F(LinkTest, AResultArrivingInTheMenuOpensTheNotificationAndClearsTheAnswer) {
  openAndConnect();
  const std::size_t before = profileRequests();
  message(R"({"event":"victory","current":true,"answer":"abc","lvl1":1,"lvl2":1,"xp1":1,"xp2":2})");
  rig.step(0.0);
  EXPECT_TRUE(rig.engine.find("Canvas_MainMenu/SafeArea/UI_MatchNotification"));
  EXPECT_TRUE(rig.engine.find("Canvas_MainMenu/SafeArea/UI_MatchNotification/NotifWin"));
  EXPECT_FALSE(rig.engine.find("Canvas_MainMenu/SafeArea/UI_MatchNotification/NotifLoss"));
  EXPECT_EQ(socket()->AnswerWord.get(), "");
  // One refresh asked by the notification, one by the step.
  EXPECT_EQ(profileRequests(), before + 2);
}

TEST_F(LinkTest, TheLossDecisionOpensTheFinalPanelWithoutAClockAndSetsDefeatOnlyInMultiplayer) {
  openAndConnect();
  for (const char* scene : {"Multiplayer", "Singleplayer"}) {
    socket()->ActiveLeagueIndex.store(std::string(scene) == "Multiplayer" ? 0 : 3);
    // Needed on each pass: the Multiplayer pass leaves Defeat set, which would fail the
    // Singleplayer expectation.
    socket()->Defeat.store(false);
    ScreenRecorder& screen = loadMatchScene(scene);
    socket()->Lose.store(true);
    rig.step(0.0);
    EXPECT_EQ(screen.methods(), std::vector<std::string>{"OpenUI_ResultLose"}) << scene;
    EXPECT_EQ(socket()->Defeat.load(), std::string(scene) == "Multiplayer") << scene;
  }
}

// With the headers' clock a minute from its end, a league player may guess on; a solo loss is
// final (the server takes no guess after it, and its rows are used up).
TEST_F(LinkTest, WithTimeLeftOnlyALeagueLossLetsThePlayerGuessOn) {
  openAndConnect();
  // With StartTime at the present moment, 60 leaves a full minute in whichever league is active,
  // well above the ten seconds at which the decision is still Final.
  manager->get<userInfo>()->LeaguesTime = {60, 60, 60, 60};
  for (const char* scene : {"Multiplayer", "Singleplayer"}) {
    const bool league = std::string(scene) == "Multiplayer";
    socket()->ActiveLeagueIndex.store(league ? 0 : 3);
    // An earlier defeat makes the loss final however much time is left, so it has to be down for
    // the guess-on panel to appear.
    socket()->Defeat.store(false);
    socket()->StartTime.set(rig.engine.wallClock().now());
    ScreenRecorder& screen = loadMatchScene(scene);
    rig.step(0.0);
    socket()->Lose.store(true);
    rig.step(0.0);
    EXPECT_EQ(screen.methods(), std::vector<std::string>{league ? "OpenUI_ResultLose2" : "OpenUI_ResultLose"}) << scene;
  }
}

// Needs no engine or socket, since both functions work only on the values passed in. The three
// rows with 60 s left and no offset differ only in done and defeat, so each flag is shown to force
// Final by itself.
TEST(LossDecision, ClockDoneAndDefeatAsOneTable) {
  const auto now = kDeviceStart;
  struct Case {
    const char* what;
    // Both in seconds: endIn is counted on the phone's clock, and offset is how far the server is
    // ahead, so it shortens the time left. 35 - 30 leaves 5, which is Final; 45 - 30 leaves 15,
    // which is GuessOn.
    double endIn, offset;
    bool done, defeat;
    LossPanel panel;
  };
  const Case cases[] = {
      {"5 s left", 5, 0, false, false, LossPanel::Final},
      {"exactly 10 s left", 10, 0, false, false, LossPanel::Final},
      {"60 s left", 60, 0, false, false, LossPanel::GuessOn},
      {"60 s left after the word was found", 60, 0, true, false, LossPanel::Final},
      {"60 s left after an earlier loss", 60, 0, false, true, LossPanel::Final},
      {"35 s on the phone's clock, server 30 s ahead", 35, 30, false, false, LossPanel::Final},
      {"45 s on the phone's clock, server 30 s ahead", 45, 30, false, false, LossPanel::GuessOn},
  };
  for (const auto& c : cases) {
    // The cast drops fractions, so endIn must be a whole number or the comparison below fails.
    const double left = remainingMatchSeconds(now + seconds(static_cast<int>(c.endIn)), now, c.offset);
    EXPECT_DOUBLE_EQ(left, c.endIn - c.offset) << c.what;
    EXPECT_EQ(decideLossPanel(left, c.done, c.defeat), c.panel) << c.what;
  }
}

TEST_F(LinkTest, EachResultGoesToThePanelOfItsKindOfMatch) {
  openAndConnect();
  struct Case {
    int league;
    // A pointer to member lets the table name the flag before a socket is at hand; the loop binds
    // it to the current one.
    std::atomic<bool> SocketHandler::*flag;
    std::string panel;
    // -1 stands for a panel opened without an argument; the notification gets 2 for a win, 1 for a
    // loss and 0 for a draw.
    int arg;
  };
  const Case cases[] = {
      {0, &SocketHandler::Win, "OpenUI_ResultWin", -1},
      {0, &SocketHandler::Draw, "OpenUI_ResultDraw", -1},
      {3, &SocketHandler::Draw, "OpenUI_ResultLose", -1},  // a solo draw shows the loss panel
      {0, &SocketHandler::NoMoreTry, "OpenUI_ResultNoMoreTries", -1},
      {0, &SocketHandler::winafterloss, "OpenUI_ResultLoseFindWord", -1},
      {0, &SocketHandler::NotifWin, "OpenUI_MatchNotification", 2},
      {0, &SocketHandler::NotifLose, "OpenUI_MatchNotification", 1},
      {3, &SocketHandler::NotifDraw, "OpenUI_MatchNotification", 0},
  };
  for (const auto& c : cases) {
    socket()->ActiveLeagueIndex.store(c.league);
    ScreenRecorder& screen = loadMatchScene(c.league == 3 ? "Singleplayer" : "Multiplayer");
    ((*socket()).*c.flag).store(true);
    rig.step(0.0);
    // Stops the test on a mismatch, because the next line reads the first call and an empty list
    // has none.
    ASSERT_EQ(screen.methods(), std::vector<std::string>{c.panel}) << c.panel;
    EXPECT_EQ(screen.calls[0].arg, c.arg) << c.panel;
  }
}

// Unlike NoMoreTry, which has a panel of its own, this flag leads to the loss panel.
TEST_F(LinkTest, NoMoreTriesAfterALossIsFinalAndMarksTheDefeatInMultiplayer) {
  openAndConnect();
  ScreenRecorder& screen = loadMatchScene("Multiplayer");
  socket()->NoMoreTryLose.store(true);
  rig.step(0.0);
  EXPECT_EQ(screen.methods(), std::vector<std::string>{"OpenUI_ResultLose"});
  EXPECT_TRUE(socket()->Defeat.load());
}

TEST_F(LinkTest, ARefusedWordEmptiesTheRowAndShowsTheNotice) {
  openAndConnect();
  ScreenRecorder& screen = loadMatchScene("Multiplayer");
  rig.step(0.0);
  auto* board = rig.engine.find("GameHandler")->get<GameHandler>();
  board->AddWord("ک", {});
  board->AddWord("ت", {});
  // Makes sure there is something to empty, so the later check cannot pass on a row that never
  // held letters.
  ASSERT_FALSE(board->Words.empty());
  errorMessage(R"({"entity":"match","type":"wrong_word"})");
  rig.step(0.0);
  EXPECT_TRUE(board->Words.empty());
  EXPECT_EQ(screen.methods(), std::vector<std::string>{"OpenUI_WrongWord"});
}

// A flag left up here would still be waiting when a Multiplayer scene loads, and the old row would
// then be applied to it.
TEST_F(LinkTest, ARivalRowOutsideTheMultiplayerSceneIsConsumedAndShowsNothing) {
  openAndConnect();
  ScreenRecorder& screen = loadMatchScene("Singleplayer");
  message(R"({"event":"submitted","me":false,"entity":[1,1,1,1,1]})");
  rig.step(0.0);
  EXPECT_FALSE(socket()->RivalsubmittedFlag.load());
  EXPECT_TRUE(screen.calls.empty());
}

TEST_F(LinkTest, ACancelConfirmedByTheServerClosesTheMatchmakingPanel) {
  openAndConnect();
  auto* menu = rig.engine.find("Canvas_MainMenu")->get<MainMenuHandler>();
  rig.engine.find("Gamemanager")->get<userInfo>()->LeaguesEntryGold = {0, 0, 0, 0};  // the fee check passes
  menu->StartMatchReq(0);
  rig.run(menu->AnimTime + 0.05, 0.05);  // the panel opens after the menu's transition
  ASSERT_TRUE(rig.engine.find("Canvas_MainMenu/SafeArea/UI_Matchmaking"));
  menu->Cancel();
  // Cancel only sends the request. The panel goes when the canceled message has arrived and the
  // next frame dispatches it.
  EXPECT_EQ(sentFrames().back().header("destination"), "/topic/matcher/cancel");
  EXPECT_TRUE(rig.engine.find("Canvas_MainMenu/SafeArea/UI_Matchmaking"));  // closes on the answer only
  message(R"({"event":"canceled"})");
  rig.step(0.0);
  EXPECT_FALSE(rig.engine.find("Canvas_MainMenu/SafeArea/UI_Matchmaking"));
}

TEST_F(LinkTest, EveryFlagIsConsumedInOneFrameEvenWithoutTargets) {
  openAndConnect();
  load("Singleplayer");
  // Takes the board away, so steps that work on it find no target.
  rig.engine.destroy(rig.engine.find("GameHandler"));
  rig.step(0.0);
  SocketHandler& s = *socket();
  // The list is kept by hand: a flag added to SocketHandler is covered only once it is entered
  // here.
  std::atomic<bool>* flags[] = {&s.StartedFlag, &s.CanceledFlag, &s.OwnsubmittedFlag, &s.RivalsubmittedFlag,
                                &s.wrong_wordFlag, &s.NotifLose, &s.NotifWin, &s.NotifDraw, &s.Win, &s.Lose,
                                &s.Draw, &s.LoadRivalMatrix, &s.LoadOwnMatrix, &s.HintCorrectFlag,
                                &s.HintIncludedFlag, &s.HintWrongFlag, &s.NoMoreTry, &s.NoMoreTryLose,
                                &s.findword, &s.winafterloss};
  // Contradictory results such as Win and Lose go up together, so a step that ended the frame's
  // dispatch early would leave later flags standing.
  for (auto* flag : flags) flag->store(true);
  s.OwnResult.set({2, 2});
  rig.step(0.0);
  for (auto* flag : flags) EXPECT_FALSE(flag->load());
}

}  // namespace
}  // namespace wordgame::testing
