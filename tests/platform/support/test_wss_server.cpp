#include "test_wss_server.h"

#include <openssl/ssl.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace wordgame::testing {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

namespace {

struct Session : std::enable_shared_from_this<Session> {
  Session(tcp::socket socket, ssl::context& tls, TestWssServer::Impl& server) : ws(std::move(socket), tls), server(server) {}

  websocket::stream<boost::asio::ssl::stream<beast::tcp_stream>> ws;  // Asio's TLS stream: cheaper to compile
  TestWssServer::Impl& server;
  beast::flat_buffer buffer;
  std::deque<std::string> outgoing;
  bool open = false;

  void run();
  void read();
  void write(std::string text);
  void writeNext();
  void drop() {
    beast::error_code ignored;
    beast::get_lowest_layer(ws).socket().close(ignored);
  }
};

}  // namespace

struct TestWssServer::Impl {
  TestWssOptions options;
  net::io_context io{1};
  ssl::context tls{ssl::context::tls_server};
  tcp::acceptor acceptor{io};
  std::thread thread;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::vector<std::string> received;
  std::size_t sessionCount = 0;
  std::size_t openCount = 0;
  std::string lastTarget, lastServerName, lastTlsVersion;
  // Held until the server stops, so a session that never reads stays connected. io thread only.
  std::vector<std::shared_ptr<Session>> sessions;

  void accept() {
    acceptor.async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
      if (ec) return;
      auto session = std::make_shared<Session>(std::move(socket), tls, *this);
      sessions.push_back(session);
      session->run();
      accept();
    });
  }

  template <class Change>
  void update(Change change) {
    std::lock_guard lock(mutex);
    change();
    changed.notify_all();
  }

  template <class T>
  T snapshot(const T& field) const {
    std::lock_guard lock(mutex);
    return field;
  }

  template <class Predicate>
  bool waitFor(Predicate holds, std::chrono::seconds limit) const {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, holds);
  }

  template <class Action>
  void forEachSession(Action action) {
    net::post(io, [this, action] {
      for (auto& session : sessions)
        net::post(session->ws.get_executor(), [session, action] { action(*session); });
    });
  }
};

namespace {

void Session::run() {
  beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(20));
  ws.next_layer().async_handshake(ssl::stream_base::server, [self = shared_from_this()](beast::error_code ec) {
    if (ec) return;
    SSL* ssl = self->ws.next_layer().native_handle();
    const char* name = SSL_get_servername(ssl, TLSEXT_NAMETYPE_host_name);
    const std::string version = SSL_get_version(ssl);
    self->server.update([&] {
      self->server.lastServerName = name != nullptr ? name : "";
      self->server.lastTlsVersion = version;
    });
    beast::get_lowest_layer(self->ws).expires_never();
    self->ws.read_message_max(self->server.options.maxMessageBytes);
    auto request = std::make_shared<websocket::request_type>();
    auto buffer = std::make_shared<beast::flat_buffer>();
    beast::http::async_read(self->ws.next_layer(), *buffer, *request,
                            [self, request, buffer](beast::error_code ec, std::size_t) {
      if (ec) return;
      const std::string target(request->target());
      self->ws.async_accept(*request, [self, target](beast::error_code ec) {
        if (ec) return;
        self->open = true;
        self->server.update([&] {
          ++self->server.sessionCount;
          ++self->server.openCount;
          self->server.lastTarget = target;
        });
        if (!self->server.options.greeting.empty()) self->write(self->server.options.greeting);
        if (self->server.options.readMessages) {
          self->read();
        }
      });
    });
  });
}

void Session::read() {
  ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
    if (ec) {
      if (self->open) self->server.update([&] { --self->server.openCount; });
      self->open = false;
      return;
    }
    std::string text = beast::buffers_to_string(self->buffer.data());
    self->buffer.consume(self->buffer.size());
    if (self->server.options.echo) self->write(text);
    self->server.update([&] { self->server.received.push_back(std::move(text)); });
    self->read();
  });
}

