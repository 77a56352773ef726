#include "app/app_services.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace wordgame::app {
namespace {

// Keeps a store that cannot be read: renamed next to itself so nothing is lost, then a fresh
// store is opened in its place.
Result<std::unique_ptr<FilePreferences>> openPreferences(const std::string& path, Log& log) {
  auto store = FilePreferences::create(path);
  if (store.ok()) return store;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return store.error();  // the folder itself is the problem

  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  std::string aside = path + ".unreadable-" + std::to_string(stamp);
  std::filesystem::rename(path, aside, ec);
  if (ec)
    return fail(store.error().message + "; moving it aside to " + aside + " failed: " + ec.message());
  log.line("Preferences: " + store.error().message + "; kept the file as " + aside +
           " and started with empty preferences");
  return FilePreferences::createFresh(path);
}

}  // namespace

std::string preferencesPathFor(const AppFlags& flags) {
  if (flags.prefsDir) return (std::filesystem::path(*flags.prefsDir) / "prefs.json").string();
  return defaultPreferencesPath();
}

Result<std::unique_ptr<AppServices>> buildServices(const AppFlags& flags,
                                                   std::unique_ptr<AudioSink> audio) {
  auto services = std::make_unique<AppServices>();
  if (flags.clock == ClockKind::Manual) {
    auto manual = std::make_unique<ManualClock>();
    services->manualClock = manual.get();
    // The wall clock starts at the real time and then moves only with the manual clock.
    services->wallClock =
        std::make_unique<ManualWallClock>(std::chrono::system_clock::now(), manual.get());
    services->clock = std::move(manual);
  } else {
    services->clock = std::make_unique<SteadyClock>();
    services->wallClock = std::make_unique<SystemWallClock>();
  }

  services->log = std::make_unique<Log>();

  auto prefs = openPreferences(preferencesPathFor(flags), *services->log);
  if (!prefs.ok()) return fail("preferences: " + prefs.error().message);
  services->prefs = std::move(prefs.value());

  std::uint64_t seed = flags.seedGiven
                           ? flags.seed
                           : static_cast<std::uint64_t>(
                                 std::chrono::steady_clock::now().time_since_epoch().count());
  services->random = std::make_unique<SeededRandom>(seed);
  services->audio = audio ? std::move(audio) : std::make_unique<RecordingAudioSink>();
  return services;
}

}  // namespace wordgame::app
