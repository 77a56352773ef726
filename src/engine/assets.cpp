/*
 * Turns asset names into files below the root folder: scenes and prefabs come back as parsed JSON,
 * sounds and sprites as paths. Lookups by name pass validName before a path is built from them,
 * while readJsonFile takes its path as given. Problems with a name, a file or its JSON are
 * returned as failed Results.
 */
#include "engine/assets.h"
#include "engine/json.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace wordgame {
namespace {
constexpr std::uintmax_t kMaxJsonBytes = 16u << 20;  // larger is not an asset of ours
}

Assets::Assets() : root_(WORDGAME_ASSETS_DIR) {}

bool Assets::validName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  if (name.find('/') != std::string_view::npos) return false;
  if (name.find('\\') != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  // Two dots are refused wherever they stand, so "a..b" fails as well as "..".
  if (name.find("..") != std::string_view::npos) return false;
  return true;
}

Result<Json> Assets::readJsonFile(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return fail("cannot open \"" + path + "\"");
  // Checked on the size alone, before the content is loaded into memory.
  if (size > kMaxJsonBytes) return fail("\"" + path + "\" is too large");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open \"" + path + "\"");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return fail("cannot read \"" + path + "\"");
  try {
    // An empty file ends up here as empty text, which the parser rejects as bad JSON.
    return Json::parse(text.str());
  } catch (const Json::exception& e) {
    return fail("\"" + path + "\": bad JSON: " + e.what());
  }
}

Result<Json> Assets::readNamed(std::string_view folder, std::string_view name) const {
  if (!validName(name)) return fail("\"" + std::string(name) + "\" is not a valid asset name");
  return readJsonFile(root_ + "/" + std::string(folder) + "/" + std::string(name) + ".json");
}

Result<Json> Assets::readScene(std::string_view name) const { return readNamed("scenes", name); }

Result<Json> Assets::readPrefab(std::string_view name) const { return readNamed("prefabs", name); }

namespace {
Result<std::string> firstExisting(const std::string& base, std::string_view name,
                                  std::initializer_list<const char*> extensions,
                                  const char* kind) {
  if (!Assets::validName(name)) {
    return fail("\"" + std::string(name) + "\" is not a valid asset name");
  }
  std::error_code ec;
  // The callers list "" first, so a name that already carries its extension, such as "ding.wav",
  // is found as written. After that the order decides: for "ding", ding.ogg wins over ding.wav.
  for (const char* ext : extensions) {
    std::string candidate = base + "/" + std::string(name) + ext;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return fail(std::string("no ") + kind + " \"" + std::string(name) + "\"");
}
}  // namespace

Result<std::string> Assets::soundPath(std::string_view name) const {
  return firstExisting(root_ + "/sounds", name, {"", ".ogg", ".wav", ".mp3"}, "sound");
}

Result<std::string> Assets::spritePath(std::string_view name) const {
  return firstExisting(root_ + "/sprites", name, {"", ".png", ".jpg"}, "sprite");
}

std::vector<std::string> Assets::sceneNames() const {
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code forms do not throw for a missing folder. An error ends the loop, and the names
  // gathered so far are returned.
  for (std::filesystem::directory_iterator it(root_ + "/scenes", ec), end; !ec && it != end;
       it.increment(ec)) {
    const auto& p = it->path();
    if (p.extension() == ".json") out.push_back(p.stem().string());
  }
  // Directory iteration has no specified order, so sorting keeps the list stable between runs.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace wordgame
