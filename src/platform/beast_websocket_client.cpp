#include "platform/beast_websocket_client.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <charconv>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace wordgame {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

namespace {

constexpr const char* kNotOpen = "the connection is not open";

bool hasBlankOrControl(const std::string& text) {
  for (char c : text) {
    // The cast keeps bytes from 0x80 up from looking negative and being taken for control
    // characters.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return true;
  }
  return false;
}

bool isIpLiteral(const std::string& host) {
  beast::error_code ec;
  net::ip::make_address(host, ec);
  return !ec;
}

std::string bracketed(const std::string& host) {
  // The port is stored apart, so a colon in the host marks an IPv6 literal, which needs brackets
  // wherever a port follows it.
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

using Strand = net::strand<net::io_context::executor_type>;
// Asio's own TLS stream rather than Beast's ssl_stream wrapper: the wrapper only gathers a frame's
// buffers into one TLS record, and compiling its extra layer of operations costs a third of this
// unit's build time.
using Stream = websocket::stream<ssl::stream<beast::tcp_stream>>;

// A ping waiting for its answer. `done` gets true for a pong and false when the deadline passes or
// the connection ends first; once the client is being destroyed it is not called.
struct PendingPing {
  std::function<void(bool)> done;
  std::unique_ptr<net::steady_timer> deadline;
};

// One connection attempt and, when it succeeds, the open connection. A new one is made for every
// connect, so handlers of an older attempt can never act on a newer one; every handler holds a
// shared_ptr to its connection and first checks `finished`.
struct Connection {
  // tls is declared before ws because members are initialised in declaration order and ws is built
  // from the context. The buffer may hold one byte more than the limit, which lets readNext() tell
  // a message that is too long from one that fits exactly.
  Connection(Strand& strand, std::unique_ptr<ssl::context> context, std::size_t maxMessageBytes)
      : tls(std::move(context)), resolver(strand), ws(strand, *tls), stageTimer(strand), buffer(maxMessageBytes + 1) {}

  std::unique_ptr<ssl::context> tls;  // made for this attempt: the CA file is read afresh
  tcp::resolver resolver;
  Stream ws;
  net::steady_timer stageTimer;  // the deadline of the current stage
  beast::flat_buffer buffer;
  std::deque<std::string> outgoing;  // front() is the write in flight
  // Ordered by id, so answerPings() can settle a whole range of them.
  std::map<std::uint64_t, PendingPing> pings;
  // Ids waiting for their turn to be written. One whose deadline has passed meanwhile is still
  // sent.
  std::deque<std::uint64_t> pingsToSend;
  bool controlBusy = false;  // a ping or the close frame is being written (one at a time)
  bool open = false;
  bool finished = false;
  bool timedOut = false;
  bool closeWanted = false;  // close() was called: whatever ends the connection now is normal
  bool closeStarted = false;
};

// TLS 1.2 only, peer verification against `caFile` or the system store. Made for every attempt,
// so a CA file that appears later (the local server writes it on its first start) is used.
Result<std::unique_ptr<ssl::context>> makeTlsContext(const std::string& caFile) {
  auto tls = std::make_unique<ssl::context>(ssl::context::tls_client);
  SSL_CTX_set_min_proto_version(tls->native_handle(), TLS1_2_VERSION);
  SSL_CTX_set_max_proto_version(tls->native_handle(), TLS1_2_VERSION);
  // Without this a client context would finish the handshake even when the certificate chain does
  // not verify.
  tls->set_verify_mode(ssl::verify_peer);
  beast::error_code ec;
  if (caFile.empty()) {
    tls->set_default_verify_paths(ec);
    if (ec) return fail("cannot use the system trust store: " + ec.message());
  } else {
    tls->load_verify_file(caFile, ec);
    if (ec) return fail("cannot read the CA file " + caFile + ": " + ec.message());
  }
  return tls;
}

}  // namespace

std::string WebSocketAddress::loggable() const {
  // The query is cut off so that whatever it carries stays out of the log.
  const std::string path = target.substr(0, target.find_first_of("?#"));
  return "wss://" + bracketed(host) + ":" + port + path;
}

// Splits the address into host, port and request target. A host followed by :8443/play?x=1#top
// gives port 8443 and target /play?x=1. The host is stored without brackets, the form that
// isIpLiteral() and the resolver take.
Result<WebSocketAddress> parseWebSocketAddress(const std::string& url) {
  constexpr std::string_view scheme = "wss://";
  if (!url.starts_with(scheme)) return fail("the WebSocket address must start with wss://");
  if (hasBlankOrControl(url)) return fail("the WebSocket address contains a blank or control character");
  const std::string rest = url.substr(scheme.size());
  const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  const std::string authority = rest.substr(0, authorityEnd);
  WebSocketAddress address;
  std::string portText;
  if (authority.find('@') != std::string::npos) return fail("the WebSocket address must not carry user information");
  if (authority.starts_with("[")) {
    const std::size_t close = authority.find(']');
    if (close == std::string::npos) return fail("the WebSocket address has an unclosed [");
    address.host = authority.substr(1, close - 1);
    const std::string after = authority.substr(close + 1);
    if (!after.empty() && !after.starts_with(":")) return fail("the WebSocket address has text after ]");
    if (!after.empty()) portText = after.substr(1);
  } else {
    const std::size_t colon = authority.rfind(':');
    address.host = authority.substr(0, colon);
    if (colon != std::string::npos) portText = authority.substr(colon + 1);
  }
  if (address.host.empty()) return fail("the WebSocket address has no host");
  // No port, or a colon with nothing after it, means the standard TLS port.
  if (portText.empty()) {
    address.port = "443";
  } else {
    unsigned port = 0;
    auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The whole text must be digits: from_chars stops at the first other character, and `end` then
    // falls short. Going through a number also normalises the port, so 0443 is stored as 443.
    if (error != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535)
      return fail("the WebSocket address has a bad port");
    address.port = std::to_string(port);
  }
  std::string target = rest.substr(authorityEnd);
  // A fragment is not sent to the server. A target that is empty or starts with the query gets its
  // slash next, so ?x=1 becomes /?x=1.
  target = target.substr(0, target.find('#'));
  if (!target.starts_with("/")) target.insert(0, "/");
  address.target = target;
  return address;
}

struct BeastWebSocketClient::Impl {
  WebSocketOptions options;
  WebSocketAddress address;
  net::io_context io{1};
  Strand strand{net::make_strand(io)};
  // Keeps io.run() from returning while there is nothing to do, as before the first connect();
  // shutdown() releases it so that the thread can end.
  net::executor_work_guard<net::io_context::executor_type> work{io.get_executor()};
  std::thread thread;

