// End to end: the real client, driven through the control protocol, plays solo and league
// matches against the real wordgame-server on loopback over TLS. The test learns each match's
// answer from the server's own store (read-only), plays words of the server's curated list, and
// checks the board, the header and the result panels against the server's evaluation.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "common/utf8.h"
#include "game/board/answer_list.h"
#include "game/board/keyboard_layout.h"
#include "local_server.h"
#include "played_match.h"
#include "support/control_client.h"
#include "words/curated_answers.h"
#include "words/evaluation.h"
#include "words/persian_text.h"

namespace wordgame::testing {
namespace {

using Json = nlohmann::json;

const std::vector<std::string> kLooks = {"ImageWrong", "ImageIncluded", "ImageCorrect"};

// Every answer the server may draw can be typed: its letters are all on the match keyboard.
TEST(ServerAnswers, EveryAnswerIsWrittenWithTheKeyboardsLetters) {
  const auto checked = checkAnswerWords(server::CuratedAnswers(), persianKeyboardLetters());
  EXPECT_TRUE(checked.ok()) << checked.error().message;
}

// The played-match fixture's server, client, store reads and typing, with the paths of `text`
// and `live` read inside the match's canvas.
class MatchEndToEnd : public PlayedMatchTest {
 public:
  void startServer(const std::vector<std::string>& settings) {
    std::string error;
    server = LocalServer::start(settings, &error);
    ASSERT_NE(server, nullptr) << error;
  }
  // Up to the main menu as a registered guest with the link subscribed.
  void toMenu(const std::vector<std::string>& settings) {
    startServer(settings);
    std::vector<std::string> args = {"--headless", "--control", "stdio", "--clock", "manual", "--scene", "Demo"};
    for (const auto& flag : server->clientFlags()) args.push_back(flag);
    std::string error;
    ControlClientOptions options;
    options.replyTimeout = std::chrono::milliseconds(60000);
    client = ControlClient::start(args, options, &error);
    ASSERT_NE(client, nullptr) << error;
    ok("prefs set-int TotPas 1");
    ok("load Loading");
    ok("wait scene MainMenu 30 0.05");
    const std::string id = userInfo()["Id"].get<std::string>();
    ok("wait value socket SocketHandler.username " + id + " 20 0.05");
  }
  Json userInfo() { return fieldsOf("Gamemanager", "userInfo"); }
  std::string text(const std::string& path) { return PlayedMatchTest::text(canvas + "/" + path); }
  bool live(const std::string& path) { return PlayedMatchTest::live(canvas + "/" + path); }
  // Each cell of board row `row` shows the look of the server's mark.
  void expectBoardRow(int row, const std::vector<int>& expected) {
    for (int c = 0; c < 5; ++c) {
      const std::string cell = canvas + "/Board/WordList/Content/Row" + std::to_string(row) + "/Cell" + std::to_string(c);
      ok("expect " + cell + "/" + kLooks[static_cast<std::size_t>(expected[static_cast<std::size_t>(c)])] + " active true");
    }
  }
  // Starts a match (solo, or league 0) from the menu, waits until its board takes keys and
  // returns its answer.
  std::string startSolo() { return startMatch("Singleplayer", "StartSingle", 20); }
  std::string startLeague() { return startMatch("Multiplayer", "StartMatchReq 0", 40); }
  std::string startMatch(const std::string& scene, const std::string& menuCall, int sceneWaitSeconds) {
    canvas = "Canvas_" + scene;
    ok("call Canvas_MainMenu MainMenuHandler " + menuCall);
    ok("wait scene " + scene + " " + std::to_string(sceneWaitSeconds) + " 0.002");
    // As a player sees it: a tap on the keyboard reaches a key, not the entry cover, a panel or
    // an advert drawn over it.
    ok("wait reachable " + canvas + "/Keyboard 10 0.002");
    return newestAnswer();
  }
  // The player's gold as the server stores it.
  long long storedGold() {
    const auto db = server->caFile().parent_path() / "wordgame.db";
    sqlite3* handle = nullptr;
    long long gold = -1;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(handle, "SELECT gold FROM accounts WHERE id = ?1", -1, &statement, nullptr) == SQLITE_OK &&
          sqlite3_bind_int64(statement, 1, std::stoll(userInfo()["Id"].get<std::string>())) == SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW)
        gold = sqlite3_column_int64(statement, 0);
      sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return gold;
  }

