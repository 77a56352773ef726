/*
 * Refreshes the profile through the manager, if there is one, and sets the marks for a match's
 * outcome without waiting for the answer.
 */
#include "game/backend/match_notice.h"

#include "engine/engine.h"
#include "game/backend/net_handler.h"
#include "game/common/panel.h"
#include "game/common/persistent_objects.h"

namespace wordgame {

void prepareMatchNotice(Engine& engine, int outcome, const ObjectRef& win, const ObjectRef& loss,
                        const ObjectRef& draw) {
  if (Handle<NetHandler> net = findOnGameManager<NetHandler>(engine)) net->GetUserInfo();
  // Outcome 1 hides win and draw and shows loss.
  if (outcome == 2 || outcome == 1 || outcome == 0) {
    setShown(win, outcome == 2);
    setShown(loss, outcome == 1);
    setShown(draw, outcome == 0);
  }
}

}  // namespace wordgame
