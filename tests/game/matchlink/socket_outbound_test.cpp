// SocketHandler's outbound side: the address, CONNECT on every opening, the subscriptions on
// CONNECTED, every command's wire text, sends while closed, pause, resume and quit.
#include <regex>

#include "link_rig.h"

namespace wordgame::testing {
namespace {

using namespace std::string_literals;

::testing::AssertionResult wireMatches(const std::string& wire, const std::string& pattern) {
  // regex_match has to consume the whole text, so an extra header, a second frame or a missing NUL
  // fails the check.
  if (std::regex_match(wire, std::regex(pattern))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "wire text\n" << wire << "\ndoes not match\n" << pattern;
}

// The text of a SEND: message-id (a GUID), destination, blank line, body, NUL.
std::string sendPattern(const std::string& destination, const std::string& body) {
  // Both arguments go into the pattern as regular expressions, so a caller escapes braces and
  // backslashes in the body. The NUL is added as a one-character string because appending the
  // literal "\0" would add nothing.
  return "SEND\nmessage-id:" + kGuidPattern + "\ndestination:" + destination + "\n\n" + body + std::string(1, '\0');
}

TEST_F(LinkTest, OpeningConnectsToTheTokenAddressAndSendsConnect) {
  openMenu();
  EXPECT_EQ(ws()->url(), "wss://127.0.0.1:9/websocket/app/websocket?access_token=tok-123");
  EXPECT_EQ(ws()->state(), WebSocketState::Connecting);
  EXPECT_FALSE(socket()->ConnectionLive.load());
  ws()->deliverOpen();
  rig.step(0.0);
  EXPECT_TRUE(socket()->ConnectionLive.load());
  ASSERT_EQ(ws()->sent().size(), 1u);
  // The s suffix keeps the final NUL in the expected text; a plain literal would end before it and
  // never equal the frame sent.
  EXPECT_EQ(ws()->sent()[0], "CONNECT\naccept-version:1.2\nhost:\n\n\0"s);
  EXPECT_TRUE(rig.logged("Connection open!"));
  EXPECT_TRUE(rig.logged("/websocket/app/websocket?access_token=***"));
  // Finding the masked address proves only that one line hides the token, so the whole log is
  // searched for it.
  for (const auto& line : rig.allLogLines()) EXPECT_EQ(line.find("tok-123"), std::string::npos) << line;
}

TEST_F(LinkTest, WithoutATokenTheAddressEndsInTheEqualsSignAndTheConnectIsMade) {
  // The address takes its token from the preferences when the menu opens the link, so the token
  // has to go before openMenu().
  rig.prefs.erase(prefkeys::kToken);
  openMenu();
  EXPECT_EQ(ws()->url(), "wss://127.0.0.1:9/websocket/app/websocket?access_token=");
  EXPECT_EQ(ws()->connectCalls(), 1);
}

TEST_F(LinkTest, ConnectedBringsTheThreeSubscriptionsWithFreshIds) {
  openMenu();
  connect("u-1");
  const auto sent = ws()->sent();
  // The CONNECT sent on opening is still in the list as entry 0, so the subscriptions are entries
  // 1 to 3.
  ASSERT_EQ(sent.size(), 4u);
  // The id is captured as group 1 and \1 demands the same GUID again as the receipt; two different
  // GUIDs would not match.
  const std::string sub = "SUBSCRIBE\nid:(" + kGuidPattern + ")\nreceipt:\\1\ndestination:";
  EXPECT_TRUE(wireMatches(sent[1], sub + "/user/u-1/queue/match\n\n" + std::string(1, '\0')));
  EXPECT_TRUE(wireMatches(sent[2], sub + "/queue/match\n\n" + std::string(1, '\0')));
  EXPECT_TRUE(wireMatches(sent[3], sub + "/user/u-1/queue/error\n\n" + std::string(1, '\0')));
  const auto frames = sentFrames();
  // Incoming messages name their subscription by id, so the handler has to keep the ids it sent:
  // RECEIPT1 for /queue/match, ErrorReceipt for the error queue.
  EXPECT_EQ(s(frames[2].header("id")), socket()->RECEIPT1.get());
  EXPECT_EQ(s(frames[3].header("id")), socket()->ErrorReceipt.get());
  EXPECT_NE(frames[1].header("id"), frames[2].header("id"));
  EXPECT_EQ(socket()->username.get(), "u-1");
}

TEST_F(LinkTest, AnEmptyUserNameNamesTheQueuesWithoutOne) {
  openMenu();
  ws()->deliverOpen();
  rig.step(0.0);
  // Written by hand to leave out the user name. The name's place in the path stays as an empty
  // segment, hence the double slash.
  ws()->deliverMessage("CONNECTED\nversion:1.2\n\n"s + '\0');
  const auto frames = sentFrames();
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[1].header("destination"), "/user//queue/match");
  EXPECT_EQ(frames[3].header("destination"), "/user//queue/error");
}

TEST_F(LinkTest, EveryCommandHasItsDestinationAndBody) {
  openAndConnect();
  SocketHandler& link = *socket();
  link.AnswerWord.set("ABCDE");
  struct Case {
    std::function<Result<void>()> send;
    std::string destination, body;
  };
  const std::vector<Case> cases = {
      {[&] { return link.start(2); }, "/topic/matcher/start", R"(\{"matchType":2,"lang":"en"\})"},
      {[&] { return link.start(3); }, "/topic/matcher/start", R"(\{"matchType":3,"lang":"en"\})"},
      {[&] { return link.CancelMatch(); }, "/topic/matcher/cancel", ""},
      {[&] { return link.fetch(); }, "/topic/match/fetch", ""},
      {[&] { return link.submit("سلامت"); }, "/topic/match/submit", R"(\{"word":"سلامت"\})"},
      {[&] { return link.submit("a\"b\\"); }, "/topic/match/submit", R"(\{"word":"a\\"b\\\\"\})"},
      {[&] { return link.submitAfterLose("کتاب"); }, "/topic/match/validate",
       R"(\{"word":"کتاب","lang":"en","answer":"ABCDE"\})"},
      {[&] { return link.Hint(1); }, "/topic/match/hint", R"(\{"type":1\})"},
      {[&] { return link.absent(); }, "/topic/matcher/absent", ""},
      {[&] { return link.present(); }, "/topic/rooms/present", ""},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so the count of one below belongs to this command alone.
    ws()->clearSent();
    ASSERT_TRUE(c.send().ok()) << c.destination;
    ASSERT_EQ(ws()->sent().size(), 1u) << c.destination;
    EXPECT_TRUE(wireMatches(ws()->sent()[0], sendPattern(c.destination, c.body)));
  }
  EXPECT_EQ(link.ActiveLeagueIndex.load(), 3);
  // submitAfterLose ran later with another word, so this also shows that it leaves Answertemp
  // alone.
  EXPECT_EQ(link.Answertemp.get(), "a\"b\\");
}

TEST_F(LinkTest, TwoCommandsInOneFrameLeaveInCallOrderWithTheirOwnIds) {
  openAndConnect();
  ASSERT_TRUE(socket()->Hint(0).ok());
  ASSERT_TRUE(socket()->fetch().ok());
  // openAndConnect() leaves the sent list empty, so only the two commands are counted, without
  // CONNECT or the subscriptions.
  const auto frames = sentFrames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].header("destination"), "/topic/match/hint");
  EXPECT_EQ(frames[1].header("destination"), "/topic/match/fetch");
  EXPECT_NE(frames[0].header("message-id"), frames[1].header("message-id"));
}