  // --- A request that cannot leave while the link is down ---
  const std::string submit() { return canvas + "/Keyboard/Controls/Submit"; }
  // The player is told at once (the notice with its guess or hint line, no busy overlay) and has
  // the keyboard back within 2 s of game time.
  void expectToldAndFree(const std::string& line) {
    ok("expect " + canvas + "/UI_NotSent live true");
    ok("expect " + canvas + "/UI_NotSent/" + line + " live true");
    ok("expect " + canvas + "/UI_Loading live false");
    const Json waited = ok("wait reachable " + canvas + "/Keyboard 20 0.02");
    EXPECT_LE(waited.value("frames", 1000), 100) << "frames of 0.02 s before the keyboard took taps again";
  }
  // The word typed and sent while `down` holds the link closed: told, the word stays typed and
  // no row is added or lost; sent again once `back` has the link subscribed, and marked. A fatal
  // failure when the player was not told or not freed (the rest would only wait out time-outs).
  void guessNotSentThenSent(const std::string& word, const std::string& answer, int rowsBefore,
                            const std::function<void()>& down, const std::function<void()>& back) {
    ok("type " + word);
    ok("wait live " + submit() + " 5 0.002");
    down();
    if (HasFatalFailure()) return;
    ok("tap " + submit());
    expectToldAndFree("NotSentGuess");
    EXPECT_EQ(fieldsOf("GameHandler", "GameHandler")["rowscount"], rowsBefore);
    if (HasFailure()) FAIL() << "the guess that was not sent left the player untold or stuck";
    back();
    if (HasFatalFailure()) return;
    ok("tap " + submit());  // the row stayed typed
    ok("wait value GameHandler GameHandler.rowscount " + std::to_string(rowsBefore + 1) + " 30 0.002");
    expectBoardRow(rowsBefore, marks(word, answer));
  }
  // The wrong-letters hint: its button, then the confirmation.
  void askWrongLettersHint() {
    ok("tap " + canvas + "/HintBar/Button_Ability_WrongWords");
    ok("advance 0.5 0.02");
    ok("tap " + canvas + "/UI_Panel_ability/Card/OkButton");
  }
  // The hint asked while `down` holds the link closed: told; asked again once `back` has the
  // link subscribed, and given (its button used up). Fatal, as above.
  void hintNotSentThenGiven(const std::function<void()>& down, const std::function<void()>& back) {
    down();
    if (HasFatalFailure()) return;
    askWrongLettersHint();
    expectToldAndFree("NotSentHint");
    if (HasFailure()) FAIL() << "the hint that was not asked left the player untold or stuck";
    back();
    if (HasFatalFailure()) return;
    ok("wait reachable " + canvas + "/HintBar/Button_Ability_WrongWords 5 0.02");
    askWrongLettersHint();
    ok("wait live " + canvas + "/HintBar/Image_Notactive_WrongWords 20 0.002");
  }
  // The answer as the next row, to the win panel, whose button takes taps.
  void winOn(const std::string& answer, int rowsBefore) {
    guess(answer, rowsBefore + 1);
    ok("wait live " + canvas + "/UI_ResultWin 20 0.002");
    ok("wait reachable " + canvas + "/UI_ResultWin/Card/MenuButton 5 0.02");
  }
};

// The server killed without warning mid-match and started again on the same data and port:
// the client's link reconnects and subscribes again (it sends no fetch), and the match goes on.
class RestartEndToEnd : public MatchEndToEnd {
 public:
  // Runs frames (0.05 s of game time each) until a new log line holds `part`, within 30 s.
  // Lines already read stay for the next call, from the one after the last match.
  bool runUntilLog(const std::string& part) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (true) {
      for (; next_ < lines_.size(); ++next_)
        if (lines_[next_].find(part) != std::string::npos) {
          ++next_;
          return true;
        }
      if (std::chrono::steady_clock::now() >= until) return false;
      client->send("wait scene __never__ 0.01 0.05");
      for (auto& line : ok("log").value("lines", std::vector<std::string>{})) lines_.push_back(std::move(line));
    }
  }
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  // SIGKILL; returns once the client has seen its link close.
  void killServer() {
    ok("log");  // only lines from here on count
    next_ = lines_.size();
    server->kill();
    ok("wait value socket SocketHandler.sessionOpen false 20 0.02");
  }
  // The same server again on the same data and port; returns once the client's link is
  // subscribed again.
  void startAgain() {
    std::string error;
    ASSERT_TRUE(server->restart(&error)) << error;
    ASSERT_TRUE(runUntilLog("Connection open!"));
    ASSERT_TRUE(runUntilLog("/queue/error"));  // the last of the three subscriptions is sent
  }
  // With `breakStore` a stored row of the match is made unreadable while the server is down, so
  // the new process cannot take the match up.
  void killAndStartAgain(bool breakStore) {
    killServer();
    if (breakStore) {
      ASSERT_EQ(runOnStore("UPDATE match_rows SET marks = 'not marks'"), SQLITE_OK);
    }
    startAgain();
  }
  int runOnStore(const std::string& sql) {
    const auto db = server->caFile().parent_path() / "wordgame.db";
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    return rc;
  }
  // Plays on after the restart: a row that misses, then the answer, to the win panel; the gold
  // shown and the gold stored are the balance before the match plus the prize, less the fee.
  void playOnToTheWin(const std::string& answer, const std::string& miss, int rowsBefore, int goldAfter) {
    guess(miss, rowsBefore + 1);
    guess(answer, rowsBefore + 2);
    ok("wait live " + canvas + "/UI_ResultWin 20 0.002");
    ok("wait value Gamemanager userInfo.Gold " + std::to_string(goldAfter) + " 20 0.002");
    EXPECT_EQ(storedGold(), goldAfter);
  }
};

