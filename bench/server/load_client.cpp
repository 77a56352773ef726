/*
 * Plays one simulated player as a chain of asynchronous callbacks: TCP connect, TLS handshake,
 * WebSocket handshake, then a read loop whose messages trigger each next step. OnMessage is the
 * state machine: CONNECTED leads to three subscriptions, their receipts start a match, and match
 * events send rows until an outcome starts the next match. Handlers hold a shared pointer to the
 * client, so a shared_ptr must own it before Run or Close is called. The plan and totals are held
 * by reference and must outlive it.
 */
#include "load_client.h"

#include "support/https_client.h"

#include <openssl/x509v3.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/http.hpp>
#include <iostream>
#include <nlohmann/json.hpp>

namespace wordgame::bench {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

std::string RegisterGuest(unsigned short port, const std::string& ca_file) {
  try {
    return server::testing::HttpsClient(port, ca_file).RegisterGuest();
  } catch (const std::exception& e) {
    std::cerr << "registration: " << e.what() << "\n";
    return {};  // counted as a client that could not start
  }
}

// The timer borrows the stream's executor, so its handler runs on the same strand as the reads and
// writes. The generator is seeded from the member token_, since the parameter has been moved from
// by then; token_ must stay declared before random_.
LoadClient::LoadClient(asio::io_context& io, asio::ssl::context& tls, const LoadPlan& plan, std::string token,
                       LoadTotals& totals)
    : ws_(asio::make_strand(io), tls), think_timer_(ws_.get_executor()), plan_(plan), token_(std::move(token)),
      totals_(totals), random_(static_cast<unsigned>(std::hash<std::string>{}(token_))) {}

// Errors after the stop flag is set are not counted, because closing the sockets makes pending
// operations fail. Callers return straight after this, which ends their chain of callbacks.
void LoadClient::Fail(const char* stage) {
  if (!totals_.stop) {
    ++totals_.failures;
    (void)stage;
  }
}

void LoadClient::Run() {
  // Names the address the server certificate must be issued for. It has to be set before the TLS
  // handshake, which is when the check takes place.
  X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ws_.next_layer().native_handle()), "127.0.0.1");
  auto self = shared_from_this();
  // One deadline of 30 seconds covers both the TCP connect and the TLS handshake.
  beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(30));
  beast::get_lowest_layer(ws_).async_connect(
      asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), plan_.port), [self](beast::error_code ec) {
        if (ec) return self->Fail("connect");
        // Turns off Nagle's algorithm, so small frames are not held back and the delay does not
        // end up in the measured latencies.
        beast::get_lowest_layer(self->ws_).socket().set_option(asio::ip::tcp::no_delay(true), ec);
        self->ws_.next_layer().async_handshake(asio::ssl::stream_base::client, [self](beast::error_code ec) {
          if (ec) return self->Fail("tls");
          // Lifts the deadline set before the connect; otherwise it would cut off the long-lived
          // connection later.
          beast::get_lowest_layer(self->ws_).expires_never();
          self->ws_.async_handshake("127.0.0.1", "/websocket/app/websocket?access_token=" + self->token_,
                                    [self](beast::error_code ec) {
                                      if (ec) return self->Fail("websocket");
                                      self->ws_.text(true);
                                      // Reading starts before CONNECT is sent, and goes on beside
                                      // the writes: Beast allows one read and one write at a time.
                                      // The closing NUL is appended as a char because a string
                                      // built from a literal stops at the first NUL.
                                      self->Read();
                                      self->Write(std::string("CONNECT\naccept-version:1.2\nhost:\n\n") + '\0');
                                    });
        });
      });
}

void LoadClient::Close() {
  // Posted to the strand so that the socket and timer are not touched while a handler is running.
  // The socket closes without a WebSocket closing handshake; pending operations then complete with
  // an error and release their shared pointers.
  asio::post(ws_.get_executor(), [self = shared_from_this()] {
    beast::error_code ec;
    self->think_timer_.cancel();
    beast::get_lowest_layer(self->ws_).socket().close(ec);
  });
}

// Beast allows only one write in flight, so a write starts here only when the queue was empty. Of
// the three SUBSCRIBE frames queued together, OnWrite sends the later ones in turn.
void LoadClient::Write(std::string text) {
  outgoing_.push_back(std::move(text));
  if (outgoing_.size() == 1) WriteFront();
}

// The one place that starts a write, so the WebSocket's write operation is compiled once.
void LoadClient::WriteFront() {
  ws_.async_write(asio::buffer(outgoing_.front()),
                  [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnWrite(ec); });
}

