// The settings reader: config/client.json parsing, the server address rules, defaults.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/app_settings.h"

namespace wordgame {
namespace {

// Settings text goes through parseAppSettings and files through readAppSettings, both of which
// return either a settings value or an error that names its source. Server addresses are also
// tried directly on normalizeServerBaseUrl. Choosing the CA file is a later step: resolveDefaults
// changes settings that were already read, so the tests look at caFile before and after it. Two
// tests read the client.json files in the source tree, and an edit to those files can therefore
// fail here.
TEST(AppSettings, ReadsEveryMember) {
  auto settings = parseAppSettings(R"({
    "server": "  https://games.example.test:9443/api",
    "caFile": "/etc/wordgame/ca.pem",
    "storePage": "https://store.example.test/app",
    "versionCode": 42,
    "adverts": {"accountId": "1234567", "interstitial": "I", "rewarded": "R", "banner": "B",
                "fillRate": 0.25, "failureRate": 1}
  })", "test");
  ASSERT_TRUE(settings.ok()) << settings.error().message;
  const auto& s = settings.value();
  EXPECT_EQ(s.serverBaseUrl, "https://games.example.test:9443/api/");
  // The host and port come without the scheme and without the "/api/" path.
  EXPECT_EQ(s.serverHostPort(), "games.example.test:9443");
  EXPECT_EQ(s.caFile, "/etc/wordgame/ca.pem");
  EXPECT_EQ(s.storePageUrl, "https://store.example.test/app");
  EXPECT_EQ(s.versionCode, 42);
  EXPECT_EQ(s.adverts.accountId, "1234567");
  EXPECT_EQ(s.adverts.interstitial, "I");
  EXPECT_EQ(s.adverts.rewarded, "R");
  EXPECT_EQ(s.adverts.banner, "B");
  EXPECT_DOUBLE_EQ(s.adverts.fillRate, 0.25);
  // The file gives this rate as the integer 1, so whole numbers pass as rates, and 1 itself lies
  // inside the allowed range 0..1.
  EXPECT_DOUBLE_EQ(s.adverts.failureRate, 1.0);
}

TEST(AppSettings, AbsentMembersKeepDefaults) {
  auto settings = parseAppSettings("{}", "test");
  ASSERT_TRUE(settings.ok()) << settings.error().message;
  EXPECT_EQ(settings.value().serverBaseUrl, "https://127.0.0.1:8443/");
  EXPECT_EQ(settings.value().adverts.interstitial, "Interstitial_Android");
  EXPECT_EQ(settings.value().adverts.rewarded, "Rewarded_Android");
  EXPECT_EQ(settings.value().adverts.banner, "Banner_Android");
}

TEST(AppSettings, ServerAddressRules) {
  struct Case {
    const char* input;
    const char* normalized;  // nullptr: refused
  };
  const Case cases[] = {
      {"https://127.0.0.1:8443/", "https://127.0.0.1:8443/"},
      {"https://127.0.0.1:8443", "https://127.0.0.1:8443/"},
      {" \t\nhttps://host/base", "https://host/base/"},
      {"http://127.0.0.1:8443/", nullptr},
      {"ftp://host/", nullptr},
      {"https://", nullptr},
      {"https:///path", nullptr},
      {"https://host/a b/", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    auto r = normalizeServerBaseUrl(c.input);
    if (c.normalized == nullptr) {
      EXPECT_FALSE(r.ok()) << c.input;
    } else {
      ASSERT_TRUE(r.ok()) << c.input << ": " << r.error().message;
      EXPECT_EQ(r.value(), c.normalized);
    }
  }
}

TEST(AppSettings, BadFilesGiveMessagesNamingTheProblem) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // The misspelt "sever" and "bannr" are intended: an unknown member is an error, so a typing
  // mistake cannot silently leave a default in force. 99999999999 is a valid JSON integer but too
  // large for a 32-bit int, and the bytes ff fe are not valid UTF-8.
  const Case cases[] = {
      {"{ \"server\": ", "not valid JSON"},
      {"[1,2]", "must be a JSON object"},
      {R"({"sever": "https://x/"})", "member \"sever\": unknown member"},
      {R"({"server": 5})", "member \"server\": must be a string"},
      {R"({"server": "http://x/"})", "member \"server\""},
      {R"({"versionCode": "7"})", "member \"versionCode\": must be an integer"},
      {R"({"versionCode": 1.5})", "must be an integer"},
      {R"({"versionCode": 99999999999})", "out of range"},
      {R"({"adverts": []})", "member \"adverts\": must be an object"},
      {R"({"adverts": {"banner": 3}})", "member \"adverts.banner\": must be a string"},
      {R"({"adverts": {"bannr": "x"}})", "member \"adverts.bannr\": unknown member"},
      {R"({"adverts": {"fillRate": 1.5}})", "member \"adverts.fillRate\": out of range 0..1"},
      {R"({"adverts": {"failureRate": -0.1}})", "member \"adverts.failureRate\": out of range 0..1"},
      {R"({"adverts": {"fillRate": "all"}})", "member \"adverts.fillRate\": must be a number"},
      {"\xff\xfe{}", "not valid JSON"},
  };
  for (const auto& c : cases) {
    auto r = parseAppSettings(c.text, "client.json");
    ASSERT_FALSE(r.ok()) << c.text;
    // The second argument of parseAppSettings is just a label for messages; no file of that name
    // is opened here.
    EXPECT_NE(r.error().message.find("settings \"client.json\""), std::string::npos) << r.error().message;
    EXPECT_NE(r.error().message.find(c.mentions), std::string::npos) << c.text << " gave " << r.error().message;
  }
}

TEST(AppSettings, ReadsTheShippedFileAndResolvesTheLocalCa) {
  auto settings = readAppSettings(std::filesystem::path(WORDGAME_SOURCE_DIR) / "config" / "client.json");
  ASSERT_TRUE(settings.ok()) << settings.error().message;
  EXPECT_EQ(settings.value().serverBaseUrl, "https://127.0.0.1:8443/");
  EXPECT_GT(settings.value().versionCode, 0);

  auto resolved = settings.value();
  // Clearing the path first makes the result independent of what the shipped file says, so
  // resolveDefaults has to supply the local CA file.
  resolved.caFile.clear();
  resolveDefaults(resolved);
  EXPECT_EQ(resolved.caFile, defaultServerCaFile().string());
  EXPECT_TRUE(resolved.caFile.ends_with("wordgame-server/ca.pem")) << resolved.caFile;
}

// The installed client's settings: the packaged file names a server and the system's store.
TEST(AppSettings, ThePackagedFileTrustsTheSystemStore) {
  auto settings = readAppSettings(std::filesystem::path(WORDGAME_SOURCE_DIR) / "packaging" / "client.json");
  ASSERT_TRUE(settings.ok()) << settings.error().message;
  // An empty caFile means different things at different stages: before resolveDefaults it asks for
  // the local server's CA, after it for the system's store. The packaged file therefore needs this
  // marker value, which resolveDefaults turns into the empty string.
  EXPECT_EQ(settings.value().caFile, kSystemTrustStore);
  auto resolved = settings.value();
  resolveDefaults(resolved);
  EXPECT_EQ(resolved.caFile, "") << "empty: the TLS clients use the system's trust store";
  EXPECT_TRUE(resolved.serverBaseUrl.starts_with("https://")) << resolved.serverBaseUrl;
}

TEST(AppSettings, MissingFileIsAnErrorNamingThePath) {
  auto r = readAppSettings("/nonexistent/wordgame/client.json");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().message.find("/nonexistent/wordgame/client.json"), std::string::npos);
}

}  // namespace
}  // namespace wordgame
