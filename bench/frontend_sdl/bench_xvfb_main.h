/*
 * Provides the program entry point as a macro, which a benchmark source expands once, outside its
 * anonymous namespace, so that a display is settled before any benchmark body opens a window.
 */
#pragma once
// main() for the window benchmarks: a private Xvfb (bounded wait) when DISPLAY is unset, then
// the registered benchmarks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "support/xvfb_server.h"

// `xvfb` is declared outside the if so that a started server lives until main returns, after the
// last benchmark; inside the block it would be destroyed before the first one ran. A DISPLAY that
// is set but empty still counts as set. `name` only prefixes the error line, and a failed start
// exits with 1 before any benchmark runs.
#define WORDGAME_XVFB_BENCHMARK_MAIN(name)                                        \
  int main(int argc, char** argv) {                                               \
    std::unique_ptr<wordgame::testing::XvfbServer> xvfb;                          \
    if (!std::getenv("DISPLAY")) {                                                \
      auto started = wordgame::testing::XvfbServer::start(720, 1280, 10);         \
      if (!started.ok()) {                                                        \
        std::fprintf(stderr, "%s: %s\n", name, started.error().message.c_str());  \
        return 1;                                                                 \
      }                                                                           \
      xvfb = std::move(started.value());                                          \
    }                                                                             \
    benchmark::Initialize(&argc, argv);                                           \
    benchmark::RunSpecifiedBenchmarks();                                          \
    benchmark::Shutdown();                                                        \
    return 0;                                                                     \
  }
