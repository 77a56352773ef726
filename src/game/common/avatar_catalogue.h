#pragma once
// AvatarCatalogue: the avatar pictures in catalogue order, as the player pictures (Avatar) read
// them. The backend's catalogue on "Gamemanager" implements it, so a picture needs nothing of
// the backend.
#include "engine/asset_refs.h"
#include "engine/handle.h"

namespace wordgame {

class Engine;

class AvatarCatalogue {
 public:
  virtual ~AvatarCatalogue() = default;
  // The picture at catalogue position `index`, or null outside the catalogue.
  virtual const SpriteRef* picture(int index) const = 0;
};

// The catalogue on "Gamemanager"; empty when there is none.
Handle<AvatarCatalogue> findAvatarCatalogue(Engine& engine);

}  // namespace wordgame
