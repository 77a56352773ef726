#pragma once
// Test double of HttpClient: records every request and answers only when the test says so, so a
// test decides the order and timing of responses. With an executor the answer is delivered the
// way the real client delivers it (queued for the next frame); without one it runs at once.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http_client.h"

namespace wordgame {

class RecordingHttpClient final : public HttpClient {
 public:
  explicit RecordingHttpClient(Executor executor = {}) : executor_(std::move(executor)) {}

  void send(HttpRequest request, HttpCallback done) override;
  // Recorded only: nothing is opened and nothing counts as sent.
  void prepareConnections(const std::string& baseUrl, int count) override {
    prepared_.push_back(Prepared{baseUrl, count});
  }

  struct Prepared {
    std::string baseUrl;
    int count = 0;
    bool operator==(const Prepared&) const = default;
  };
  const std::vector<Prepared>& prepared() const { return prepared_; }

  struct Sent {
    HttpRequest request;
    HttpCallback done;
    bool answered = false;
  };
  const std::vector<Sent>& sent() const { return sent_; }
  std::size_t count() const { return sent_.size(); }
  // Requests whose URL ends with `pathSuffix` (e.g. "api/launch"), in send order.
  std::vector<std::size_t> indicesOf(std::string_view pathSuffix) const;
  // The newest unanswered request whose URL ends with `pathSuffix`.
  std::optional<std::size_t> pending(std::string_view pathSuffix) const;

  // Answers request `index`; returns false when there is no such unanswered request.
  bool respond(std::size_t index, long status, std::string body);
  // Answers request `index` with a whole response (attempts, time spent on earlier attempts).
  bool respond(std::size_t index, HttpResponse response);
  // Answers the newest unanswered request ending with `pathSuffix`.
  bool respondTo(std::string_view pathSuffix, long status, std::string body);

 private:
  Executor executor_;
  std::vector<Sent> sent_;
  std::vector<Prepared> prepared_;
};

}  // namespace wordgame
