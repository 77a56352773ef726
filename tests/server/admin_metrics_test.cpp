// The operator's port: health, readiness and the Prometheus exposition, scraped around a real
// match over TLS; and the log line formats.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <csignal>
#include <filesystem>
#include <map>
#include <regex>
#include <sqlite3.h>
#include <sstream>

#include "core/log.h"
#include "net/admin_listener.h"
#include "support/match_players.h"
#include "support/server_process.h"

namespace wordgame::server {
namespace {

using namespace testing;
namespace beast = boost::beast;
namespace http = beast::http;

struct Answer {
  int status = 0;
  std::string content_type;
  std::string body;
};

Answer PlainGet(unsigned short port, const std::string& target, http::verb method = http::verb::get) {
  boost::asio::io_context io;
  beast::tcp_stream stream(io);
  stream.expires_after(std::chrono::seconds(10));
  stream.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
  http::request<http::empty_body> request(method, target, 11);
  request.set(http::field::host, "127.0.0.1");
  http::write(stream, request);
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  if (method == http::verb::head) parser.skip(true);
  http::read(stream, buffer, parser);
  auto& response = parser.get();
  return {static_cast<int>(response.result_int()), std::string(response[http::field::content_type]), response.body()};
}

// Every sample line "name{labels} value" of an exposition, keyed by "name{labels}".
std::map<std::string, double> Samples(const std::string& text) {
  std::map<std::string, double> out;
  std::istringstream in(text);
  std::string line;
  const std::regex sample(R"(^([a-z_]+(\{[^}]*\})?) (-?[0-9.e+]+|\+Inf)$)");
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::smatch m;
    EXPECT_TRUE(std::regex_match(line, m, sample)) << "not a sample line: " << line;
    if (!m.empty()) out[m[1]] = std::stod(m[3]);
  }
  return out;
}

class AdminPortTest : public ::testing::Test {
 protected:
  static TestServerOptions Options() {
    auto options = MatchServerOptions();
    options.admin_listen = "127.0.0.1:0";
    return options;
  }
  AdminPortTest() : server_(Options()), http_(server_.port(), server_.ca_file()) {}
  std::map<std::string, double> Scrape() {
    auto answer = PlainGet(server_.server().admin_port(), "/metrics");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.content_type, "text/plain; version=0.0.4; charset=utf-8");
    last_text_ = answer.body;
    return Samples(answer.body);
  }
  TestServer server_;
  HttpsClient http_;
  std::string last_text_;
};

TEST_F(AdminPortTest, HealthAndReadinessAnswerWithoutATokenAndOnlyThere) {
  const auto port = server_.server().admin_port();
  ASSERT_NE(port, 0);
  ASSERT_NE(port, server_.port());
  struct Case {
    const char* target;
    http::verb method;
    int status;
    const char* body;
  };
  const Case cases[] = {
      {"/healthz", http::verb::get, 200, "ok\n"},
      {"/readyz", http::verb::get, 200, "ready\n"},
      {"/readyz?verbose=1", http::verb::get, 200, "ready\n"},
      {"/healthz", http::verb::head, 200, ""},
      {"/healthz", http::verb::post, 405, "only GET\n"},
      {"/api/account", http::verb::get, 404, "not found\n"},
      {"/", http::verb::get, 404, "not found\n"},
  };
  for (const auto& c : cases) {
    auto answer = PlainGet(port, c.target, c.method);
    EXPECT_EQ(answer.status, c.status) << c.target;
    EXPECT_EQ(answer.body, c.body) << c.target;
  }
  // The public port does not serve them.
  EXPECT_EQ(http_.Get("/metrics").status, 404);
  EXPECT_EQ(http_.Get("/healthz").status, 404);
}

TEST_F(AdminPortTest, ReadinessFailsWhileTheDatabaseRefuses) {
  // A statement that cannot run is what a store that does not answer looks like to the node.
  Database& db = server_.server().database();
  if (!db.SetSqliteAuthorizer([](void*, int, const char*, const char*, const char*, const char*) { return SQLITE_DENY; },
                              nullptr))
    GTEST_SKIP() << "SQLite only: the outage test covers PostgreSQL going away";
  auto refused = PlainGet(server_.server().admin_port(), "/readyz");
  db.SetSqliteAuthorizer(nullptr, nullptr);
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(refused.body.rfind("database: ", 0), 0u) << refused.body;
  EXPECT_EQ(PlainGet(server_.server().admin_port(), "/readyz").status, 200);
  EXPECT_EQ(PlainGet(server_.server().admin_port(), "/healthz").status, 200) << "the process still serves";
}

