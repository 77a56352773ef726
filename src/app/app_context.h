#pragma once
// Everything the client runs on, built exactly as the app builds it: settings (config file +
// flags), services, the engine with every component type registered, and the platform services
// game code reaches through engine.service<...>(). Tests use this to get the app's engine.
#include <filesystem>
#include <memory>

#include "app/app_flags.h"
#include "app/app_services.h"
#include "common/result.h"
#include "engine/engine.h"
#include "platform/app_settings.h"
#include "platform/platform_services.h"

namespace wordgame {
class Analytics;
class HttpClient;
class OsServices;
class Reachability;
}  // namespace wordgame

namespace wordgame::app {

// Where this run takes deep links from a second process: --deeplink-socket, else the runtime
// directory's socket for a window run; empty (nowhere) for a headless run without the flag.
std::filesystem::path deepLinkSocketFor(const AppFlags& flags);

// The settings: the config file (--config, else the build's config/client.json), then flags.
Result<AppSettings> resolveSettings(const AppFlags& flags);

class AppContext {
 public:
  // `audio`: the front end's sound output, or null for the silent recording sink.
  static Result<std::unique_ptr<AppContext>> create(const AppFlags& flags,
                                                    std::unique_ptr<AudioSink> audio = nullptr);
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  Engine& engine() { return *engine_; }
  const AppFlags& flags() const { return flags_; }
  AppSettings& settings() { return settings_; }
  AppServices& services() { return *services_; }
  // The manual clock when --clock manual, else null.
  ManualClock* manualClock() { return services_->manualClock; }

  // Loads flags().scene at once; the loader's message on failure.
  Result<void> loadFirstScene();

 private:
  AppContext() = default;
  void providePlatformServices();

  struct PostGate;

  AppFlags flags_;
  AppSettings settings_;
  std::unique_ptr<AppServices> services_;
  // Worker threads post to the engine through this gate; it is closed before the engine goes,
  // so the engine's teardown (onDestroy hooks) can still use the platform services below.
  std::shared_ptr<PostGate> gate_;
  // Platform services outlive the engine: destroyed after it (see ~AppContext).
  PlatformServices platform_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace wordgame::app
