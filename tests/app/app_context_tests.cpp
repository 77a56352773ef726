// The app's engine, built in-process exactly as main() builds it: settings from the config file
// and flags, services, every component type registered, platform services provided.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <optional>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/app_context.h"
#include "app/install_layout.h"
#include "platform/http_client.h"
#include "platform/os_services.h"
#include "platform/reachability.h"

namespace wordgame::app {
namespace {

// Most of these tests parse a flag list with parseFlags, pass the result to AppContext::create and
// inspect the engine it returns; the later ones call parseFlags and installedPaths directly and
// need no engine. SetUp makes a fresh preferences folder, flagsFor names it in the base flags, and
// TearDown deletes it, so no preferences leak from one test to the next. The tests run
// engine.frame() themselves, because an HTTP answer waits in the main-thread queue until a frame
// drains it. Expected failures are recognised by a fragment of their message, so the rest of the
// wording may change freely.
class AppContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = (std::filesystem::temp_directory_path() / "wordgame-context-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the member's own writable
    // buffer; afterwards dir_ holds the real folder name that flagsFor and TearDown use.
    ASSERT_NE(mkdtemp(dir_.data()), nullptr);
  }
  // An AppContext made in a test body is a local and is destroyed before this runs, so the folder
  // outlives the engine that writes to it.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  AppFlags flagsFor(std::vector<std::string> extra) {
    std::vector<std::string> args{"--headless", "--clock", "manual", "--scene", "Demo",
                                  "--prefs-dir", dir_};
    // The extras go last so that they can override the base flags: a test that adds "--scene
    // NoSuchScene" gets that scene although "--scene Demo" stands earlier in the list.
    args.insert(args.end(), extra.begin(), extra.end());
    auto flags = parseFlags(args);
    EXPECT_TRUE(flags.ok()) << flags.error().message;
    // EXPECT_TRUE does not stop the function, so a failed parse returns default flags instead of
    // reading a value that is not there; the test is already marked as failed.
    return flags.ok() ? flags.value() : AppFlags{};
  }

  std::string dir_;
};

TEST_F(AppContextTest, BuildsTheEngineTheAppRuns) {
  auto app = AppContext::create(flagsFor({"--server", " https://127.0.0.1:9443", "--ca-file", "/no/ca.pem",
                                          "--store-page", "https://store.test/wordgame", "--version-code", "12"}));
  ASSERT_TRUE(app.ok()) << app.error().message;
  Engine& engine = app.value()->engine();

  auto* settings = engine.service<AppSettings>();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->serverBaseUrl, "https://127.0.0.1:9443/");
  EXPECT_EQ(settings->caFile, "/no/ca.pem");
  EXPECT_EQ(settings->storePageUrl, "https://store.test/wordgame");
  EXPECT_EQ(settings->versionCode, 12);
  EXPECT_NE(engine.service<Reachability>(), nullptr);
  EXPECT_NE(engine.service<OsServices>(), nullptr);
  EXPECT_NE(engine.service<HttpClient>(), nullptr);  // the real client, even before the CA file exists
  EXPECT_TRUE(engine.registry().has("DemoController"));
  EXPECT_TRUE(engine.registry().has("Text"));
  ASSERT_NE(app.value()->manualClock(), nullptr);

  // create() does not load the scene; that is a separate step with its own result, so the services
  // can be checked before it.
  ASSERT_TRUE(app.value()->loadFirstScene().ok());
  EXPECT_EQ(engine.activeSceneName(), "Demo");
  app.value()->manualClock()->advance(0.5);
  engine.frame();
  EXPECT_TRUE(engine.find("OpenButton"));

  engine.prefs().setInt("gold", 5);
  // Nothing saves or shuts down between the setInt and this check, so the store has to reach the
  // disk as part of the change itself.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir_) / "prefs.json"));
}

