// Scene and prefab documents. Any JSON must either build (tree and field binding) or fail with
// a message; a built prefab is also cloned, since cloning re-reads every field it wrote.
#include <cstdint>

#include "engine/engine.h"
#include "engine/json.h"
#include "support/test_engine.h"
#include "engine/scene_loader.h"
#include "fuzz_check.h"

namespace {

struct FuzzEngine {
  wordgame::TestEngine rig{7};
  wordgame::Engine& engine = rig.engine;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto document =
      wordgame::Json::parse(wordgame::fuzz::asText(data, size), nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return 0;

  FuzzEngine fuzz;
  // Prefab instances in the input resolve against the game's real prefabs.
  fuzz.engine.assets().setRoot(WORDGAME_ASSETS_DIR);
  auto scene = wordgame::buildScene(fuzz.engine, "Fuzz", document);
  if (!scene.ok()) FUZZ_CHECK(!scene.error().message.empty());
  auto prefab = wordgame::buildPrefab(fuzz.engine, "Fuzz", document);
  if (prefab.ok()) {
    auto copy = wordgame::cloneTree(fuzz.engine, *prefab.value());
    if (!copy.ok()) FUZZ_CHECK(!copy.error().message.empty());
  } else {
    FUZZ_CHECK(!prefab.error().message.empty());
  }
  return 0;
}
