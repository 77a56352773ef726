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

namespace fs = std::filesystem;
using testing::TestHttpReply;
using testing::TestHttpRequest;
using testing::TestHttpsServer;

using testing::TaskQueue;

class CurlHttpClientTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pki_ = new testing::TestPki(testing::makeTestPki());
    otherPki_ = new testing::TestPki(testing::makeTestPki("unrelated CA"));
    dir_ = new fs::path(fs::temp_directory_path() /
                        ("wordgame-curl-test-" + std::to_string(::getpid())));
    testing::writeTextFile(*dir_ / "ca.pem", pki_->caCertPem);
    testing::writeTextFile(*dir_ / "other-ca.pem", otherPki_->caCertPem);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete pki_;
    delete otherPki_;
    delete dir_;
  }

  std::unique_ptr<CurlHttpClient> client(const std::string& caFile) {
    auto made = CurlHttpClient::create(CurlHttpOptions{caFile, queue_.executor()});
    EXPECT_TRUE(made.ok()) << (made.ok() ? "" : made.error().message);
    return std::move(made).value();
  }
  std::string trustedCa() const { return (*dir_ / "ca.pem").string(); }

  // Sends one request and waits for its one answer.
  HttpResponse exchange(HttpClient& http, HttpRequest request) {
    HttpResponse answer;
    int calls = 0;
    http.send(std::move(request), [&](HttpResponse r) {
      answer = std::move(r);
      ++calls;
    });
    EXPECT_TRUE(queue_.runTasks(1)) << "no answer";
    EXPECT_EQ(calls, 1);
    return answer;
  }

  static testing::TestPki* pki_;
  static testing::TestPki* otherPki_;
  static fs::path* dir_;
  TaskQueue queue_;
};

testing::TestPki* CurlHttpClientTest::pki_ = nullptr;
testing::TestPki* CurlHttpClientTest::otherPki_ = nullptr;
fs::path* CurlHttpClientTest::dir_ = nullptr;

TEST_F(CurlHttpClientTest, PostCarriesBodyTypeAndHeadersAndDeliversStatusAndBody) {
  TestHttpsServer server(*pki_, [](const TestHttpRequest& r) {
    return TestHttpReply{201, "{\"echo\":" + r.body + "}"};
  });
  auto http = client(trustedCa());
  HttpRequest request{HttpMethod::Post, server.baseUrl() + "api/launch", "{\"version\":3}",
                      "application/json", {{"Authorization", "Bearer abc"}}, 5000, 2};
  HttpResponse response = exchange(*http, request);
  EXPECT_EQ(response.status, 201);
  EXPECT_EQ(response.body, "{\"echo\":{\"version\":3}}");
  EXPECT_EQ(response.attempts, 1);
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
  TestHttpsServer server(*pki_, [](const TestHttpRequest&) { return TestHttpReply{200, "", "", true}; });
  auto http = client(trustedCa());
  struct Case {
    int retryLimit;
    std::size_t sends;
  };
  for (Case c : {Case{2, 2}, Case{1, 1}, Case{0, 1}, Case{3, 3}}) {
    const std::string path = "api/hang" + std::to_string(c.retryLimit);
    const auto started = std::chrono::steady_clock::now();
    HttpResponse response = exchange(
        *http, HttpRequest{HttpMethod::Get, server.baseUrl() + path, "", "", {}, 150, c.retryLimit});
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(response.status, 408) << path;
    EXPECT_TRUE(response.body.empty());
    EXPECT_FALSE(response.transportError.empty());
    EXPECT_EQ(response.attempts, static_cast<int>(c.sends)) << path;
    EXPECT_EQ(server.countTarget("/" + path), c.sends) << path;
    // The time-out is in milliseconds: each attempt ends after about 150 ms, far from seconds.
    EXPECT_LT(took, std::chrono::milliseconds(150 * static_cast<long>(c.sends) + 2000)) << path;
  }
}

TEST_F(CurlHttpClientTest, AReal408IsRetriedAndOtherStatusesAreNot) {
  int calls = 0;
  TestHttpsServer server(*pki_, [&](const TestHttpRequest& r) {
    if (r.target == "/busy") return TestHttpReply{408, "busy"};
    if (r.target == "/flaky") return TestHttpReply{++calls == 1 ? 408 : 200, "fine"};
    return TestHttpReply{503, "down"};
  });
  auto http = client(trustedCa());
  HttpResponse busy = exchange(*http, HttpRequest{HttpMethod::Get, server.baseUrl() + "busy"});
  EXPECT_EQ(busy.status, 408);
  EXPECT_EQ(busy.body, "busy");
  EXPECT_EQ(server.countTarget("/busy"), 2u);

  HttpResponse flaky = exchange(*http, HttpRequest{HttpMethod::Get, server.baseUrl() + "flaky"});
  EXPECT_EQ(flaky.status, 200);
  EXPECT_EQ(flaky.attempts, 2);

  HttpResponse down = exchange(*http, HttpRequest{HttpMethod::Get, server.baseUrl() + "down"});
  EXPECT_EQ(down.status, 503);
  EXPECT_EQ(server.countTarget("/down"), 1u);
}

