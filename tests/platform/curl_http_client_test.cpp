// The real client against a small HTTPS server on 127.0.0.1 with a CA made for this run.
#include "platform/curl_http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>

#include "task_queue.h"
#include "test_https_server.h"
#include "test_pki.h"

namespace wordgame {
namespace {

using testing::TestHttpReply;
using testing::TestHttpRequest;
using testing::TestHttpsServer;

using testing::TaskQueue;

// The CA files are shared by the suite. The queue belongs to each test and, being a member,
// outlives the clients that tests hold as locals and that post answers to it.
class CurlHttpClientTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { trust_ = new testing::TestTrustFiles("curl-test"); }
  static void TearDownTestSuite() { delete trust_; }

  std::unique_ptr<CurlHttpClient> client(const std::string& caFile) {
    auto made = CurlHttpClient::create(CurlHttpOptions{caFile, queue_.executor()});
    EXPECT_TRUE(made.ok()) << (made.ok() ? "" : made.error().message);
    return std::move(made).value();
  }
  std::string trustedCa() const { return trust_->trustedCa(); }

  // Sends one request and waits for its one answer.
  HttpResponse exchange(HttpClient& http, HttpRequest request) {
    HttpResponse answer;
    int calls = 0;
    http.send(std::move(request), [&](HttpResponse r) {
      answer = std::move(r);
      ++calls;
    });
    // The callback runs inside this call on the test thread, so answer and calls need no lock.
    // They are captured by reference, so the answer has to come before this method returns.
    EXPECT_TRUE(queue_.runTasks(1)) << "no answer";
    EXPECT_EQ(calls, 1);
    return answer;
  }

  static testing::TestTrustFiles* trust_;
  TaskQueue queue_;
};

testing::TestTrustFiles* CurlHttpClientTest::trust_ = nullptr;

TEST_F(CurlHttpClientTest, PostCarriesBodyTypeAndHeadersAndDeliversStatusAndBody) {
  // The handler wraps the received body in JSON, so the answer proves that the body arrived
  // unchanged. A status of 201 instead of the usual 200 shows that the status is passed through as
  // well.
  TestHttpsServer server(trust_->pki, [](const TestHttpRequest& r) {
    return TestHttpReply{201, "{\"echo\":" + r.body + "}"};
  });
  auto http = client(trustedCa());
  // After the headers come the time-out in milliseconds and the retry limit. baseUrl() ends in a
  // slash, so "api/launch" is requested as "/api/launch".
  HttpRequest request{HttpMethod::Post, server.baseUrl() + "api/launch", "{\"version\":3}",
                      "application/json", {{"Authorization", "Bearer abc"}}, 5000, 2};
  HttpResponse response = exchange(*http, request);
  EXPECT_EQ(response.status, 201);
  EXPECT_EQ(response.body, "{\"echo\":{\"version\":3}}");
  // The limit allows two attempts, but an answered request is not sent again.
  EXPECT_EQ(response.attempts, 1);
  // A copy of the server's list, not const, because operator[] on the headers may insert. The
  // header names are looked up in lower case.
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].target, "/api/launch");
  EXPECT_EQ(seen[0].headers["authorization"], "Bearer abc");
  EXPECT_EQ(seen[0].headers["content-type"], "application/json");

  HttpResponse got = exchange(*http, HttpRequest{HttpMethod::Get, server.baseUrl() + "api/account"});
  EXPECT_EQ(got.status, 201);
  EXPECT_EQ(server.requests().back().method, "GET");
}

