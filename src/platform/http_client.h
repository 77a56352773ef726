#pragma once
// The HTTP client game code talks to. One implementation runs libcurl on a worker thread
// (curl_http_client.h); tests use the recording double (recording_http_client.h).
//
// Contract every implementation keeps:
// - the time-out is in milliseconds and covers the whole exchange of one attempt;
// - a request that gets no HTTP response at all (time-out, refused connection, no route, TLS
//   failure) is reported with status 408 and an empty body;
// - a 408, whether reported or real, is sent again while the attempts made are fewer than the
//   retry limit, so with limit 2 a request leaves at most twice;
// - every other outcome is delivered once, through the executor the client was built with (in the
//   game: the engine's main-thread queue), never on the caller's stack.
#include <functional>
#include <map>
#include <string>

namespace wordgame {

enum class HttpMethod { Get, Post };

using HttpHeaders = std::map<std::string, std::string>;

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::string body;         // sent only with Post
  std::string contentType;  // e.g. "application/json"; empty sends no Content-Type
  HttpHeaders headers;
  int timeoutMs = 5000;
  int retryLimit = 2;
};

struct HttpResponse {
  long status = 0;
  std::string body;
  int attempts = 0;         // how many times the request was sent
  std::string transportError;  // why there was no response (only with a reported 408)
  // Seconds from the start of the first attempt to the start of the attempt whose outcome this
  // is (0 when the request was sent once), so a caller timing the exchange can leave out the
  // attempts that went unanswered.
  double secondsBeforeLastAttempt = 0;
};

using HttpCallback = std::function<void(HttpResponse)>;

// Runs a task later on the thread that owns the game state (the engine's post).
using Executor = std::function<void(std::function<void()>)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts the request; `done` runs once, later, through the executor.
  virtual void send(HttpRequest request, HttpCallback done) = 0;
  // Opens up to `count` connections to the server at `baseUrl` ahead of requests that will
  // follow, so that they skip the TCP and TLS handshakes. Nothing is delivered; a connection that
  // cannot be opened costs nothing further. Implementations without a pool ignore it.
  virtual void prepareConnections(const std::string& baseUrl, int count) {
    (void)baseUrl;
    (void)count;
  }
};

// The status reported for a request that got no response.
inline constexpr long kHttpNoResponse = 408;

// The rule shared by implementations: send again after a 408 while attempts < limit.
inline bool shouldRetry(long status, int attemptsMade, int retryLimit) {
  return status == kHttpNoResponse && attemptsMade < retryLimit;
}

}  // namespace wordgame
