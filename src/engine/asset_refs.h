#pragma once
// Names of assets as scene fields: a prefab in assets/prefabs, a sound in assets/sounds, a
// sprite in assets/sprites. Plain wrappers so a field's kind is visible in its type.
#include <string>

namespace wordgame {

struct PrefabRef {
  std::string name;
  bool empty() const { return name.empty(); }
  friend bool operator==(const PrefabRef&, const PrefabRef&) = default;
};

struct SoundRef {
  std::string name;
  bool empty() const { return name.empty(); }
  friend bool operator==(const SoundRef&, const SoundRef&) = default;
};

struct SpriteRef {
  std::string name;
  bool empty() const { return name.empty(); }
  friend bool operator==(const SpriteRef&, const SpriteRef&) = default;
};

}  // namespace wordgame
