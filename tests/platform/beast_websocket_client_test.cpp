// The real WebSocket client against a small Beast WSS server on 127.0.0.1 with a CA made for this
// run. Waits are bounded by generous real-time limits that only a broken client reaches.
#include "platform/beast_websocket_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include "task_queue.h"
#include "test_pki.h"
#include "test_wss_server.h"

namespace wordgame {
namespace {

using namespace std::chrono_literals;
using testing::TaskQueue;
using testing::TestWssOptions;
using testing::TestWssServer;

// Placed in the URL query so that tests can search the whole log for it. Any match means that a
// query got logged.
constexpr const char* kToken = "s3cret-token-value";

// What one client reported: notifications in order (on the test thread, through the queue),
// messages with the thread they arrived on, and log lines.
struct Recorder {
  // Needs no lock: open, error and close come through the executor, so they run only while the
  // test itself is running the queue. Between two such runs the list stands still.
  std::vector<std::string> events;  // test thread only
  std::function<void()> afterClose;  // runs inside onClose, as a reconnecting owner would
  // Guards messages, messageThreads and logLines, which can be written from outside the test
  // thread. It is mutable so that the const allLogText() can lock it.
  mutable std::mutex mutex;
  std::vector<std::string> messages;
  // Runs parallel to messages: entry i is the thread that delivered messages[i]. Both are pushed
  // under one lock, so their lengths agree for any reader holding it.
  std::vector<std::thread::id> messageThreads;
  std::vector<std::string> logLines;
  std::condition_variable messageArrived;

  // The handlers capture this Recorder by pointer, so it must outlive the client. Tests declare
  // the recorder before the socket; locals are destroyed in reverse order, so the socket goes
  // first.
  WebSocketHandlers handlers() {
    return WebSocketHandlers{
        [this] { events.push_back("open"); },
        [this](const std::string& error) { events.push_back("error: " + error); },
        [this] {
          // Recorded before the hook runs, so whatever a reconnect started in the hook adds comes
          // after this close in the list.
          events.push_back("close");
          if (afterClose) afterClose();
        },
        [this](const std::string& text) {
          std::lock_guard lock(mutex);
          messages.push_back(text);
          messageThreads.push_back(std::this_thread::get_id());
          messageArrived.notify_all();
        }};
  }
  std::function<void(const std::string&)> log() {
    return [this](const std::string& line) {
      std::lock_guard lock(mutex);
      logLines.push_back(line);
    };
  }
  // Counts all messages since the recorder was made, not just new ones. The predicate covers a
  // message that came before the call as well as spurious wake-ups; after 20 s the result is
  // false.
  bool waitForMessages(std::size_t count) {
    std::unique_lock lock(mutex);
    return messageArrived.wait_for(lock, 20s, [&] { return messages.size() >= count; });
  }
  // Matches whole entries, so it suits "open" and "close". An error entry carries its text, and
  // counting plain "error" would give 0.
  std::size_t count(const std::string& event) const {
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), event));
  }
  std::string allLogText() const {
    std::lock_guard lock(mutex);
    std::string text;
    for (const auto& line : logLines) text += line + "\n";
    return text;
  }
};

