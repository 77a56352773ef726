#include "game/tutorial/register_tutorial.h"

#include "engine/registry.h"
#include "game/tutorial/totorials_handler.h"

namespace wordgame {

void registerTutorialComponents(ComponentRegistry& registry) {
  registry.add<TotorialsHandler>("TotorialsHandler");
}

}  // namespace wordgame
