// From process start to the "MainMenu" scene, on the steady clock, against wordgame-server on
// loopback over TLS. The start-up contains two fixed waits (1 s before the launch request, 0.2 s
// before the scene change); the interesting number is the time above them, reported as
// "median_above_waits_ms" (goal: at most 40 ms).
//
//   fresh_guest:  an empty profile with the tutorial passed: launch, guest registration,
//                 profile, settings.
//   stored_token: a profile that already holds a guest token: launch, profile, settings.
// Each headless (driven by the control protocol: "wait scene MainMenu") and in the window under a
// private Xvfb (the window's log line for the scene it first drew, read from its stderr every millisecond).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fstream>
#include <thread>

#include "local_server.h"
#include "support/control_client.h"
#include "support/xvfb_server.h"

namespace {

using namespace wordgame::testing;
namespace fs = std::filesystem;

constexpr double kFixedWaitsMs = 1200.0;

LocalServer& server() {
  static std::unique_ptr<LocalServer> instance = [] {
    std::string error;
    auto started = LocalServer::start({}, &error);
    if (!started) std::fprintf(stderr, "bench_startup: %s\n", error.c_str());
    return started;
  }();
  if (!instance) std::abort();
  return *instance;
}

// One run: spawn, mark the tutorial passed (no frame runs before the first command, so the
// loading screen has not routed yet), then run frames until "MainMenu". Returns milliseconds, or
// a negative value on failure.
struct Timing {
  double totalMs = -1;  // spawn to "MainMenu"; negative on failure
  double readyMs = 0;   // spawn to the first reply: process start, settings, first scene loaded
};

Timing startToMainMenu(const fs::path& prefsDir) {
  std::vector<std::string> args = {"--headless", "--control", "stdio", "--scene", "Loading",
                                   "--prefs-dir", prefsDir.string()};
  for (const auto& flag : server().clientFlags()) args.push_back(flag);
  const auto started = std::chrono::steady_clock::now();
  auto client = ControlClient::start(args);
  if (!client) return {};
  if (!client->send("prefs set-int TotPas 1").value("ok", false)) return {};
  const auto ready = std::chrono::steady_clock::now();
  auto reply = client->send("wait scene MainMenu 20");
  const auto reached = std::chrono::steady_clock::now();
  if (!reply.value("ok", false)) {
    std::fprintf(stderr, "bench_startup: %s\n%s\n", reply.dump().c_str(), client->stderrText().c_str());
    return {};
  }
  client->send("quit");
  client->finish();
  using Ms = std::chrono::duration<double, std::milli>;
  return Timing{Ms(reached - started).count(), Ms(ready - started).count()};
}

// The window: the tutorial passed is written into the profile before the start, as the control
// protocol cannot reach a window.
Timing windowStartToMainMenu(const fs::path& prefsDir) {
  fs::create_directories(prefsDir);
  fs::permissions(prefsDir, fs::perms::owner_all);
  const fs::path file = prefsDir / "prefs.json";
  std::string text = R"({"ints":{"TotPas":1},"floats":{},"strings":{}})";
  if (fs::exists(file)) {
    std::ifstream in(file);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  {
    std::ofstream out(file, std::ios::trunc);
    out << text;
  }
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  std::vector<std::string> args = {"--scene", "Loading", "--prefs-dir", prefsDir.string()};
  for (const auto& flag : server().clientFlags()) args.push_back(flag);
  ControlClientOptions options;
  options.environment = {"SDL_AUDIODRIVER=dummy"};
  const auto started = std::chrono::steady_clock::now();
  auto client = ControlClient::start(args, options);
  if (!client) return {};
  const auto limit = started + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < limit) {
    if (client->stderrText().find("window: scene \"MainMenu\" shown") != std::string::npos) {
      const auto reached = std::chrono::steady_clock::now();
      using Ms = std::chrono::duration<double, std::milli>;
      return Timing{Ms(reached - started).count(), 0};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::fprintf(stderr, "bench_startup (window): %s\n", client->stderrText().c_str());
  return {};
}

// The machine is shared with builds, so the median and the best run are reported beside the
// mean: the median is the figure to compare with the goal.
void report(benchmark::State& state, std::vector<double> totals, double readyMs) {
  if (totals.empty()) return;
  std::sort(totals.begin(), totals.end());
  double sum = 0;
  for (double t : totals) sum += t;
  const double runs = static_cast<double>(totals.size());
  state.counters["process_ready_ms"] = readyMs / runs;
  state.counters["fixed_waits_ms"] = kFixedWaitsMs;
  state.counters["mean_above_waits_ms"] = sum / runs - kFixedWaitsMs;
  state.counters["median_above_waits_ms"] = totals[totals.size() / 2] - kFixedWaitsMs;
  state.counters["best_above_waits_ms"] = totals.front() - kFixedWaitsMs;
  state.counters["goal_above_waits_ms"] = 40;
}

// Times one start-up per iteration; `prefsFor(run)` names the preference folder of that run.
enum class Front { Headless, Window };

Timing startToMainMenu(Front front, const fs::path& prefsDir) {
  return front == Front::Headless ? startToMainMenu(prefsDir) : windowStartToMainMenu(prefsDir);
}

template <class PrefsFor>
void timeStartups(benchmark::State& state, Front front, PrefsFor prefsFor, bool freshProfile) {
  std::vector<double> totals;
  double ready = 0;
  int runs = 0;
  for (auto _ : state) {
    const fs::path prefs = prefsFor(runs);
    if (freshProfile) fs::remove_all(prefs);
    const Timing timing = startToMainMenu(front, prefs);
    if (freshProfile) fs::remove_all(prefs);
    const double ms = timing.totalMs;
    ready += timing.readyMs;
    if (ms < 0) {
      state.SkipWithError("start-up did not reach MainMenu");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
    totals.push_back(ms);
    ++runs;
  }
  report(state, totals, ready);
}

void BM_StartupFreshGuest(benchmark::State& state, Front front) {
  timeStartups(
      state, front,
      [](int run) { return fs::temp_directory_path() / ("wordgame-bench-fresh-" + std::to_string(run)); },
      true);
}

void BM_StartupStoredToken(benchmark::State& state, Front front) {
  const fs::path prefs = fs::temp_directory_path() / "wordgame-bench-token";
  fs::remove_all(prefs);
  if (startToMainMenu(front, prefs).totalMs < 0) {  // registers the guest once
    state.SkipWithError("first start-up failed");
    return;
  }
  timeStartups(state, front, [&prefs](int) { return prefs; }, false);
  fs::remove_all(prefs);
}

// The window cases need a display: a private Xvfb for as long as they run.
void BM_WindowStartup(benchmark::State& state, bool fresh) {
  auto xvfb = XvfbServer::start(720, 1280);
  if (!xvfb.ok()) {
    state.SkipWithError(xvfb.error().message.c_str());
    return;
  }
  if (fresh) BM_StartupFreshGuest(state, Front::Window);
  else BM_StartupStoredToken(state, Front::Window);
}

BENCHMARK_CAPTURE(BM_StartupFreshGuest, Headless, Front::Headless)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupStoredToken, Headless, Front::Headless)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowStartup, FreshGuestWindow, true)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowStartup, StoredTokenWindow, false)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