// A solo match (league 3, no fee) and a league match against a bot that never guesses (league 0,
// with its fee) play on after the server is killed and started again.
struct KilledMatch {
  const char* name;
  int league;
  std::vector<std::string> settings;
};
void PrintTo(const KilledMatch& match, std::ostream* out) { *out << match.name; }
class RestartPlaysOn : public RestartEndToEnd, public ::testing::WithParamInterface<KilledMatch> {};

TEST_P(RestartPlaysOn, TheMatchPlaysOnAfterTheServerIsKilled) {
  const KilledMatch& c = GetParam();
  const bool solo = c.league == 3;
  toMenu(c.settings);
  const int goldBefore = userInfo()["Gold"].get<int>();
  const int fee = solo ? 0 : userInfo()["LeaguesEnteryGold"][c.league].get<int>();
  const int prize = userInfo()["LeaguesWinnerGold"][c.league].get<int>();
  const std::string answer = solo ? startSolo() : startLeague();
  const auto misses = missingWords(answer, 2);
  guess(misses[0], 1);
  killAndStartAgain(false);
  playOnToTheWin(answer, misses[1], 1, goldBefore - fee + prize);
}

INSTANTIATE_TEST_SUITE_P(Matches, RestartPlaysOn,
                         ::testing::Values(KilledMatch{"Solo", 3, {}},
                                           KilledMatch{"League", 0, {"bot.wait.seconds=0", "bot.pace.seconds=1000"}}),
                         [](const ::testing::TestParamInfo<KilledMatch>& info) { return std::string(info.param.name); });

TEST_F(RestartEndToEnd, LeagueMatchThatCannotBeTakenUpEndsInADrawWithTheFeeBack) {
  toMenu({"bot.wait.seconds=0", "bot.pace.seconds=1000"});
  const int goldBefore = userInfo()["Gold"].get<int>();
  const std::string answer = startLeague();
  guess(missingWords(answer, 1)[0], 1);
  killAndStartAgain(true);
  // Told on the new subscription, with no command sent: the draw panel and the fee back.
  ok("wait live " + canvas + "/UI_ResultDraw 20 0.002");
  EXPECT_EQ(text("UI_ResultDraw/Card/AnswerWord"), answer);
  ok("wait value Gamemanager userInfo.Gold " + std::to_string(goldBefore) + " 20 0.002");
  EXPECT_EQ(storedGold(), goldBefore);
}

// The player's requests while the server is down are told at once and left to send again: once
// it is back the same guess is sent and the hint bought, charged once.
TEST_F(RestartEndToEnd, AGuessSentWhileTheServerIsDownIsToldAndSentAgainOnceItIsBack) {
  toMenu({});
  const int goldBefore = userInfo()["Gold"].get<int>();
  const int prize = userInfo()["LeaguesWinnerGold"][3].get<int>();
  const std::string answer = startSolo();
  const auto misses = missingWords(answer, 2);
  guess(misses[0], 1);
  ASSERT_NO_FATAL_FAILURE(guessNotSentThenSent(misses[1], answer, 1, [this] { killServer(); }, [this] { startAgain(); }));
  expectBoardRow(0, marks(misses[0], answer));  // the row from before the kill is still there
  winOn(answer, 2);
  ok("wait value Gamemanager userInfo.Gold " + std::to_string(goldBefore + prize) + " 20 0.002");
  EXPECT_EQ(storedGold(), goldBefore + prize);
}

