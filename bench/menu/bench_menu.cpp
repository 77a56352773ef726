// Main-menu frame cost: one headless frame of the real "MainMenu" scene with its components,
// idle and while the league selector glides (goal: well under 1 ms, the menu runs at 300 fps).
#include <benchmark/benchmark.h>

#include "app/game_components.h"
#include "engine/engine.h"
#include "support/test_engine.h"
#include "engine/ui.h"
#include "game/backend/record_holders.h"
#include "game/backend/user_info.h"
#include "game/menu/swip_menu.h"

namespace {

using namespace wordgame;

struct MenuFixture : TestEngine {
  MenuFixture() {
    engine.assets().setRoot(WORDGAME_ASSETS_DIR);
    app::registerGameComponents(engine.registry());
    ObjectRef manager = engine.createObject("Gamemanager");
    auto& profile = manager->add<userInfo>();
    profile.LeaguesEntryGold = {50, 100, 200, 0};
    profile.LeaguesWinnerGold = {100, 200, 400, 0};
    profile.LeaguesGrail = {10, 20, 30, 0};
    manager->add<AvatarsStatus>();
    manager->add<News>();
    ok = engine.loadSceneNow("MainMenu").ok();
    for (int i = 0; i < 120; ++i) frame();  // past the opening glide and the start-up timers
  }
  void frame() {
    clock.advance(1.0 / 300);
    engine.frame();
  }
  bool ok = false;
};

void BM_MenuFrameIdle(benchmark::State& state) {
  MenuFixture f;
  if (!f.ok) state.SkipWithError("MainMenu did not load");
  for (auto _ : state) f.frame();
  state.counters["components"] = static_cast<double>(f.engine.liveComponentCount());
}
BENCHMARK(BM_MenuFrameIdle);

void BM_MenuFrameGliding(benchmark::State& state) {
  MenuFixture f;
  if (!f.ok) state.SkipWithError("MainMenu did not load");
  ObjectRef leagues = f.engine.findPath("Canvas_MainMenu/SafeArea/MainPanel/Leagues");
  auto* swip = leagues ? leagues->get<SwipeMenu>() : nullptr;
  if (swip == nullptr) state.SkipWithError("no league selector");
  int frame = 0;
  for (auto _ : state) {
    // A release every 40 frames keeps a glide running, alternating its target.
    if (frame++ % 40 == 0) {
      swip->scroll->setHorizontalNormalizedPosition(frame % 80 < 40 ? 0.9f : 0.1f);
      f.engine.input().pointerLift();
    }
    f.frame();
  }
}
BENCHMARK(BM_MenuFrameGliding);

}  // namespace

BENCHMARK_MAIN();
