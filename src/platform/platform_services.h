#pragma once
// Builds the platform services for one engine from the app's settings and hands them to the
// engine's service locator (HttpClient, WebSocketFactory, Reachability, OsServices, Analytics,
// AdvertService, DeepLinks). The caller owns them through PlatformServices and must keep it alive
// longer than the engine, and must make `executor` stop posting before the engine goes (finished
// requests, WebSocket notifications and deep links arrive through it).
#include <filesystem>
#include <memory>
#include <string>

#include "common/result.h"
#include "platform/adverts.h"
#include "platform/analytics.h"
#include "platform/app_settings.h"
#include "platform/clipboard.h"
#include "platform/deep_link_socket.h"
#include "platform/deep_links.h"
#include "platform/http_client.h"
#include "platform/os_services.h"
#include "platform/reachability.h"
#include "platform/websocket_client.h"

namespace wordgame {

class Engine;

struct PlatformServices {
  std::unique_ptr<HttpClient> http;
  std::unique_ptr<WebSocketFactory> websockets;
  std::unique_ptr<Reachability> reachability;
  std::unique_ptr<OsServices> os;
  std::unique_ptr<Analytics> analytics;
  std::unique_ptr<Clipboard> clipboard;  // in memory; the window front end puts its own over it
  std::unique_ptr<AdvertService> adverts;
  std::unique_ptr<DeepLinks> deepLinks;
  // Declared after deepLinks: it stops (and stops delivering) before deepLinks goes.
  std::unique_ptr<DeepLinkListener> deepLinkListener;
};

struct PlatformOptions {
  bool launchBrowser = true;  // false in headless runs: addresses are only recorded
  Executor executor;  // where HTTP answers, WebSocket notifications and deep links go; empty = engine.post
  std::string launchLink;     // the deep link the process was started with
  std::filesystem::path deepLinkSocket;  // where to listen for links from a second process; empty: nowhere
};

// Fails when the HTTP client cannot start (curl itself fails); the other services are provided
// even then, so the caller can decide to run with a stand-in client. A CA file that cannot be
// read yet is no failure here: the HTTP client reads it for every request, and each WebSocket
// connection when it is made (reporting the problem when it connects).
Result<void> providePlatformServices(Engine& engine, const AppSettings& settings,
                                     PlatformServices& owner, PlatformOptions options = {});

}  // namespace wordgame
