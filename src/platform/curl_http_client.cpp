#include "platform/curl_http_client.h"

#include <cstdlib>
#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <fstream>
#include <iterator>
#include <list>
#include <mutex>
#include <thread>

namespace wordgame {
namespace {

// One request with its attempts. Lives on the worker thread only.
struct Transfer {
  HttpRequest request;
  HttpCallback done;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string body;
  std::size_t maxBody = 0;
  bool bodyTooLarge = false;
  int attempts = 0;
  std::chrono::steady_clock::time_point firstAttemptStart{};
  std::chrono::steady_clock::time_point lastAttemptStart{};
  std::string caBundle;  // the CA file as read when the request began
  std::array<char, CURL_ERROR_SIZE> errorText{};
  // Only opens a connection (a HEAD whose answer nobody waits for): the connection then stays in
  // the pool for the requests that follow.
  bool prepareOnly = false;
};

// The limit is checked before appending, so the body never exceeds it. With maxBody 10 and 8 bytes
// held, a chunk of 2 is accepted (10) and a chunk of 3 is refused (11).
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->body.size() + bytes > transfer->maxBody) {
    transfer->bodyTooLarge = true;
    return 0;  // makes curl abort the transfer with CURLE_WRITE_ERROR
  }
  transfer->body.append(data, bytes);
  return bytes;
}

bool hasLineBreakOrNul(const std::string& text) {
  // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the string
  // would end before it.
  return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// Header injection guard: names and values come partly from server data (the token).
std::optional<std::string> checkRequest(const HttpRequest& request) {
  if (!request.url.starts_with("https://")) return "only https URLs are allowed";
  for (char c : request.url) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // refused as control characters.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return "URL contains a blank or control character";
  }
  if (hasLineBreakOrNul(request.contentType)) return "content type contains a line break";
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || hasLineBreakOrNul(name) || name.find(':') != std::string::npos)
      return "bad header name";
    if (hasLineBreakOrNul(value)) return "header \"" + name + "\" contains a line break";
  }
  return std::nullopt;
}

constexpr std::size_t kMaxCaFileBytes = 4u << 20;
constexpr int kIdleWaitMs = 60 * 60 * 1000;
constexpr int kPrepareTimeoutMs = 5000;

Result<std::string> readCaFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  if (in) {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as unreadable, which gives the caller a clear message instead of a
    // later TLS failure. A file of exactly 4 MiB (4194304 bytes) still passes.
    if (!in.bad() && !text.empty() && text.size() <= kMaxCaFileBytes) return text;
  }
  return fail("CA file \"" + path + "\" cannot be read");
}

}  // namespace

struct CurlHttpClient::Worker {
  CurlHttpOptions options;
  CURLM* multi = nullptr;
  std::mutex mutex;
  std::deque<std::unique_ptr<Transfer>> incoming;  // guarded by mutex
  bool stopping = false;                            // guarded by mutex
  std::list<std::unique_ptr<Transfer>> active;      // worker thread only
  std::thread thread;

