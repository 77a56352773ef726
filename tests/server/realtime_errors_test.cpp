// Hostile input on the realtime channel: bad tokens, malformed frames and bodies, foreign
// subscriptions. Each gets an answer and neither the connection nor the server goes down.
#include <gtest/gtest.h>

#include "support/match_players.h"

namespace wordgame::server {
namespace {

using namespace testing;
using json = nlohmann::json;
using namespace std::string_literals;

// Each test gets its own fixture, so every one starts with a fresh server, log and set of
// sessions. The HTTPS client registers guests, and their tokens open the STOMP links on which the
// tests send hand-written frames. A test then reads the answer and finally shows that the server
// still serves somebody.
class RealtimeErrorsTest : public ::testing::Test {
 protected:
  RealtimeErrorsTest() : server_(MatchServerOptions()), http_(server_.port(), server_.ca_file()) {}
  // Declared before http_, because members are built in this order and http_ needs the port and CA
  // file of a running server.
  TestServer server_;
  HttpsClient http_;
};

TEST_F(RealtimeErrorsTest, UnknownTokenIsRefusedAndNeverLogged) {
  const std::string secret = "c0ffee00c0ffee00c0ffee00c0ffee00c0ffee00c0ffee00c0ffee00c0ffee00";
  // Two ways to be refused: a token nobody was given, and none at all.
  for (const std::string& token : {secret, std::string()}) {
    try {
      StompTestClient client(server_.port(), server_.ca_file(), token);
      ADD_FAILURE() << "the upgrade was accepted";
    } catch (const boost::system::system_error& e) {
      EXPECT_EQ(e.code(), boost::beast::websocket::error::upgrade_declined) << e.what();
    }
  }
  EXPECT_TRUE(server_.log().Contains("401 upgrade /websocket/app/websocket"));
  // Only the first six characters are searched for, so a log line with a shortened token would
  // fail as well.
  for (const auto& line : server_.log().Lines()) EXPECT_EQ(line.find(secret.substr(0, 6)), std::string::npos) << line;
}

TEST_F(RealtimeErrorsTest, MalformedFramesAndBodiesGetAnErrorMessage) {
  Player player = Join(server_, http_);
  // The s suffix keeps the closing NUL inside the string, since a plain literal would be cut at
  // it. The third entry leaves the NUL out on purpose.
  const std::string bad[] = {
      "SEND\nno colon line\n\n\0"s,
      "SEND\nbad\\qescape:1\n\n\0"s,
      "SEND\ndestination:/topic/match/submit\n\nnot ended by NUL"s,
      "SEND\ndestination:/topic/match/submit\n\n{\"word\":\0"s,
      "SEND\ndestination:/topic/match/submit\n\n[1,2]\0"s,
      "SEND\ndestination:/topic/match/submit\n\n{\"word\":5}\0"s,
      "SEND\ndestination:/topic/matcher/start\n\n{\"matchType\":\"zero\"}\0"s,
      "SEND\ndestination:/topic/matcher/start\n\n{\"matchType\":99999999999}\0"s,
      "SEND\ndestination:/topic/match/hint\n\n{}\0"s,
      "SEND\ndestination:/topic/nowhere\n\n\0"s,
  };
  // All frames go over one link, so each answer also shows that the frame before it did not end
  // the connection.
  for (const auto& text : bad) {
    player.link->SendText(text);
    auto error = player.link->NextError();
    EXPECT_EQ(error["entity"], "frame") << text;
  }
  // Heart-beats are ignored; an unknown league is refused; the connection still plays.
  player.link->SendText("\n");
  // This frame is readable and only its league is refused, so the error names "room" and not
  // "frame".
  player.Start(7);
  EXPECT_EQ(player.link->NextError(), (json{{"entity", "room"}, {"type", "bad_league"}}));
  player.Start(3);
  EXPECT_EQ(player.link->Event("started")["league"], 3);
  EXPECT_EQ(http_.Post("/api/launch", R"({"version":5})").status, 200) << "the server is up";
}

// Each of these gets an ERROR frame, after which the server ends the connection.
TEST_F(RealtimeErrorsTest, FramesBeforeConnectAndForeignQueuesGetAnErrorFrameAndTheClose) {
  std::string token = http_.RegisterGuest();
  // The second guest exists only for its account id, which the SUBSCRIBE below puts in a queue
  // that the token's owner may not read.
  std::string other = http_.Get("/api/account", http_.RegisterGuest()).Json()["id"];
  struct Case {
    bool handshake;
    std::string frame;
  };
  std::vector<Case> cases = {{false, "SEND\ndestination:/topic/match/fetch\n\n\0"s},
                             {true, "SUBSCRIBE\nid:x\nreceipt:x\ndestination:/user/" + other + "/queue/match\n\n\0"s},
                             {true, "FLY\n\n\0"s}};
  // None of these lists offers 1.2 as a whole item, though "1.20", "11.2" and "1.2.1" contain its
  // text. A substring search would wrongly accept them.
  for (const char* versions : {"1.0", "1.20", "1.1,11.2", "1.2.1"})
    cases.push_back({false, "CONNECT\naccept-version:"s + versions + "\n\n\0"s});
  for (const auto& [handshake, frame] : cases) {
    // A new connection for each case, since the server ends the previous one.
    StompTestClient client(server_.port(), server_.ca_file(), token);
    if (handshake) client.Handshake();
    client.SendText(frame);
    auto answer = client.Next();
    ASSERT_TRUE(answer) << frame;
    EXPECT_EQ(answer->command, "ERROR") << frame;
    EXPECT_TRUE(client.Closed()) << frame;
  }
  Player player = Join(server_, http_);
  player.link->Send("/topic/match/fetch");
  EXPECT_EQ(player.link->NextError()["type"], "notready") << "the server goes on";
}

TEST_F(RealtimeErrorsTest, WithoutAnErrorQueueUnreadableFramesGetAnErrorFrameAndTheClose) {
  std::string token = http_.RegisterGuest();
  const std::string unreadable[] = {
      "SEND\ndestination:/topic/nowhere\n\n\0"s,
      "SEND\ndestination:/topic/match/submit\n\n[1]\0"s,
      "SEND\ndestination:/topic/match/submit\n\n{\"word\":5}\0"s,
      "SEND\ndestination:/topic/matcher/start\n\n{}\0"s,
      "SEND\nno colon\n\n\0"s,
  };
  for (const auto& text : unreadable) {
    StompTestClient client(server_.port(), server_.ca_file(), token);
    // CONNECT is sent by hand and no SUBSCRIBE follows, so the session has no queue for error
    // messages and the answer has to be an ERROR frame.
    client.SendText("CONNECT\naccept-version:1.2\nhost:\n\n\0"s);
    ASSERT_EQ(client.Next()->command, "CONNECTED");
    client.SendText(text);
    auto answer = client.Next();
    ASSERT_TRUE(answer) << "no answer to " << text;
    EXPECT_EQ(answer->command, "ERROR") << text;
    EXPECT_TRUE(client.Closed()) << text;
  }
}

TEST_F(RealtimeErrorsTest, StandardClientsGetTheStompSubprotocol) {
  // The server picks v12.stomp wherever it stands in the offer. Without it nothing is selected,
  // yet the handshake still works.
  const std::pair<const char*, const char*> cases[] = {
      {"v10.stomp, v11.stomp, v12.stomp", "v12.stomp"}, {"v12.stomp", "v12.stomp"}, {"v10.stomp,v11.stomp", ""}, {"", ""}};
  std::string token = http_.RegisterGuest();
  for (const auto& [offered, selected] : cases) {
    StompTestClient client(server_.port(), server_.ca_file(), token, offered);
    EXPECT_EQ(client.subprotocol(), selected) << offered;
    client.Handshake();
  }
}

TEST_F(RealtimeErrorsTest, AClientThatDoesNotReadIsDroppedOnceAndDetached) {
  Player reader = Join(server_, http_);
  StompTestClient slow(server_.port(), server_.ca_file(), http_.RegisterGuest());
  slow.Handshake();
  // The reader and the slow client; the wait below looks for this count to fall to 1.
  ASSERT_EQ(server_.server().broker().Sessions(), 2u);
  // Every frame asks for a 60 KiB receipt, which the slow client never reads.
  const std::string frame = "SEND\ndestination:/topic/rooms/present\nreceipt:" + std::string(60 * 1024, 'r') + "\n\n\0"s;
  const char* dropped = "dropping a client that does not read";
  // At most 400 receipts of 60 KiB, about 23 MiB, are requested. The loop ends sooner once the
  // drop is logged or a send fails.
  for (int i = 0; i < 400 && !server_.log().Contains(dropped); ++i) {
    try {
      slow.SendText(frame);
    } catch (const boost::system::system_error&) {
      break;  // the server has closed the connection
    }
  }
  EXPECT_TRUE(Eventually([&] { return server_.server().broker().Sessions() == 1; })) << "the slow client is detached";
  auto lines = server_.log().Lines();
  // Frames still arriving after the drop must not log it a second time.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(dropped) != std::string::npos; }), 1);
  reader.Start(3);
  EXPECT_EQ(reader.link->Event("started")["league"], 3) << "everyone else is still served";
}

}  // namespace
}  // namespace wordgame::server