TEST_F(RestartEndToEnd, AHintAskedWhileTheServerIsDownIsToldAndBoughtOnceItIsBack) {
  toMenu({});
  const int goldBefore = userInfo()["Gold"].get<int>();
  const int price = userInfo()["HintCost"][3][0].get<int>();
  const int prize = userInfo()["LeaguesWinnerGold"][3].get<int>();
  const std::string answer = startSolo();
  ASSERT_NO_FATAL_FAILURE(hintNotSentThenGiven([this] { killServer(); }, [this] { startAgain(); }));
  EXPECT_EQ(storedGold(), goldBefore - price);
  winOn(answer, 0);
  ok("wait value Gamemanager userInfo.Gold " + std::to_string(goldBefore - price + prize) + " 20 0.002");
  EXPECT_EQ(storedGold(), goldBefore - price + prize);
}

// The link cut for a second around a guess or a hint: the request cannot leave, the player is
// told at once and keeps the keyboard, sends it again once the link is back, and the match ends
// on a result whose buttons can be reached. Gold and rows are checked against the server.
class CutLink : public MatchEndToEnd {
 public:
  void cutForASecond() {
    ok("network off");
    ok("wait value socket SocketHandler.sessionOpen false 1 0.02");  // the connectivity watch closes the link
  }
  void restore() {
    ok("advance 0.9 0.02");
    ok("network on");
    ok("wait value socket SocketHandler.sessionOpen true 20 0.02");
  }
};

TEST_F(CutLink, AGuessSentWhileTheLinkIsCutIsToldAndSentAgainOnceItIsBack) {
  toMenu({});
  const std::string answer = startSolo();
  const std::string miss = missingWords(answer, 1)[0];
  ASSERT_NO_FATAL_FAILURE(guessNotSentThenSent(miss, answer, 0, [this] { cutForASecond(); }, [this] { restore(); }));
  winOn(answer, 1);
  expectBoardRow(1, {2, 2, 2, 2, 2});
  EXPECT_EQ(text("UI_ResultWin/Card/AnswerWord"), answer);  // the answer the server's store holds
}

TEST_F(CutLink, AHintAskedWhileTheLinkIsCutIsToldAndAskedAgainOnceItIsBack) {
  toMenu({});
  const int goldBefore = userInfo()["Gold"].get<int>();
  const int price = userInfo()["HintCost"][3][0].get<int>();
  const int prize = userInfo()["LeaguesWinnerGold"][3].get<int>();
  const std::string answer = startSolo();
  ASSERT_NO_FATAL_FAILURE(hintNotSentThenGiven([this] { cutForASecond(); }, [this] { restore(); }));
  winOn(answer, 0);
  // The server charged the hint once: the refreshed profile holds its balance.
  ok("wait value Gamemanager userInfo.Gold " + std::to_string(goldBefore - price + prize) + " 20 0.002");
  EXPECT_EQ(storedGold(), goldBefore - price + prize);
}

TEST_F(MatchEndToEnd, SoloWinOnTheSecondRow) {
  toMenu({});
  const std::string answer = startSolo();
  const std::string miss = missingWords(answer, 1)[0];
  guess(miss, 1);
  expectBoardRow(0, marks(miss, answer));
  guess(answer, 2);
  expectBoardRow(1, {2, 2, 2, 2, 2});
  ok("wait live " + canvas + "/UI_ResultWin 20 0.002");
  EXPECT_EQ(text("UI_ResultWin/Card/AnswerWord"), answer);
  EXPECT_EQ(text("UI_ResultWin/Card/RtlText_CoinNumber"), std::to_string(userInfo()["LeaguesWinnerGold"][3].get<int>()));
  // A 300-second solo match, just begun: 4 minutes, or 5 while the client's manual wall clock
  // lags the server's real one (a loaded machine runs fewer frames of manual time a real second).
  const std::string minutes = text("UI_Header_Singleplayer/Clock/Min");
  EXPECT_TRUE(minutes == "4" || minutes == "5") << minutes;
  // Leaving for the main menu.
  ok("tap " + canvas + "/UI_ResultWin/Card/MenuButton");
  ok("wait scene MainMenu 20 0.002");
  EXPECT_EQ(fieldsOf("socket", "SocketHandler")["AnswerWord"], "");
}

TEST_F(MatchEndToEnd, SoloLossByRows) {
  toMenu({});
  const std::string answer = startSolo();
  const auto misses = missingWords(answer, 10);
  for (int i = 0; i < 10; ++i) guess(misses[static_cast<std::size_t>(i)], i + 1);
  expectBoardRow(9, marks(misses[9], answer));
  ok("wait live " + canvas + "/UI_ResultLose 20 0.002");
  ok("frames 1");  // the panel's common fill runs when its component starts
  EXPECT_EQ(text("UI_ResultLose/Card/AnswerWord"), answer);
  EXPECT_EQ(text("UI_ResultLose/Card/OwnTryNumber"), "10");
}