TEST_F(AppContextTest, RequestsWithoutTheServersCaFailAsUnanswered) {
  auto app = AppContext::create(flagsFor({"--ca-file", dir_ + "/missing-ca.pem"}));
  ASSERT_TRUE(app.ok()) << app.error().message;
  Engine& engine = app.value()->engine();
  std::optional<HttpResponse> answer;
  engine.service<HttpClient>()->send({HttpMethod::Get, "https://127.0.0.1:9/api/x"},
                                     [&](HttpResponse r) { answer = std::move(r); });
  // No frame has run since send(), so an answer here could only have come from inside the call
  // itself.
  EXPECT_FALSE(answer) << "answered on the caller's stack";
  // The answer comes from the client's worker thread through the main-thread queue; the bound
  // only keeps a broken client from hanging the test.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The limit uses real time, because the game's clock is manual and does not move in this loop.
  while (!answer && std::chrono::steady_clock::now() < limit) {
    engine.frame();
    std::this_thread::yield();
  }
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, kHttpNoResponse);
  // The missing file's name in the error shows that the request failed over the CA file and not
  // merely because nothing answered at the address.
  EXPECT_NE(answer->transportError.find("missing-ca.pem"), std::string::npos) << answer->transportError;
}

TEST_F(AppContextTest, BadSettingsStopTheStartWithAMessage) {
  // An address that is not https is refused by create() itself, and the message names the flag to
  // correct.
  auto badServer = AppContext::create(flagsFor({"--server", "http://127.0.0.1/"}));
  ASSERT_FALSE(badServer.ok());
  EXPECT_NE(badServer.error().message.find("--server"), std::string::npos) << badServer.error().message;

  auto missingConfig = AppContext::create(flagsFor({"--config", dir_ + "/none.json"}));
  ASSERT_FALSE(missingConfig.ok());
  EXPECT_NE(missingConfig.error().message.find("none.json"), std::string::npos);

  auto badScene = AppContext::create(flagsFor({"--scene", "NoSuchScene"}));
  // An unknown scene name passes create() and fails in loadFirstScene(), so a caller has to check
  // both results.
  ASSERT_TRUE(badScene.ok());
  auto loaded = badScene.value()->loadFirstScene();
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.error().message.find("NoSuchScene"), std::string::npos);
}

