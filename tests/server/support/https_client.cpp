#include "support/https_client.h"

#include <openssl/x509v3.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <functional>
#include <stdexcept>

namespace wordgame::server::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {
// Connects, verifies the certificate for 127.0.0.1 against the CA, and runs `use` on the stream.
template <class Use>
auto WithTls(unsigned short port, const std::string& ca_file, const std::string& source, Use use) {
  asio::io_context io;
  asio::ssl::context tls(asio::ssl::context::tls_client);
  tls.load_verify_file(ca_file);
  tls.set_verify_mode(asio::ssl::verify_peer);
  asio::ssl::stream<beast::tcp_stream> stream(io, tls);
  // Makes the handshake fail unless the certificate names this IP address; a valid chain alone is
  // not enough.
  X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(stream.native_handle()), "127.0.0.1");
  beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(10));
  if (!source.empty()) {
    auto& socket = beast::get_lowest_layer(stream).socket();
    // The socket must be open before it can be bound, and bound before it connects. Port 0 leaves
    // the choice of local port to the kernel.
    socket.open(asio::ip::tcp::v4());
    socket.bind(asio::ip::tcp::endpoint(asio::ip::make_address(source), 0));
  }
  beast::get_lowest_layer(stream).connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  stream.handshake(asio::ssl::stream_base::client);
  return use(stream);
}
}  // namespace

HttpResult HttpsClient::Request(const std::string& method, const std::string& target, const std::string& body,
                                const std::string& token, const std::string& content_type) const {
  return WithTls(port_, ca_file_, source_, [&](auto& stream) {
    http::request<http::string_body> req{http::string_to_verb(method), target, 11};
    req.set(http::field::host, "127.0.0.1");
    if (!token.empty()) req.set(http::field::authorization, "Bearer " + token);
    if (method == "POST") {
      req.set(http::field::content_type, content_type);
      req.body() = body;
    }
    // Sets Content-Length from the body, so it has to come after the body is assigned.
    req.prepare_payload();
    http::write(stream, req);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(stream, buffer, res);
    HttpResult result{static_cast<int>(res.result_int()), res.body(), std::string(res[http::field::location])};
    beast::error_code ec;
    stream.shutdown(ec);
    return result;
  });
}

HttpResult HttpsClient::Get(const std::string& target, const std::string& token) const {
  return Request("GET", target, "", token, "");
}

HttpResult HttpsClient::Post(const std::string& target, const std::string& body, const std::string& token,
                             const std::string& content_type) const {
  return Request("POST", target, body, token, content_type);
}

std::string HttpsClient::Raw(const std::string& bytes) const {
  return WithTls(port_, ca_file_, source_, [&](auto& stream) {
    asio::write(stream, asio::buffer(bytes));
    std::string answer;
    char chunk[4096];
    beast::error_code ec;
    while (true) {
      std::size_t n = stream.read_some(asio::buffer(chunk), ec);
      answer.append(chunk, n);
      // Stops at the blank line that ends the headers, so the answer holds body bytes only if they
      // came in the same read as its end.
      if (ec || answer.find("\r\n\r\n") != std::string::npos) break;
    }
    return answer;
  });
}

std::string HttpsClient::RegisterGuest() const {
  auto result = Post("/api/register", "");
  if (result.status != 201) throw std::runtime_error("registration failed: " + result.body);
  return result.Json()["id_token"].get<std::string>();
}

// The stream refers to io and tls, so both are declared before it: members are built in this order
// and destroyed in reverse.
struct RawHttpsConnection::State {
  asio::io_context io;
  asio::ssl::context tls{asio::ssl::context::tls_client};
  asio::ssl::stream<beast::tcp_stream> stream{io, tls};
};

RawHttpsConnection::RawHttpsConnection(unsigned short port, const std::string& ca_file)
    : state_(std::make_unique<State>()) {
  state_->tls.load_verify_file(ca_file);
  state_->tls.set_verify_mode(asio::ssl::verify_peer);
  auto& stream = state_->stream;
  X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(stream.native_handle()), "127.0.0.1");
  beast::get_lowest_layer(stream).connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  stream.handshake(asio::ssl::stream_base::client);
}

RawHttpsConnection::~RawHttpsConnection() {
  beast::error_code ec;
  beast::get_lowest_layer(state_->stream).socket().close(ec);
}

void RawHttpsConnection::Write(const std::string& bytes) { asio::write(state_->stream, asio::buffer(bytes)); }

// An empty marker never matches, so reading goes on until the close or the time-out. Bytes that
// arrive past the marker are returned too, not kept for the next call.
std::string RawHttpsConnection::ReadUntil(const std::string& marker, int wait_ms) {
  std::string answer;
  char chunk[4096];
  bool waiting = true;
  std::function<void()> read = [&] {
    state_->stream.async_read_some(asio::buffer(chunk), [&](beast::error_code ec, std::size_t n) {
      answer.append(chunk, n);
      if (ec) {
        // The cancel after a time-out is not the server closing, so only other errors set closed_;
        // later calls then return an empty string at once.
        closed_ = ec != asio::error::operation_aborted;
        waiting = false;
        return;
      }
      // Searching the whole answer finds a marker split over two reads, such as "ab" and then "cd"
      // for "abcd".
      if (!marker.empty() && answer.find(marker) != std::string::npos) {
        waiting = false;
        return;
      }
      read();
    });
  };
  if (closed_) return answer;
  read();
  // An io_context that ran out of work stays stopped until it is restarted. run_for returns before
  // wait_ms is over once the handler starts no further read.
  state_->io.restart();
  state_->io.run_for(std::chrono::milliseconds(wait_ms));
  if (waiting) {
    // Cancel the read and let its handler run before `chunk` goes out of scope.
    beast::get_lowest_layer(state_->stream).cancel();
    state_->io.restart();
    state_->io.run();
  }
  return answer;
}

std::string RawHttpsConnection::ReadToClose(int wait_ms) { return ReadUntil("", wait_ms); }

}  // namespace wordgame::server::testing