  // Notifications waiting in the executor hold a weak reference and are dropped once the client
  // is gone. Reset and checked on the executor's thread only.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  // notify() copies this weak pointer on the io thread, so it does not touch `alive` itself, which
  // shutdown() resets on another thread.
  std::weak_ptr<int> aliveToken = alive;
  std::atomic<bool> stopping{false};

  // The state callers see, written under stateMutex on any thread.
  mutable std::mutex stateMutex;
  std::atomic<WebSocketState> state{WebSocketState::Closed};
  bool connectAfterClose = false;  // connect() while closing: start again once closed

  // Strand only.
  WebSocketHandlers handlers;
  std::shared_ptr<Connection> current;
  std::uint64_t lastPingId = 0;

  explicit Impl(WebSocketOptions givenOptions, WebSocketAddress givenAddress)
      : options(std::move(givenOptions)), address(std::move(givenAddress)) {}

  void log(const std::string& line) const {
    // Called on the io thread, so the log function given in the options has to accept calls from
    // there.
    if (options.log) options.log(line);
  }

  void notify(std::function<void()> task) {
    if (stopping) return;
    options.executor([token = aliveToken, task = std::move(task)] {
      if (token.lock()) task();
    });
  }

  // --- connecting, one stage after the other, each under its own deadline ---

  void armStage(const std::shared_ptr<Connection>& conn) {
    // Setting a new expiry cancels the wait of the stage before, whose handler then gets an error
    // code and returns. On a real timeout the handler does not finish the connection itself: it
    // closes the socket, the pending operation fails, and fail() reports "timed out" because of
    // the flag.
    conn->stageTimer.expires_after(options.handshakeTimeout);
    conn->stageTimer.async_wait([conn](beast::error_code ec) {
      if (ec || conn->finished) return;
      conn->timedOut = true;
      conn->resolver.cancel();
      beast::error_code ignored;
      beast::get_lowest_layer(conn->ws).socket().close(ignored);
    });
  }

