// One connection from its accept on: it waits for the client's first byte with no TLS state and
// no buffers (an idle connection costs little), then the TLS handshake, then HTTP requests answered
// by the REST API, until a request asks to upgrade to the realtime WebSocket, which then takes the
// stream and the connection's slot over.
#pragma once

#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <memory>
#include <optional>

#include "core/metrics.h"
#include "net/connection_limiter.h"
#include "net/rest_api.h"
#include "net/stomp_session.h"

namespace wordgame::server {

struct SessionServices {
  RestApi& rest;
  AccountStore& accounts;
  CommandRouter& game;
  Broker& broker;
  Log& log;
  Metrics& metrics;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(boost::asio::ip::tcp::socket&& socket, boost::asio::ssl::context& tls, SessionServices services,
              ConnectionLimiter::Slot slot, std::chrono::milliseconds first_bytes_wait, std::uint64_t id);
  void Run();

 private:
  void OnFirstByte(beast::error_code ec, std::size_t bytes);
  void OnHandshake(beast::error_code ec);
  // True when bytes of the next request have been read already (by the parser or by TLS).
  bool BytesWaiting();
  void ReadRequest();
  void ReadHeader();
  void OnHeader(beast::error_code ec, std::size_t bytes);
  void OnRead(beast::error_code ec, std::size_t bytes);
  // An answer to a request that cannot be read on; the connection closes after it.
  void Refuse(http::status status, const std::string& message);
  void Upgrade();
  void Reply(HttpResponse response);
  void OnWrite(bool keep_alive, beast::error_code ec, std::size_t bytes);
  void Close();

  beast::tcp_stream tcp_;              // until the first bytes arrive
  std::optional<TlsStream> stream_;   // from then on
  boost::asio::ssl::context& tls_;
  boost::asio::steady_timer idle_timer_;  // ends a connection silent before its first byte or between requests
  std::chrono::milliseconds first_bytes_wait_;
  char first_byte_ = 0;
  ConnectionLimiter::Slot slot_;
  SessionServices services_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::shared_ptr<HttpResponse> pending_;
  std::shared_ptr<http::response_serializer<http::string_body>> head_serializer_;  // a HEAD's answer
  std::shared_ptr<http::response<http::empty_body>> continue_;                     // "100 Continue"
  bool head_ = false;  // the request being answered is a HEAD
  bool loopback_ = false;
  std::uint64_t id_;  // the connection's number in log lines
};

}  // namespace wordgame::server
