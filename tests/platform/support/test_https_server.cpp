/*
 * Runs a loopback TLS server whose accept thread gives each connection a thread of its own, which
 * either serves one request or holds the socket open. Serving reads the request, records it, asks
 * the current handler for a reply and writes it back. The threads and the public methods share
 * their state in Impl under one mutex. Stopping sets a flag, wakes blocked threads and joins them,
 * and the TLS context is freed after that.
 */
#include "test_https_server.h"

#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <stdexcept>

namespace wordgame::testing {

// The mutex guards the members below it apart from the condition variables. The context and
// listenFd are set before the accept thread starts, so the threads read them without the lock.
struct TestHttpsServer::Impl {
  SSL_CTX* context = nullptr;
  int listenFd = -1;
  std::thread acceptThread;
  mutable std::mutex mutex;
  std::condition_variable stopped;
  mutable std::condition_variable accepted;
  bool stopping = false;
  std::size_t toHold = 0;
  std::size_t acceptedCount = 0;
  Handler handler;
  std::vector<TestHttpRequest> seen;
  std::vector<std::thread> connections;
  // Sockets that stop() may shut down. A thread removes its descriptor under the lock before
  // closing it, so stop() cannot hit a number the system has reused.
  std::vector<int> openFds;

  // A held connection: open, never answered, until the server stops.
  void hold(int fd) {
    {
      std::unique_lock lock(mutex);
      stopped.wait(lock, [this] { return stopping; });
      std::erase(openFds, fd);
    }
    close(fd);
  }

  // A failed handshake, for instance when the client rejects the certificate, counts as an
  // accepted connection but records no request. SSL_set_fd leaves the socket's ownership here, so
  // it is closed separately after SSL_free.
  void serve(int fd) {
    SSL* ssl = SSL_new(context);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) handle(ssl);
    SSL_free(ssl);
    {
      std::lock_guard lock(mutex);
      std::erase(openFds, fd);
    }
    close(fd);
  }

  static std::string lower(std::string text) {
    // tolower is undefined for negative values, hence the cast through unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }

  void handle(SSL* ssl) {
    std::string data;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    // Searches the whole buffer again after each read, so a blank line split across two reads is
    // still found. Headers that pass 1 MiB without ending drop the connection.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
      int got = SSL_read(ssl, buffer, sizeof buffer);
      if (got <= 0 || data.size() > (1u << 20)) return;
      data.append(buffer, static_cast<std::size_t>(got));
    }
    TestHttpRequest request;
    std::size_t lineEnd = data.find("\r\n");
    std::string first = data.substr(0, lineEnd);
    // For "GET /api/launch HTTP/1.1" the spaces are at 3 and 15, so the target is the 11
    // characters from position 4.
    std::size_t space1 = first.find(' ');
    std::size_t space2 = first.find(' ', space1 + 1);
    request.method = first.substr(0, space1);
    request.target = first.substr(space1 + 1, space2 - space1 - 1);
    std::size_t position = lineEnd + 2;
    // The last header's line break starts at headerEnd, so the step past it ends the loop. A
    // repeated name keeps its last value.
    while (position < headerEnd) {
      std::size_t next = data.find("\r\n", position);
      std::string line = data.substr(position, next - position);
      std::size_t colon = line.find(':');
      if (colon != std::string::npos) {
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        request.headers[lower(line.substr(0, colon))] = value;
      }
      position = next + 2;
    }
    std::size_t length = 0;
    if (auto it = request.headers.find("content-length"); it != request.headers.end())
      length = std::stoul(it->second);
    // Reads may already have taken in part of the body, so the loop below fetches just the
    // remainder. Without Content-Length the expected length is 0 and nothing more is read.
    request.body = data.substr(headerEnd + 4);
    while (request.body.size() < length) {
      int got = SSL_read(ssl, buffer, sizeof buffer);
      if (got <= 0) return;
      request.body.append(buffer, static_cast<std::size_t>(got));
    }
    Handler current;
    {
      // Recorded before the handler runs, so hanging requests are counted too. The handler is
      // copied and called outside the lock, so it may call requests() or setHandler() without
      // deadlock; it can run on several threads at once.
      std::lock_guard lock(mutex);
      seen.push_back(request);
      current = handler;
    }
    TestHttpReply reply = current ? current(request) : TestHttpReply{404, "", "text/plain", false};
    if (reply.hang) {
      std::unique_lock lock(mutex);
      stopped.wait(lock, [this] { return stopping; });
      return;
    }
    std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n" +
                           "Content-Type: " + reply.contentType + "\r\n" +
                           "Content-Length: " + std::to_string(reply.body.size()) + "\r\n" +
                           "Connection: close\r\n\r\n" + reply.body;
    SSL_write(ssl, response.data(), static_cast<int>(response.size()));
    SSL_shutdown(ssl);
  }