TEST_F(CurlHttpClientTest, NoAnswerWithinTheTimeOutIsA408RetriedUpToTheLimit) {
  // Every connection is held unserved, so each attempt times out whatever the machine's load;
  // the server counts one connection per attempt.
  TestHttpsServer server(trust_->pki, {});
  // Far more than the 2 + 1 + 1 + 3 = 7 connections that the cases below open, so none of them
  // gets served.
  server.holdConnections(1000);
  auto http = client(trustedCa());
  // The limit counts all attempts, not the extra ones: 2 gives two sends, and 0 still gives one.
  struct Case {
    int retryLimit;
    std::size_t sends;
  };
  // A running total, because the server counts across all cases: 2, 3, 4 and then 7.
  std::size_t accepted = 0;
  for (Case c : {Case{2, 2}, Case{1, 1}, Case{0, 1}, Case{3, 3}}) {
    const std::string path = "api/hang" + std::to_string(c.retryLimit);
    const auto started = std::chrono::steady_clock::now();
    HttpResponse response = exchange(
        *http, HttpRequest{HttpMethod::Get, server.baseUrl() + path, "", "", {}, 150, c.retryLimit});
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(response.status, 408) << path;
    EXPECT_TRUE(response.body.empty());
    // The client made this 408 itself. An empty body and a transport error tell it apart from a
    // 408 that the server sent.
    EXPECT_FALSE(response.transportError.empty());
    EXPECT_EQ(response.attempts, static_cast<int>(c.sends)) << path;
    accepted += c.sends;
    // The wait shows that at least this many connections came, and the exact comparison after it
    // shows that there were no more.
    EXPECT_TRUE(server.waitForConnections(accepted, std::chrono::seconds(10))) << path;
    EXPECT_EQ(server.acceptedConnections(), accepted) << path;
    // The time-out is in milliseconds: each attempt ends after about 150 ms, far from seconds.
    EXPECT_LT(took, std::chrono::milliseconds(150 * static_cast<long>(c.sends) + 2000)) << path;
  }
  // Held connections are not read from, so no request was seen, although connections were made.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CurlHttpClientTest, ARequestWhoseAnswerNeverComesTimesOutAfterItsTimeOut) {
  // With the last field true the request is taken in but gets no answer. Unlike a held connection,
  // this tests that the time-out also covers the wait for the response.
  TestHttpsServer server(trust_->pki, [](const TestHttpRequest&) { return TestHttpReply{200, "", "", true}; });
  auto http = client(trustedCa());
  const auto started = std::chrono::steady_clock::now();
  HttpResponse response =
      exchange(*http, HttpRequest{HttpMethod::Get, server.baseUrl() + "slow", "", "", {}, 1000, 1});
  EXPECT_EQ(response.status, 408);
  EXPECT_EQ(response.attempts, 1);
  // Guards against giving up too early; the status alone would look the same.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
}

TEST_F(CurlHttpClientTest, AnAnsweredRetryTellsHowLongTheUnansweredAttemptsTook) {
  TestHttpsServer server(trust_->pki, [](const TestHttpRequest&) { return TestHttpReply{200, "late"}; });
  server.holdConnections(1);  // the first attempt goes unanswered
  auto http = client(trustedCa());
  const auto started = std::chrono::steady_clock::now();
  HttpResponse response =
      exchange(*http, HttpRequest{HttpMethod::Get, server.baseUrl() + "x", "", "", {}, 1500, 2});
  // Spans both attempts, so it is an upper limit for the time spent before the last one.
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.attempts, 2);
  // About the unanswered attempt's time-out (curl's timer may fire a hair before 1.5 s).
  EXPECT_GE(response.secondsBeforeLastAttempt, 1.45);
  EXPECT_LE(response.secondsBeforeLastAttempt, took);

  HttpResponse once = exchange(*http, HttpRequest{HttpMethod::Get, server.baseUrl() + "y"});
  EXPECT_EQ(once.attempts, 1);
  // Exactly zero, since no attempt came before the only one.
  EXPECT_EQ(once.secondsBeforeLastAttempt, 0.0);
}

TEST_F(CurlHttpClientTest, AReal408IsRetriedAndOtherStatusesAreNot) {
  // Counts only the "/flaky" requests: the first gets a 408 and later ones a 200. Declared before
  // the server, whose handler refers to it.
  int calls = 0;
  TestHttpsServer server(trust_->pki, [&](const TestHttpRequest& r) {
    if (r.target == "/busy") return TestHttpReply{408, "busy"};
    if (r.target == "/flaky") return TestHttpReply{++calls == 1 ? 408 : 200, "fine"};
    return TestHttpReply{503, "down"};
  });
  auto http = client(trustedCa());
  HttpResponse busy = exchange(*http, HttpRequest{HttpMethod::Get, server.baseUrl() + "busy"});
  EXPECT_EQ(busy.status, 408);
  // Once the attempts are used up, the server's own 408 comes back with its body, unlike the empty
  // body of a time-out.
  EXPECT_EQ(busy.body, "busy");
  // No limit is given in the request, so two sends is what the default allows.
  EXPECT_EQ(server.countTarget("/busy"), 2u);

  HttpResponse flaky = exchange(*http, HttpRequest{HttpMethod::Get, server.baseUrl() + "flaky"});
  EXPECT_EQ(flaky.status, 200);
  EXPECT_EQ(flaky.attempts, 2);

  HttpResponse down = exchange(*http, HttpRequest{HttpMethod::Get, server.baseUrl() + "down"});
  EXPECT_EQ(down.status, 503);
  // A 503 is an answer like any other and is returned after one send.
  EXPECT_EQ(server.countTarget("/down"), 1u);
}

