/*
 * Checks the HTTP double, which keeps requests instead of sending them and lets the test decide
 * when and how each is answered. Requests are numbered from zero in the order sent, and can be
 * picked by number or by part of their address.
 */
#include "platform/recording_http_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace wordgame {
namespace {

TEST(RecordingHttpClient, AnswersOnlyWhenToldAndOnlyOnce) {
  RecordingHttpClient http;
  std::vector<long> statuses;
  http.send(HttpRequest{HttpMethod::Post, "https://h/api/launch"}, [&](HttpResponse r) { statuses.push_back(r.status); });
  http.send(HttpRequest{HttpMethod::Get, "https://h/api/account"}, [&](HttpResponse r) { statuses.push_back(r.status); });
  EXPECT_TRUE(statuses.empty());
  EXPECT_EQ(http.indicesOf("api/account"), std::vector<std::size_t>{1});
  EXPECT_TRUE(http.respondTo("api/account", 200, "{}"));
  // The one matching request has been answered, so there is nothing left to respond to and its
  // handler does not run twice.
  EXPECT_FALSE(http.respondTo("api/account", 200, "{}"));
  EXPECT_TRUE(http.respond(0, 408, ""));
  EXPECT_FALSE(http.respond(5, 200, ""));
  // Statuses follow the order of the answers, not of the requests.
  EXPECT_EQ(statuses, (std::vector<long>{200, 408}));
}

TEST(RecordingHttpClient, WithAnExecutorAnswersAreQueued) {
  std::vector<std::function<void()>> queue;
  RecordingHttpClient http([&](std::function<void()> task) { queue.push_back(std::move(task)); });
  int answered = 0;
  // A handler that sends the next request, as response handlers do.
  http.send(HttpRequest{HttpMethod::Post, "https://h/api/register"}, [&](HttpResponse) {
    ++answered;
    http.send(HttpRequest{HttpMethod::Get, "https://h/api/account"}, [](HttpResponse) {});
  });
  http.respondTo("api/register", 201, "{}");
  EXPECT_EQ(answered, 0);
  ASSERT_EQ(queue.size(), 1u);
  // Running the task calls the handler, which sends again from inside it, so the double must cope
  // with a new request while it delivers an answer.
  queue[0]();
  EXPECT_EQ(answered, 1);
  EXPECT_TRUE(http.pending("api/account").has_value());
}

}  // namespace
}  // namespace wordgame