TEST_F(CurlHttpClientTest, AServerSignedByAnotherCaIsNotTrusted) {
  TestHttpsServer server(*pki_, [](const TestHttpRequest&) { return TestHttpReply{200, "secret"}; });
  for (const std::string& ca : {(*dir_ / "other-ca.pem").string(), std::string()}) {
    auto http = client(ca);  // an unrelated CA, then the system store
    HttpResponse response =
        exchange(*http, HttpRequest{HttpMethod::Get, server.baseUrl() + "x", "", "", {}, 2000, 1});
    EXPECT_EQ(response.status, 408) << ca;
    EXPECT_TRUE(response.body.empty());
    EXPECT_NE(response.transportError.find("certificate"), std::string::npos) << response.transportError;
  }
  // The handshake failed, so the request itself never reached the server.
  EXPECT_EQ(server.countTarget("/x"), 0u);
}

TEST_F(CurlHttpClientTest, ARefusedConnectionIsA408) {
  int port = 0;
  {
    TestHttpsServer gone(*pki_, {});
    port = gone.port();
  }
  auto http = client(trustedCa());
  HttpResponse response = exchange(
      *http, HttpRequest{HttpMethod::Get, "https://127.0.0.1:" + std::to_string(port) + "/", "", "", {}, 2000, 2});
  EXPECT_EQ(response.status, 408);
  EXPECT_EQ(response.attempts, 2);
}

TEST_F(CurlHttpClientTest, UnsafeRequestsAreRefusedWithoutSending) {
  TestHttpsServer server(*pki_, [](const TestHttpRequest&) { return TestHttpReply{200, "ok"}; });
  auto http = client(trustedCa());
  const HttpRequest refused[] = {
      HttpRequest{HttpMethod::Get, "http://127.0.0.1:" + std::to_string(server.port()) + "/"},
      HttpRequest{HttpMethod::Get, server.baseUrl() + "a", "", "", {{"Authorization", "Bearer x\r\nX-Evil: 1"}}},
      HttpRequest{HttpMethod::Get, server.baseUrl() + "a b"},
  };
  for (const auto& request : refused) {
    HttpResponse response = exchange(*http, request);
    EXPECT_EQ(response.status, 0) << request.url;
    EXPECT_EQ(response.attempts, 0);
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CurlHttpClientTest, AnOversizedBodyCountsAsNoResponse) {
  TestHttpsServer server(*pki_, [](const TestHttpRequest&) {
    return TestHttpReply{200, std::string(64 * 1024, 'x')};
  });
  auto made = CurlHttpClient::create(CurlHttpOptions{trustedCa(), queue_.executor(), 1024});
  ASSERT_TRUE(made.ok());
  HttpResponse response =
      exchange(*made.value(), HttpRequest{HttpMethod::Get, server.baseUrl() + "big", "", "", {}, 2000, 1});
  EXPECT_EQ(response.status, 408);
  EXPECT_EQ(response.transportError, "response body too large");
}

TEST_F(CurlHttpClientTest, CreationChecksItsInputs) {
  EXPECT_FALSE(CurlHttpClient::create(CurlHttpOptions{"", {}}).ok());
  auto missing = CurlHttpClient::create(CurlHttpOptions{"/nonexistent/ca.pem", queue_.executor()});
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().message.find("/nonexistent/ca.pem"), std::string::npos);
}

TEST_F(CurlHttpClientTest, DestroyingTheClientWithRequestsInFlightDropsThem) {
  TestHttpsServer server(*pki_, [](const TestHttpRequest&) { return TestHttpReply{200, "", "", true}; });
  int answered = 0;
  {
    auto http = client(trustedCa());
    for (int i = 0; i < 5; ++i)
      http->send(HttpRequest{HttpMethod::Get, server.baseUrl() + "hang", "", "", {}, 60000, 1},
                 [&](HttpResponse) { ++answered; });
  }
  EXPECT_FALSE(queue_.runTasks(1, std::chrono::seconds(0)));
  EXPECT_EQ(answered, 0);
}

}  // namespace
}  // namespace wordgame