  void startConnection() {
    if (stopping) return;
    auto tls = makeTlsContext(options.caFile);
    // When the CA cannot be loaded, a bare context stands in just so that a Connection exists; the
    // failure can then go through finish() and produce the same state change and notifications as
    // others.
    auto context = tls.ok() ? std::move(tls).value() : std::make_unique<ssl::context>(ssl::context::tls_client);
    auto conn = std::make_shared<Connection>(strand, std::move(context), options.maxMessageBytes);
    current = conn;
    log("WebSocket: connecting to " + address.loggable());
    if (!tls.ok()) return finish(conn, "TLS: " + tls.error().message);
    armStage(conn);
    conn->resolver.async_resolve(
        address.host, address.port,
        [this, conn](beast::error_code ec, tcp::resolver::results_type results) {
          if (conn->finished) return;
          if (ec) return fail(conn, ec, "resolve");
          armStage(conn);
          beast::get_lowest_layer(conn->ws).async_connect(
              results, [this, conn](beast::error_code ec, const tcp::endpoint&) { onTcpConnected(conn, ec); });
        });
  }

  void onTcpConnected(const std::shared_ptr<Connection>& conn, beast::error_code ec) {
    if (conn->finished) return;
    if (ec) return fail(conn, ec, "connect");
    SSL* ssl = conn->ws.next_layer().native_handle();
    bool named = false;
    // The expected name has to be set before the handshake. Chain verification alone would accept
    // a valid certificate that was issued for a different host.
    if (isIpLiteral(address.host)) {
      named = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), address.host.c_str()) == 1;
    } else {
      // SNI is for host names only; an IP address is checked against the IP entries instead.
      named = SSL_set_tlsext_host_name(ssl, address.host.c_str()) == 1 &&
              SSL_set1_host(ssl, address.host.c_str()) == 1;
      // A certificate name such as w*.host does not match; the star has to stand for the whole
      // label.
      SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    }
    if (!named) return finish(conn, "TLS: cannot set the expected host name");
    armStage(conn);
    conn->ws.next_layer().async_handshake(ssl::stream_base::client, [this, conn](beast::error_code ec) {
      if (conn->finished) return;
      if (ec) return fail(conn, ec, "TLS handshake");
      startWebSocketHandshake(conn);
    });
  }

  void startWebSocketHandshake(const std::shared_ptr<Connection>& conn) {
    armStage(conn);
    conn->ws.set_option(websocket::stream_base::decorator(
        [](websocket::request_type& request) { request.set(beast::http::field::user_agent, "wordgame"); }));
    conn->ws.read_message_max(0);  // no limit of Beast's own: readNext bounds the message size
    conn->ws.text(true);
    Connection* raw = conn.get();  // the callback lives inside the connection: no owning capture
    // Beast calls this while a read is running, so pongs are noticed only because readNext() keeps
    // a read pending.
    conn->ws.control_callback([this, raw](websocket::frame_type kind, beast::string_view payload) {
      if (kind == websocket::frame_type::pong) onPong(*raw, payload);
    });
    conn->ws.async_handshake(bracketed(address.host) + ":" + address.port, address.target,
                             [this, conn](beast::error_code ec) {
                               if (conn->finished) return;
                               if (ec) return fail(conn, ec, "WebSocket handshake");
                               onOpen(conn);
                             });
  }

  void onOpen(const std::shared_ptr<Connection>& conn) {
    conn->stageTimer.cancel();
    // Set before the state is examined: if close() is already waiting on the strand, startClose()
    // then sees an open connection and performs the closing handshake instead of just dropping the
    // socket.
    conn->open = true;
    {
      std::lock_guard lock(stateMutex);
      if (state == WebSocketState::Closing) {
        // close() came while connecting; its task on the strand closes this connection next.
        return;
      }
      state = WebSocketState::Open;
    }
    log("WebSocket: open " + address.loggable());
    if (handlers.onOpen) notify(handlers.onOpen);
    readNext(conn);
  }

  // --- the open connection ---

  // Reads a message piece by piece into a buffer that never grows past the limit, so a peer that
  // announces a huge frame gets the connection dropped, not an allocation of that size.
  void readNext(const std::shared_ptr<Connection>& conn) {
    // With a limit of 1000 the buffer may reach 1001 bytes, and that last byte proves the message
    // too long. Reading goes on only while the size is within the limit, so the room is at least
    // 1.
    const std::size_t room = options.maxMessageBytes + 1 - conn->buffer.size();
    conn->ws.async_read_some(conn->buffer, room, [this, conn](beast::error_code ec, std::size_t) {
      if (conn->finished) return;
      if (ec) return onReadEnded(conn, ec);
      if (stopping) return;
      if (conn->buffer.size() > options.maxMessageBytes) {
        return finish(conn, "inbound message larger than " + std::to_string(options.maxMessageBytes) +
                                " bytes; closing the connection");
      }
      // A message can arrive in several pieces; they collect in the buffer until the last one is
      // in.
      if (!conn->ws.is_message_done()) return readNext(conn);
      const std::string text = beast::buffers_to_string(conn->buffer.data());
      conn->buffer.consume(conn->buffer.size());
      // Runs directly on the io thread, not through the executor, and the next read waits for its
      // return, so a slow handler holds up reads, writes and pings alike.
      if (handlers.onMessage) handlers.onMessage(text);
      if (!conn->finished) readNext(conn);
    });
  }

  void onReadEnded(const std::shared_ptr<Connection>& conn, beast::error_code ec) {
    // A close frame was read even when the read ends with another error: a server that drops
    // the connection right after its close leaves the answer to it unwritable ("Broken pipe").
    // The close frame says how the connection ended.
    const bool closeFrameRead = conn->ws.reason().code != websocket::close_code::none;
    if (ec == websocket::error::closed || closeFrameRead) {
      const auto reason = conn->ws.reason();
      if (conn->closeWanted || reason.code == websocket::close_code::normal) return finish(conn, std::nullopt);
      return finish(conn, "closed by the server with code " + std::to_string(reason.code));
    }
    fail(conn, ec, "read");
  }

  void enqueue(std::string text) {
    auto conn = current;
    // Closed meanwhile: the text is dropped and the close notification tells the owner.
    if (!conn || !conn->open || conn->finished || conn->closeWanted) return;
    conn->outgoing.push_back(std::move(text));
    // Beast allows one write at a time. A size of 1 means that nothing was in flight, so the write
    // starts here; otherwise the running write picks this text up when it completes.
    if (conn->outgoing.size() == 1) writeNext(conn);
  }

  void writeNext(const std::shared_ptr<Connection>& conn) {
    conn->ws.async_write(net::buffer(conn->outgoing.front()), [this, conn](beast::error_code ec, std::size_t) {
      if (conn->finished) return;
      if (ec) {
        if (conn->closeWanted) return;  // the close ends the connection
        return fail(conn, ec, "write");
      }
      // Removed only after completion, because the write uses the string's own memory without
      // copying it.
      conn->outgoing.pop_front();
      if (!conn->outgoing.empty()) writeNext(conn);
    });
  }

  void startPing(std::chrono::milliseconds wait, std::function<void(bool)> done) {
    auto conn = current;
    // With no usable connection the ping is answered false at once instead of waiting for its
    // deadline.
    if (!conn || !conn->open || conn->finished || conn->closeWanted) {
      if (!stopping) done(false);
      return;
    }
    const std::uint64_t id = ++lastPingId;
    // The deadline runs from now and so includes the time the ping spends queued behind other
    // control frames.
    auto deadline = std::make_unique<net::steady_timer>(strand, wait);
    deadline->async_wait([this, conn, id](beast::error_code ec) {
      if (!ec) answerPings(*conn, id, id, false);
    });
    conn->pings.emplace(id, PendingPing{std::move(done), std::move(deadline)});
    conn->pingsToSend.push_back(id);
    pumpControl(conn);
  }

  // Beast writes one control frame at a time: pings wait for each other and for the close.
  void pumpControl(const std::shared_ptr<Connection>& conn) {
    if (conn->controlBusy || conn->finished) return;
    // Checked before the ping queue, so a wanted close overtakes pings not yet sent; finish()
    // answers those with false.
    if (conn->closeWanted) {
      if (conn->closeStarted) return;
      conn->closeStarted = true;
      conn->controlBusy = true;
      // The closing handshake gets a deadline too, so a peer that does not reply cannot keep the
      // connection in Closing.
      armStage(conn);
      conn->ws.async_close(websocket::close_code::normal, [this, conn](beast::error_code ec) {
        if (conn->finished) return;
        if (ec) log("WebSocket: close: " + std::string(conn->timedOut ? "timed out" : ec.message()));
        finish(conn, std::nullopt);
      });
      return;
    }
    if (conn->pingsToSend.empty()) return;
    const std::string payload = std::to_string(conn->pingsToSend.front());
    conn->pingsToSend.pop_front();
    conn->controlBusy = true;
    conn->ws.async_ping(websocket::ping_data(payload.c_str()), [this, conn](beast::error_code ec) {
      if (conn->finished) return;
      conn->controlBusy = false;
      // A ping that fails while a close is wanted is ignored, and the next call starts the close
      // that was waiting for this frame.
      if (ec && !conn->closeWanted) return fail(conn, ec, "ping");
      pumpControl(conn);
    });
  }

  // A pong names the ping it answers; a peer may answer only the newest of several pings, so it
  // answers every older ping still waiting too.
  void onPong(Connection& conn, beast::string_view payload) {
    std::uint64_t id = 0;
    auto [end, error] = std::from_chars(payload.data(), payload.data() + payload.size(), id);
    // Only a payload that is a number from end to end can name one of our pings; other pongs are
    // ignored.
    if (error != std::errc() || end != payload.data() + payload.size()) return;
    // Ids start at 1, so the range from 0 covers the older ones. With pings 4, 5 and 6 waiting, a
    // pong for 5 settles 4 and 5 and leaves 6 to its own deadline.
    answerPings(conn, 0, id, true);
  }

  void answerPings(Connection& conn, std::uint64_t first, std::uint64_t last, bool answered) {
    for (auto it = conn.pings.lower_bound(first); it != conn.pings.end() && it->first <= last;) {
      // The callback is moved out and the entry erased before the call, so a ping is answered
      // once, whether the pong, the deadline or the end of the connection comes first.
      auto done = std::move(it->second.done);
      it->second.deadline->cancel();
      it = conn.pings.erase(it);
      if (!stopping) done(answered);
    }
  }

  void startClose() {
    auto conn = current;
    if (!conn || conn->finished) {
      std::lock_guard lock(stateMutex);
      // The connection ended before this task ran. Only Closing is moved on; another state belongs
      // to a later step and is left alone.
      if (state == WebSocketState::Closing) state = WebSocketState::Closed;
      return;
    }
    conn->closeWanted = true;
    if (!conn->open) return finish(conn, std::nullopt);  // an attempt in progress is abandoned
    pumpControl(conn);
  }

  // --- the end of a connection, whatever ended it ---

  void fail(const std::shared_ptr<Connection>& conn, beast::error_code ec, const std::string& stage) {
    // Once close() was called, an error of a pending operation is just the expected end and is not
    // reported.
    if (conn->closeWanted) return finish(conn, std::nullopt);
    std::string reason = stage + ": " + (conn->timedOut ? std::string("timed out") : ec.message());
    if (stage == "TLS handshake") {
      // The TLS error alone seldom says what was wrong with the certificate; the verification
      // result adds the reason.
      const long verify = SSL_get_verify_result(conn->ws.next_layer().native_handle());
      if (verify != X509_V_OK) reason += " (" + std::string(X509_verify_cert_error_string(verify)) + ")";
    }
    finish(conn, reason);
  }

  void finish(const std::shared_ptr<Connection>& conn, std::optional<std::string> error) {
    // Several pending operations can fail together. The first to arrive does the work and the rest
    // return here, so the notifications go out once per connection.
    if (conn->finished) return;
    conn->finished = true;
    conn->stageTimer.cancel();
    conn->resolver.cancel();
    beast::error_code ignored;
    beast::get_lowest_layer(conn->ws).socket().close(ignored);
    conn->outgoing.clear();
    // The connection can bring no more pongs, so the pings still waiting are answered false now
    // instead of at their deadlines.
    answerPings(*conn, 0, lastPingId, false);
    if (current == conn) current.reset();
    // During shutdown the cleanup above is enough: no state change, no notification and no new
    // attempt.
    if (stopping) return;
    // The state changes before the notifications leave, so an onClose that connects again is
    // never refused as "already connecting".
    bool again = false;
    {
      std::lock_guard lock(stateMutex);
      again = connectAfterClose;
      connectAfterClose = false;
      // With a connect() waiting, the state goes straight from Closing to Connecting, and the new
      // attempt starts below, after the notices of the old connection have been handed over.
      state = again ? WebSocketState::Connecting : WebSocketState::Closed;
    }
    if (error) log("WebSocket: " + *error);
    log("WebSocket: closed " + address.loggable());
    if (error && handlers.onError) notify([onError = handlers.onError, text = *error] { onError(text); });
    if (handlers.onClose) notify(handlers.onClose);
    if (again) startConnection();
  }

  void shutdown() {
    // The order matters. `stopping` is set before the posted finish(), so that finish() neither
    // notifies nor reconnects. Releasing the work guard lets io.run() return once the cancelled
    // handlers have drained, and the join makes sure none of them still uses this Impl when it is
    // destroyed.
    alive.reset();
    stopping = true;
    net::post(strand, [this] {
      if (current) finish(current, std::nullopt);
    });
    work.reset();
    if (thread.joinable()) thread.join();
  }
};

