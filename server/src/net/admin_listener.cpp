/*
 * Parses a listen address, accepts connections on it and answers health and metrics requests over
 * plain HTTP. Listen opens the acceptor and starts Accept, which re-arms itself after each
 * connection and hands the socket to a session of its own. A session loops through read, answer
 * and write, taking its answers from AnswerAdmin, and all sessions share one const set of
 * handlers. Close ends the accept loop only; open sessions run on until they end themselves.
 */
#include "net/admin_listener.h"

#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <charconv>

namespace wordgame::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

Result<asio::ip::tcp::endpoint> ParseListenAddress(const std::string& text) {
  // The last colon splits off the port, so an IPv6 host keeps its own: "[::1]:9464" gives "[::1]",
  // then "::1" once the brackets go.
  auto colon = text.rfind(':');
  if (colon == std::string::npos) return Error{"--admin-listen needs HOST:PORT, e.g. 127.0.0.1:9464"};
  std::string host = text.substr(0, colon);
  std::string port_text = text.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host.empty()) host = "127.0.0.1";
  int port = -1;
  auto [ptr, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  // The pointer check refuses trailing text such as "80x", and an empty port fails in from_chars.
  // Port 0 passes and lets the system pick one.
  if (ec != std::errc() || ptr != port_text.data() + port_text.size() || port < 0 || port > 65535)
    return Error{"--admin-listen: bad port in " + text};
  boost::system::error_code bad;
  auto address = asio::ip::make_address(host, bad);
  if (bad) return Error{"--admin-listen: bad address " + host};
  return asio::ip::tcp::endpoint(address, static_cast<unsigned short>(port));
}

AdminAnswer AnswerAdmin(std::string_view method, std::string_view target, const AdminHandlers& handlers) {
  std::string_view path = target.substr(0, target.find('?'));
  bool known = path == "/healthz" || path == "/readyz" || path == "/metrics";
  if (!known) return {404, "text/plain; charset=utf-8", "not found\n"};
  if (method != "GET" && method != "HEAD") return {405, "text/plain; charset=utf-8", "only GET\n"};
  if (path == "/healthz") return {200, "text/plain; charset=utf-8", "ok\n"};
  if (path == "/readyz") return handlers.ready ? handlers.ready() : AdminAnswer{200, "text/plain; charset=utf-8", "ok\n"};
  return {200, "text/plain; version=0.0.4; charset=utf-8", handlers.metrics ? handlers.metrics() : std::string()};
}

namespace {

// One connection: requests answered in turn until the peer closes or idles for 30 s.
class AdminSession : public std::enable_shared_from_this<AdminSession> {
 public:
  AdminSession(asio::ip::tcp::socket socket, std::shared_ptr<const AdminHandlers> handlers)
      : stream_(std::move(socket)), handlers_(std::move(handlers)) {}

  void Read() {
    // A Beast parser handles one message, so each request gets a fresh one; buffer_ stays, as it
    // may already hold bytes of the next request. The deadline set here also covers writing the
    // answer.
    parser_.emplace();
    parser_->header_limit(8 * 1024);
    parser_->body_limit(1024);
    stream_.expires_after(std::chrono::seconds(30));
    http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->OnRead(ec);
    });
  }

 private:
  void OnRead(beast::error_code ec) {
    if (ec) return Shut();
    const auto& request = parser_->get();
    AdminAnswer answer = AnswerAdmin(request.method_string(), request.target(), *handlers_);
    auto response = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(answer.status),
                                                                        request.version());
    response->set(http::field::content_type, answer.content_type);
    response->set(http::field::cache_control, "no-store");
    response->keep_alive(request.keep_alive());
    // For HEAD the text stays in answer.body, so its size can still be read below. That length
    // must be set after prepare_payload, which would otherwise leave the empty body's 0.
    if (request.method() != http::verb::head) response->body() = std::move(answer.body);
    response->prepare_payload();
    if (request.method() == http::verb::head) response->content_length(answer.body.size());
    // The handler's copies of self and response keep both alive until the write ends.
    http::async_write(stream_, *response, [self = shared_from_this(), response](beast::error_code write_ec, std::size_t) {
      if (write_ec || !response->keep_alive()) return self->Shut();
      self->Read();
    });
  }
  void Shut() {
    beast::error_code ignored;
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::shared_ptr<const AdminHandlers> handlers_;
};

}  // namespace

AdminListener::AdminListener(asio::io_context& io, AdminHandlers handlers)
    : io_(io), handlers_(std::make_shared<const AdminHandlers>(std::move(handlers))) {}

Result<void> AdminListener::Listen(const asio::ip::tcp::endpoint& endpoint) {
  boost::system::error_code ec;
  acceptor_ = std::make_unique<asio::ip::tcp::acceptor>(asio::make_strand(io_));
  acceptor_->open(endpoint.protocol(), ec);
  if (!ec) acceptor_->set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_->bind(endpoint, ec);
  if (!ec) acceptor_->listen(64, ec);
  if (ec) return Error{"cannot listen for admin requests on " + endpoint.address().to_string() + ":" +
                       std::to_string(endpoint.port()) + ": " + ec.message()};
  // Read back from the socket, so port() gives the real number when 0 was asked for.
  port_ = acceptor_->local_endpoint().port();
  Accept();
  return {};
}

void AdminListener::Accept() {
  // Each socket gets its own strand, so sessions can run in parallel. The handler holds a bare
  // this: the listener must outlive the pending accept.
  acceptor_->async_accept(asio::make_strand(io_), [this](boost::system::error_code ec, asio::ip::tcp::socket socket) {
    if (ec == asio::error::operation_aborted) return;
    if (!ec) std::make_shared<AdminSession>(std::move(socket), handlers_)->Read();
    if (acceptor_->is_open()) Accept();
  });
}

void AdminListener::Close() {
  if (!acceptor_) return;
  // Closing is posted to the acceptor's strand because an acceptor must not be used from two
  // threads at once. The pending accept then ends with operation_aborted, which stops the loop.
  asio::post(acceptor_->get_executor(), [this] {
    boost::system::error_code ec;
    acceptor_->close(ec);
  });
}

}  // namespace wordgame::server
