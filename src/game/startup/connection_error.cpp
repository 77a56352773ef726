/*
 * One action destroys four objects looked up by name, skipping those not found, and then loads the
 * restart scene whether or not anything was destroyed.
 */
#include "game/startup/connection_error.h"

#include "engine/engine.h"
#include "game/backend/scene_controllers.h"
#include "game/common/persistent_objects.h"

namespace wordgame {

void ConnectionError::actions(Actions& a) { a("OkBtn", [this] { OkBtn(); }); }

void ConnectionError::OkBtn() {
  for (const char* name : {persistent::kAdAdmin, persistent::kGameManager, persistent::kBannerManager, persistent::kSocket}) {
    if (Object* found = findObjectNamed(engine(), name)) engine().destroy(found->ref());
  }
  engine().loadScene(kRestartScene);
}

}  // namespace wordgame
