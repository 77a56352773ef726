/*
 * Finds the avatar catalogue by its interface on the game manager object.
 */
#include "game/common/avatar_catalogue.h"

#include "game/common/persistent_objects.h"

namespace wordgame {

Handle<AvatarCatalogue> findAvatarCatalogue(Engine& engine) {
  return findOnGameManager<AvatarCatalogue>(engine);
}

}  // namespace wordgame