Result<std::unique_ptr<BeastWebSocketClient>> BeastWebSocketClient::create(WebSocketOptions options) {
  // notify() calls the executor without testing it, so a client without one is refused here.
  if (!options.executor) return fail("the WebSocket client needs an executor");
  auto address = parseWebSocketAddress(options.url);
  if (!address.ok()) return address.error();
  auto impl = std::make_unique<Impl>(std::move(options), std::move(address.value()));
  Impl* raw = impl.get();
  // Started last, when Impl is complete. The raw pointer stays valid because moving the unique_ptr
  // does not move the object it owns.
  impl->thread = std::thread([raw] { raw->io.run(); });
  return std::unique_ptr<BeastWebSocketClient>(new BeastWebSocketClient(std::move(impl)));
}

BeastWebSocketClient::BeastWebSocketClient(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Must not run on the io thread, for example inside onMessage or a ping callback, because
// shutdown() joins that thread.
BeastWebSocketClient::~BeastWebSocketClient() { impl_->shutdown(); }

void BeastWebSocketClient::setHandlers(WebSocketHandlers handlers) {
  // Posted like connect(), so handlers set before a connect() from the same thread are in place
  // when the attempt starts.
  net::post(impl_->strand, [impl = impl_.get(), handlers = std::move(handlers)]() mutable {
    impl->handlers = std::move(handlers);
  });
}

void BeastWebSocketClient::connect() {
  Impl& impl = *impl_;
  std::lock_guard lock(impl.stateMutex);
  if (impl.state == WebSocketState::Closing) {
    // The old connection still has to end; finish() sees the flag and starts the new attempt
    // itself.
    impl.connectAfterClose = true;
    return;
  }
  if (impl.state != WebSocketState::Closed) return;
  impl.state = WebSocketState::Connecting;
  // Posted while the lock is held, so tasks reach the strand in the same order as the state
  // changes of connect() and close().
  net::post(impl.strand, [raw = &impl] { raw->startConnection(); });
}

void BeastWebSocketClient::close() {
  Impl& impl = *impl_;
  std::lock_guard lock(impl.stateMutex);
  // A later close() withdraws a reconnect that was waiting for the current close to end.
  impl.connectAfterClose = false;
  if (impl.state != WebSocketState::Connecting && impl.state != WebSocketState::Open) return;
  impl.state = WebSocketState::Closing;
  net::post(impl.strand, [raw = &impl] { raw->startClose(); });
}

Result<void> BeastWebSocketClient::send(std::string text) {
  // The state is only a snapshot. Success means the text was handed over, not delivered; enqueue()
  // drops it if the connection has ended or a close has begun meanwhile.
  if (impl_->state != WebSocketState::Open) return fail(kNotOpen);
  net::post(impl_->strand, [impl = impl_.get(), text = std::move(text)]() mutable { impl->enqueue(std::move(text)); });
  return {};
}

void BeastWebSocketClient::ping(std::chrono::milliseconds wait, std::function<void(bool answered)> done) {
  // `done` is called on the io thread, also when the answer is an immediate false.
  net::post(impl_->strand, [impl = impl_.get(), wait, done = std::move(done)]() mutable {
    impl->startPing(wait, std::move(done));
  });
}

WebSocketState BeastWebSocketClient::state() const { return impl_->state; }

}  // namespace wordgame
