// One frame of the league match screen in the window with SDL's software renderer, the clock
// ticking: a recording match link on "socket" stands in for the server, two own and two rival
// rows are on the board and the header. Goals: under 3 ms for a full redraw, under 0.3 ms for a
// frame where only the clock moved (a new second: the seconds text and the time bar change; and
// a frame inside a second, where only the bar's fill moves by less than a pixel).
// Starts a private Xvfb (bounded wait) when DISPLAY is unset (bench_xvfb_main.h).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "app/app_context.h"
#include "bench_xvfb_main.h"
#include "frontend/sdl/sdl_frontend.h"
#include "game/backend/user_info.h"
#include "game/board/game_handler.h"
#include "game/matchscreens/ui_header_multiplayer.h"
#include "support/manual_app_context.h"
#include "support/recording_match_link.h"

namespace {

using namespace wordgame;

struct MatchWindow {
  std::filesystem::path prefs = std::filesystem::temp_directory_path() / "wordgame_bench_match_prefs";
  std::unique_ptr<app::AppContext> context;
  std::unique_ptr<SdlFrontend> window;

  MatchWindow(int width, int height) {
    auto created = wordgame::testing::manualAppContext("Multiplayer", prefs);
    if (!created.ok()) return;
    context = std::move(created.value());
    Engine& e = context->engine();
    ObjectRef manager = e.createObject("Gamemanager");
    auto& profile = manager->add<userInfo>();
    // Long enough that the clock still runs after every iteration of every run.
    profile.LeaguesTime = {1000000, 1000000, 1000000, 1000000};
    profile.HintCost = {{10, 20, 30}};
    e.dontDestroyOnLoad(manager);
    ObjectRef socket = e.createObject("socket");
    auto& link = socket->add<testing::RecordingMatchLink>();
    link.start = e.wallClock().now();
    e.dontDestroyOnLoad(socket);
    if (!context->loadFirstScene().ok()) return;
    SdlFrontendOptions options;
    options.windowWidth = width;
    options.windowHeight = height;
    options.softwareRenderer = true;
    auto opened = SdlFrontend::create(e, options);
    if (!opened.ok()) {
      std::fprintf(stderr, "bench_match_frame: %s\n", opened.error().message.c_str());
      return;
    }
    window = std::move(opened.value());
    step(1.2);  // past the entry cover
    auto* header = e.findPath("Canvas_Multiplayer/UI_Header_Multiplayer")->get<matchscreens::UI_Header_Multiplayer>();
    auto* board = e.findPath("GameHandler")->get<GameHandler>();
    for (const auto& row : {std::array<int, 5>{2, 1, 0, 0, 2}, std::array<int, 5>{0, 2, 1, 0, 0}}) {
      header->SetOwnRow({row[0], row[1], row[2], row[3], row[4]});
      header->SetRivalRow({row[4], row[3], row[2], row[1], row[0]});
      board->SetWordsStatus({row[0], row[1], row[2], row[3], row[4]});
    }
    step(2.0);  // the scroll follow settles
  }
  void step(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.02) {
      context->manualClock()->advance(0.02);
      window->drawFrame();
    }
  }
  ~MatchWindow() {
    window.reset();
    context.reset();
    std::filesystem::remove_all(prefs);
  }
};

// The clock moves by the third argument in milliseconds each frame: 1000, a new second (the
// seconds text and the time bar change); 16, a frame inside a second at 60 frames a second
// (the texts stay, the bar's fill moves by less than a pixel).
void ClockFrame(benchmark::State& state) {
  MatchWindow m(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!m.window) {
    state.SkipWithError("no window");
    return;
  }
  const double step = static_cast<double>(state.range(2)) / 1000.0;
  int64_t drawn = 0;
  for (auto _ : state) {
    m.context->manualClock()->advance(step);
    drawn += m.window->drawFrame() ? 1 : 0;
  }
  state.counters["drawn"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
  state.counters["pixels"] = static_cast<double>(m.window->stats().lastArea);
}

void FullRedrawFrame(benchmark::State& state) {
  MatchWindow m(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!m.window) {
    state.SkipWithError("no window");
    return;
  }
  for (auto _ : state) {
    m.context->manualClock()->advance(1.0 / 60);
    m.window->invalidate();
    m.window->drawFrame();
  }
}

BENCHMARK(ClockFrame)
    ->Args({450, 800, 1000})
    ->Args({720, 1280, 1000})
    ->Args({450, 800, 16})
    ->Args({720, 1280, 16})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(FullRedrawFrame)->Args({450, 800})->Args({720, 1280})->Unit(benchmark::kMillisecond);

}  // namespace

WORDGAME_XVFB_BENCHMARK_MAIN("bench_match_frame")