  // The order matters: the flag is set before the wakeup so the loop sees it, and the join comes
  // before the active list is touched without a lock. Easy handles must leave the multi handle
  // before it is cleaned up, and the global cleanup comes last.
  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    if (multi != nullptr) curl_multi_wakeup(multi);
    if (thread.joinable()) thread.join();
    for (auto& transfer : active) release(*transfer);
    if (multi != nullptr) curl_multi_cleanup(multi);
    curl_global_cleanup();
  }

  void enqueue(std::unique_ptr<Transfer> transfer) {
    {
      std::lock_guard lock(mutex);
      if (stopping) return;
      incoming.push_back(std::move(transfer));
    }
    curl_multi_wakeup(multi);
  }

  // Can be called repeatedly, since both pointers are reset. The header list is freed after the
  // easy handle because curl uses the caller's list without copying it.
  void release(Transfer& transfer) {
    if (transfer.easy != nullptr) {
      curl_multi_remove_handle(multi, transfer.easy);
      curl_easy_cleanup(transfer.easy);
      transfer.easy = nullptr;
    }
    curl_slist_free_all(transfer.headerList);
    transfer.headerList = nullptr;
  }

  void deliver(std::unique_ptr<Transfer> transfer, HttpResponse response) {
    if (transfer->prepareOnly) return;
    response.attempts = transfer->attempts;
    if (transfer->attempts > 1) {
      response.secondsBeforeLastAttempt =
          std::chrono::duration<double>(transfer->lastAttemptStart - transfer->firstAttemptStart).count();
    }
    // The callback is moved into the task so that it runs (and is destroyed) on the owner thread.
    options.executor([done = std::move(transfer->done), response = std::move(response)]() mutable {
      done(std::move(response));
    });
  }

  // Builds the easy handle for the next attempt. Returns false (with a message) when the request
  // cannot be sent at all.
  bool startAttempt(Transfer& transfer, std::string& problem) {
    release(transfer);
    transfer.body.clear();
    transfer.bodyTooLarge = false;
    transfer.errorText.fill('\0');
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
      problem = "curl_easy_init failed";
      return false;
    }
    transfer.easy = easy;
    const HttpRequest& request = transfer.request;
    const long timeout = std::clamp(request.timeoutMs, kMinTimeoutMs, kMaxTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) {
      curl_blob bundle{transfer.caBundle.data(), transfer.caBundle.size(), CURL_BLOB_COPY};
      curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &bundle);
    } else {
      // The system store as OpenSSL finds it, so HTTPS and the WebSocket (which asks OpenSSL for
      // its default paths) trust the same certificates: SSL_CERT_FILE and SSL_CERT_DIR move it.
      if (const char* file = std::getenv("SSL_CERT_FILE"); file && *file) curl_easy_setopt(easy, CURLOPT_CAINFO, file);
      if (const char* dir = std::getenv("SSL_CERT_DIR"); dir && *dir) curl_easy_setopt(easy, CURLOPT_CAPATH, dir);
    }
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText.data());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    if (transfer.prepareOnly) {
      curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (request.method == HttpMethod::Post) {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
    } else {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_slist* list = nullptr;
    list = curl_slist_append(list, "Expect:");  // no 100-continue round trip
    if (request.method == HttpMethod::Post) {
      const std::string type = "Content-Type: " + request.contentType;
      list = curl_slist_append(list, request.contentType.empty() ? "Content-Type:" : type.c_str());
    }
    for (const auto& [name, value] : request.headers) {
      const std::string line = name + ": " + value;
      list = curl_slist_append(list, line.c_str());
    }
    transfer.headerList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
      problem = "curl_multi_add_handle failed";
      return false;
    }
    transfer.lastAttemptStart = std::chrono::steady_clock::now();
    if (transfer.attempts == 0) transfer.firstAttemptStart = transfer.lastAttemptStart;
    ++transfer.attempts;
    return true;
  }

  // Takes ownership and either puts the transfer in the active list or delivers an error at once,
  // with zero attempts reported.
  void begin(std::unique_ptr<Transfer> transfer) {
    std::string problem;
    if (auto invalid = checkRequest(transfer->request)) {
      release(*transfer);
      deliver(std::move(transfer), HttpResponse{0, "", 0, *invalid});
      return;
    }
    if (!options.caFile.empty()) {
      // Read for every request, not once: a client started before the local server made its CA
      // then works as soon as the file exists (the error panel's retry), without a restart.
      auto bundle = readCaFile(options.caFile);
      if (!bundle.ok()) {
        deliver(std::move(transfer), HttpResponse{kHttpNoResponse, "", 0, bundle.error().message});
        return;
      }
      transfer->caBundle = std::move(bundle.value());
    }
    if (!startAttempt(*transfer, problem)) {
      release(*transfer);
      deliver(std::move(transfer), HttpResponse{kHttpNoResponse, "", 0, problem});
      return;
    }
    active.push_back(std::move(transfer));
  }

  // Handles one finished attempt. A retry starts immediately and leaves the transfer in its place
  // in the active list, now with a new easy handle.
  void finish(CURL* easy, CURLcode code) {
    auto it = std::find_if(active.begin(), active.end(),
                           [easy](const auto& t) { return t->easy == easy; });
    if (it == active.end()) return;
    Transfer& transfer = **it;
    HttpResponse response;
    // This means only that the exchange completed; a 404 or 503 also comes through here with its
    // status and body.
    if (code == CURLE_OK) {
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
      response.body = std::move(transfer.body);
    } else {
      response.status = kHttpNoResponse;
      // The size limit is tested first because curl itself would report only a write error. Next
      // comes curl's detailed text, then the generic text for the code. The text is copied, since
      // another attempt clears the buffer.
      response.transportError = transfer.bodyTooLarge ? std::string("response body too large")
                                : transfer.errorText[0] != '\0'
                                    ? std::string(transfer.errorText.data())
                                    : std::string(curl_easy_strerror(code));
    }
    const int attemptLimit = std::min(transfer.request.retryLimit, kMaxAttempts);
    // The request can lower the number of attempts but not raise it above kMaxAttempts.
    if (shouldRetry(response.status, transfer.attempts, attemptLimit)) {
      std::string problem;
      if (startAttempt(transfer, problem)) return;
      response.transportError = problem;
    }
    release(transfer);
    // Ownership is taken out before the list node is erased, so the transfer survives for deliver.
    std::unique_ptr<Transfer> owned = std::move(*it);
    active.erase(it);
    deliver(std::move(owned), std::move(response));
  }

  // A failure of the multi handle itself (out of memory, a broken handle): no transfer in it will
  // complete, so each is answered now as a transport failure instead of being left waiting.
  void failActive(const char* call, CURLMcode code) {
    const std::string problem = std::string(call) + " failed: " + curl_multi_strerror(code);
    while (!active.empty()) {
      std::unique_ptr<Transfer> owned = std::move(active.front());
      active.pop_front();
      release(*owned);
      deliver(std::move(owned), HttpResponse{kHttpNoResponse, "", 0, problem});
    }
  }

  void run() {
    for (;;) {
      std::deque<std::unique_ptr<Transfer>> fresh;
      {
        std::lock_guard lock(mutex);
        if (stopping) return;
        fresh.swap(incoming);
      }
      for (auto& transfer : fresh) begin(std::move(transfer));
      int running = 0;
      if (const CURLMcode performed = curl_multi_perform(multi, &running); performed != CURLM_OK) {
        failActive("curl_multi_perform", performed);
      }
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
      }
      // curl shortens the wait for its own timers (a transfer's time-out, a retry); a new request
      // or the destructor wakes it. Idle, the thread sleeps without waking.
      if (const CURLMcode polled = curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr); polled != CURLM_OK) {
        failActive("curl_multi_poll", polled);
        // The wait did not happen: pause before the next round, so a broken handle does not spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
  }
};

