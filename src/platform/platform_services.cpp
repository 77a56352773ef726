/*
 * Creates each service, stores it in the caller's PlatformServices and registers a raw pointer to
 * it with the engine, so game code finds services through the engine while the caller owns them.
 * WebSocket, deep link and HTTP services share one executor, chosen before the first of them is
 * built. The HTTP client comes last because its creation is the one step whose failure ends the
 * function with an error.
 */
#include "platform/platform_services.h"

#include "engine/engine.h"
#include "platform/beast_websocket_factory.h"
#include "platform/curl_http_client.h"
#include "platform/local_advert_provider.h"
#include "platform/system_deep_links.h"
#include "platform/system_os_services.h"
#include "platform/system_reachability.h"

namespace wordgame {

Result<void> providePlatformServices(Engine& engine, const AppSettings& settings,
                                     PlatformServices& owner, PlatformOptions options) {
  Log& log = engine.log();
  // Holds the engine's log by reference and is handed to several services, so none of them may
  // write a line once that log is gone.
  auto logLine = [&log](const std::string& line) { log.line(line); };

  ReachabilityOptions reach;
  reach.serverOnLoopback = isLoopbackHost(settings.serverHostPort());
  owner.reachability = std::make_unique<SystemReachability>(reach);
  engine.provide<Reachability>(owner.reachability.get());

  owner.os = std::make_unique<SystemOsServices>(
      SystemOsOptions{settings.versionCode, options.launchBrowser, [&engine] { engine.quit(); }, logLine});
  engine.provide<OsServices>(owner.os.get());

  owner.analytics = std::make_unique<LogAnalytics>(logLine);
  engine.provide<Analytics>(owner.analytics.get());
  owner.clipboard = std::make_unique<MemoryClipboard>();
  engine.provide<Clipboard>(owner.clipboard.get());

  // Fields not set here keep their defaults, so a rewarded advert runs 15 seconds and an
  // interstitial 5.
  LocalAdvertOptions adverts;
  adverts.fillRate = settings.adverts.fillRate;
  adverts.failureRate = settings.adverts.failureRate;
  adverts.rewardedPlacement = settings.adverts.rewarded;
  owner.adverts = std::make_unique<LocalAdvertProvider>(engine, adverts);
  engine.provide<AdvertService>(owner.adverts.get());

  Executor executor = options.executor
                          ? options.executor
                          : Executor([&engine](std::function<void()> task) { engine.post(std::move(task)); });
  owner.websockets = std::make_unique<BeastWebSocketFactory>(
      BeastWebSocketFactoryOptions{settings.caFile, executor, logLine});
  engine.provide<WebSocketFactory>(owner.websockets.get());

  owner.deepLinks = std::make_unique<SystemDeepLinks>(executor, options.launchLink, logLine);
  engine.provide<DeepLinks>(owner.deepLinks.get());
  if (!options.deepLinkSocket.empty()) {
    // The listener's thread may not touch the log (main thread only): it posts its lines.
    auto postLine = [executor, &log](const std::string& line) { executor([&log, line] { log.line(line); }); };
    auto listener = DeepLinkListener::listen(
        options.deepLinkSocket, [links = owner.deepLinks.get()](std::string url) { links->deliver(std::move(url)); },
        postLine);
    // A failed listen is only logged: deepLinkListener stays null and setup goes on.
    if (listener.ok()) {
      owner.deepLinkListener = std::move(listener.value());
    } else {
      log.line("Deep links from other processes not received: " + listener.error().message);
    }
  }

  auto http = CurlHttpClient::create(CurlHttpOptions{settings.caFile, std::move(executor)});
  // Returning here leaves owner.http null and no HttpClient registered by this call.
  if (!http.ok()) return http.error();
  owner.http = std::move(http.value());
  engine.provide<HttpClient>(owner.http.get());
  return {};
}

}  // namespace wordgame
