// Engine frame cost: one frame of a scene with 1,000 live components whose update is empty
// (goal: under 20 µs per frame), and the same with a waiting routine and a delayed call on each
// component (goal: 6 µs or less: waiting costs nothing per frame, see engine/invoke_queue.h).
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "support/test_engine.h"

namespace {

using namespace wordgame;

class Empty : public Component {
 public:
  void update() override {}
};

class Waiter : public Component {
 public:
  Routine wait() { co_await seconds(1e9); }
  void start() override {
    startRoutine([this] { return wait(); });
    invoke([] {}, 1e9);
  }
};

struct Fixture : TestEngine {

  // `count` components spread over a tree of 10 panels x 10 rows x 10 cells, like a screen.
  template <class C>
  void populate(int count) {
    ObjectRef canvas = engine.createObject("Canvas");
    int made = 0;
    for (int p = 0; p < 10 && made < count; ++p) {
      ObjectRef panel = engine.createObject("Panel" + std::to_string(p), canvas);
      for (int r = 0; r < 10 && made < count; ++r) {
        ObjectRef row = engine.createObject("Row" + std::to_string(r), panel);
        for (int c = 0; c < 10 && made < count; ++c, ++made) {
          engine.createObject("Cell" + std::to_string(c), row)->add<C>();
        }
      }
    }
    frame();  // starts them
  }
  void frame() {
    clock.advance(1.0 / 60);
    engine.frame();
  }
};

template <class C>
void BM_Frame(benchmark::State& state) {
  Fixture f;
  f.populate<C>(static_cast<int>(state.range(0)));
  if (f.engine.liveComponentCount() != static_cast<std::size_t>(state.range(0))) {
    state.SkipWithError("not every component is live");
  }
  for (auto _ : state) f.frame();
  state.counters["components"] = static_cast<double>(f.engine.liveComponentCount());
}

BENCHMARK(BM_Frame<Empty>)->Name("Frame/EmptyUpdate")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<Waiter>)
    ->Name("Frame/WaitingRoutineAndDelayedCallEach")
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

void BM_SceneTreeActivation(benchmark::State& state) {
  Fixture f;
  f.populate<Empty>(1000);
  ObjectRef canvas = f.engine.find("Canvas");
  for (auto _ : state) {
    canvas->setActive(false);
    canvas->setActive(true);
  }
}
BENCHMARK(BM_SceneTreeActivation)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
