// A blocking HTTPS client for tests: one TLS connection per request, the server's certificate
// checked against the test data directory's CA and the address 127.0.0.1.
#pragma once

#include <nlohmann/json.hpp>
#include <memory>
#include <string>

namespace wordgame::server::testing {

struct HttpResult {
  int status = 0;
  std::string body;
  std::string location;  // the Location header, for redirects
  nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
};

class HttpsClient {
 public:
  HttpsClient(unsigned short port, std::string ca_file) : port_(port), ca_file_(std::move(ca_file)) {}
  // Connects from this loopback address (127.0.0.2, ...), so the server sees another peer.
  void FromAddress(std::string source) { source_ = std::move(source); }
  HttpResult Get(const std::string& target, const std::string& token = {}) const;
  HttpResult Post(const std::string& target, const std::string& body, const std::string& token = {},
                  const std::string& content_type = "application/json") const;
  // A request with any method (PUT, DELETE, ...).
  HttpResult Request(const std::string& method, const std::string& target, const std::string& body,
                     const std::string& token, const std::string& content_type = "application/json") const;
  // Sends raw bytes after the TLS handshake and returns what the server answered.
  std::string Raw(const std::string& bytes) const;
  // Registers a guest and returns its token.
  std::string RegisterGuest() const;

 private:
  unsigned short port_;
  std::string ca_file_;
  std::string source_;
};

// One TLS connection that the test writes raw bytes to and reads raw bytes from, for what a
// request-at-a-time client cannot show: several requests on one connection, a 100 Continue, a
// server that closes.
class RawHttpsConnection {
 public:
  RawHttpsConnection(unsigned short port, const std::string& ca_file);
  ~RawHttpsConnection();
  void Write(const std::string& bytes);
  // Reads until what arrived holds `marker`, the server closes, or `wait_ms` pass; returns all
  // that arrived since the last read.
  std::string ReadUntil(const std::string& marker, int wait_ms = 5000);
  // Reads until the server closes or `wait_ms` pass; returns all that arrived since the last read.
  std::string ReadToClose(int wait_ms = 5000);
  bool closed() const { return closed_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  bool closed_ = false;
};

}  // namespace wordgame::server::testing
