#include "platform/platform_services.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine.h"
#include "engine/test_engine.h"
#include "test_pki.h"

namespace wordgame {
namespace {

using EngineParts = TestEngine;

TEST(PlatformServices, AreProvidedToTheEngine) {
  EngineParts parts;
  const auto ca = testing::writeTextFile(
      std::filesystem::temp_directory_path() / ("wordgame-ps-" + std::to_string(::getpid())) / "ca.pem",
      testing::makeTestPki().caCertPem);
  AppSettings settings;
  settings.serverBaseUrl = "https://127.0.0.1:9/";
  settings.caFile = ca.string();
  settings.versionCode = 12;
  PlatformServices owner;
  ASSERT_TRUE(providePlatformServices(parts.engine, settings, owner, PlatformOptions{false, {}}).ok());
  EXPECT_EQ(parts.engine.service<HttpClient>(), owner.http.get());
  EXPECT_EQ(parts.engine.service<Reachability>(), owner.reachability.get());
  ASSERT_EQ(parts.engine.service<OsServices>(), owner.os.get());
  EXPECT_EQ(parts.engine.service<Analytics>(), owner.analytics.get());
  EXPECT_EQ(parts.engine.service<AdvertService>(), owner.adverts.get());
  EXPECT_EQ(parts.engine.service<DeepLinks>(), owner.deepLinks.get());
  EXPECT_EQ(owner.deepLinkListener, nullptr);  // no socket asked for
  EXPECT_EQ(owner.os->versionCode(), 12);
  // A loopback server counts as reachable through the loopback interface alone.
  EXPECT_TRUE(owner.reachability->reachable());
  owner.os->quit();
  EXPECT_TRUE(parts.engine.quitRequested());
  std::filesystem::remove_all(ca.parent_path());
}

TEST(PlatformServices, AnUnreadableCaFailsButTheOtherServicesArePresent) {
  EngineParts parts;
  AppSettings settings;
  settings.caFile = "/nonexistent/ca.pem";
  PlatformServices owner;
  auto provided = providePlatformServices(parts.engine, settings, owner, PlatformOptions{false, {}});
  ASSERT_FALSE(provided.ok());
  EXPECT_NE(provided.error().message.find("/nonexistent/ca.pem"), std::string::npos);
  EXPECT_EQ(parts.engine.service<HttpClient>(), nullptr);
  EXPECT_NE(parts.engine.service<Reachability>(), nullptr);
  EXPECT_NE(parts.engine.service<OsServices>(), nullptr);
}

}  // namespace
}  // namespace wordgame