void LoadClient::OnWrite(beast::error_code ec) {
  if (ec) return Fail("write");
  // The frame leaves the queue only now, because async_write reads from its memory until it
  // completes. Adding to the back of a deque does not move the front element.
  outgoing_.pop_front();
  if (!outgoing_.empty()) WriteFront();
}

void LoadClient::Read() {
  ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
    if (ec) return self->Fail("read");
    std::string text = beast::buffers_to_string(self->buffer_.data());
    // Without this, the next message would be appended to the one just read.
    self->buffer_.consume(self->buffer_.size());
    self->OnMessage(text);
    self->Read();
  });
}

void LoadClient::StartMatch() {
  if (totals_.stop) return;
  in_match_ = false;
  row_ = 0;
  Write(std::string("SEND\nmessage-id:s\ndestination:/topic/matcher/start\n\n{\"matchType\":0,\"lang\":\"en\"}") + '\0');
}

void LoadClient::SubmitNext() {
  if (totals_.stop || !in_match_ || waiting_verdict_) return;
  // With three wrong words, rows 0 to 2 send those words and row 3 onwards sends the answer.
  const std::string& word = row_ < plan_.wrong_words.size() ? plan_.wrong_words[row_] : plan_.answer;
  ++row_;
  // Allows one row in flight at a time, so sent_at_ belongs to the reply being awaited.
  waiting_verdict_ = true;
  sent_at_ = std::chrono::steady_clock::now();
  Write("SEND\nmessage-id:w\ndestination:/topic/match/submit\n\n" + nlohmann::json{{"word", word}}.dump() + '\0');
}

void LoadClient::OnMessage(const std::string& text) {
  auto line_end = text.find('\n');
  std::string command = text.substr(0, line_end);
  if (command == "CONNECTED") {
    auto at = text.find("user-name:");
    // 10 is the length of "user-name:". With the header at 20 and its line end at 32, the name
    // starts at 30 and is 32 - 20 - 10 = 2 bytes long.
    user_ = text.substr(at + 10, text.find('\n', at) - at - 10);
    for (const std::string& dest : {"/user/" + user_ + "/queue/match", std::string("/queue/match"),
                                    "/user/" + user_ + "/queue/error"})
      Write("SUBSCRIBE\nid:" + dest + "\nreceipt:r\ndestination:" + dest + "\n\n" + '\0');
    return;
  }
  if (command == "RECEIPT") {
    // Each of the three subscriptions asked for a receipt. Waiting for the third means no match
    // event can arrive before its queue is subscribed.
    if (++receipts_ == 3) {
      ++totals_.connected;
      StartMatch();
    }
    return;
  }
  if (command != "MESSAGE") return;
  auto body_at = text.find("\n\n");
  // The body runs from after the blank line up to the closing NUL. With exceptions turned off, bad
  // JSON gives a discarded value, which the object check below drops.
  auto body = nlohmann::json::parse(text.substr(body_at + 2, text.find('\0', body_at) - body_at - 2), nullptr, false);
  if (!body.is_object()) return;
  std::string event = body.value("event", "");
  if (event.empty()) {
    ++totals_.errors;  // e.g. a row sent just as the rival won
    waiting_verdict_ = false;
    return;
  }
  if (event == "started") {
    in_match_ = true;
    SubmitNext();
  } else if (event == "submitted" && body.value("me", false)) {
    // Only this player's own row stops the clock; the rival's "submitted" events carry no true
    // "me" and are ignored.
    auto elapsed = std::chrono::steady_clock::now() - sent_at_;
    if (totals_.measuring) latencies_ms_.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
    waiting_verdict_ = false;
    if (plan_.think.count() > 0) {
      // Players think independently: 0.5 to 1.5 times the mean, so rows do not arrive in lockstep.
      auto think_ms = static_cast<long>(plan_.think.count()) * static_cast<long>(50 + random_() % 101) / 100;
      // For a mean of 200 ms the factor runs from 50 to 150 percent, giving 100 to 300 ms.
      think_timer_.expires_after(std::chrono::milliseconds(think_ms));
      think_timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (!ec) self->SubmitNext();
      });
    } else {
      SubmitNext();
    }
  } else if (event == "victory" || event == "defeat" || event == "draw") {
    if (totals_.measuring) {
      if (event == "victory") ++totals_.matches_won;
      ++totals_.matches_ended;
    }
    in_match_ = false;
    // Cancelling hands the waiting handler an error, so it sends nothing. If the handler was
    // already queued as a success, the cleared in_match_ makes SubmitNext return.
    think_timer_.cancel();
    waiting_verdict_ = false;
    StartMatch();
  }
}

}  // namespace wordgame::bench
