// One frame of the scene "Tutorial" in the window with SDL's software renderer: engine frame,
// walk of the tree, drawing and present. Goals: under 3 ms when something changed (one tile
// changes colour; the changed area is drawn again), under 3 ms for a full redraw of the whole
// picture (a scroll, a tween, a resize: here the whole window is invalidated, with the
// instruction panel and its scrim open over the board), under 0.3 ms when nothing changed
// (walk only, nothing drawn).
// Starts a private Xvfb (bounded wait) when DISPLAY is unset (bench_xvfb_main.h).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/app_context.h"
#include "bench_xvfb_main.h"
#include "engine/ui/image.h"
#include "frontend/sdl/sdl_frontend.h"
#include "support/manual_app_context.h"

namespace {

using namespace wordgame;

struct TutorialWindow {
  std::filesystem::path prefs = std::filesystem::temp_directory_path() / "wordgame_bench_sdl_prefs";
  std::unique_ptr<app::AppContext> context;
  std::unique_ptr<SdlFrontend> window;
  Image* cell = nullptr;

  explicit TutorialWindow(int width, int height) {
    auto created = wordgame::testing::manualAppContext("Tutorial", prefs, 3);
    if (!created.ok()) return;
    context = std::move(created.value());
    if (!context->loadFirstScene().ok()) return;
    SdlFrontendOptions options;
    options.windowWidth = width;
    options.windowHeight = height;
    options.softwareRenderer = true;
    auto opened = SdlFrontend::create(context->engine(), options);
    if (!opened.ok()) {
      std::fprintf(stderr, "bench_sdl_frame: %s\n", opened.error().message.c_str());
      return;
    }
    window = std::move(opened.value());
    // Past the start: the first instruction panel is open over the board.
    for (int i = 0; i < 80; ++i) {
      context->manualClock()->advance(0.02);
      window->drawFrame();
    }
    if (ObjectRef free = context->engine().findPath("Canvas_Tutorial/Board/WordList/Content/Row0/Cell0/Free")) {
      cell = free->get<Image>();
    }
  }
  ~TutorialWindow() {
    window.reset();
    context.reset();
    std::filesystem::remove_all(prefs);
  }
};

void ChangedFrame(benchmark::State& state) {
  TutorialWindow t(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!t.window || !t.cell) {
    state.SkipWithError("no window or no cell to change");
    return;
  }
  const Color a = *Color::parse("#2A3045");
  const Color b = *Color::parse("#3E4766");
  bool flip = false;
  int64_t drawn = 0;
  for (auto _ : state) {
    t.cell->color = (flip = !flip) ? b : a;  // one tile changes: the whole picture is drawn again
    drawn += t.window->drawFrame() ? 1 : 0;
  }
  state.counters["drawn"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
  state.counters["ops"] = static_cast<double>(t.window->stats().drawOps);
  state.counters["pixels"] = static_cast<double>(t.window->stats().lastArea);
}

// The whole picture drawn again (a scroll, a tween, a resize), for comparison.
void FullRedrawFrame(benchmark::State& state) {
  TutorialWindow t(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!t.window) {
    state.SkipWithError("no window");
    return;
  }
  for (auto _ : state) {
    t.window->invalidate();
    t.window->drawFrame();
  }
}

void UnchangedFrame(benchmark::State& state) {
  TutorialWindow t(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!t.window) {
    state.SkipWithError("no window");
    return;
  }
  t.window->drawFrame();
  int64_t drawn = 0;
  for (auto _ : state) drawn += t.window->drawFrame() ? 1 : 0;
  state.counters["drawn"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
}

// The default window (450 x 800) and the reference canvas size (720 x 1280).
BENCHMARK(ChangedFrame)->Args({450, 800})->Args({720, 1280})->Unit(benchmark::kMillisecond);
BENCHMARK(FullRedrawFrame)->Args({450, 800})->Args({720, 1280})->Unit(benchmark::kMillisecond);
BENCHMARK(UnchangedFrame)->Args({450, 800})->Args({720, 1280})->Unit(benchmark::kMicrosecond);

}  // namespace

WORDGAME_XVFB_BENCHMARK_MAIN("bench_sdl_frame")
