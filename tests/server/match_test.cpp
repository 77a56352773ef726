// Scripted players over real TLS play league, solo and bot matches to each outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/utf8.h"
#include "support/match_players.h"

namespace wordgame::server {
namespace {

using namespace testing;
using json = nlohmann::json;

// Gives each test a fresh server with two joined players, so gold, history and boards start from
// the same state. Time moves for the matches through server_.Advance, which lets a test step just
// short of a deadline and then over it.
class MatchTest : public ::testing::Test {
 protected:
  MatchTest() : server_(MatchServerOptions()), http_(server_.port(), server_.ca_file()) {
    // The players are assigned in the body because Join needs both the running server and the HTTP
    // client.
    a_ = Join(server_, http_);
    b_ = Join(server_, http_);
  }

  // Asks the server anew on each call, so a check made after an event sees the account as it
  // stands then.
  json Account(const Player& p) { return http_.Get("/api/account", p.token).Json(); }

  // Pairs a_ and b_ in a match of type 0. Waiting for both started events matters: only then are
  // both seated, and rows or account checks that follow refer to the running match.
  void StartLeagueMatch() {
    a_.Start(0);
    b_.Start(0);
    a_.link->Event("started");
    b_.link->Event("started");
  }

  // Members are built in this order and destroyed in reverse: http_ needs the port and certificate
  // of server_, and the players' links go before the server they talk to.
  TestServer server_;
  HttpsClient http_;
  Player a_, b_;
};

// Follows one league match from the fee to the boards. The gold runs 500 at the start, 450 after
// the fee of 50, 550 for the winner after the prize of 100, and 1550 after the weekly prize; the
// loser stays at 450.
TEST_F(MatchTest, LeagueMatchWinnerLoserAndGuessingOn) {
  StartLeagueMatch();
  EXPECT_EQ(Account(a_)["gold"], 450) << "entry fee taken when the match starts";

  a_.link->Send("/topic/match/fetch");
  auto record = a_.link->Event("provideMatch")["match"];
  EXPECT_EQ(record["createdDate"], "2026-03-04T12:00:00.000Z");
  ASSERT_EQ(record["players"].size(), 2u);
  for (const auto& entry : record["players"]) {
    for (const char* key : {"id", "name", "tag", "level", "loss", "win", "avatar"})
      EXPECT_TRUE(entry["user"].contains(key)) << key;
    EXPECT_FALSE(entry.contains("matrix")) << "no rows yet";
  }

  a_.Submit("ستاره");
  auto own = a_.link->Event("submitted");
  EXPECT_EQ(own["me"], true);
  EXPECT_EQ(own["entity"], json::array({0, 0, 0, 1, 2}));
  EXPECT_EQ(own["done"], false);
  // The answer must not reach a player who can still guess, so a row that neither finds the word
  // nor is the last one comes without it.
  EXPECT_FALSE(own.contains("answer"));
  // The rival gets the same marks with me set to false; that flag is how a client tells whose row
  // it is.
  auto seen = b_.link->Event("submitted");
  EXPECT_EQ(seen["me"], false);
  EXPECT_EQ(seen["entity"], own["entity"]);

  b_.Submit(kAnswer);
  auto found = b_.link->Event("submitted");
  EXPECT_EQ(found["done"], true);
  EXPECT_EQ(found["entity"], json::array({2, 2, 2, 2, 2}));
  EXPECT_EQ(a_.link->Event("submitted")["me"], false);
  auto victory = b_.link->Event("victory");
  EXPECT_EQ(victory["current"], true);
  EXPECT_EQ(victory["answer"], kAnswer);
  EXPECT_EQ(victory["lvl1"], 1);
  EXPECT_EQ(victory["lvl2"], 1);
  // xp1 and xp2 are the values before and after the match: 0, then the 30 that the account shows
  // below.
  EXPECT_EQ(victory["xp1"], 0);
  EXPECT_EQ(victory["xp2"], 30);
  auto defeat = a_.link->Event("defeat");
  EXPECT_EQ(defeat["current"], true);
  EXPECT_EQ(defeat["answer"], kAnswer);

  EXPECT_EQ(Account(b_)["gold"], 450 + 100);
  EXPECT_EQ(Account(b_)["mwin"], 1);
  EXPECT_EQ(Account(b_)["xp"], 30);
  EXPECT_EQ(Account(a_)["mloss"], 1);
  EXPECT_EQ(Account(a_)["gold"], 450);

  // The loser guesses on with the other command; the winner may not.
  a_.link->Send("/topic/match/validate", json{{"word", "آسمان"}, {"lang", "en"}, {"answer", "ignored"}}.dump());
  EXPECT_EQ(a_.link->Event("validated")["entity"].size(), 5u);
  // Finding the word ends the guessing on, so the next validate is refused with notready. The
  // marks come from the match's own answer, as the call above shows by sending a useless answer
  // field and still getting five marks.
  a_.link->Send("/topic/match/validate", json{{"word", kAnswer}, {"lang", "en"}, {"answer", kAnswer}}.dump());
  EXPECT_EQ(a_.link->Event("validated")["entity"], json::array({2, 2, 2, 2, 2}));
  a_.link->Send("/topic/match/validate", json{{"word", "آسمان"}}.dump());
  EXPECT_EQ(a_.link->NextError(), (json{{"entity", "room"}, {"type", "notready"}}));
  b_.link->Send("/topic/match/validate", json{{"word", "آسمان"}}.dump());
  EXPECT_EQ(b_.link->NextError()["type"], "notready");
  b_.Submit("آسمان");
  EXPECT_EQ(b_.link->NextError()["type"], "notready") << "no rows after the match is decided";

  // History, unseen count and leaderboards.
  auto history = http_.Get("/api/match/history", a_.token).Json();
  ASSERT_EQ(history.size(), 1u);
  // A history row is an array read by position: the rival's id is at 0, the answer at 4 and the
  // outcome, seen from the asking player, at 5.
  EXPECT_EQ(history[0][0], b_.id());
  EXPECT_EQ(history[0][4], kAnswer);
  EXPECT_EQ(history[0][5], "defeat");
  EXPECT_EQ(http_.Get("/api/match/history", b_.token).Json()[0][5], "victory");
  EXPECT_EQ(http_.Get("/api/match/history/notification", a_.token).body, "1");
  // Clearing is per player: a_ drops from 1 to 0 while b_ keeps its own 1.
  http_.Get("/api/match/history/notification/clear", a_.token);
  EXPECT_EQ(http_.Get("/api/match/history/notification", a_.token).body, "0");
  EXPECT_EQ(http_.Get("/api/match/history/notification", b_.token).body, "1");

  for (const char* board : {"/api/leaderboard/user-weekly/compound", "/api/leaderboard/user-total/compound"}) {
    auto winner = http_.Get(board, b_.token).Json();
    // One entry although two played: the winner has 10 points, and the loser isn't listed.
    ASSERT_EQ(winner["board"].size(), 1u) << board;
    EXPECT_EQ(winner["board"][0][0], b_.id());
    EXPECT_EQ(winner["board"][0][4], 10);
    EXPECT_EQ(winner["me"][5], 1) << "rank";
  }
  // A new week starts an empty weekly board and pays last week's prizes; the all-time board stays.
  server_.Advance(7 * 24 * 3600);
  EXPECT_EQ(http_.Get("/api/leaderboard/user-weekly/compound", b_.token).Json()["board"].size(), 0u);
  EXPECT_EQ(http_.Get("/api/leaderboard/user-total/compound", b_.token).Json()["board"].size(), 1u);
  EXPECT_EQ(Account(b_)["gold"], 550 + 1000);
}

// One player using up ten rows doesn't decide a league match; the rival keeps the remaining
// guesses. Only when both have run out without finding the word is it a draw.
TEST_F(MatchTest, DrawWhenBothUseUpTheirRows) {
  StartLeagueMatch();
  for (std::size_t i = 0; i < 10; ++i) {
    a_.Submit(kWrongWords[i]);
    auto own = a_.link->Event("submitted");
    EXPECT_EQ(own.contains("answer"), i == 9) << "the answer comes with the last row";
    // Each row is announced to both players, so the rival's copy is taken here too, keeping the
    // two links in step.
    b_.link->Event("submitted");
  }
  a_.Submit(kWrongWords[0]);
  EXPECT_EQ(a_.link->NextError()["type"], "notready") << "no eleventh row";
  EXPECT_EQ(a_.link->Sync().size(), 0u) << "undecided while the rival still guesses";
  for (std::size_t i = 0; i < 10; ++i) {
    b_.Submit(kWrongWords[i]);
    b_.link->Event("submitted");
    a_.link->Event("submitted");
  }
  for (Player* p : {&a_, &b_}) {
    auto draw = p->link->Event("draw");
    EXPECT_EQ(draw["current"], true);
    EXPECT_EQ(draw["answer"], kAnswer);
    // 450 after the fee plus the 50 given back makes 500.
    EXPECT_EQ(Account(*p)["gold"], 500) << "a draw gives the fee back";
  }
}

TEST_F(MatchTest, DrawWhenTheClockEndsAndNobodyFound) {
  StartLeagueMatch();
  a_.Submit("ستاره");
  a_.link->Event("submitted");
  // The clock runs 300 seconds: 299 leaves the match open and 2 more bring it to 301. Sync in
  // between shows that no result was sent early.
  server_.Advance(299);
  EXPECT_EQ(a_.link->Sync().size(), 0u) << "undecided before the clock ends";
  server_.Advance(2);
  EXPECT_EQ(a_.link->Event("draw")["current"], true);
  // b_ has not submitted a single row and still gets a draw, as the clock decides by whether
  // someone found the word.
  EXPECT_EQ(b_.link->Event("draw")["current"], true);
  a_.Submit("آسمان");
  EXPECT_EQ(a_.link->NextError()["type"], "notready");
}

// Plays three solo matches in a row on one account: won, lost by using up the rows, and lost by
// the clock. With no rival there is no draw, so both ways of not finding the word are defeats.
TEST_F(MatchTest, SoloMatchesWinAndLose) {
  a_.Start(3);
  a_.link->Event("started");
  a_.link->Send("/topic/match/fetch");
  EXPECT_EQ(a_.link->Event("provideMatch")["match"]["players"].size(), 1u);
  a_.Submit(kAnswer);
  EXPECT_EQ(a_.link->Event("submitted")["done"], true);
  EXPECT_EQ(a_.link->Event("victory")["current"], true);
  // Type 3 takes no entry fee here, so 520 is the starting 500 plus a prize of 20.
  EXPECT_EQ(Account(a_)["gold"], 520);
  auto solo = http_.Get("/api/match/history", a_.token).Json();
  ASSERT_EQ(solo.size(), 1u) << "solo matches are listed too";
  // A solo row has the same shape as a league row but no rival to describe: the id is empty, the
  // name is a fixed title, and the avatar and level are the player's own.
  EXPECT_EQ(solo[0], (json::array({"", "بازی تک‌نفره", Account(a_)["avatar"], Account(a_)["level"], kAnswer, "victory", "solo"})));
  EXPECT_EQ(http_.Get("/api/match/history/notification", a_.token).body, "0") << "a result seen as it happened";

  a_.Start(3);
  a_.link->Event("started");
  for (const auto& word : kWrongWords) {
    a_.Submit(word);
    a_.link->Event("submitted");
  }
  auto defeat = a_.link->Event("defeat");
  EXPECT_EQ(defeat["answer"], kAnswer);

  a_.Start(3);
  a_.link->Event("started");
  server_.Advance(301);
  EXPECT_EQ(a_.link->Event("defeat")["current"], true) << "the clock ends a solo match as a loss";
}

// Several answers: a player's recent answers are not drawn again while others remain.
class AnswerChoiceTest : public ::testing::Test {
 protected:
  // Static because the constructor calls it to build server_, before the other members exist. Five
  // answers keep the numbers small enough to exhaust the list within a test.
  static TestServerOptions Options() {
    TestServerOptions options = MatchServerOptions();
    options.answers = {kAnswer, "ستاره", "آسمان", "مدرسه", "پنجره"};
    return options;
  }
  AnswerChoiceTest() : server_(Options()), http_(server_.port(), server_.ca_file()) {
    a_ = Join(server_, http_);
    b_ = Join(server_, http_);
  }
  // Plays a solo match to the end of its clock; the answer the defeat names.
  std::string SoloAnswer(Player& p) {
    p.Start(3);
    p.link->Event("started");
    // 301 seconds passes the 300 second clock. Losing by time reveals the answer without
    // submitting a row.
    server_.Advance(301);
    return p.link->Event("defeat")["answer"];
  }
  TestServer server_;
  HttpsClient http_;
  Player a_, b_;
};

// With five answers, five matches must give five different ones, which means each was drawn once.
// The sixth match then has no fresh answer left and must repeat one.
TEST_F(AnswerChoiceTest, ARecentAnswerIsNotDrawnAgainWhileOthersRemain) {
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    std::string answer = SoloAnswer(a_);
    // Counted before the push, so the answer is compared with earlier matches only.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), answer), 0) << answer << " again in match " << i + 1;
    seen.push_back(answer);
  }
  EXPECT_EQ(http_.Get("/api/match/history", a_.token).Json().size(), 5u);
  // Every answer is recent now: the draw still gives a match.
  EXPECT_NE(std::count(seen.begin(), seen.end(), SoloAnswer(a_)), 0);
}

TEST_F(AnswerChoiceTest, ALeagueMatchAvoidsTheRecentAnswersOfTheSecondSeatToo) {
  // b has met four of the five answers; a, who starts first and takes the first seat, none.
  std::vector<std::string> met;
  for (int i = 0; i < 4; ++i) met.push_back(SoloAnswer(b_));
  // Exactly one answer must be left for b_. If the four weren't distinct, two or more would be
  // unmet and the check at the end would prove less.
  ASSERT_EQ(std::set<std::string>(met.begin(), met.end()).size(), 4u);
  a_.Start(0);
  b_.Start(0);
  a_.link->Event("started");
  b_.link->Event("started");
  server_.Advance(301);
  // Neither player guesses, so the match ends as a draw by the clock, and its event names the
  // answer drawn.
  std::string answer = a_.link->Event("draw")["answer"];
  EXPECT_EQ(std::count(met.begin(), met.end(), answer), 0) << answer << " was met before by b";
}

// The bot's seat is filled somewhere between 9 and 10.5 seconds of waiting. The test checks only
// bounds, because the bot's timing and guesses vary from run to run.
TEST_F(MatchTest, BotTakesTheSeatAfterTheWaitAndPlays) {
  a_.Start(0);
  a_.link->Sync();  // the server has queued the player before the clock moves
  server_.Advance(9);
  EXPECT_EQ(a_.link->Sync().size(), 0u) << "still waiting for a person";
  server_.Advance(1.5);
  a_.link->Event("started");
  a_.link->Send("/topic/match/fetch");
  auto players = a_.link->Event("provideMatch")["match"]["players"];
  ASSERT_EQ(players.size(), 2u);
  // The order of the seats in the record isn't assumed: the bot is whichever player is not a_.
  std::string bot_id = players[0]["user"]["id"] == a_.id() ? players[1]["user"]["id"] : players[0]["user"]["id"];
  EXPECT_NE(bot_id, a_.id());

  // The bot guesses at its pace: 5 s on average, never faster than 3 s.
  server_.Advance(2.9);
  EXPECT_EQ(a_.link->Sync().size(), 0u);
  // 2.9 + 4.2 = 7.1 seconds since the start, just past the longest gap of 7, so the bot must have
  // guessed by now.
  server_.Advance(4.2);
  auto bot_row = a_.link->Event("submitted");
  EXPECT_EQ(bot_row["me"], false);
  // The bot's first guess may already be the answer. Then a_ has lost and can't submit any more,
  // so the test has to accept either course.
  if (bot_row["entity"] == json::array({2, 2, 2, 2, 2})) {
    EXPECT_EQ(a_.link->Event("defeat")["current"], true) << "the bot found the word first";
  } else {
    a_.Submit(kAnswer);
    EXPECT_EQ(a_.link->Event("submitted")["done"], true);
    EXPECT_EQ(a_.link->Event("victory")["current"], true);
  }
  EXPECT_EQ(http_.Get("/api/users/" + bot_id, a_.token).status, 200) << "the bot has a public profile";
}

// A tick advances only the matches that are due: the bot's every next guess, the clock and the
// time the finished match is let go each come in their turn.
TEST_F(MatchTest, ABotGuessesAtItsPaceUntilItsMatchIsLetGo) {
  a_.Start(0);
  a_.link->Sync();
  server_.Advance(10.5);
  a_.link->Event("started");
  bool bot_found = false;
  // Stops as soon as the bot finds the word, since a decided match gives no further rows to wait
  // for.
  for (int turn = 0; turn < 3 && !bot_found; ++turn) {
    server_.Advance(7.1);  // the bot guesses every 3 to 7 s
    auto row = a_.link->Event("submitted");
    EXPECT_EQ(row["me"], false) << "turn " << turn;
    bot_found = row["entity"] == json::array({2, 2, 2, 2, 2});
  }
  // Three turns take 21.3 seconds, so this reaches 321.3: past the clock at 300 but before the
  // match is let go at 360, which the fetch below depends on.
  if (!bot_found) server_.Advance(300);  // past the clock
  EXPECT_EQ(a_.link->Event(bot_found ? "defeat" : "draw")["current"], true);
  a_.link->Send("/topic/match/fetch");
  EXPECT_EQ(a_.link->Event("provideMatch")["match"]["players"].size(), 2u) << "kept a while after its end";
  // Both branches pass 360 seconds from the start. A bot that found the word did so at 7.1 seconds
  // or later, giving at least 368.1; the draw stands at 321.3 and comes to 382.3.
  server_.Advance(bot_found ? 361 : 61);
  a_.link->Send("/topic/match/fetch");
  EXPECT_EQ(a_.link->NextError()["type"], "notready") << "let go a minute after the clock";
}

TEST_F(MatchTest, ReconnectingPlayerResumesWithBothMatrices) {
  StartLeagueMatch();
  a_.Submit("ستاره");
  a_.link->Event("submitted");
  a_.Submit("آسمان");
  a_.link->Event("submitted");
  // Takes the two rows of a_ off b_'s link first, so that the next submitted event is b_'s own
  // row; the me check below confirms it.
  b_.link->Event("submitted");
  b_.link->Event("submitted");
  b_.Submit("پنجره");
  auto b_row = b_.link->Event("submitted");
  ASSERT_EQ(b_row["me"], true);
  // Keeps just the marks. The json assignment takes its argument by value, so the part is copied
  // before the whole is overwritten.
  b_row = b_row["entity"];

  a_.Reconnect(server_);
  // The new link has to ask for the state: the fetched record carries the rows of both players,
  // two for a_ and one for b_.
  a_.link->Send("/topic/match/fetch");
  auto players = a_.link->Event("provideMatch")["match"]["players"];
  for (const auto& entry : players) {
    if (entry["user"]["id"] == a_.id()) {
      ASSERT_EQ(entry["matrix"].size(), 2u);
      EXPECT_EQ(entry["matrix"][0], json::array({0, 0, 0, 1, 2}));
    } else {
      ASSERT_EQ(entry["matrix"].size(), 1u);
      EXPECT_EQ(entry["matrix"][0], b_row);
    }
  }
  // The seat survives the reconnect, so a_ can go on and win the same match.
  a_.Submit(kAnswer);
  EXPECT_EQ(a_.link->Event("submitted")["done"], true);
  EXPECT_EQ(a_.link->Event("victory")["current"], true);
}

TEST_F(MatchTest, StartingAgainForfeitsTheOpenMatch) {
  StartLeagueMatch();
  // Does two things at once: it gives up the open match and puts a_ back in the queue. That is why
  // the cancel below succeeds once, and the second cancel finds nothing to cancel.
  a_.Start(0);
  // current is false for a_, whose client has moved on, but true for b_, who is still in that
  // match.
  EXPECT_EQ(a_.link->Event("defeat")["current"], false) << "the result of a match the player left";
  EXPECT_EQ(b_.link->Event("victory")["current"], true);
  a_.link->Send("/topic/matcher/cancel");
  a_.link->Event("canceled");
  a_.link->Send("/topic/matcher/cancel");
  EXPECT_EQ(a_.link->NextError()["type"], "notready");
}

TEST_F(MatchTest, HintsArePricedPerLeagueAndBoughtOnce) {
  StartLeagueMatch();
  a_.link->Send("/topic/match/hint", R"({"type":2})");
  auto correct = a_.link->Event("hinted")["hint"];
  ASSERT_EQ(correct.size(), 3u);
  EXPECT_EQ(correct[0], 2);
  auto answer = *utf8::decode(kAnswer);
  // The type 2 hint is [2, letter, place]. The place counts letters from 0, not bytes, so the
  // answer is decoded before it is indexed; these letters take more than one byte in UTF-8. The
  // two assertions keep the index within the five letters.
  int place = correct[2];
  ASSERT_GE(place, 0);
  ASSERT_LT(place, 5);
  EXPECT_EQ(correct[1], utf8::encode(answer[static_cast<std::size_t>(place)]));
  EXPECT_EQ(Account(a_)["gold"], 450 - 25);
  a_.link->Send("/topic/match/hint", R"({"type":2})");
  EXPECT_EQ(a_.link->NextError(), (json{{"entity", "hint"}, {"type", "used"}}));

  a_.link->Send("/topic/match/hint", R"({"type":0})");
  auto wrong = a_.link->Event("hinted")["hint"];
  EXPECT_EQ(wrong[0], 0);
  EXPECT_EQ(wrong.size(), 1u + 3u) << "three letters, as the hint's panel says";
  // A byte search is enough here, because a complete UTF-8 character can't match in the middle of
  // another one.
  for (std::size_t i = 1; i < wrong.size(); ++i) EXPECT_EQ(kAnswer.find(wrong[i].get<std::string>()), std::string::npos);
  a_.link->Send("/topic/match/hint", R"({"type":1})");
  auto included = a_.link->Event("hinted")["hint"];
  EXPECT_EQ(included[0], 1);
  for (std::size_t i = 1; i < included.size(); ++i) EXPECT_NE(kAnswer.find(included[i].get<std::string>()), std::string::npos);
  // The three hints cost 25, 10 and 15, leaving 400 of the 450. The refused second request for
  // type 2 is covered by this sum as well: it took nothing.
  EXPECT_EQ(Account(a_)["gold"], 450 - 25 - 10 - 15);
  a_.link->Send("/topic/match/hint", R"({"type":7})");
  EXPECT_EQ(a_.link->NextError()["type"], "bad_type");
}

TEST_F(MatchTest, WordsOutsideTheDictionaryAreRefusedWithoutUsingARow) {
  StartLeagueMatch();
  // Four kinds of bad input get the same error: Latin letters, five letters that form no listed
  // word, a word that is too short, and an empty one.
  for (const char* word : {"hello", "ننننن", "ستار", ""}) {
    a_.Submit(word);
    EXPECT_EQ(a_.link->NextError(), (json{{"entity", "match"}, {"type", "wrong_word"}})) << word;
  }
  // The Arabic form of a valid word is the same word.
  a_.Submit("\u0634\u064A\u0631\u064A\u0646");
  EXPECT_EQ(a_.link->Event("submitted")["me"], true);
  a_.link->Send("/topic/match/fetch");
  auto record = a_.link->Event("provideMatch");
  for (const auto& entry : record["match"]["players"])
    if (entry["user"]["id"] == a_.id()) {
      // Five submissions but one row: the four refused words used none up.
      EXPECT_EQ(entry["matrix"].size(), 1u);
    }
  EXPECT_EQ(b_.link->Event("submitted")["me"], false);
  EXPECT_EQ(b_.link->Sync().size(), 0u) << "the rival saw one row only";
}

// The 40 gold is less than the league fee of 50, so the start is refused and no gold is taken. The
// refusal leaves the player free to start a solo match, which needs no gold.
TEST(MatchGold, EntryFeeNeedsTheGold) {
  TestServer server(MatchServerOptions({{"account.start.gold", "40"}}));
  HttpsClient http(server.port(), server.ca_file());
  Player poor = Join(server, http);
  poor.Start(0);
  EXPECT_EQ(poor.link->NextError(), (json{{"entity", "gold"}, {"type", "insufficient"}}));
  poor.Start(3);
  poor.link->Event("started");
  EXPECT_EQ(http.Get("/api/account", poor.token).Json()["gold"], 40) << "the solo match is free";
}

}  // namespace
}  // namespace wordgame::server