// The certificates are shared by the whole suite, while each test gets its own queue. The queue is
// a member, so it outlives the sockets that tests hold as locals and that post to it.
class BeastWebSocketClientTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    trust_ = new testing::TestTrustFiles("ws-test");
    // A second CA with a server certificate for another name. Its CA goes into a file of its own,
    // so a client can trust the chain and still fail on the name alone.
    otherHostPki_ = new testing::TestPki(testing::makeTestPki("wordgame test CA", "DNS:other.test"));
    trust_->addCa("other-host-ca.pem", otherHostPki_->caCertPem);
  }
  static void TearDownTestSuite() {
    delete otherHostPki_;
    delete trust_;
  }

  static std::string ca(const char* name = "ca.pem") { return (trust_->dir / name).string(); }

  // Builds a client that is not yet connected. The url, executor and log are overwritten here;
  // other options stay as the test set them, and a caFile left empty becomes the suite's own CA.
  // If creation fails, the test is marked failed and null is returned.
  std::unique_ptr<BeastWebSocketClient> client(const std::string& url, Recorder& recorder,
                                               WebSocketOptions options = {}) {
    options.url = url;
    if (options.caFile.empty()) options.caFile = ca();
    options.executor = queue_.executor();
    options.log = recorder.log();
    auto made = BeastWebSocketClient::create(std::move(options));
    EXPECT_TRUE(made.ok()) << (made.ok() ? "" : made.error().message);
    if (!made.ok()) return nullptr;
    auto socket = std::move(made).value();
    // Set before the caller can call connect(), so the first attempt already has somewhere to
    // report.
    socket->setHandlers(recorder.handlers());
    return socket;
  }

  // Runs notifications until `recorder` has seen `count` of `event`.
  bool runUntilSeen(Recorder& recorder, const std::string& event, std::size_t count = 1) {
    // The count is a total since the recorder was made: to wait for a second open, pass 2, not 1.
    // The open, error and close handlers run inside this call.
    return queue_.runUntil([&] { return recorder.count(event) >= count; });
  }

  static std::string withToken(const TestWssServer& server) {
    return server.url(std::string("/websocket/app/websocket?access_token=") + kToken);
  }

  static testing::TestTrustFiles* trust_;
  static testing::TestPki* otherHostPki_;
  TaskQueue queue_;
};

testing::TestTrustFiles* BeastWebSocketClientTest::trust_ = nullptr;
testing::TestPki* BeastWebSocketClientTest::otherHostPki_ = nullptr;

// Searching backwards from position 0 can match only at position 0, so this tests the prefix
// without scanning the rest of the text. A prefix found later in the text does not count.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

TEST_F(BeastWebSocketClientTest, OpensOverTls12DeliversMessagesOnItsIoThreadAndClosesNormally) {
  TestWssServer server(trust_->pki, TestWssOptions{.greeting = "hello"});
  Recorder recorder;
  auto socket = client(withToken(server), recorder);
  socket->connect();
  socket->connect();  // already connecting: nothing more happens
  // The queue has not been run yet, so no open notification can have been delivered, however fast
  // the handshake is.
  EXPECT_EQ(socket->state(), WebSocketState::Connecting);
  ASSERT_TRUE(runUntilSeen(recorder, "open"));
  EXPECT_EQ(socket->state(), WebSocketState::Open);
  socket->connect();  // already open

  // Messages bypass the queue, so having seen the open says nothing about the greeting; it needs
  // its own wait.
  ASSERT_TRUE(recorder.waitForMessages(1));
  {
    std::lock_guard lock(recorder.mutex);
    EXPECT_EQ(recorder.messages[0], "hello");
    EXPECT_NE(recorder.messageThreads[0], std::this_thread::get_id());
  }
  ASSERT_TRUE(socket->send("CONNECT\n\n").ok());
  ASSERT_TRUE(server.waitForReceived(1));
  EXPECT_EQ(server.received()[0], "CONNECT\n\n");
  // One session after three connect() calls shows that the two repeated calls opened no further
  // connection.
  EXPECT_EQ(server.sessions(), 1u);
  EXPECT_EQ(server.lastTlsVersion(), "TLSv1.2");
  EXPECT_EQ(server.lastServerName(), "");  // no SNI for an IP address
  EXPECT_EQ(server.lastTarget(), std::string("/websocket/app/websocket?access_token=") + kToken);

  socket->close();
  // Closing is asynchronous: the state stays Closing until the queue delivers the close
  // notification, and a send in between is refused.
  EXPECT_EQ(socket->state(), WebSocketState::Closing);
  EXPECT_FALSE(socket->send("late").ok());
  ASSERT_TRUE(runUntilSeen(recorder, "close"));
  // Comparing the whole list also proves that no error was reported and that close came only once.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", "close"}));
  EXPECT_EQ(socket->state(), WebSocketState::Closed);
  EXPECT_TRUE(server.waitForNoOpenSessions());
  socket->close();  // already closed: nothing happens
  // An empty queue shows that the second close() did not post another notification.
  EXPECT_EQ(queue_.waiting(), 0u);

  const std::string log = recorder.allLogText();
  // The address must be in the log without its query. Without this check, the two searches below
  // would also pass on an empty log.
  EXPECT_NE(log.find(server.url("/websocket/app/websocket")), std::string::npos) << log;
  EXPECT_EQ(log.find(kToken), std::string::npos) << log;
  EXPECT_EQ(log.find("access_token"), std::string::npos) << log;
}

