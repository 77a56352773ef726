#pragma once
// The HTTP client used when the real one cannot start (curl itself fails to start):
// every request is answered, through the executor, as a request without a response (408).
#include <string>
#include <utility>

#include "platform/http_client.h"

namespace wordgame::app {

class UnavailableHttpClient final : public HttpClient {
 public:
  UnavailableHttpClient(Executor executor, std::string reason)
      : executor_(std::move(executor)), reason_(std::move(reason)) {}

  void send(HttpRequest request, HttpCallback done) override {
    HttpResponse response;
    response.status = kHttpNoResponse;
    response.attempts = request.retryLimit > 0 ? request.retryLimit : 1;
    response.transportError = "HTTP client unavailable: " + reason_;
    executor_([done = std::move(done), response = std::move(response)]() mutable {
      done(std::move(response));
    });
  }

 private:
  Executor executor_;
  std::string reason_;
};

}  // namespace wordgame::app
