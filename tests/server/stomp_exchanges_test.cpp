// Raw STOMP 1.2 frames as standard clients send them, and what the standard asks of the answers:
// an ERROR (with the receipt-id of the frame that caused it) ends the connection, a receipt
// follows only an accepted frame, transactions are refused, and acknowledged subscriptions get
// messages that can be acknowledged. The game's own refusals stay on the error queue.
#include <gtest/gtest.h>

#include "support/https_client.h"
#include "support/stomp_test_client.h"
#include "support/test_server.h"

namespace wordgame::server {
namespace {

using namespace testing;
using namespace std::string_literals;

std::string Frame(const std::string& command, const std::string& headers, const std::string& body = {}) {
  return command + "\n" + headers + "\n" + body + '\0';
}

struct ExpectedFrame {
  std::string command;
  std::vector<std::pair<std::string, std::string>> headers = {};  // "*": present, any value
  std::string body_type = {};  // for an error-queue MESSAGE: its "type"
};

struct StompExchange {
  std::string what;
  std::vector<std::string> frames;  // sent in one go, after nothing (CONNECT is among them)
  std::vector<ExpectedFrame> answers;
  bool closes;
};

TEST(StompExchanges, StandardClientsGetStandardAnswers) {
  TestServer server;
  HttpsClient http(server.port(), server.ca_file());
  const std::string token = http.RegisterGuest();
  const std::string connect = Frame("CONNECT", "accept-version:1.2\nhost:x\n");
  const std::string errors = Frame("SUBSCRIBE", "id:e\ndestination:/user/queue/error\nreceipt:sub\n");
  const std::string json_with_tail = "{\"word\":\"abc\"}\0and more"s;
  const StompExchange exchanges[] = {
      {"an ERROR ends the connection", {connect, Frame("FLY", "")}, {{"CONNECTED"}, {"ERROR"}}, true},
      {"an ERROR carries the receipt-id of its frame",
       {connect, Frame("SUBSCRIBE", "id:1\ndestination:/nowhere\nreceipt:r7\n")},
       {{"CONNECTED"}, {"ERROR", {{"receipt-id", "r7"}}}},
       true},
      {"an unsupported version is refused with the version spoken",
       {Frame("CONNECT", "accept-version:1.0,1.1\nhost:x\n")},
       {{"ERROR", {{"version", "1.2"}}}},
       true},
      {"a SEND whose body is refused gets the refusal and no receipt",
       {connect, errors, Frame("SEND", "destination:/topic/match/submit\nreceipt:r1\n", "[1]")},
       {{"CONNECTED"}, {"RECEIPT", {{"receipt-id", "sub"}}}, {"MESSAGE", {{"subscription", "e"}}, "bad_body"}},
       false},
      {"an unknown destination gets the refusal and no receipt",
       {connect, errors, Frame("SEND", "destination:/topic/nowhere\nreceipt:r2\n")},
       {{"CONNECTED"}, {"RECEIPT", {{"receipt-id", "sub"}}}, {"MESSAGE", {{"subscription", "e"}}, "unknown_destination"}},
       false},
      {"an accepted SEND gets its receipt",
       {connect, errors, Frame("SEND", "destination:/topic/rooms/present\nreceipt:r3\n")},
       {{"CONNECTED"}, {"RECEIPT", {{"receipt-id", "sub"}}}, {"RECEIPT", {{"receipt-id", "r3"}}}},
       false},
      {"a JSON body with bytes after a NUL is refused",
       {connect, errors,
        Frame("SEND", "destination:/topic/match/submit\ncontent-length:" + std::to_string(json_with_tail.size()) + "\n",
              json_with_tail)},
       {{"CONNECTED"}, {"RECEIPT", {{"receipt-id", "sub"}}}, {"MESSAGE", {{"subscription", "e"}}, "bad_body"}},
       false},
      {"BEGIN is refused: transactions are not supported",
       {connect, Frame("BEGIN", "transaction:t1\nreceipt:b\n"),
        Frame("SEND", "destination:/topic/matcher/start\ntransaction:t1\n", R"({"matchType":0})")},
       {{"CONNECTED"}, {"ERROR", {{"receipt-id", "b"}, {"message", "transactions are not supported"}}}},
       true},
      {"a SEND in a transaction is refused", {connect, Frame("SEND", "destination:/topic/matcher/cancel\ntransaction:t1\n")},
       {{"CONNECTED"}, {"ERROR"}}, true},
      {"COMMIT of a transaction never begun is refused", {connect, Frame("COMMIT", "transaction:t1\n")},
       {{"CONNECTED"}, {"ERROR"}}, true},
      {"a client-ack subscription gets messages with an ack header",
       {connect, Frame("SUBSCRIBE", "id:e\ndestination:/user/queue/error\nack:client-individual\nreceipt:sub\n"),
        Frame("SEND", "destination:/topic/nowhere\n"), Frame("ACK", "id:x\nreceipt:a\n")},
       {{"CONNECTED"}, {"RECEIPT"}, {"MESSAGE", {{"ack", "*"}}, "unknown_destination"}, {"RECEIPT", {{"receipt-id", "a"}}}},
       false},
      {"an ACK without id is refused", {connect, Frame("ACK", "receipt:a\n")}, {{"CONNECTED"}, {"ERROR", {{"receipt-id", "a"}}}},
       true},
  };
  for (const auto& exchange : exchanges) {
    SCOPED_TRACE(exchange.what);
    StompTestClient client(server.port(), server.ca_file(), token);
    for (const auto& frame : exchange.frames) client.SendText(frame);
    bool answered = true;
    for (const auto& expected : exchange.answers) {
      auto got = client.Next();
      if (!got) {
        ADD_FAILURE() << "no " << expected.command;
        answered = false;
        break;
      }
      EXPECT_EQ(got->command, expected.command) << got->text;
      for (const auto& [name, value] : expected.headers) {
        if (!got->headers.count(name)) {
          ADD_FAILURE() << name << " missing: " << got->text;
        } else if (value != "*") {
          EXPECT_EQ(got->headers[name], value) << got->text;
        }
      }
      if (!expected.body_type.empty()) {
        auto body = got->Json();
        EXPECT_EQ(body.is_object() ? body.value("type", "") : "", expected.body_type) << got->text;
      }
      if (got->headers.count("ack")) {
        EXPECT_EQ(got->headers["ack"], got->headers["message-id"]);
      }
    }
    if (!answered) continue;
    if (exchange.closes) {
      EXPECT_TRUE(client.Closed()) << "the server closes after an ERROR";
    } else {
      // Nothing else was sent: the next frame is the receipt of this one.
      client.SendText(Frame("UNSUBSCRIBE", "id:none\nreceipt:end\n"));
      auto last = client.Next();
      if (!last) {
        ADD_FAILURE() << "no receipt";
        continue;
      }
      EXPECT_EQ(last->command + ":" + last->headers["receipt-id"], "RECEIPT:end") << last->text;
    }
  }
  // The transaction that was refused started nothing: the player is in no queue.
  EXPECT_EQ(server.server().game().Waiting(), 0u);
}

// A frame's WebSocket header and its STOMP text leave the server as one TLS record (the TLS
// stream gathers the two buffers of a write); split, every frame would cost two records.
TEST(StompExchanges, EachFrameArrivesInOneTlsRecord) {
  TestServer server;
  HttpsClient http(server.port(), server.ca_file());
  StompTestClient client(server.port(), server.ca_file(), http.RegisterGuest());
  client.Handshake();
  const std::size_t before = client.tls_records_received();
  client.SendText(Frame("UNSUBSCRIBE", "id:none\nreceipt:r1\n"));
  client.Send("/topic/nowhere");
  client.SendText(Frame("UNSUBSCRIBE", "id:none\nreceipt:r2\n"));
  const std::string expected[] = {"RECEIPT", "MESSAGE", "RECEIPT"};
  for (const std::string& command : expected) {
    auto frame = client.Next();
    ASSERT_TRUE(frame) << "no " << command;
    EXPECT_EQ(frame->command, command) << frame->text;
  }
  EXPECT_EQ(client.tls_records_received() - before, std::size(expected));
}

}  // namespace
}  // namespace wordgame::server
