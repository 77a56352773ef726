// Raw HTTP exchanges as standard clients make them: several requests on one kept-alive
// connection, HEAD, 100-continue, absolute targets, and the refusals (405, 401, 400, 431, 413)
// with the headers the standard asks of them. Each response is read by its own framing, so a
// byte too many (a body after HEAD) shows as a broken next response.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "support/https_client.h"
#include "support/test_server.h"

namespace wordgame::server {
namespace {

using namespace testing;
using namespace std::string_literals;

// One response cut out of the stream. SplitResponses stores the names in lower case and Header
// compares them exactly, so callers must ask in lower case too. When a name occurs twice Header
// gives the first value, and an absent name gives nullopt, which differs from a header sent with
// an empty value.
struct ParsedResponse {
  int status = 0;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
  std::optional<std::string> Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
      if (key == name) return value;
    return std::nullopt;
  }
};

std::string Lower(std::string text) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char can hold for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Splits what the server sent into responses; `heads[i]` tells that response i answers a HEAD
// (no body whatever its Content-Length). Fails the test on bytes that are not a response.
std::vector<ParsedResponse> SplitResponses(std::string text, const std::vector<bool>& heads) {
  // The text is a private copy that is eaten from the front: each turn removes one header block
  // and its body, so the next response must begin at position 0. A byte that the framing doesn't
  // account for therefore fails the check at the top of the next turn.
  std::vector<ParsedResponse> responses;
  while (!text.empty()) {
    auto end = text.find("\r\n\r\n");
    // rfind with position 0 only tests the start of the text, so a status line further on doesn't
    // count. The loop must break here, since nothing was removed and it would otherwise run
    // forever.
    if (text.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) {
      ADD_FAILURE() << "not a response: " << text.substr(0, 80);
      break;
    }
    ParsedResponse response;
    // "HTTP/1.1 " is nine characters long, so the three digits of the status start at index 9.
    response.status = std::stoi(text.substr(9, 3));
    std::size_t line = text.find("\r\n") + 2;
    // The last header's line break is the one at end, so after it line becomes end + 2 and the
    // loop stops. A response without headers stops at once in the same way, because its status
    // line already ends at end.
    while (line < end) {
      auto next = text.find("\r\n", line);
      auto colon = text.find(':', line);
      std::string value = text.substr(colon + 1, next - colon - 1);
      // A value of spaces alone makes find_first_not_of return npos, and erase then empties it.
      value.erase(0, value.find_first_not_of(' '));
      response.headers.emplace_back(Lower(text.substr(line, colon - line)), value);
      line = next + 2;
    }
    text.erase(0, end + 4);
    std::size_t index = responses.size();
    // A 100 Continue takes an index like any other response, so heads needs an entry for it as
    // well. Responses beyond the end of heads count as answers to something other than HEAD.
    bool head = index < heads.size() && heads[index];
    // Interim 1xx responses and answers to HEAD end with their header block. For HEAD the
    // Content-Length is deliberately not applied: doing so would swallow the start of the next
    // response.
    if (response.status >= 200 && !head) {
      auto length = response.Header("content-length");
      // Without a Content-Length the body is taken as empty, so any bytes that do follow are
      // reported as not being a response.
      std::size_t size = length ? std::stoul(*length) : 0;
      response.body = text.substr(0, size);
      text.erase(0, size);
    }
    responses.push_back(std::move(response));
  }
  return responses;
}

// What one response must look like. The defaults let the table write {200} for a plain answer, and
// headers not listed here are not compared.
struct Expected {
  int status;
  bool head = false;  // answers a HEAD
  std::vector<std::pair<std::string, std::string>> headers = {};  // lower-case name, exact value
};

// One connection's script. The responses are listed in the order they arrive, with an interim 100
// as an entry of its own. ReadToClose needs the connection to end, so either the last request
// sends Connection: close or the server closes by itself, which closes_without_asking marks.
struct Exchange {
  std::string what;
  std::string request;       // written at once
  std::string after_first;   // written once the first response's header has arrived (100 Continue)
  std::vector<Expected> responses;
  bool closes_without_asking = false;  // the request did not ask for the close
};

TEST(HttpExchanges, StandardClientsGetStandardAnswers) {
  // The launch bodies below carry version 5, above this minimum of 3.
  TestServer server(TestServerOptions{{{"app.version.minimum", "3"}}});
  HttpsClient http(server.port(), server.ca_file());
  const std::string token = http.RegisterGuest();
  const std::string auth = "Authorization: Bearer " + token + "\r\n";
  const std::string host = "Host: 127.0.0.1\r\n";
  const std::string close = "Connection: close\r\n";
  const std::string launch = R"({"version":5})";
  // The s suffix makes a std::string of the full literal: 13 bytes of JSON, the NUL and 9 bytes
  // after it, 23 in all. As a plain C string it would stop at the NUL, and the request would hold
  // only the valid JSON.
  const std::string with_tail = "{\"version\":5}\0 and more"s;
  const Exchange exchanges[] = {
      {"HEAD then GET on one connection",
       "HEAD /api/account HTTP/1.1\r\n" + host + auth + "\r\nGET /api/account HTTP/1.1\r\n" + host + auth + close + "\r\n",
       "",
       {{200, true}, {200}}},
      {"HEAD of a refused request has no body either",
       "HEAD /api/nothing HTTP/1.1\r\n" + host + auth + "\r\nGET /api/account HTTP/1.1\r\n" + host + auth + close + "\r\n",
       "",
       {{404, true}, {200}}},
      {"405 names the methods the path answers",
       "DELETE /api/account HTTP/1.1\r\n" + host + auth + close + "\r\n",
       "",
       {{405, false, {{"allow", "GET, HEAD, POST"}}}}},
      {"401 names the scheme", "GET /api/account HTTP/1.1\r\n" + host + close + "\r\n", "",
       {{401, false, {{"www-authenticate", "Bearer"}}}}},
      {"100-continue is answered before the body",
       "POST /api/launch HTTP/1.1\r\n" + host + close + "Content-Type: application/json\r\nContent-Length: " +
           std::to_string(launch.size()) + "\r\nExpect: 100-continue\r\n\r\n",
       launch,
       {{100}, {200}}},
      {"100-continue with a body over the limit is refused at once",
       "POST /api/launch HTTP/1.1\r\n" + host + "Content-Length: 1000000\r\nExpect: 100-continue\r\n\r\n",
       "",
       {{413}},
       true},
      {"HTTP/1.1 without Host", "GET /api/account HTTP/1.1\r\n" + auth + "\r\n", "", {{400}}, true},
      {"an absolute-form target",
       "GET https://127.0.0.1:" + std::to_string(server.port()) + "/api/account HTTP/1.1\r\n" + host + auth + close +
           "\r\n",
       "",
       {{200}}},
      {"a header block over the limit",
       "GET /api/account HTTP/1.1\r\n" + host + "X-Padding: " + std::string(20000, 'a') + "\r\n\r\n",
       "",
       {{431}},
       true},
      {"a body over the limit", "POST /api/launch HTTP/1.1\r\n" + host + "Content-Length: 1000000\r\n\r\n", "",
       {{413}}, true},
      {"a JSON body with bytes after a NUL",
       "POST /api/launch HTTP/1.1\r\n" + host + close + "Content-Type: application/json\r\nContent-Length: " +
           std::to_string(with_tail.size()) + "\r\n\r\n" + with_tail,
       "",
       {{400}}},
  };
  for (const auto& exchange : exchanges) {
    SCOPED_TRACE(exchange.what);
    // Each exchange gets a connection of its own, so a refusal that closes one doesn't disturb the
    // next.
    RawHttpsConnection connection(server.port(), server.ca_file());
    connection.Write(exchange.request);
    std::string answer;
    // The body is held back until the interim header has arrived. What was read so far stays in
    // answer, so the 100 is parsed as the first response.
    if (!exchange.after_first.empty()) {
      answer = connection.ReadUntil("\r\n\r\n");
      connection.Write(exchange.after_first);
    }
    answer += connection.ReadToClose();
    EXPECT_TRUE(connection.closed()) << "the connection ends after the last answer";
    std::vector<bool> heads;
    for (const auto& expected : exchange.responses) heads.push_back(expected.head);
    auto responses = SplitResponses(answer, heads);
    if (responses.size() != exchange.responses.size()) {
      ADD_FAILURE() << responses.size() << " responses, not " << exchange.responses.size() << ": " << answer;
      // The loop below indexes both lists with the same i, so differing lengths must not reach it.
      continue;
    }
    for (std::size_t i = 0; i < responses.size(); ++i) {
      const auto& got = responses[i];
      const auto& expected = exchange.responses[i];
      EXPECT_EQ(got.status, expected.status) << answer;
      // An interim 100 is exempt from the Date check.
      if (got.status >= 200) {
        EXPECT_TRUE(got.Header("date")) << "every response carries Date: " << answer;
      }
      // Header returns an optional, so a missing header fails the comparison just as a wrong value
      // does.
      for (const auto& [name, value] : expected.headers) EXPECT_EQ(got.Header(name), value) << answer;
      // A HEAD's header is the GET's: the length of the body it leaves out.
      if (expected.head && i + 1 < responses.size() && got.status == 200) {
        // This relies on the table placing a GET of the same path straight after a HEAD that gets
        // 200. The HEAD that gets 404 is left out by the status test, since the GET after it asks
        // for another path.
        EXPECT_EQ(got.Header("content-length"), std::to_string(responses[i + 1].body.size())) << answer;
      }
    }
    if (exchange.closes_without_asking) {
      // back() has an element here: the counts matched, and each exchange in the table expects at
      // least one response.
      EXPECT_EQ(responses.back().Header("connection"), "close") << "the refusal says it closes: " << answer;
    }
  }
  EXPECT_EQ(http.Post("/api/launch", launch).status, 200) << "the server is up";
}

}  // namespace
}  // namespace wordgame::server
