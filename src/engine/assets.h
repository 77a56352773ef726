#pragma once
// Assets: the asset folder (scenes/, prefabs/, sounds/, sprites/). Asset names are plain names:
// "/", "\\", "..", NUL and empty names are refused, so a name from a file or the network never
// reaches outside the folder.
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "engine/json_fwd.h"

namespace wordgame {

class Assets {
 public:
  // Defaults to the build's WORDGAME_ASSETS_DIR.
  Assets();
  explicit Assets(std::string root) : root_(std::move(root)) {}

  const std::string& root() const { return root_; }
  void setRoot(std::string root) { root_ = std::move(root); }

  // assets/scenes/NAME.json and assets/prefabs/NAME.json, parsed. Errors name the file and,
  // for bad JSON, the position.
  Result<Json> readScene(std::string_view name) const;
  Result<Json> readPrefab(std::string_view name) const;
  // Path of a sound or sprite by name: the file NAME with any of the usual extensions that
  // exists (.ogg/.wav/.mp3 and .png), else the first candidate.
  Result<std::string> soundPath(std::string_view name) const;
  Result<std::string> spritePath(std::string_view name) const;
  // Names of the scenes in assets/scenes (without .json), sorted.
  std::vector<std::string> sceneNames() const;

  static bool validName(std::string_view name);
  // Reads and parses a JSON file (size-limited), for any JSON asset.
  static Result<Json> readJsonFile(const std::string& path);

 private:
  Result<Json> readNamed(std::string_view folder, std::string_view name) const;
  std::string root_;
};

}  // namespace wordgame