void Session::write(std::string text) {
  if (!open) return;
  outgoing.push_back(std::move(text));
  if (outgoing.size() == 1) writeNext();
}

void Session::writeNext() {
  ws.async_write(net::buffer(outgoing.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
    if (ec) return;
    self->outgoing.pop_front();
    if (!self->outgoing.empty()) self->writeNext();
  });
}

}  // namespace

TestWssServer::TestWssServer(const TestPki& pki, TestWssOptions options) : impl_(std::make_shared<Impl>()) {
  Impl& impl = *impl_;
  impl.options = std::move(options);
  SSL_CTX_set_min_proto_version(impl.tls.native_handle(),
                                impl.options.minTlsVersion != 0 ? impl.options.minTlsVersion : TLS1_2_VERSION);
  impl.tls.use_certificate_chain(net::buffer(pki.serverCertPem));
  impl.tls.use_private_key(net::buffer(pki.serverKeyPem), ssl::context::pem);
  const tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), impl.options.port);
  impl.acceptor.open(endpoint.protocol());
  impl.acceptor.set_option(net::socket_base::reuse_address(true));
  impl.acceptor.bind(endpoint);
  impl.acceptor.listen();
  impl.accept();
  impl.thread = std::thread([&impl] { impl.io.run(); });
}

TestWssServer::~TestWssServer() { stop(); }

unsigned short TestWssServer::port() const { return impl_->acceptor.local_endpoint().port(); }

std::string TestWssServer::url(const std::string& target) const {
  return "wss://127.0.0.1:" + std::to_string(port()) + target;
}

std::vector<std::string> TestWssServer::received() const { return impl_->snapshot(impl_->received); }

bool TestWssServer::waitForReceived(std::size_t count, std::chrono::seconds limit) const {
  return impl_->waitFor([&] { return impl_->received.size() >= count; }, limit);
}

bool TestWssServer::waitForSessions(std::size_t count, std::chrono::seconds limit) const {
  return impl_->waitFor([&] { return impl_->sessionCount >= count; }, limit);
}

bool TestWssServer::waitForNoOpenSessions(std::chrono::seconds limit) const {
  return impl_->waitFor([&] { return impl_->openCount == 0; }, limit);
}

std::size_t TestWssServer::sessions() const { return impl_->snapshot(impl_->sessionCount); }

std::string TestWssServer::lastTarget() const { return impl_->snapshot(impl_->lastTarget); }

std::string TestWssServer::lastServerName() const { return impl_->snapshot(impl_->lastServerName); }

std::string TestWssServer::lastTlsVersion() const { return impl_->snapshot(impl_->lastTlsVersion); }

void TestWssServer::sendToAll(const std::string& text) {
  impl_->forEachSession([text](Session& session) { session.write(text); });
}

void TestWssServer::closeAll(unsigned short code) {
  impl_->forEachSession([code](Session& session) {
    if (!session.open) return;
    session.ws.async_close(websocket::close_reason(code), [](beast::error_code) {});
  });
}

void TestWssServer::closeAndDropAll(unsigned short code) {
  impl_->forEachSession([code](Session& session) {
    if (!session.open) return;
    // A server's frame is unmasked: FIN + close opcode, a two-byte payload holding the code.
    auto frame = std::make_shared<std::string>(std::string{'\x88', '\x02', static_cast<char>(code >> 8),
                                                           static_cast<char>(code & 0xFF)});
    auto self = session.shared_from_this();
    net::async_write(session.ws.next_layer(), net::buffer(*frame),
                     [self, frame](beast::error_code, std::size_t) { self->drop(); });
  });
}

void TestWssServer::stop() {
  Impl& impl = *impl_;
  if (!impl.thread.joinable()) return;
  net::post(impl.io, [&impl] {
    beast::error_code ignored;
    impl.acceptor.close(ignored);
    for (auto& session : impl.sessions) net::post(session->ws.get_executor(), [session] { session->drop(); });
  });
  // Dropped sockets end every pending operation; then the io context runs out of work.
  impl.thread.join();
}

}  // namespace wordgame::testing
