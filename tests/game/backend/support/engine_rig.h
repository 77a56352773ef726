#pragma once
// An engine on the manual clock with the platform doubles the backend and start-up components
// reach through the service locator: the recording HTTP client (answers are queued for the next
// frame, as the real client's are), a switchable reachability, record-only OS services and the
// analytics stand-in. Time moves only through step().
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <date/date.h>

#include "engine/engine.h"
#include "platform/analytics.h"
#include "platform/app_settings.h"
#include "platform/recording_http_client.h"
#include "platform/reachability.h"
#include "platform/system_os_services.h"

namespace wordgame::testing {

class SwitchReachability final : public Reachability {
 public:
  bool up = true;
  bool reachable() override { return forced_.value_or(up); }
  void setOverride(std::optional<bool> forced) override { forced_ = forced; }

 private:
  std::optional<bool> forced_;
};

// 2030-01-01T00:00:00Z: the device clock at the start of every test.
inline const std::chrono::system_clock::time_point kDeviceStart{std::chrono::seconds(1893456000)};

class EngineRig {
 public:
  ManualClock clock;
  ManualWallClock wallClock{kDeviceStart, &clock};
  MemoryPreferences prefs;
  SeededRandom random{7};
  Log log{LogOptions{false, 100000}};
  RecordingAudioSink audio;
  Engine engine{EngineServices{clock, wallClock, prefs, random, log, audio}};
  RecordingHttpClient http{[this](std::function<void()> task) { engine.post(std::move(task)); }};
  SwitchReachability reachability;
  AppSettings settings;
  SystemOsServices os{SystemOsOptions{42, false, [this] { engine.quit(); }, {}, "true"}};
  std::vector<std::string> analyticsLines;
  LogAnalytics analytics{[this](const std::string& line) { analyticsLines.push_back(line); }};

  EngineRig() {
    settings.serverBaseUrl = "https://127.0.0.1:9/";
    settings.storePageUrl = "https://127.0.0.1:9/store/wordgame";
    settings.versionCode = 42;
    engine.provide<HttpClient>(&http);
    engine.provide<Reachability>(&reachability);
    engine.provide<AppSettings>(&settings);
    engine.provide<OsServices>(&os);
    engine.provide<Analytics>(&analytics);
  }

  // Runs `frames` frames, each after moving the clock by `seconds`.
  void step(double seconds = 0.05, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock.advance(seconds);
      engine.frame();
    }
  }
  // Runs frames of `frameSeconds` until `total` seconds have passed.
  void run(double total, double frameSeconds = 0.05) {
    const int frames = static_cast<int>(total / frameSeconds + 0.5);
    step(frameSeconds, frames);
  }
  // Answers the newest pending request for `path`; the handler runs in the next frame.
  bool answer(const std::string& path, long status, const std::string& body) {
    if (!http.respondTo(path, status, body)) return false;
    step(0.0);
    return true;
  }
  bool logged(const std::string& part) {
    for (const auto& line : allLogLines()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> allLogLines() {
    for (auto& line : log.takeLines()) lines_.push_back(std::move(line));
    return lines_;
  }

 private:
  std::vector<std::string> lines_;
};

// ISO 8601 text of an instant, with milliseconds and "Z".
inline std::string isoText(std::chrono::system_clock::time_point when) {
  return date::format("%FT%TZ", std::chrono::floor<std::chrono::milliseconds>(when));
}

}  // namespace wordgame::testing