  void acceptLoop() {
    for (;;) {
      int fd = accept(listenFd, nullptr, nullptr);
      // Taken after accept returns, so the blocking wait does not hold the lock. Checking the flag
      // and registering the socket and its thread happen in one locked step: stop() either finds
      // the connection or it is closed here.
      std::lock_guard lock(mutex);
      if (stopping) {
        if (fd >= 0) close(fd);
        return;
      }
      if (fd < 0) continue;
      openFds.push_back(fd);
      ++acceptedCount;
      accepted.notify_all();
      if (toHold > 0) {
        --toHold;
        connections.emplace_back([this, fd] { hold(fd); });
      } else {
        connections.emplace_back([this, fd] { serve(fd); });
      }
    }
  }
};

namespace {

void loadPem(SSL_CTX* context, const TestPki& pki) {
  BIO* certBio = BIO_new_mem_buf(pki.serverCertPem.data(), static_cast<int>(pki.serverCertPem.size()));
  X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
  BIO_free(certBio);
  BIO* keyBio = BIO_new_mem_buf(pki.serverKeyPem.data(), static_cast<int>(pki.serverKeyPem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
  BIO_free(keyBio);
  if (cert == nullptr || key == nullptr || SSL_CTX_use_certificate(context, cert) != 1 ||
      SSL_CTX_use_PrivateKey(context, key) != 1)
    throw std::runtime_error("test server: bad certificate or key");
  // The context holds its own references to both, so the local ones are released.
  X509_free(cert);
  EVP_PKEY_free(key);
}

}  // namespace

TestHttpsServer::TestHttpsServer(const TestPki& pki, Handler handler) : impl_(std::make_unique<Impl>()) {
  // A client that gives up mid-answer closes its socket; writing to it must fail with EPIPE in
  // this server, not kill the whole test process with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  impl_->handler = std::move(handler);
  impl_->context = SSL_CTX_new(TLS_server_method());
  loadPem(impl_->context, pki);
  impl_->listenFd = socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  setsockopt(impl_->listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below reads back which one.
  address.sin_port = 0;
  if (bind(impl_->listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(impl_->listenFd, 64) != 0)
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  socklen_t size = sizeof address;
  getsockname(impl_->listenFd, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  // Started last, because the loop uses the listening socket, the context and the handler at once.
  impl_->acceptThread = std::thread([impl = impl_.get()] { impl->acceptLoop(); });
}

TestHttpsServer::~TestHttpsServer() {
  // Joins the connection threads first, since they create their TLS sessions from this context.
  stop();
  SSL_CTX_free(impl_->context);
}

// A later call returns at once, so a test may stop the server before the destructor does. It must
// not be called from a handler, because that thread would wait to join itself.
void TestHttpsServer::stop() {
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->stopping) return;
    impl_->stopping = true;
    // Shutting down unblocks threads waiting in a TLS read; each thread still closes its own
    // socket.
    for (int fd : impl_->openFds) shutdown(fd, SHUT_RDWR);
  }
  impl_->stopped.notify_all();
  shutdown(impl_->listenFd, SHUT_RDWR);
  // Joined before the descriptor is closed, so accept cannot run on a reused number, and before
  // the swap below, so no further connection threads can be added.
  impl_->acceptThread.join();
  close(impl_->listenFd);
  {
    std::lock_guard lock(impl_->mutex);
    connections.swap(impl_->connections);
  }
  // Joined without the lock, because the threads need it to finish.
  for (auto& thread : connections) thread.join();
}

std::vector<TestHttpRequest> TestHttpsServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->seen;
}

std::size_t TestHttpsServer::countTarget(const std::string& target) const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<std::size_t>(std::count_if(impl_->seen.begin(), impl_->seen.end(),
                                                [&](const auto& r) { return r.target == target; }));
}

void TestHttpsServer::holdConnections(std::size_t count) {
  std::lock_guard lock(impl_->mutex);
  // Sets the count rather than adding to it; 0 cancels holds not yet used.
  impl_->toHold = count;
}

std::size_t TestHttpsServer::acceptedConnections() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->acceptedCount;
}

bool TestHttpsServer::waitForConnections(std::size_t count, std::chrono::seconds limit) const {
  std::unique_lock lock(impl_->mutex);
  // The condition is tested before waiting, so a count already reached returns true immediately.
  return impl_->accepted.wait_for(lock, limit, [&] { return impl_->acceptedCount >= count; });
}

// Requests that have already copied the old handler finish with it.
void TestHttpsServer::setHandler(Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->handler = std::move(handler);
}

}  // namespace wordgame::testing