TEST_F(AdminPortTest, CountersMoveDuringAMatchAndNameNoAccount) {
  Player player = Join(server_, http_);
  auto before = Scrape();
  EXPECT_EQ(before["wordgame_connections{state=\"realtime\"}"], 1);

  player.Start(3);
  player.link->Event("started");
  auto during = Scrape();
  EXPECT_EQ(during["wordgame_matches_started_total{league=\"3\"}"], 1);
  EXPECT_EQ(during["wordgame_matches_live"], 1);
  EXPECT_EQ(during.count("wordgame_matches_ended_total{league=\"3\"}"), 0u);

  player.Submit("نهنگ!");  // not a word: answered on the error queue
  EXPECT_EQ(player.link->NextError()["type"], "wrong_word");
  player.Submit(kWrongWords[0]);
  player.link->Event("submitted");
  player.Submit(kAnswer);
  player.link->Event("victory");
  auto after = Scrape();
  EXPECT_EQ(after["wordgame_matches_ended_total{league=\"3\"}"], 1);
  EXPECT_GE(after["wordgame_stomp_frames_in_total"], during["wordgame_stomp_frames_in_total"] + 3);
  EXPECT_GE(after["wordgame_stomp_frames_out_total"], during["wordgame_stomp_frames_out_total"] + 4);
  EXPECT_EQ(after["wordgame_errors_total{kind=\"match_wrong_word\"}"], 1);
  // Two rows answered "submitted", each timed once; the refused word is not.
  EXPECT_EQ(after["wordgame_submit_seconds_count"], 2);
  EXPECT_EQ(after["wordgame_submit_seconds_bucket{le=\"+Inf\"}"], 2);
  EXPECT_GT(after["wordgame_submit_seconds_sum"], 0);
  EXPECT_GE(after["wordgame_group_commit_rows_count"], 1);
  EXPECT_EQ(after["wordgame_group_commit_rows_sum"], 2) << "both rows were committed by the writer";
  EXPECT_GT(after["wordgame_database_seconds_count"], before["wordgame_database_seconds_count"]);
  // Buckets are cumulative.
  EXPECT_LE(after["wordgame_database_seconds_bucket{le=\"0.001\"}"], after["wordgame_database_seconds_bucket{le=\"0.01\"}"]);
  // Only leagues, states, kinds and bucket bounds label a sample: no token, no name, no account.
  auto account = http_.Get("/api/account", player.token).Json();
  for (const std::string& secret : {player.token.substr(0, 8), account["name"].get<std::string>()})
    EXPECT_EQ(last_text_.find(secret), std::string::npos) << secret;
  const std::regex label(R"(([a-z_]+)=")");
  for (std::sregex_iterator it(last_text_.begin(), last_text_.end(), label), end; it != end; ++it) {
    const std::string name = (*it)[1];
    EXPECT_TRUE(name == "league" || name == "state" || name == "kind" || name == "le") << name;
  }
}

TEST(LogLines, CarryTimeLevelAndIdsOnOneLine) {
  struct Case {
    LogFormat format;
    LogLevel level;
    LogIds ids;
    std::string text;
    std::string line;
  };
  const Case cases[] = {
      {LogFormat::Plain, LogLevel::Info, {}, "listening", "2026-03-04T12:00:00.000Z info listening"},
      {LogFormat::Plain, LogLevel::Error, {.connection = 7, .match = 12, .player = 3}, "cannot\nrecord",
       "2026-03-04T12:00:00.000Z error conn=7 match=12 player=3 cannot record"},
      {LogFormat::Json, LogLevel::Warn, {.match = 12}, "a \"quoted\"\nline",
       R"({"time":"2026-03-04T12:00:00.000Z","level":"warn","match":12,"msg":"a \"quoted\"\nline"})"},
      {LogFormat::Json, LogLevel::Info, {.connection = 9}, "bad \xff byte",
       "{\"time\":\"2026-03-04T12:00:00.000Z\",\"level\":\"info\",\"conn\":9,\"msg\":\"bad \xEF\xBF\xBD byte\"}"},
  };
  for (const auto& c : cases) {
    std::string line = FormatLogLine(c.format, "2026-03-04T12:00:00.000Z", c.level, c.ids, c.text);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.find('\n'), std::string::npos);
  }
}

TEST(LogLines, EveryServerLineHasALevelAndJsonLinesParse) {
  std::vector<std::string> lines;
  Log log([&](std::string_view line) { lines.emplace_back(line); }, LogFormat::Json);
  log.Line("plain call");
  log.Error("failed", {.match = 4});
  ASSERT_EQ(lines.size(), 2u);
  auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["level"], "info");
  EXPECT_EQ(first["msg"], "plain call");
  auto second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second["level"], "error");
  EXPECT_EQ(second["match"], 4);
}

// The server process as an operator runs it: with --log-format json every line on stderr, from
// the start to the stop, is one JSON object with a time, a level and a text.
TEST(LogLines, AServerProcessWritesOneJsonObjectALine) {
  const std::string dir = std::filesystem::temp_directory_path() / ("wordgame-json-log-" + SecretHex(6));
  std::string output;
  {
    ServerProcess server(dir, {"--log-format", "json", "--admin-listen", "127.0.0.1:0"});
    ASSERT_TRUE(server.listening()) << server.Output();
    EXPECT_EQ(server.Stop(SIGTERM), 0);
    output = server.Output();
  }
  std::istringstream lines(output);
  std::string line;
  int count = 0;
  bool sawAdmin = false;
  while (std::getline(lines, line)) {
    ++count;
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(parsed.is_object()) << line;
    EXPECT_TRUE(std::regex_match(parsed.value("time", ""), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
        << line;
    const std::string level = parsed.value("level", "");
    EXPECT_TRUE(level == "info" || level == "warn" || level == "error") << line;
    EXPECT_FALSE(parsed.value("msg", "").empty()) << line;
    sawAdmin = sawAdmin || parsed.value("msg", "").rfind("health and metrics on http://127.0.0.1:", 0) == 0;
  }
  EXPECT_GE(count, 3) << output;  // the dictionary, the caps, listening, stopping
  EXPECT_TRUE(sawAdmin) << output;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wordgame::server