TEST_F(CurlHttpClientTest, AServerSignedByAnotherCaIsNotTrusted) {
  TestHttpsServer server(trust_->pki, [](const TestHttpRequest&) { return TestHttpReply{200, "secret"}; });
  for (const std::string& ca : {trust_->otherCa(), std::string()}) {
    auto http = client(ca);  // an unrelated CA, then the system store
    HttpResponse response =
        exchange(*http, HttpRequest{HttpMethod::Get, server.baseUrl() + "x", "", "", {}, 2000, 1});
    EXPECT_EQ(response.status, 408) << ca;
    EXPECT_TRUE(response.body.empty());
    // A time-out would also be a 408, so the text has to show that the certificate was the reason.
    EXPECT_NE(response.transportError.find("certificate"), std::string::npos) << response.transportError;
  }
  // The handshake failed, so the request itself never reached the server.
  EXPECT_EQ(server.countTarget("/x"), 0u);
}

TEST_F(CurlHttpClientTest, ARefusedConnectionIsA408) {
  int port = 0;
  {
    // Started only to obtain a port and then destroyed, so that connections to this port are
    // refused.
    TestHttpsServer gone(trust_->pki, {});
    port = gone.port();
  }
  auto http = client(trustedCa());
  HttpResponse response = exchange(
      *http, HttpRequest{HttpMethod::Get, "https://127.0.0.1:" + std::to_string(port) + "/", "", "", {}, 2000, 2});
  EXPECT_EQ(response.status, 408);
  // A refused connection is retried like a time-out, up to the limit of two.
  EXPECT_EQ(response.attempts, 2);
}