// A normal close from a server that drops the connection right after it: the client's answer
// to the close cannot be written, and that is still a normal close, not an error.
TEST_F(BeastWebSocketClientTest, ANormalCloseAsTheStreamEndsIsReportedAsAClose) {
  TestWssServer server(trust_->pki);
  Recorder recorder;
  auto socket = client(server.url(), recorder);
  // Whether the client's answer fails depends on timing, so one round proves little. The rounds
  // share one socket and recorder, so round 3 waits for the third open and the third close.
  for (std::size_t round = 1; round <= 5; ++round) {
    SCOPED_TRACE(round);
    socket->connect();
    ASSERT_TRUE(runUntilSeen(recorder, "open", round));
    // The client may see its open before the server has counted the session, and a drop sent too
    // early could find no session to close.
    ASSERT_TRUE(server.waitForSessions(round));
    server.closeAndDropAll(1000);
    ASSERT_TRUE(runUntilSeen(recorder, "close", round));
  }
  for (const std::string& event : recorder.events) EXPECT_FALSE(startsWith(event, "error")) << event;
}

TEST_F(BeastWebSocketClientTest, AHostNameIsVerifiedAndSentAsServerName) {
  TestWssServer server(trust_->pki);
  Recorder recorder;
  // The same server reached by name instead of by address. Now the certificate check is made
  // against "localhost", and a server name can be sent, which TLS does not allow for an IP
  // address.
  auto socket = client("wss://localhost:" + std::to_string(server.port()) + "/ws", recorder);
  socket->connect();
  ASSERT_TRUE(runUntilSeen(recorder, "open")) << recorder.allLogText();
  EXPECT_EQ(server.lastServerName(), "localhost");
}

TEST_F(BeastWebSocketClientTest, SendsFromManyThreadsArriveWholeAndInEachThreadsOrder) {
  TestWssServer server(trust_->pki);
  Recorder recorder;
  auto socket = client(server.url(), recorder);
  socket->connect();
  ASSERT_TRUE(runUntilSeen(recorder, "open"));

  constexpr int kThreads = 8;
  constexpr int kPerThread = 200;
  // Every seventh message is large, so writes of different sizes overlap in the queue.
  auto message = [](int thread, int index) {
    // Index 0, 7 and 14 give 40000 bytes of padding; index 8 gives 8 and index 51 gives 1.
    const std::size_t padding = index % 7 == 0 ? 40000 : static_cast<std::size_t>(index % 50);
    // The padding letter depends on the thread, 'a' for 0 and 'c' for 2, so bytes mixed in from
    // another thread's message change the text. Thread 2, index 1 gives "2:1:c".
    return std::to_string(thread) + ":" + std::to_string(index) + ":" + std::string(padding, 'a' + thread);
  };
  // Atomic because all senders may count at once. The check is made on the test thread after they
  // have been joined.
  std::atomic<int> failures{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    // The loop variable t is captured by value because it changes while the threads run. The rest
    // is captured by reference, which holds because the senders are joined before those locals
    // end.
    senders.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i)
        if (!socket->send(message(t, i)).ok()) ++failures;
    });
  }
  for (auto& sender : senders) sender.join();
  EXPECT_EQ(failures, 0);
  ASSERT_TRUE(server.waitForReceived(kThreads * kPerThread));

  // next[t] is the index expected next from thread t. Messages of different threads may mix
  // freely, but after "2:0:..." the next one from thread 2 must be message(2, 1).
  std::vector<int> next(kThreads, 0);
  for (const std::string& text : server.received()) {
    const int thread = std::stoi(text.substr(0, text.find(':')));
    // The range is checked before the number is used as an index; a torn message could start with
    // any digits, and ASSERT leaves the test at once.
    ASSERT_GE(thread, 0);
    ASSERT_LT(thread, kThreads);
    // Building the expected text again compares every byte, padding included, so a lost, repeated,
    // reordered or cut message fails here.
    ASSERT_EQ(text, message(thread, next[thread])) << "torn or out of order";
    ++next[thread];
  }
  EXPECT_EQ(next, std::vector<int>(kThreads, kPerThread));
}