Result<std::unique_ptr<CurlHttpClient>> CurlHttpClient::create(CurlHttpOptions options) {
  if (!options.executor) return fail("HTTP client: no executor for responses");
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return fail("HTTP client: curl init failed");
  auto worker = std::make_unique<Worker>();
  worker->options = std::move(options);
  worker->multi = curl_multi_init();
  if (worker->multi == nullptr) return fail("HTTP client: curl_multi_init failed");
  // Idle connections kept for reuse: enough for the prepared ones and a burst of requests.
  curl_multi_setopt(worker->multi, CURLMOPT_MAXCONNECTS, static_cast<long>(2 * kMaxPreparedConnections));
  worker->thread = std::thread([w = worker.get()] { w->run(); });
  return std::unique_ptr<CurlHttpClient>(new CurlHttpClient(std::move(worker)));
}

CurlHttpClient::CurlHttpClient(std::unique_ptr<Worker> worker) : worker_(std::move(worker)) {}

// Defined here because destroying the unique_ptr needs the complete Worker type.
CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::send(HttpRequest request, HttpCallback done) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->done = std::move(done);
  transfer->maxBody = worker_->options.maxBodyBytes;
  worker_->enqueue(std::move(transfer));
}

void CurlHttpClient::prepareConnections(const std::string& baseUrl, int count) {
  for (int i = 0; i < std::clamp(count, 0, kMaxPreparedConnections); ++i) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request.url = baseUrl;
    transfer->request.timeoutMs = kPrepareTimeoutMs;
    transfer->request.retryLimit = 1;
    transfer->prepareOnly = true;
    transfer->maxBody = 0;
    worker_->enqueue(std::move(transfer));
  }
}



}  // namespace wordgame
