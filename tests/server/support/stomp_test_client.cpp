/*
 * Plays one STOMP client over a TLS WebSocket, blocking the caller in each step. The constructor
 * connects and upgrades; Handshake() must follow before user_name() or NextError() is of use, as
 * it learns the name and makes the subscription ids. Frames come through Next(), which first hands
 * out messages that Handshake() set aside and then runs the io_context for a bounded time;
 * Closed() reads the socket directly. Event(), NextError() and Sync() build on Next() and throw
 * when the expected frame does not come.
 */
#include "support/stomp_test_client.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/ip/tcp.hpp>
#include <functional>
#include <stdexcept>

namespace wordgame::server::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {
// Every read takes its handler as this one type, so the WebSocket's read operation is compiled once.
using ReadDone = std::function<void(beast::error_code, std::size_t)>;

// OpenSSL reports each record's header under the pseudo type SSL3_RT_HEADER, so counting those
// with write_p 0 counts received records, not the messages inside them.
void CountReceivedRecord(int write_p, int, int content_type, const void*, std::size_t, SSL*, void* count) {
  if (write_p == 0 && content_type == SSL3_RT_HEADER) ++*static_cast<std::size_t*>(count);
}
}  // namespace

// Takes the first line as the command, then headers up to the first empty line, then the body up
// to its first NUL. A header splits at its first colon, so "destination:a:b" gives the value
// "a:b"; of repeated headers the first stays, as emplace does not overwrite. Text without a line
// break becomes the command alone.
TestFrame ReadTestFrame(const std::string& text) {
  TestFrame frame;
  frame.text = text;
  std::size_t pos = text.find('\n');
  frame.command = text.substr(0, pos);
  while (pos != std::string::npos) {
    std::size_t start = pos + 1;
    pos = text.find('\n', start);
    std::string line = text.substr(start, pos == std::string::npos ? std::string::npos : pos - start);
    if (line.empty()) {
      std::string rest = pos == std::string::npos ? "" : text.substr(pos + 1);
      frame.body = rest.substr(0, rest.find('\0'));
      break;
    }
    auto colon = line.find(':');
    if (colon != std::string::npos) frame.headers.emplace(line.substr(0, colon), line.substr(colon + 1));
  }
  return frame;
}

StompTestClient::StompTestClient(unsigned short port, const std::string& ca_file, const std::string& token,
                                 const std::string& subprotocols) {
  tls_.load_verify_file(ca_file);
  tls_.set_verify_mode(asio::ssl::verify_peer);
  ws_ = std::make_unique<websocket::stream<boost::asio::ssl::stream<beast::tcp_stream>>>(io_, tls_);
  SSL* ssl = ws_->next_layer().native_handle();
  // Peer verification alone checks the chain; this also requires the certificate to name the
  // address.
  X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), "127.0.0.1");
  SSL_set_msg_callback(ssl, CountReceivedRecord);
  SSL_set_msg_callback_arg(ssl, &tls_records_received_);
  auto& tcp = beast::get_lowest_layer(*ws_);
  tcp.expires_after(std::chrono::seconds(10));
  tcp.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  ws_->next_layer().handshake(asio::ssl::stream_base::client);
  tcp.expires_never();
  // The decorator edits the upgrade request as it is built, so it must be set before handshake().
  if (!subprotocols.empty())
    ws_->set_option(websocket::stream_base::decorator([subprotocols](websocket::request_type& request) {
      request.set(beast::http::field::sec_websocket_protocol, subprotocols);
    }));
  websocket::response_type answer;
  ws_->handshake(answer, "127.0.0.1:" + std::to_string(port), "/websocket/app/websocket?access_token=" + token);
  subprotocol_ = std::string(answer[beast::http::field::sec_websocket_protocol]);
  ws_->text(true);
}

StompTestClient::~StompTestClient() {
  // The socket closes without a WebSocket close frame or TLS shutdown, so the server sees the
  // connection just end. The error goes into ec because a destructor must not throw.
  beast::error_code ec;
  beast::get_lowest_layer(*ws_).socket().close(ec);
}

void StompTestClient::SendText(const std::string& text) {
  if (record_) record_->push_back(text);
  ws_->write(asio::buffer(text));
}

void StompTestClient::Send(const std::string& destination, const std::string& body) {
  // The closing NUL is added as a one-character string, since a "\0" literal would append nothing.
  SendText("SEND\nmessage-id:m" + std::to_string(++next_id_) + "\ndestination:" + destination + "\n\n" + body +
           std::string(1, '\0'));
}

