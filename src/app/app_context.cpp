#include "app/app_context.h"

#include <mutex>

#include "app/game_components.h"
#include "app/unavailable_http_client.h"
#include "platform/analytics.h"
#include "platform/curl_http_client.h"
#include "platform/system_os_services.h"
#include "platform/system_reachability.h"

namespace wordgame::app {

struct AppContext::PostGate {
  std::mutex mutex;
  Engine* engine = nullptr;

  void post(std::function<void()> task) {
    std::lock_guard lock(mutex);
    if (engine != nullptr) engine->post(std::move(task));
  }
  void close() {
    std::lock_guard lock(mutex);
    engine = nullptr;
  }
};

Result<AppSettings> resolveSettings(const AppFlags& flags) {
  auto settings = readAppSettings(flags.configFile.value_or(WORDGAME_CONFIG_FILE));
  if (!settings.ok()) return settings.error();
  AppSettings resolved = std::move(settings.value());
  if (flags.server) {
    auto url = normalizeServerBaseUrl(*flags.server);
    if (!url.ok()) return fail("--server: " + url.error().message);
    resolved.serverBaseUrl = url.value();
  }
  if (flags.caFile) resolved.caFile = *flags.caFile;
  resolveDefaults(resolved);
  return resolved;
}

Result<std::unique_ptr<AppContext>> AppContext::create(const AppFlags& flags,
                                                       std::unique_ptr<AudioSink> audio) {
  std::unique_ptr<AppContext> context(new AppContext());
  context->flags_ = flags;
  auto settings = resolveSettings(flags);
  if (!settings.ok()) return settings.error();
  context->settings_ = std::move(settings.value());

  auto services = buildServices(flags, std::move(audio));
  if (!services.ok()) return services.error();
  context->services_ = std::move(services.value());
  auto& s = *context->services_;

  context->engine_ = std::make_unique<Engine>(
      EngineServices{*s.clock, *s.wallClock, *s.prefs, *s.random, *s.log, *s.audio});
  Engine& engine = *context->engine_;
  context->gate_ = std::make_shared<PostGate>();
  context->gate_->engine = &engine;
  if (flags.assetsDir) engine.assets().setRoot(*flags.assetsDir);
  registerGameComponents(engine.registry());
  engine.provide<AppSettings>(&context->settings_);
  context->providePlatformServices();
  return context;
}

AppContext::~AppContext() {
  if (gate_) gate_->close();
  engine_.reset();  // components' onDestroy may still use the services below
}

void AppContext::providePlatformServices() {
  Engine& engine = *engine_;
  Log& log = engine.log();

  ReachabilityOptions reach;
  reach.serverOnLoopback = isLoopbackHost(settings_.serverHostPort());
  reachability_ = std::make_unique<SystemReachability>(reach);
  engine.provide<Reachability>(reachability_.get());

  SystemOsOptions os;
  os.versionCode = settings_.versionCode;
  os.launchBrowser = !flags_.headless;
  os.onQuit = [&engine] { engine.quit(); };
  os.log = [&log](const std::string& line) { log.line(line); };
  os_ = std::make_unique<SystemOsServices>(std::move(os));
  engine.provide<OsServices>(os_.get());

  analytics_ = std::make_unique<LogAnalytics>([&log](const std::string& line) { log.line(line); });
  engine.provide<Analytics>(analytics_.get());

  CurlHttpOptions http;
  http.caFile = settings_.caFile;
  Executor executor = [gate = gate_](std::function<void()> task) { gate->post(std::move(task)); };
  http.executor = executor;
  auto client = CurlHttpClient::create(std::move(http));
  if (client.ok()) {
    http_ = std::move(client.value());
  } else {
    // Without the server's CA (the local server never ran) no peer can be verified: every
    // request fails as unanswered rather than trusting an unknown server.
    log.line("HTTP client unavailable: " + client.error().message);
    http_ = std::make_unique<UnavailableHttpClient>(executor, client.error().message);
  }
  engine.provide<HttpClient>(http_.get());
}

Result<void> AppContext::loadFirstScene() { return engine_->loadSceneNow(flags_.scene); }

}  // namespace wordgame::app
