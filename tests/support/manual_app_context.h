#pragma once
// The app's own context for window tests and benchmarks: the manual clock, the first scene
// `scene`, preferences in `prefsDir` (emptied first), a seeded random source when `seed` is
// given, and a log kept off stderr. The first scene is not loaded yet.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/app_context.h"

namespace wordgame::testing {

inline Result<std::unique_ptr<app::AppContext>> manualAppContext(const std::string& scene,
                                                                 const std::filesystem::path& prefsDir,
                                                                 std::optional<std::uint64_t> seed = std::nullopt) {
  std::filesystem::remove_all(prefsDir);
  app::AppFlags flags;
  flags.clock = app::ClockKind::Manual;
  flags.scene = scene;
  flags.prefsDir = prefsDir.string();
  if (seed) {
    flags.seed = *seed;
    flags.seedGiven = true;
  }
  auto created = app::AppContext::create(flags);
  if (created.ok()) created.value()->engine().log().setStderr(false);
  return created;
}

}  // namespace wordgame::testing