TEST(AppFlagsTest, ParsesEveryFlagAndRefusesMistakes) {
  auto flags = parseFlags({"--server=https://h/", "--prefs-dir", "/p", "--assets", "/a", "--control",
                           "stdio", "--clock", "manual", "--scene", "Tutorial", "--seed", "42",
                           "--store-page", "https://store/", "--version-code", "7", "--high-contrast",
                           "--reduced-motion"});
  ASSERT_TRUE(flags.ok()) << flags.error().message;
  EXPECT_EQ(flags.value().server, std::optional<std::string>("https://h/"));
  EXPECT_EQ(flags.value().prefsDir, std::optional<std::string>("/p"));
  EXPECT_EQ(flags.value().assetsDir, std::optional<std::string>("/a"));
  EXPECT_TRUE(flags.value().controlStdio);
  EXPECT_TRUE(flags.value().headless) << "--control implies --headless";
  EXPECT_EQ(flags.value().clock, ClockKind::Manual);
  EXPECT_EQ(flags.value().scene, "Tutorial");
  EXPECT_EQ(flags.value().seed, 42u);
  EXPECT_EQ(flags.value().storePage, std::optional<std::string>("https://store/"));
  EXPECT_EQ(flags.value().versionCode, std::optional<int>(7));
  EXPECT_TRUE(flags.value().highContrast);
  EXPECT_TRUE(flags.value().reducedMotion);
  EXPECT_EQ(parseFlags({}).value().scene, "Loading");
  EXPECT_TRUE(parseFlags({"-h"}).value().help);
  EXPECT_EQ(parseFlags({"--scene=Tutorial", "--seed=7"}).value().seed, 7u);
  // The desktop opens the game with a link as its one plain argument.
  auto opened = parseFlags({"--deeplink-socket", "/run/s.sock", "wordgame://signin?a%2Fb"});
  ASSERT_TRUE(opened.ok()) << opened.error().message;
  // The link is kept exactly as it was given: "%2F" is not decoded to "/" here.
  EXPECT_EQ(opened.value().deepLink, std::optional<std::string>("wordgame://signin?a%2Fb"));
  EXPECT_EQ(opened.value().deepLinkSocket, std::optional<std::string>("/run/s.sock"));

  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // The less obvious rows: "--help" does not excuse a bad flag after it, "--prefs-dir=" counts as
  // an empty value rather than a missing one, and "1:not-a-scheme" is no link because a URI scheme
  // must start with a letter.
  const Case cases[] = {
      {{"--bogus"}, "unknown flag --bogus"},
      {{"--bogus=1"}, "unknown flag --bogus"},
      {{"--headless=yes"}, "unknown flag --headless"},  // a switch takes no value
      {{"--help", "--bogus"}, "unknown flag --bogus"},
      {{"--seed"}, "--seed needs a value"},
      {{"--scene"}, "--scene needs a value"},
      {{"--clock", "fast"}, "--clock must be"},
      {{"--control", "tcp"}, "only \"stdio\""},
      {{"--seed", "-1"}, "--seed must be"},
      {{"--version-code", "12x"}, "--version-code must be"},
      {{"--prefs-dir="}, "non-empty"},
      {{"stray"}, "unexpected argument"},
      {{"wordgame://signin?a", "wordgame://signin?b"}, "unexpected argument"},
      {{"1:not-a-scheme"}, "unexpected argument"},
      {{"--control", "stdio", "--script", "x"}, "cannot be used together"},
  };
  for (const auto& c : cases) {
    auto r = parseFlags(c.args);
    ASSERT_FALSE(r.ok()) << c.args[0];
    EXPECT_NE(r.error().message.find(c.mentions), std::string::npos) << r.error().message;
  }
}

}  // namespace
}  // namespace wordgame::app

namespace wordgame::app {
namespace {

// An installed binary finds its assets beside it and its settings in the system's folder; one in
// the build tree (or anywhere without PREFIX/share/wordgame/assets) is not an installed one.
TEST(InstalledLayout, FindsAssetsAndSettingsFromTheBinarysPlace) {
  const auto root = std::filesystem::temp_directory_path() / ("wordgame-layout-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "usr/share/wordgame/assets");
  std::filesystem::create_directories(root / "opt/wg/share/wordgame/assets");
  // This tree has its assets in place too, so the third case below is refused for the binary's
  // folder and not for missing assets.
  std::filesystem::create_directories(root / "usr/lib/wordgame/share/wordgame/assets");
  struct Case {
    std::filesystem::path binary;
    std::optional<std::filesystem::path> settings;
  };
  // A binary under usr reads its settings from etc beside usr, not from usr/etc, while one under
  // opt/wg uses etc inside its own prefix.
  const Case cases[] = {
      {root / "usr/bin/wordgame", root / "etc/wordgame/client.json"},
      {root / "opt/wg/bin/wordgame", root / "opt/wg/etc/wordgame/client.json"},
      {root / "usr/lib/wordgame/wordgame", std::nullopt},  // not in a bin folder
      {root / "build/src/app/wordgame", std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    auto paths = installedPaths(c.binary);
    // Stopping on a mismatch keeps the dereference of c.settings below valid: past the continue,
    // both optionals hold a value.
    ASSERT_EQ(paths.has_value(), c.settings.has_value()) << c.binary;
    if (!paths) continue;
    EXPECT_EQ(paths->settingsFile, *c.settings);
    // Two parent steps lead from the binary to its prefix: opt/wg/bin/wordgame gives opt/wg, and
    // so opt/wg/share/wordgame/assets.
    EXPECT_EQ(paths->assetsDir, c.binary.parent_path().parent_path() / "share/wordgame/assets");
  }
  EXPECT_FALSE(installedPaths(runningExecutable())) << "the test binary is in the build tree";
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace wordgame::app
