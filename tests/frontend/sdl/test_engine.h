#pragma once
// An engine on a manual clock with in-memory services, for the front end's tests.
#include <memory>
#include <string>

#include "engine/engine.h"
#include "support/test_engine.h"

namespace wordgame::sdl::test {

struct TestEngine : wordgame::TestEngine {
  explicit TestEngine(const std::string& assetsRoot = {}) : wordgame::TestEngine(7) {
    if (!assetsRoot.empty()) engine.assets().setRoot(assetsRoot);
  }
};

}  // namespace wordgame::sdl::test
