#include "net/http_session.h"

#include <boost/beast/websocket.hpp>

namespace wordgame::server {

namespace {
constexpr auto kHandshakeTimeout = std::chrono::seconds(10);
constexpr auto kRequestTimeout = std::chrono::seconds(60);
constexpr std::size_t kMaxBodyBytes = 64 * 1024;
constexpr std::uint32_t kMaxHeaderBytes = 16 * 1024;
constexpr const char* kRealtimePath = "/websocket/app/websocket";
}  // namespace

HttpSession::HttpSession(boost::asio::ip::tcp::socket&& socket, boost::asio::ssl::context& tls, SessionServices services,
                         ConnectionLimiter::Slot slot, std::chrono::milliseconds first_bytes_wait, std::uint64_t id)
    : tcp_(std::move(socket)), tls_(tls), idle_timer_(tcp_.get_executor()), first_bytes_wait_(first_bytes_wait),
      slot_(std::move(slot)), services_(services), id_(id) {
  beast::error_code ec;
  auto remote = tcp_.socket().remote_endpoint(ec);
  loopback_ = !ec && remote.address().is_loopback();
}

void HttpSession::Run() {
  // A connection that sends nothing is closed when the wait ends; until its first byte it holds
  // only the socket and this small object.
  idle_timer_.expires_after(first_bytes_wait_);
  idle_timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
    if (ec) return;  // the bytes came first
    beast::error_code ignored;
    self->tcp_.socket().close(ignored);
  });
  // One byte is read, not waited for: a readiness wait can miss bytes that came before it began.
  tcp_.socket().async_read_some(boost::asio::buffer(&first_byte_, 1),
                                beast::bind_front_handler(&HttpSession::OnFirstByte, shared_from_this()));
}

void HttpSession::OnFirstByte(beast::error_code ec, std::size_t bytes) {
  idle_timer_.cancel();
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

bool HttpSession::BytesWaiting() {
  if (buffer_.size() > 0) return true;
  // Bytes the TLS layer has read already (decrypted, or still in its input) would never wake a
  // wait on the socket.
  SSL* ssl = stream_->native_handle();
  return SSL_pending(ssl) > 0 || BIO_ctrl_pending(SSL_get_rbio(ssl)) > 0;
}

void HttpSession::ReadRequest() {
  if (BytesWaiting()) return ReadHeader();
  // A connection between requests (or before its first) waits on the bare socket: no read is
  // started, so neither the request buffer nor OpenSSL's record buffer is held while it idles.
  // That wait is not one of the stream's own operations, so its time limit is a timer here.
  idle_timer_.expires_after(kRequestTimeout);
  idle_timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
    if (ec) return;  // bytes came first
    beast::error_code ignored;
    beast::get_lowest_layer(*self->stream_).socket().cancel(ignored);
  });
  beast::get_lowest_layer(*stream_).socket().async_wait(
      boost::asio::socket_base::wait_read, [self = shared_from_this()](beast::error_code ec) {
        self->idle_timer_.cancel();
        if (ec) return self->Close();
        self->ReadHeader();
      });
}

void HttpSession::ReadHeader() {
  beast::get_lowest_layer(*stream_).expires_after(kRequestTimeout);
  parser_.emplace();
  parser_->body_limit(kMaxBodyBytes);
  parser_->header_limit(kMaxHeaderBytes);
  http::async_read_header(*stream_, buffer_, *parser_,
                          beast::bind_front_handler(&HttpSession::OnHeader, shared_from_this()));
}

void HttpSession::OnHeader(beast::error_code ec, std::size_t) {
  if (ec) return OnRead(ec, 0);
  auto& request = parser_->get();
  // HTTP/1.1 names its host exactly once; a request without it is refused, and so the connection.
  if (request.version() >= 11 && request.count(http::field::host) != 1)
    return Refuse(http::status::bad_request, "a request needs one Host header");
  // The client waits for this before it sends the body; a body over the limit has been refused
  // already (the parser checks Content-Length against it with the header).
  if (beast::iequals(request[http::field::expect], "100-continue") && !parser_->is_done()) {
    continue_ = std::make_shared<http::response<http::empty_body>>(http::status::continue_, request.version());
    return http::async_write(*stream_, *continue_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->continue_.reset();
      if (ec) return;
      http::async_read(*self->stream_, self->buffer_, *self->parser_,
                       beast::bind_front_handler(&HttpSession::OnRead, self));
    });
  }
  http::async_read(*stream_, buffer_, *parser_, beast::bind_front_handler(&HttpSession::OnRead, shared_from_this()));
}

void HttpSession::Refuse(http::status status, const std::string& message) {
  HttpRequest bare;
  bare.version(11);
  auto response = ErrorResponse(bare, status, message);
  // The rest of what the client sent cannot be read reliably: the connection ends after this.
  response.keep_alive(false);
  Reply(std::move(response));
}

void HttpSession::OnRead(beast::error_code ec, std::size_t) {
  if (ec == http::error::end_of_stream) return Close();
  if (ec) {
    // A request the parser refuses is answered before the connection closes.
    if (ec == http::error::header_limit)
      return Refuse(http::status::request_header_fields_too_large, "header too large");
    if (ec == http::error::body_limit) return Refuse(http::status::payload_too_large, "body too large");
    if (ec.category() == http::make_error_code(http::error::bad_target).category() && ec != http::error::partial_message)
      return Refuse(http::status::bad_request, "malformed request");
    return;
  }
  auto& request = parser_->get();
  // An absolute target ("https://host/path") names the same resource as its path.
  if (auto origin = OriginForm(request.target()); origin != request.target()) request.target(origin);
  if (websocket::is_upgrade(request)) return Upgrade();
  head_ = request.method() == http::verb::head;
  Reply(services_.rest.Handle(request, RequestContext{loopback_}));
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
  response.set(http::field::date, HttpDate(std::chrono::system_clock::now()));
  pending_ = std::make_shared<HttpResponse>(std::move(response));
  bool head = head_;
  head_ = false;
  if (head) {
    // The answer to HEAD is the GET's header, Content-Length included, and never a body: a body
    // here would be read as the start of the next response on this connection.
    head_serializer_ = std::make_shared<http::response_serializer<http::string_body>>(*pending_);
    return http::async_write_header(*stream_, *head_serializer_,
                                    beast::bind_front_handler(&HttpSession::OnWrite, shared_from_this(), keep_alive));
  }
  http::async_write(*stream_, *pending_,
                    beast::bind_front_handler(&HttpSession::OnWrite, shared_from_this(), keep_alive));
}

void HttpSession::OnWrite(bool keep_alive, beast::error_code ec, std::size_t) {
  head_serializer_.reset();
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
