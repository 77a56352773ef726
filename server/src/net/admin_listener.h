// The operator's port: plain HTTP for the load balancer's health checks and the metrics scraper,
// kept off the public TLS port. It answers GET /healthz, /readyz and /metrics only; nothing on it
// needs a token and nothing on it names an account.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <functional>
#include <memory>
#include <string>

#include "common/result.h"

namespace wordgame::server {

struct AdminAnswer {
  int status = 200;
  std::string content_type = "text/plain; charset=utf-8";
  std::string body;
};

struct AdminHandlers {
  std::function<AdminAnswer()> ready;    // /readyz: the store and the bus answer
  std::function<std::string()> metrics;  // /metrics: the exposition text
};

// Parses "HOST:PORT", "[V6]:PORT" or ":PORT" (loopback) into an endpoint.
Result<boost::asio::ip::tcp::endpoint> ParseListenAddress(const std::string& text);

// The answer for one request line; split out so it is tested without sockets.
AdminAnswer AnswerAdmin(std::string_view method, std::string_view target, const AdminHandlers& handlers);

class AdminListener {
 public:
  AdminListener(boost::asio::io_context& io, AdminHandlers handlers);
  Result<void> Listen(const boost::asio::ip::tcp::endpoint& endpoint);
  unsigned short port() const { return port_; }
  void Close();

 private:
  void Accept();

  boost::asio::io_context& io_;
  std::shared_ptr<const AdminHandlers> handlers_;
  std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor_;
  unsigned short port_ = 0;
};

}  // namespace wordgame::server
