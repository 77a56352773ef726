/*
 * Checks settings first by calling ValidateSetting on a key and a JSON text, then through RunAdmin
 * against the data directory and database of a running TestServer. The second path makes its
 * changes with admin commands and reads their effect back over HTTPS. The refused commands run
 * between the accepted ones and the reads, so a refused value that replaced maintenance would show
 * there.
 */
#include <gtest/gtest.h>

#include "app/admin.h"
#include "store/settings.h"
#include "support/https_client.h"
#include "support/test_server.h"

namespace wordgame::server {
namespace {

TEST(Settings, ValuesMustKeepTheKindOfTheirDefault) {
  EXPECT_TRUE(ValidateSetting("bot.wait.seconds", "0.2").ok());
  EXPECT_TRUE(ValidateSetting("match.entry.gold", "[1,2,3,0]").ok());
  EXPECT_TRUE(ValidateSetting("maintenance", "true").ok());
  // Valid JSON is not enough: this text is a string, while the key takes true.
  EXPECT_FALSE(ValidateSetting("maintenance", "\"yes\"").ok());
  EXPECT_FALSE(ValidateSetting("match.entry.gold", "5").ok());
  EXPECT_FALSE(ValidateSetting("bot.wait.seconds", "not json").ok());
  EXPECT_FALSE(ValidateSetting("no.such.key", "1").ok());
}

TEST(AdminCommandLine, ChangesReachTheRunningServer) {
  testing::TestServer server;
  testing::HttpsClient http(server.port(), server.ca_file());
  // With no news posted yet this is 404, which ties the 200 below to post-news.
  EXPECT_EQ(http.Get("/api/news/current", http.RegisterGuest()).status, 404);

  std::string out;
  EXPECT_EQ(RunAdmin(server.data_dir(), server.database(), {"set", "maintenance", "true"}, out), 0) << out;
  EXPECT_EQ(RunAdmin(server.data_dir(), server.database(), {"set", "clearData", "true"}, out), 0) << out;
  EXPECT_EQ(RunAdmin(server.data_dir(), server.database(), {"post-news", "خبر تازه", "https://example.test/n"}, out), 0) << out;
  EXPECT_NE(RunAdmin(server.data_dir(), server.database(), {"set", "maintenance", "maybe"}, out), 0);
  EXPECT_NE(RunAdmin(server.data_dir(), server.database(), {"set", "no.such.key", "1"}, out), 0);
  EXPECT_NE(RunAdmin(server.data_dir(), server.database(), {"frobnicate"}, out), 0);
  EXPECT_NE(RunAdmin(server.data_dir(), server.database(), {"post-news", "\xff\xfe"}, out), 0) << "news must be UTF-8";
  server.Advance(0.1);

  auto launch = http.Post("/api/launch", R"({"version":10})").Json();
  EXPECT_EQ(launch["maintenance"], true);
  EXPECT_EQ(launch["clearData"], true);
  auto news = http.Get("/api/news/current", http.RegisterGuest());
  // Stops here on failure, since indexing a body that is not JSON would throw.
  ASSERT_EQ(news.status, 200);
  EXPECT_EQ(news.Json()["body"], "خبر تازه");
  EXPECT_EQ(news.Json()["link"], "https://example.test/n");
  EXPECT_TRUE(news.Json()["id"].is_string());
}

}  // namespace
}  // namespace wordgame::server
