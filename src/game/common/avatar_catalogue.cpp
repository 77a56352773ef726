#include "game/common/avatar_catalogue.h"

#include "engine/engine.h"
#include "game/common/interface_handle.h"

namespace wordgame {

Handle<AvatarCatalogue> findAvatarCatalogue(Engine& engine) {
  return interfaceHandle<AvatarCatalogue>(engine.find("Gamemanager"));
}

}  // namespace wordgame