TEST_F(CurlHttpClientTest, UnsafeRequestsAreRefusedWithoutSending) {
  TestHttpsServer server(trust_->pki, [](const TestHttpRequest&) { return TestHttpReply{200, "ok"}; });
  auto http = client(trustedCa());
  // One plain http address, one header value with a line break that would start a second header,
  // and one address with a space in it.
  const HttpRequest refused[] = {
      HttpRequest{HttpMethod::Get, "http://127.0.0.1:" + std::to_string(server.port()) + "/"},
      HttpRequest{HttpMethod::Get, server.baseUrl() + "a", "", "", {{"Authorization", "Bearer x\r\nX-Evil: 1"}}},
      HttpRequest{HttpMethod::Get, server.baseUrl() + "a b"},
  };
  for (const auto& request : refused) {
    HttpResponse response = exchange(*http, request);
    // Status 0 with 0 attempts means the request was not sent, unlike 408, which stands for an
    // attempt without a response. The callback still gets its one answer through the queue.
    EXPECT_EQ(response.status, 0) << request.url;
    EXPECT_EQ(response.attempts, 0);
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CurlHttpClientTest, AnOversizedBodyCountsAsNoResponse) {
  TestHttpsServer server(trust_->pki, [](const TestHttpRequest&) {
    return TestHttpReply{200, std::string(64 * 1024, 'x')};
  });
  // The third option caps the body at 1024 bytes, and the server sends 65536. The client is made
  // directly because the helper does not set a cap.
  auto made = CurlHttpClient::create(CurlHttpOptions{trustedCa(), queue_.executor(), 1024});
  ASSERT_TRUE(made.ok());
  HttpResponse response =
      exchange(*made.value(), HttpRequest{HttpMethod::Get, server.baseUrl() + "big", "", "", {}, 2000, 1});
  EXPECT_EQ(response.status, 408);
  EXPECT_EQ(response.transportError, "response body too large");
}

TEST_F(CurlHttpClientTest, CreationNeedsAnExecutor) {
  // Answers are delivered through the executor, so a client without one could not report anything.
  EXPECT_FALSE(CurlHttpClient::create(CurlHttpOptions{"", {}}).ok());
}

TEST_F(CurlHttpClientTest, ACaFileThatAppearsLaterIsUsedWithoutANewClient) {
  // A client started before the local server ever ran: its CA file does not exist yet.
  TestHttpsServer server(trust_->pki, [](const TestHttpRequest&) { return TestHttpReply{200, "ok"}; });
  const std::filesystem::path later = trust_->dir / "later" / "ca.pem";
  // Creation succeeds although the file does not exist, because it is first needed when a request
  // is sent.
  auto http = client(later.string());
  HttpResponse before = exchange(*http, HttpRequest{HttpMethod::Get, server.baseUrl() + "a"});
  EXPECT_EQ(before.status, 408);
  EXPECT_NE(before.transportError.find(later.string()), std::string::npos) << before.transportError;
  // The request failed before any connection was opened, and the error names the missing file.
  EXPECT_EQ(server.acceptedConnections(), 0u);

  testing::writeTextFile(later, trust_->pki.caCertPem);
  // The same client object as before, so the file must be looked up again and the earlier failure
  // not remembered.
  HttpResponse after = exchange(*http, HttpRequest{HttpMethod::Get, server.baseUrl() + "b"});
  EXPECT_EQ(after.status, 200);
  EXPECT_EQ(after.body, "ok");
}

// Prepared connections are each opened with a HEAD of the base address whose answer reaches no
// one; this server then closes them (one request per connection), so the next request must find
// the pooled connection dead and open its own.
TEST_F(CurlHttpClientTest, PreparedConnectionsAreOpenedAheadAndAnsweredToNoOne) {
  // These are declared before the server so that they outlive it, as its handler uses them on a
  // thread other than the test's.
  std::mutex mutex;
  std::condition_variable headSeen;
  int heads = 0;
  TestHttpsServer server(trust_->pki, [&](const TestHttpRequest& r) {
    // Answered before the lock is taken, so only the HEAD requests are counted.
    if (r.method != "HEAD") return TestHttpReply{200, "{}"};
    std::lock_guard lock(mutex);
    ++heads;
    headSeen.notify_all();
    return TestHttpReply{404, ""};
  });
  auto http = client(trustedCa());
  http->prepareConnections(server.baseUrl(), 3);
  {
    std::unique_lock lock(mutex);
    // The HEADs bring no callback, so the server's own count is the only sign that all three have
    // arrived.
    ASSERT_TRUE(headSeen.wait_for(lock, std::chrono::seconds(20), [&] { return heads == 3; }));
  }
  HttpResponse got = exchange(*http, HttpRequest{HttpMethod::Get, server.baseUrl() + "api/account"});
  EXPECT_EQ(got.status, 200);
  // Finding the pooled connection dead and opening another does not count as a second attempt.
  EXPECT_EQ(got.attempts, 1);
  EXPECT_EQ(queue_.waiting(), 0u);  // the three HEAD answers were delivered to no one
  EXPECT_EQ(server.countTarget("/"), 3u);
  EXPECT_EQ(server.requests().back().target, "/api/account");
}

TEST_F(CurlHttpClientTest, DestroyingTheClientWithRequestsInFlightDropsThem) {
  TestHttpsServer server(trust_->pki, [](const TestHttpRequest&) { return TestHttpReply{200, "", "", true}; });
  // Lives outside the inner block, so it is still there for a callback that would come after the
  // client is gone.
  int answered = 0;
  {
    auto http = client(trustedCa());
    // A time-out of 60 s keeps all five requests unanswered until the block ends and the client is
    // destroyed.
    for (int i = 0; i < 5; ++i)
      http->send(HttpRequest{HttpMethod::Get, server.baseUrl() + "hang", "", "", {}, 60000, 1},
                 [&](HttpResponse) { ++answered; });
  }
  // No waiting time is given: once the destructor has returned, nothing may be left in the queue,
  // not even a cancelled request's answer.
  EXPECT_FALSE(queue_.runTasks(1, std::chrono::seconds(0)));
  EXPECT_EQ(answered, 0);
}

}  // namespace
}  // namespace wordgame