void StompTestClient::Handshake() {
  SendText(std::string("CONNECT\naccept-version:1.2\nhost:\n\n") + '\0');
  auto connected = Next();
  if (!connected || connected->command != "CONNECTED") throw std::runtime_error("no CONNECTED frame");
  user_name_ = connected->headers["user-name"];
  match_sub_ = "sub-match-" + std::to_string(++next_id_);
  shared_sub_ = "sub-shared-" + std::to_string(++next_id_);
  error_sub_ = "sub-error-" + std::to_string(++next_id_);
  const std::pair<std::string, std::string> subs[] = {{match_sub_, "/user/" + user_name_ + "/queue/match"},
                                                      {shared_sub_, "/queue/match"},
                                                      {error_sub_, "/user/" + user_name_ + "/queue/error"}};
  // All three requests go out before a receipt is read; the loop below then expects the receipts
  // in this same order.
  for (const auto& [id, destination] : subs)
    SendText("SUBSCRIBE\nid:" + id + "\nreceipt:" + id + "\ndestination:" + destination + "\n\n" + '\0');
  std::deque<TestFrame> messages;
  for (const auto& [id, destination] : subs) {
    auto receipt = Next();
    // Events kept for the player while it was away may come as soon as its match queue is there.
    while (receipt && receipt->command == "MESSAGE") {
      messages.push_back(std::move(*receipt));
      receipt = Next();
    }
    if (!receipt || receipt->command != "RECEIPT" || receipt->headers["receipt-id"] != id)
      throw std::runtime_error("no RECEIPT for " + destination);
  }
  // The messages join early_ only now: inside the loop Next() would hand them straight back and
  // never reach the receipt.
  early_.insert(early_.end(), messages.begin(), messages.end());
}

std::optional<TestFrame> StompTestClient::Next(int wait_ms) {
  if (!early_.empty()) {
    TestFrame first = std::move(early_.front());
    early_.pop_front();
    return first;
  }
  std::optional<TestFrame> frame;
  bool done = false;
  // The handler writes to locals of this call, so it must have run, or been cancelled and run,
  // before the function returns. On a read error it sets done but no frame, so an ended connection
  // also gives nullopt, only sooner than the timeout.
  ws_->async_read(buffer_, ReadDone([&](beast::error_code ec, std::size_t) {
    done = true;
    if (ec) return;
    frame = ReadTestFrame(beast::buffers_to_string(buffer_.data()));
    if (record_) record_->push_back(frame->text);
    buffer_.consume(buffer_.size());
  }));
  // A context that ran out of work stays stopped, and run_for() would return at once without this.
  io_.restart();
  io_.run_for(std::chrono::milliseconds(wait_ms));
  if (!done) {
    CancelRead();
    return std::nullopt;
  }
  return frame;
}

// Cancels a pending read and lets its handler run before the buffer it writes into goes away.
void StompTestClient::CancelRead() {
  beast::get_lowest_layer(*ws_).cancel();
  io_.restart();
  // run() returns when no work is left, thus after the aborted handler.
  io_.run();
}

bool StompTestClient::Closed(int wait_ms) {
  bool closed = false, done = false;
  std::function<void()> read = [&] {
    ws_->async_read(buffer_, ReadDone([&](beast::error_code ec, std::size_t) {
      buffer_.consume(buffer_.size());
      if (ec) {
        // After a timeout CancelRead() makes the read end with operation_aborted, which leaves
        // closed false; another error counts as the end of the connection.
        closed = ec != asio::error::operation_aborted;
        done = true;
        return;
      }
      read();
    }));
  };
  read();
  io_.restart();
  io_.run_for(std::chrono::milliseconds(wait_ms));
  if (!done) CancelRead();
  return closed;
}

// Drops other events and frames that are not MESSAGE, so they cannot be waited for afterwards. An
// object without "event" is taken for an error message and throws at once. The limit of 50 frames
// stops a steady stream of other events from holding the test.
nlohmann::json StompTestClient::Event(const std::string& name) {
  for (int i = 0; i < 50; ++i) {
    auto frame = Next();
    if (!frame) throw std::runtime_error("no \"" + name + "\" event arrived");
    if (frame->command != "MESSAGE") continue;
    auto body = frame->Json();
    if (body.is_object() && body.value("event", "") == name) return body;
    if (body.is_object() && !body.contains("event"))
      throw std::runtime_error("error-queue message while waiting for " + name + ": " + frame->body);
  }
  throw std::runtime_error("too many frames while waiting for " + name);
}

// Messages set aside during the handshake count as next too, so one still waiting there makes this
// throw.
nlohmann::json StompTestClient::NextError() {
  auto frame = Next();
  if (!frame || frame->command != "MESSAGE") throw std::runtime_error("expected an error-queue message");
  if (frame->headers["subscription"] != error_sub_) throw std::runtime_error("message not on the error queue: " + frame->body);
  return frame->Json();
}

std::vector<TestFrame> StompTestClient::Sync() {
  std::string id = "sync-" + std::to_string(++next_id_);
  // The client's own subscriptions have ids starting with "sub-", so "nothing" ends none of them.
  // The counter is shared: after Handshake() has used 1 to 3, an immediate Sync() waits for
  // "sync-4".
  SendText("UNSUBSCRIBE\nid:nothing\nreceipt:" + id + "\n\n" + std::string(1, '\0'));
  std::vector<TestFrame> before;
  for (int i = 0; i < 50; ++i) {
    auto frame = Next();
    if (!frame) throw std::runtime_error("no receipt for " + id);
    if (frame->command == "RECEIPT" && frame->headers["receipt-id"] == id) return before;
    before.push_back(*frame);
  }
  throw std::runtime_error("too many frames before " + id);
}

}  // namespace wordgame::server::testing