TEST_F(BeastWebSocketClientTest, AnInboundMessageOverTheLimitClosesTheConnectionWithALogLine) {
  TestWssServer server(trust_->pki);
  Recorder recorder;
  WebSocketOptions options;
  options.maxMessageBytes = 1024;
  auto socket = client(server.url(), recorder, options);
  socket->connect();
  ASSERT_TRUE(runUntilSeen(recorder, "open"));
  // sendToAll() can reach only sessions the server already has, so wait for this one first.
  ASSERT_TRUE(server.waitForSessions(1));
  server.sendToAll(std::string(1024, 'k'));  // at the limit: delivered
  ASSERT_TRUE(recorder.waitForMessages(1));
  server.sendToAll(std::string(1025, 'x'));
  ASSERT_TRUE(runUntilSeen(recorder, "close"));
  // The three events are open, error and close: the oversized message ends the connection as an
  // error, not as a normal close.
  ASSERT_EQ(recorder.events.size(), 3u);
  EXPECT_TRUE(startsWith(recorder.events[1], "error: inbound message larger than 1024 bytes")) << recorder.events[1];
  // Still one: the 1024-byte message was delivered and no part of the 1025-byte one was.
  EXPECT_EQ(recorder.messages.size(), 1u);
  EXPECT_NE(recorder.allLogText().find("larger than 1024 bytes; closing"), std::string::npos);
  EXPECT_EQ(socket->state(), WebSocketState::Closed);
}

