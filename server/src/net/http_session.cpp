#include "net/http_session.h"

#include <boost/beast/websocket.hpp>

namespace wordgame::server {

namespace {
constexpr auto kHandshakeTimeout = std::chrono::seconds(10);
constexpr auto kRequestTimeout = std::chrono::seconds(60);
constexpr std::size_t kMaxBodyBytes = 64 * 1024;
constexpr const char* kRealtimePath = "/websocket/app/websocket";
}  // namespace

HttpSession::HttpSession(boost::asio::ip::tcp::socket&& socket, boost::asio::ssl::context& tls, SessionServices services,
                         ConnectionLimiter::Slot slot, std::chrono::milliseconds first_bytes_wait, std::uint64_t id)
    : tcp_(std::move(socket)), tls_(tls), first_bytes_timer_(tcp_.get_executor()), first_bytes_wait_(first_bytes_wait),
      slot_(std::move(slot)), services_(services), id_(id) {
  beast::error_code ec;
  auto remote = tcp_.socket().remote_endpoint(ec);
  loopback_ = !ec && remote.address().is_loopback();
}

void HttpSession::Run() {
  // A connection that sends nothing is closed when the wait ends; until its first byte it holds
  // only the socket and this small object.
  first_bytes_timer_.expires_after(first_bytes_wait_);
  first_bytes_timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
    if (ec) return;  // the bytes came first
    beast::error_code ignored;
    self->tcp_.socket().close(ignored);
  });
  // One byte is read, not waited for: a readiness wait can miss bytes that came before it began.
  tcp_.socket().async_read_some(boost::asio::buffer(&first_byte_, 1),
                                beast::bind_front_handler(&HttpSession::OnFirstByte, shared_from_this()));
}

void HttpSession::OnFirstByte(beast::error_code ec, std::size_t bytes) {
  first_bytes_timer_.cancel();
  // The client hung up (or the wait ended) before a byte: no TLS state for that.
  if (ec || bytes == 0) return;
  stream_.emplace(std::move(tcp_), tls_);
  beast::get_lowest_layer(*stream_).expires_after(kHandshakeTimeout);
  // The byte already read is handed to the handshake as the start of the client's hello.
  stream_->async_handshake(boost::asio::ssl::stream_base::server, boost::asio::buffer(&first_byte_, 1),
                           [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHandshake(ec); });
}

void HttpSession::OnHandshake(beast::error_code ec) {
  if (ec) return;  // scanners and clients that do not trust the CA end here; nothing to answer
  ReadRequest();
}

void HttpSession::ReadRequest() {
  parser_.emplace();
  parser_->body_limit(kMaxBodyBytes);
  parser_->header_limit(16 * 1024);
  beast::get_lowest_layer(*stream_).expires_after(kRequestTimeout);
  http::async_read(*stream_, buffer_, *parser_, beast::bind_front_handler(&HttpSession::OnRead, shared_from_this()));
}

void HttpSession::OnRead(beast::error_code ec, std::size_t) {
  if (ec == http::error::end_of_stream) return Close();
  if (ec) {
    // A request the parser refuses gets a 400 before the connection closes.
    if (ec.category() == http::make_error_code(http::error::bad_target).category() && ec != http::error::partial_message) {
      HttpRequest bare;
      bare.version(11);
      bare.keep_alive(false);
      return Reply(ErrorResponse(bare, http::status::bad_request, "malformed request"));
    }
    return;
  }
  if (websocket::is_upgrade(parser_->get())) return Upgrade();
  Reply(services_.rest.Handle(parser_->get(), RequestContext{loopback_}));
}

void HttpSession::Upgrade() {
  HttpRequest request = parser_->release();
  auto [path, query] = SplitTarget(request.target());
  if (path != kRealtimePath) {
    services_.log.Line(LogLevel::Info, "404 upgrade " + Printable(path), {.connection = id_});
    return Reply(ErrorResponse(request, http::status::not_found, "no realtime channel here"));
  }
  auto found = services_.accounts.FindByToken(QueryValue(query, "access_token"));
  if (auto refusal = RefuseCaller(request, found)) {
    // The token itself is never logged, not even a part of it: it may be someone's real one.
    services_.log.Line(found ? LogLevel::Info : LogLevel::Error,
                       std::to_string(refusal->result_int()) + " upgrade " + path + ": " +
                           (found ? "missing or unknown token" : found.error().message),
                       {.connection = id_});
    refusal->keep_alive(false);
    return Reply(std::move(*refusal));
  }
  auto& account = found.value();
  services_.log.Line(LogLevel::Info, "realtime connection", {.connection = id_, .player = account->id});
  std::make_shared<StompSession>(std::move(*stream_), account->id,
                                 StompServices{services_.game, services_.broker, services_.log, services_.metrics},
                                 std::move(slot_), id_)
      ->Run(std::move(request));
}

void HttpSession::Reply(HttpResponse response) {
  if (response.result_int() >= 500) services_.metrics.errors.Add("http_" + std::to_string(response.result_int()));
  bool keep_alive = response.keep_alive();
  pending_ = std::make_shared<HttpResponse>(std::move(response));
  http::async_write(*stream_, *pending_,
                    beast::bind_front_handler(&HttpSession::OnWrite, shared_from_this(), keep_alive));
}

void HttpSession::OnWrite(bool keep_alive, beast::error_code ec, std::size_t) {
  pending_.reset();
  if (ec) return;
  if (!keep_alive) return Close();
  ReadRequest();
}

void HttpSession::Close() {
  beast::get_lowest_layer(*stream_).expires_after(std::chrono::seconds(5));
  stream_->async_shutdown([self = shared_from_this()](beast::error_code) {
    beast::get_lowest_layer(*self->stream_).close();
  });
}

}  // namespace wordgame::server