TEST_F(MatchEndToEnd, LeagueWinAgainstTheBotWithAHintBoughtWithGold) {
  toMenu({"bot.wait.seconds=0", "bot.pace.seconds=1000"});
  const int goldBefore = userInfo()["Gold"].get<int>();
  const int fee = userInfo()["LeaguesEnteryGold"][0].get<int>();
  const int price = userInfo()["HintCost"][0][0].get<int>();
  const int prize = userInfo()["LeaguesWinnerGold"][0].get<int>();
  const std::string answer = startLeague();
  // The wrong-letters hint: confirm, then its keys turn Wrong and the button is used up.
  ok("tap " + canvas + "/HintBar/Button_Ability_WrongWords");
  ok("tap " + canvas + "/UI_Panel_ability/Card/OkButton");
  ok("wait live " + canvas + "/HintBar/Image_Notactive_WrongWords 20 0.002");
  const std::string miss = missingWords(answer, 1)[0];
  guess(miss, 1);
  expectBoardRow(0, marks(miss, answer));
  // The header: the player's row as colours, its count, and the rival from the match record.
  EXPECT_EQ(text("UI_Header_Multiplayer/OwnPlayerTrys"), "1");
  EXPECT_EQ(text("UI_Header_Multiplayer/OwnPlayerName"), userInfo()["Displayname"].get<std::string>());
  EXPECT_FALSE(text("UI_Header_Multiplayer/RivalPlayerName").empty());
  const auto rowMarks = marks(miss, answer);
  for (int c = 0; c < 5; ++c) {
    ok("expect " + canvas + "/UI_Header_Multiplayer/OwnList/MarkRow/Mark" + std::to_string(c) + "/" +
       kLooks[static_cast<std::size_t>(rowMarks[static_cast<std::size_t>(c)])] + " active true");
  }
  guess(answer, 2);
  ok("wait live " + canvas + "/UI_ResultWin 20 0.002");
  EXPECT_EQ(text("UI_ResultWin/Card/AnswerWord"), answer);
  // The profile refreshed after the result holds the server's balance: fee and hint paid, prize won.
  ok("wait value Gamemanager userInfo.Gold " + std::to_string(goldBefore - fee - price + prize) + " 20 0.002");
}

TEST_F(MatchEndToEnd, LeagueLossToTheBotThenGuessingOnToTheWord) {
  toMenu({"bot.wait.seconds=0", "bot.pace.seconds=1"});
  const std::string answer = startLeague();
  // The bot finds the word while the player waits; with time left the player may guess on.
  ok("wait live " + canvas + "/UI_ResultLose2 90 0.002");
  ok("frames 1");  // the panel's common fill runs when its component starts
  EXPECT_FALSE(text("UI_Header_Multiplayer/RivalPlayerTrys").empty());
  EXPECT_NE(text("UI_Header_Multiplayer/RivalPlayerTrys"), "0");
  EXPECT_EQ(text("UI_ResultLose2/Card/OwnPlayerName"), userInfo()["Displayname"].get<std::string>());
  ok("tap " + canvas + "/UI_ResultLose2/Card/GuessOnButton");
  ok("wait value GameHandler GameHandler.DefeatFalg true 5 0.002");
  ok("advance 0.5 0.02");
  const std::string miss = missingWords(answer, 1)[0];
  guess(miss, 1);
  expectBoardRow(0, marks(miss, answer));
  guess(answer, 2);
  expectBoardRow(1, {2, 2, 2, 2, 2});
  ok("wait live " + canvas + "/UI_ResultLoseFindWord 20 0.002");
  EXPECT_EQ(text("UI_ResultLoseFindWord/Card/AnswerWord"), answer);
  EXPECT_EQ(text("UI_ResultLoseFindWord/Card/OwnTryNumber"), "2");
}

TEST_F(MatchEndToEnd, LeagueDrawWhenTheTimeRunsOutForBoth) {
  toMenu({"bot.wait.seconds=0", "bot.pace.seconds=1000", "match.duration.seconds=[8,240,180,300]"});
  const std::string answer = startLeague();
  const std::string miss = missingWords(answer, 1)[0];
  guess(miss, 1);
  ok("wait live " + canvas + "/UI_ResultDraw 60 0.002");
  EXPECT_EQ(text("UI_ResultDraw/Card/AnswerWord"), answer);
  ok("tap " + canvas + "/UI_ResultDraw/Card/MenuButton");
  ok("wait scene MainMenu 20 0.002");
}

}  // namespace
}  // namespace wordgame::testing