TEST_F(BeastWebSocketClientTest, APingIsAnsweredByALiveServerAndNotByOneThatStalls) {
  auto pingOnce = [](WebSocketClient& socket, std::chrono::milliseconds wait) {
    // The promise is shared because it cannot be copied, while a callback held in a std::function
    // must be copyable. It also has to live on after this lambda returns. A second answer would
    // make set_value throw.
    auto answered = std::make_shared<std::promise<bool>>();
    socket.ping(wait, [answered](bool yes) { answered->set_value(yes); });
    return answered->get_future();
  };
  struct Case {
    bool serverReads;
    std::chrono::milliseconds wait;
    bool answered;
  };
  // A live server gets a generous 10 s, which a working ping does not use up. The stalled one gets
  // 200 ms, because that case always waits out its full time.
  for (const Case& c : {Case{true, 10000ms, true}, Case{false, 200ms, false}}) {
    // Beast answers a ping while a read is in progress, so a server that does not read sends no
    // pong even though its connection stays up.
    TestWssServer server(trust_->pki, TestWssOptions{.readMessages = c.serverReads});
    Recorder recorder;
    auto socket = client(server.url(), recorder);
    socket->connect();
    ASSERT_TRUE(runUntilSeen(recorder, "open"));
    // Two pings at once: the second waits for the first's frame and both get their answer.
    auto first = pingOnce(*socket, c.wait);
    auto second = pingOnce(*socket, c.wait);
    // The queue is not run while waiting here, so ping answers must arrive without it; posting
    // them to the executor would make this wait time out.
    ASSERT_EQ(first.wait_for(20s), std::future_status::ready);
    ASSERT_EQ(second.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(first.get(), c.answered) << c.serverReads;
    EXPECT_EQ(second.get(), c.answered) << c.serverReads;
    EXPECT_EQ(socket->state(), WebSocketState::Open) << "a missing pong does not close";
  }
  // Not open: answered false at once, nothing sent.
  Recorder recorder;
  // Only created, not connected, so nothing is contacted at this address.
  auto closed = client("wss://127.0.0.1:9/ws", recorder);
  auto never = pingOnce(*closed, 10000ms);
  ASSERT_EQ(never.wait_for(20s), std::future_status::ready);
  EXPECT_FALSE(never.get());
}

TEST_F(BeastWebSocketClientTest, AServerThatCannotBeTrustedIsRefused) {
  // Each row breaks one thing: the first trusts the CA but not the host, the second does not trust
  // the CA, and the third has the right CA but a server that demands a TLS version the client does
  // not offer. Some error parts are OpenSSL's own wording and depend on that library.
  struct Case {
    const char* name;
    const testing::TestPki* serverPki;
    std::string caFile;
    int serverMinTls;
    const char* errorPart;
  } cases[] = {
      {"certificate for another host", otherHostPki_, ca("other-host-ca.pem"), 0, "IP address mismatch"},
      {"unknown CA", &trust_->pki, ca("other-ca.pem"), 0, "certificate verify failed"},
      {"TLS 1.3 only", &trust_->pki, ca(), TLS1_3_VERSION, "TLS handshake"},
  };
  for (const Case& c : cases) {
    TestWssServer server(*c.serverPki, TestWssOptions{.minTlsVersion = c.serverMinTls});
    Recorder recorder;
    WebSocketOptions options;
    options.caFile = c.caFile;
    auto socket = client(withToken(server), recorder, options);
    socket->connect();
    ASSERT_TRUE(runUntilSeen(recorder, "close")) << c.name;
    ASSERT_EQ(recorder.events.size(), 2u) << c.name;
    EXPECT_TRUE(startsWith(recorder.events[0], "error: TLS handshake: ")) << recorder.events[0];
    EXPECT_NE(recorder.events[0].find(c.errorPart), std::string::npos) << recorder.events[0];
    // The request that carries the token is sent only after the TLS handshake, so no session means
    // a refused server did not get to see it.
    EXPECT_EQ(server.sessions(), 0u) << c.name;
    EXPECT_EQ(socket->state(), WebSocketState::Closed);
    EXPECT_EQ(recorder.allLogText().find(kToken), std::string::npos) << c.name;
  }
}

TEST_F(BeastWebSocketClientTest, FailedAttemptsReportErrorThenCloseAndNeverLockTheClientOut) {
  unsigned short port = 0;
  {
    // Started only to obtain a port and then destroyed, which leaves a port where connections are
    // refused.
    TestWssServer gone(trust_->pki);
    port = gone.port();
  }
  Recorder recorder;
  auto socket = client("wss://127.0.0.1:" + std::to_string(port) + "/ws?access_token=" + kToken, recorder);
  constexpr std::size_t kFailures = 12;  // more than any lock-out limit would allow
  // Each attempt is started again from inside the close notification of the one before.
  std::vector<WebSocketState> statesOnClose;
  // The first attempt is started below and this hook starts eleven more. The twelfth close makes
  // the size 12, so the chain ends there.
  recorder.afterClose = [&] {
    statesOnClose.push_back(socket->state());
    if (statesOnClose.size() < kFailures) socket->connect();
  };
  socket->connect();
  ASSERT_TRUE(runUntilSeen(recorder, "close", kFailures));
  // The state is already Closed inside the notification, which is what lets connect() start a new
  // attempt from there.
  EXPECT_EQ(statesOnClose, std::vector<WebSocketState>(kFailures, WebSocketState::Closed));
  // Twelve attempts give 24 entries, an error at each even index and its close right after it.
  ASSERT_EQ(recorder.events.size(), 2 * kFailures);
  for (std::size_t i = 0; i < recorder.events.size(); i += 2) {
    EXPECT_TRUE(startsWith(recorder.events[i], "error: connect: ")) << recorder.events[i];
    EXPECT_EQ(recorder.events[i + 1], "close");
  }
  recorder.afterClose = nullptr;
  // The client's address is fixed at creation, so the server has to come up on the very port that
  // refused before.
  TestWssServer server(trust_->pki, TestWssOptions{.port = port});
  socket->connect();
  ASSERT_TRUE(runUntilSeen(recorder, "open"));
  EXPECT_TRUE(server.waitForSessions(1));
  EXPECT_EQ(recorder.allLogText().find(kToken), std::string::npos);
}

TEST_F(BeastWebSocketClientTest, ReconnectsOnTheSameObjectAfterAServerRestartAndAfterClose) {
  // Held by pointer so it can be destroyed halfway through the test, which frees its port for the
  // second server.
  auto first = std::make_unique<TestWssServer>(trust_->pki);
  const unsigned short port = first->port();
  Recorder recorder;
  auto socket = client(first->url(), recorder);
  socket->connect();
  ASSERT_TRUE(runUntilSeen(recorder, "open"));
  first->stop();  // the connection drops without a close frame
  ASSERT_TRUE(runUntilSeen(recorder, "close"));
  ASSERT_EQ(recorder.events.size(), 3u);
  // A drop without a close frame is an error found by the pending read; compare the normal close
  // with code 1000, which reports no error.
  EXPECT_TRUE(startsWith(recorder.events[1], "error: read: ")) << recorder.events[1];
  first.reset();

  TestWssServer second(trust_->pki, TestWssOptions{.port = port});
  socket->connect();
  ASSERT_TRUE(runUntilSeen(recorder, "open", 2));
  ASSERT_TRUE(socket->send("after restart").ok());
  ASSERT_TRUE(second.waitForReceived(1));

  // A connect asked for while closing opens again once the close is done.
  socket->close();
  // Called while the state is Closing. Unlike a connect() while connecting or open, this one is
  // remembered and acted on after the close.
  socket->connect();
  ASSERT_TRUE(runUntilSeen(recorder, "open", 3));
  // The first close came from the restart and the second from the call above, so the old
  // connection was reported closed and not silently replaced.
  EXPECT_EQ(recorder.count("close"), 2u);
  EXPECT_EQ(socket->state(), WebSocketState::Open);
  // Two, not three: this server counts only the sessions since its own start.
  EXPECT_TRUE(second.waitForSessions(2));

  // A server's close with another code than normal counts as an error.
  second.closeAll(1001);
  ASSERT_TRUE(runUntilSeen(recorder, "close", 3));
  // The last entry is "close", so the one before it is the error that belongs to it.
  EXPECT_EQ(recorder.events[recorder.events.size() - 2], "error: closed by the server with code 1001");
}

TEST_F(BeastWebSocketClientTest, AStageThatGetsNoAnswerTimesOut) {
  // A listener that never accepts: TCP connects (the backlog takes it), TLS is never answered.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  // Zeroed, so the port is 0 and the system picks a free one. getsockname() below reads back which
  // port that was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

  Recorder recorder;
  WebSocketOptions options;
  options.handshakeTimeout = 200ms;
  auto socket = client("wss://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/ws", recorder, options);
  socket->connect();
  ASSERT_TRUE(runUntilSeen(recorder, "close"));
  // The TCP connection succeeded, so the error names the TLS stage as the one that timed out.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"error: TLS handshake: timed out", "close"}));
  ::close(listener);
}

TEST_F(BeastWebSocketClientTest, NoHandlerRunsOnceTheClientIsGone) {
  // The server never reads, so the ping stays unanswered until the client is destroyed.
  TestWssServer server(trust_->pki, TestWssOptions{.readMessages = false, .greeting = "hello"});
  Recorder recorder;
  // Destroyed while connecting, while open with a ping waiting on a stalled server, and with
  // notifications still queued: none of them reaches the recorder afterwards. (No close() before
  // the reset: a finished close rightly reports the waiting ping as unanswered.)
  auto connecting = client(server.url(), recorder);
  // The queue is not run between connect() and the destruction, so anything this attempt has
  // posted is still waiting there.
  connecting->connect();
  connecting.reset();

  auto open = client(server.url(), recorder);
  open->connect();
  ASSERT_TRUE(runUntilSeen(recorder, "open"));
  ASSERT_TRUE(recorder.waitForMessages(1));
  // The callback refers to this local and may run on another thread, so it is atomic and declared
  // before the ping.
  std::atomic<bool> pingReported{false};
  open->ping(10000ms, [&](bool) { pingReported = true; });
  open.reset();
  // Counted after the destruction. Events are added only while the queue runs, so any growth from
  // here on comes from a client that no longer exists.
  const std::size_t eventsBefore = recorder.events.size();
  // The condition is never true, so this runs for the whole second, which also gives a late
  // callback from another thread time to show up.
  queue_.runUntil([] { return false; }, 1s);  // runs whatever is still queued
  EXPECT_EQ(recorder.events.size(), eventsBefore);
  EXPECT_FALSE(pingReported);
}

TEST(WebSocketAddress, IsParsedAndLoggedWithoutItsQuery) {
  struct Case {
    const char* url;
    const char* host;
    const char* port;
    const char* target;
    const char* loggable;
  } good[] = {
      {"wss://127.0.0.1:8443/websocket/app/websocket?access_token=abc", "127.0.0.1", "8443",
       "/websocket/app/websocket?access_token=abc", "wss://127.0.0.1:8443/websocket/app/websocket"},
      {"wss://game.test/ws", "game.test", "443", "/ws", "wss://game.test:443/ws"},
      {"wss://[::1]:9000?access_token=", "::1", "9000", "/?access_token=", "wss://[::1]:9000/"},
      {"wss://host:1/a#frag", "host", "1", "/a", "wss://host:1/a"},
  };
  for (const Case& c : good) {
    auto parsed = parseWebSocketAddress(c.url);
    ASSERT_TRUE(parsed.ok()) << c.url << ": " << parsed.error().message;
    EXPECT_EQ(parsed.value().host, c.host) << c.url;
    EXPECT_EQ(parsed.value().port, c.port) << c.url;
    EXPECT_EQ(parsed.value().target, c.target) << c.url;
    EXPECT_EQ(parsed.value().loggable(), c.loggable) << c.url;
  }
  // Refused are other schemes, an empty host, port 0, a port above 65535 or with letters, user
  // names and an unclosed bracket. A space or line break is refused because the target becomes
  // part of the HTTP upgrade request, where it would end the request line early.
  for (const char* bad : {"ws://host/ws", "https://host/", "wss://", "wss://:443/", "wss://host:0/",
                          "wss://host:70000/", "wss://host:12a/", "wss://user@host/", "wss://[::1/",
                          "wss://host/a b", "wss://host/a\r\nX: y"}) {
    EXPECT_FALSE(parseWebSocketAddress(bad).ok()) << bad;
  }
}

TEST_F(BeastWebSocketClientTest, CreationFailsOnABadAddressOrAMissingExecutor) {
  TaskQueue queue;
  // The fields are address, CA file, message limit, handshake time-out, executor and log. This row
  // has a good address but no executor; the next has an executor but the wrong scheme.
  EXPECT_FALSE(BeastWebSocketClient::create({"wss://127.0.0.1:9/", "", 1024, 1000ms, {}, {}}).ok());
  EXPECT_FALSE(BeastWebSocketClient::create({"http://127.0.0.1:9/", "", 1024, 1000ms, queue.executor(), {}}).ok());
}

TEST_F(BeastWebSocketClientTest, ACaFileThatAppearsLaterIsUsedByTheNextAttempt) {
  // The local server writes its CA on its first start, which may come after the client's.
  TestWssServer server(trust_->pki);
  const std::string later = (trust_->dir / "later" / "ca.pem").string();
  Recorder recorder;
  WebSocketOptions options;
  options.caFile = later;
  auto socket = client(server.url(), recorder, options);
  // Creation must succeed without the file, because the CA is read for each attempt and not when
  // the client is made.
  ASSERT_NE(socket, nullptr);
  socket->connect();
  ASSERT_TRUE(runUntilSeen(recorder, "close"));
  ASSERT_EQ(recorder.events.size(), 2u);
  EXPECT_TRUE(startsWith(recorder.events[0], "error: TLS: cannot read the CA file " + later)) << recorder.events[0];
  // The attempt ended before any WebSocket session, so a missing CA file does not fall back to
  // connecting without it.
  EXPECT_EQ(server.sessions(), 0u);

  testing::writeTextFile(later, trust_->pki.caCertPem);
  socket->connect();
  ASSERT_TRUE(runUntilSeen(recorder, "open"));
}

}  // namespace
}  // namespace wordgame
