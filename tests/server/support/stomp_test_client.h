// A scripted realtime player for tests: a WebSocket over TLS speaking STOMP the way the game
// client does (CONNECT, three subscriptions, SEND commands). Its frame reader is its own, small
// and separate from the server's, so the two cannot share a mistake.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace wordgame::server::testing {

struct TestFrame {
  std::string command;
  std::map<std::string, std::string> headers;
  std::string body;
  std::string text;  // the whole message as it arrived
  nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
};

TestFrame ReadTestFrame(const std::string& text);

class StompTestClient {
 public:
  // `subprotocols` is offered in the upgrade when not empty ("v10.stomp, v12.stomp").
  StompTestClient(unsigned short port, const std::string& ca_file, const std::string& token,
                  const std::string& subprotocols = {});
  ~StompTestClient();

  // CONNECT, CONNECTED, then the match, shared and error subscriptions with their receipts.
  void Handshake();
  void SendText(const std::string& text);
  void Send(const std::string& destination, const std::string& body = {});
  // The next frame, or nullopt when none arrives within the wait (a stuck server fails the test
  // instead of hanging it).
  std::optional<TestFrame> Next(int wait_ms = 5000);
  // True when the server ends the connection within the wait, after any frames still to come
  // (which are read and dropped); false when it stays open.
  bool Closed(int wait_ms = 5000);
  // Reads MESSAGE frames until one has "event" == name; returns its JSON body.
  nlohmann::json Event(const std::string& name);
  // The next MESSAGE on the error queue, skipping nothing: it must be the next frame.
  nlohmann::json NextError();
  // Asks for a receipt that changes nothing and returns every frame that came before it: the
  // server answers frames in order, so anything caused earlier has arrived by then.
  std::vector<TestFrame> Sync();

  const std::string& user_name() const { return user_name_; }
  // The subprotocol the server selected in its upgrade answer; empty when none.
  const std::string& subprotocol() const { return subprotocol_; }
  const std::string& error_subscription() const { return error_sub_; }
  // Every text sent and received from now on is appended to FRAMES as it went over the wire
  // (the benchmark corpus of the server's frame decoder is recorded this way).
  void RecordInto(std::vector<std::string>* frames) { record_ = frames; }
  // TLS records received so far, counted by OpenSSL as it reads their headers.
  std::size_t tls_records_received() const { return tls_records_received_; }

 private:
  void CancelRead();

  boost::asio::io_context io_;
  boost::asio::ssl::context tls_{boost::asio::ssl::context::tls_client};
  // Asio's TLS stream under the WebSocket, not Beast's ssl_stream wrapper: cheaper to compile.
  std::unique_ptr<boost::beast::websocket::stream<boost::asio::ssl::stream<boost::beast::tcp_stream>>> ws_;
  boost::beast::flat_buffer buffer_;
  std::deque<TestFrame> early_;  // messages that came among the handshake's receipts
  std::string user_name_, match_sub_, shared_sub_, error_sub_, subprotocol_;
  int next_id_ = 0;
  std::vector<std::string>* record_ = nullptr;
  std::size_t tls_records_received_ = 0;
};

}  // namespace wordgame::server::testing
