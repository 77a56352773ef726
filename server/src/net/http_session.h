// One TLS connection from its handshake on: HTTP requests answered by the REST API, until a
// request asks to upgrade to the realtime WebSocket, which then takes the stream over.
#pragma once

#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <memory>
#include <optional>

#include "net/rest_api.h"
#include "net/stomp_session.h"

namespace wordgame::server {

struct SessionServices {
  RestApi& rest;
  AccountStore& accounts;
  GameService& game;
  Broker& broker;
  Log& log;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(boost::asio::ip::tcp::socket&& socket, boost::asio::ssl::context& tls, SessionServices services);
  void Run();

 private:
  void OnHandshake(beast::error_code ec);
  void ReadRequest();
  void OnRead(beast::error_code ec, std::size_t bytes);
  void Upgrade();
  void Reply(HttpResponse response);
  void OnWrite(bool keep_alive, beast::error_code ec, std::size_t bytes);
  void Close();

  TlsStream stream_;
  SessionServices services_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::shared_ptr<HttpResponse> pending_;
  bool loopback_ = false;
};

}  // namespace wordgame::server
