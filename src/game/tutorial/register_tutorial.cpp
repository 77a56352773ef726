/*
 * Adds the tutorial's controller to the registry; the registered name differs in spelling from the
 * class.
 */
#include "game/tutorial/register_tutorial.h"

#include "engine/registry.h"
#include "game/tutorial/tutorials_handler.h"

namespace wordgame {

void registerTutorialComponents(ComponentRegistry& registry) {
  registry.add<TutorialsHandler>("TotorialsHandler");
}

}  // namespace wordgame
