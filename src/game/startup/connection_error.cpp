/*
 * Destroys whichever of the four named objects are found, skipping the others, and only then loads
 * the restart scene.
 */
#include "game/startup/connection_error.h"

#include "engine/engine.h"
#include "game/backend/scene_controllers.h"

namespace wordgame {

void ConnectionError::actions(Actions& a) { a("OkBtn", [this] { OkBtn(); }); }

void ConnectionError::OkBtn() {
  for (const char* name : {"AdAdmin", "Gamemanager", "BannerManager", "socket"}) {
    if (Object* found = findObjectNamed(engine(), name)) engine().destroy(found->ref());
  }
  engine().loadScene(kRestartScene);
}

}  // namespace wordgame
