#include "game/matchscreens/register_matchscreens.h"

#include "engine/registry.h"
#include "game/matchscreens/result.h"

namespace wordgame {

void registerMatchScreenComponents(ComponentRegistry& registry) {
  registry.add<matchscreens::Result>("Result");
}

}  // namespace wordgame
