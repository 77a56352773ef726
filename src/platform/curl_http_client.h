#pragma once
// HttpClient on libcurl's multi interface. One worker thread owns the multi handle and every easy
// handle: callers only append to a locked queue and wake the worker, so no curl object is ever
// touched from two threads. A finished request is handed to the executor (the engine's
// main-thread queue) from the worker thread; the worker never runs game code itself.
//
// TLS: peer and host name are always verified, against `caFile` when given, else the system
// store. The CA file is read afresh for every request; while it cannot be read, requests are
// answered as unanswered (408) naming it. Only https URLs are accepted and redirects are not
// followed.
#include <memory>
#include <string>

#include "common/result.h"
#include "platform/http_client.h"

namespace wordgame {

struct CurlHttpOptions {
  std::string caFile;           // PEM bundle to trust; empty = the system store
  Executor executor;            // where finished requests are delivered (required)
  std::size_t maxBodyBytes = 8u << 20;  // a larger response counts as no response
};

class CurlHttpClient final : public HttpClient {
 public:
  // Fails when the executor is missing or curl cannot start.
  static Result<std::unique_ptr<CurlHttpClient>> create(CurlHttpOptions options);
  ~CurlHttpClient() override;  // stops the worker; undelivered requests are dropped

  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void send(HttpRequest request, HttpCallback done) override;
  // A HEAD of `baseUrl` on each connection, answered to no one; the connections then stay in
  // the pool. At most kMaxPreparedConnections.
  void prepareConnections(const std::string& baseUrl, int count) override;

  struct Worker;  // defined in the .cpp

 private:
  explicit CurlHttpClient(std::unique_ptr<Worker> worker);
  std::unique_ptr<Worker> worker_;
};

// Bounds applied to caller-supplied values (the server chooses them at launch).
inline constexpr int kMinTimeoutMs = 1;
inline constexpr int kMaxTimeoutMs = 10 * 60 * 1000;
inline constexpr int kMaxAttempts = 10;
inline constexpr int kMaxPreparedConnections = 8;

}  // namespace wordgame