TEST_F(LinkTest, ACommandOnAClosedLinkFailsSendsNothingAndKeepsWhatItSet) {
  openMenu();  // still connecting
  EXPECT_FALSE(socket()->start(2).ok());
  EXPECT_FALSE(socket()->submit("کتابی").ok());
  // The league and the word are stored even though the send fails, and the failure does not roll
  // them back.
  EXPECT_EQ(socket()->ActiveLeagueIndex.load(), 2);
  EXPECT_EQ(socket()->Answertemp.get(), "کتابی");
  EXPECT_TRUE(ws()->sent().empty());
  EXPECT_TRUE(rig.logged("not sent"));
}

TEST_F(LinkTest, PauseAndResumeSendAbsentThenPresentAndTouchNothingElse) {
  openAndConnect();
  // A recognisable row is set first, so a pause or resume that reset the match state would show in
  // the last check.
  socket()->OwnResult.set({2, 1, 0, 0, 2});
  rig.engine.pause(true);
  rig.engine.pause(false);
  const auto frames = sentFrames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].header("destination"), "/topic/matcher/absent");
  EXPECT_EQ(frames[1].header("destination"), "/topic/rooms/present");
  EXPECT_TRUE(frames[0].Body.empty());
  EXPECT_NE(frames[0].header("message-id"), frames[1].header("message-id"));
  EXPECT_EQ(socket()->OwnResult.get(), (std::vector<int>{2, 1, 0, 0, 2}));
}

TEST_F(LinkTest, PauseOnAClosedLinkIsLoggedAndGoesOn) {
  openMenu();
  rig.engine.pause(true);
  // The failed "absent" send must not keep the engine from pausing.
  EXPECT_TRUE(rig.engine.paused());
  EXPECT_TRUE(rig.logged("not sent"));
}

TEST_F(LinkTest, QuitClosesTheConnectionWithoutAStompFrame) {
  openAndConnect();
  rig.engine.quit();
  // A clean end at the socket level is all that is expected: no DISCONNECT goes out before the
  // close.
  EXPECT_TRUE(ws()->sent().empty());
  EXPECT_EQ(ws()->closeCalls(), 1);
  EXPECT_EQ(ws()->state(), WebSocketState::Closing);
}

TEST_F(LinkTest, TheSocketOutlivesSceneLoadsAndTheMenuMakesNoSecond) {
  openAndConnect();
  load("Singleplayer");
  rig.step(0.0);
  ASSERT_NE(socket(), nullptr);
  load("MainMenu");
  rig.step(0.0, 2);
  // Counts the connections made since the start, so a second one that was created and dropped
  // again would show here, while the loop below counts the objects still alive.
  EXPECT_EQ(webSockets.createdCount(), 1u);
  int sockets = 0;
  for (Object* root : rig.engine.roots()) sockets += root->name() == "socket";
  EXPECT_EQ(sockets, 1);
}

}  // namespace
}  // namespace wordgame::testing
