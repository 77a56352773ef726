#include "app/app_context.h"

#include <mutex>

#include "app/game_components.h"
#include "app/install_layout.h"
#include "app/unavailable_http_client.h"
#include "platform/platform_services.h"

namespace wordgame::app {

struct AppContext::PostGate {
  std::mutex mutex;
  Engine* engine = nullptr;

  void post(std::function<void()> task) {
    std::lock_guard lock(mutex);
    // Posting under the mutex makes close() wait for a post in progress; a task that arrives after
    // close() is dropped.
    if (engine != nullptr) engine->post(std::move(task));
  }
  void close() {
    std::lock_guard lock(mutex);
    engine = nullptr;
  }
};

std::filesystem::path deepLinkSocketFor(const AppFlags& flags) {
  if (flags.deepLinkSocket) return *flags.deepLinkSocket;
  // Headless runs (tests, automation) run many at once: they listen only where told to.
  return flags.headless ? std::filesystem::path() : defaultDeepLinkSocket();
}

Result<AppSettings> resolveSettings(const AppFlags& flags) {
  // An installed client reads the system's settings file; the build's client reads the build's.
  const auto installed = installedPaths(runningExecutable());
  // --config wins over both of these paths.
  const std::filesystem::path defaultFile = installed ? installed->settingsFile : WORDGAME_CONFIG_FILE;
  auto settings = readAppSettings(flags.configFile.value_or(defaultFile));
  if (!settings.ok()) return settings.error();
  AppSettings resolved = std::move(settings.value());
  if (flags.server) {
    auto url = normalizeServerBaseUrl(*flags.server);
    if (!url.ok()) return fail("--server: " + url.error().message);
    resolved.serverBaseUrl = url.value();
  }
  if (flags.caFile) resolved.caFile = *flags.caFile;
  if (flags.storePage) resolved.storePageUrl = *flags.storePage;
  if (flags.versionCode) resolved.versionCode = *flags.versionCode;
  // Runs last so that it works on the values left after the flags were applied.
  resolveDefaults(resolved);
  return resolved;
}

Result<std::unique_ptr<AppContext>> AppContext::create(const AppFlags& flags,
                                                       std::unique_ptr<AudioSink> audio) {
  // The constructor is private, so std::make_unique cannot call it. The heap object also keeps its
  // address when returned, which the pointer to settings_ given to the engine relies on.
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
  if (flags.assetsDir) {
    engine.assets().setRoot(*flags.assetsDir);
  } else if (auto installed = installedPaths(runningExecutable())) {
    // With neither --assets nor an installed layout, the engine keeps the asset root it already
    // had.
    engine.assets().setRoot(installed->assetsDir);
  }
  registerGameComponents(engine.registry());
  engine.provide<AppSettings>(&context->settings_);
  context->providePlatformServices();
  return context;
}

AppContext::~AppContext() {
  // gate_ is still null when create() gave up on settings or services, and this destructor runs
  // then too.
  if (gate_) gate_->close();
  engine_.reset();  // components' onDestroy may still use the services below
}

void AppContext::providePlatformServices() {
  Engine& engine = *engine_;
  // Captures the shared gate, not this, so a copy of the executor that outlives the context still
  // finds a valid, closed gate.
  Executor executor = [gate = gate_](std::function<void()> task) { gate->post(std::move(task)); };
  PlatformOptions options{!flags_.headless, executor};
  options.launchLink = flags_.deepLink.value_or("");
  options.deepLinkSocket = deepLinkSocketFor(flags_);
  auto provided = wordgame::providePlatformServices(engine, settings_, platform_, options);
  if (!provided.ok()) {
    // Without a working HTTP client no peer can be reached: every request fails as unanswered.
    engine.log().line("HTTP client unavailable: " + provided.error().message);
    // platform_ has to own the client before the next line hands the engine a bare pointer to it.
    platform_.http = std::make_unique<UnavailableHttpClient>(executor, provided.error().message);
    engine.provide<HttpClient>(platform_.http.get());
  }
}

Result<void> AppContext::loadFirstScene() { return engine_->loadSceneNow(flags_.scene); }

}  // namespace wordgame::app
