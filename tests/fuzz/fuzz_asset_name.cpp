// Asset names come from scene files and the network and become file paths: an accepted name,
// put where the loader puts it, must stay inside the asset folder; a refused one never reaches
// the file system.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/assets.h"
#include "engine/json.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto name = wordgame::fuzz::asText(data, size);
  const wordgame::Assets assets("/fuzz-assets");
  if (!wordgame::Assets::validName(name)) {
    auto refused = assets.readScene(name);
    FUZZ_CHECK(!refused.ok());
    FUZZ_CHECK(refused.error().message.find("not a valid asset name") != std::string::npos);
    return 0;
  }
  FUZZ_CHECK(name.find('\0') == std::string_view::npos);
  const std::filesystem::path folder("/fuzz-assets/scenes");
  const auto file = (folder / (std::string(name) + ".json")).lexically_normal();
  FUZZ_CHECK(file.parent_path() == folder);
  return 0;
}
