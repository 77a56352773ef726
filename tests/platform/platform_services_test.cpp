/*
 * Builds the platform services from settings and checks that the engine hands out the very objects
 * that PlatformServices owns. The engine is given plain pointers, so the owner has to live as long
 * as the services are used. Settings and options flow one way, into the services as they are made.
 * A failure in one service does not keep the others from being provided.
 */
#include "platform/platform_services.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine.h"
#include "support/test_engine.h"
#include "task_queue.h"
#include "test_pki.h"

namespace wordgame {
namespace {

using EngineParts = TestEngine;

TEST(PlatformServices, AreProvidedToTheEngine) {
  EngineParts parts;
  // The certificate gets a folder of its own, because the end of the test removes the parent
  // folder with all it holds.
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
  ASSERT_NE(owner.websockets, nullptr);
  EXPECT_EQ(parts.engine.service<WebSocketFactory>(), owner.websockets.get());
  EXPECT_EQ(parts.engine.service<Reachability>(), owner.reachability.get());
  ASSERT_EQ(parts.engine.service<OsServices>(), owner.os.get());
  EXPECT_EQ(parts.engine.service<Analytics>(), owner.analytics.get());
  EXPECT_EQ(parts.engine.service<AdvertService>(), owner.adverts.get());
  EXPECT_EQ(parts.engine.service<DeepLinks>(), owner.deepLinks.get());
  EXPECT_EQ(owner.deepLinkListener, nullptr);  // no socket asked for
  EXPECT_EQ(owner.os->versionCode(), 12);
  // A loopback server counts as reachable through the loopback interface alone.
  EXPECT_TRUE(owner.reachability->reachable());
  // Quitting through the OS service must end up as a request on the engine, which the main loop
  // can then act on.
  owner.os->quit();
  EXPECT_TRUE(parts.engine.quitRequested());
  std::filesystem::remove_all(ca.parent_path());
}

TEST(PlatformServices, ACaFileThatDoesNotExistYetStillGivesAnHttpClientAndSockets) {
  // The local server writes its CA on its first start, which may come after the client's.
  EngineParts parts;
  AppSettings settings;
  settings.caFile = "/nonexistent/ca.pem";
  PlatformServices owner;
  testing::TaskQueue mainThread;  // stands for the engine's queue, and can be waited on
  // Success is expected although the CA file is missing: the file is not required when the
  // services are made, only when a connection needs it.
  ASSERT_TRUE(providePlatformServices(parts.engine, settings, owner, PlatformOptions{false, mainThread.executor()}).ok());
  EXPECT_NE(parts.engine.service<HttpClient>(), nullptr);
  // The WebSocket factory is there; its connections report the CA problem when they connect.
  ASSERT_NE(parts.engine.service<WebSocketFactory>(), nullptr);
  // Creating the socket reads no certificate that could fail here; the problem comes out through
  // the handlers after connect.
  auto socket = parts.engine.service<WebSocketFactory>()->create("wss://127.0.0.1:9/ws");
  std::vector<std::string> events;
  // The handlers are set before connect so that the failure has somewhere to go. The empty one is
  // for messages, which cannot arrive without a connection.
  socket->setHandlers({[&] { events.push_back("open"); },
                       [&](const std::string& error) { events.push_back("error: " + error); },
                       [&] { events.push_back("close"); }, {}});
  socket->connect();
  EXPECT_TRUE(events.empty()) << "reported later, not on the caller's stack";
  // A failed connect posts two tasks, the error and then the close, so code that cleans up on
  // close also runs when the socket never opened.
  ASSERT_TRUE(mainThread.runTasks(2));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_NE(events[0].find("/nonexistent/ca.pem"), std::string::npos) << events[0];
  EXPECT_EQ(events[1], "close");
  // Sending on a socket that failed to connect is reported as an error to the caller.
  EXPECT_FALSE(socket->send("x").ok());
  EXPECT_NE(parts.engine.service<Reachability>(), nullptr);
  EXPECT_NE(parts.engine.service<OsServices>(), nullptr);
}

TEST(PlatformServices, TheAdvertRatesAndTheDeepLinkOptionsReachTheirServices) {
  EngineParts parts;
  AppSettings settings;
  settings.caFile = "/nonexistent/ca.pem";  // the HTTP client fails; the others are still made
  // With a rate of zero the load below must end in NO_FILL, which shows that the setting reached
  // the advert provider.
  settings.adverts.fillRate = 0;
  const auto dir = std::filesystem::temp_directory_path() / ("wordgame-ps-links-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  PlatformOptions options{false, {}};
  options.launchLink = "wordgame://signin?at-start";
  // Giving a path is what asks for a listener; in the first test no path is set and the listener
  // stays null.
  options.deepLinkSocket = dir / "s.sock";
  PlatformServices owner;
  (void)providePlatformServices(parts.engine, settings, owner, options);
  std::vector<std::string> events;
  auto* adverts = parts.engine.service<AdvertService>();
  adverts->initialize("5123401", false, {});
  adverts->load("Rewarded_Android", {{}, [&](const std::string&, const std::string& error, const std::string&) {
                                       events.push_back(error);
                                     }});
  // The advert provider reports during a frame, so events is still empty until this runs.
  parts.engine.frame();
  EXPECT_EQ(events, std::vector<std::string>{"NO_FILL"});
  EXPECT_EQ(owner.deepLinks->launchLink(), "wordgame://signin?at-start");
  ASSERT_NE(owner.deepLinkListener, nullptr);
  EXPECT_TRUE(std::filesystem::exists(dir / "s.sock"));
  // The listener goes first, so that it lets go of its socket file while the folder still exists.
  owner.deepLinkListener.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wordgame
