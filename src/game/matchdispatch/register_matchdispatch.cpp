#include "game/matchdispatch/register_matchdispatch.h"

#include "engine/registry.h"
#include "game/matchdispatch/websockt_respose_action.h"

namespace wordgame {

void registerMatchDispatchComponents(ComponentRegistry& registry) {
  registry.add<WebsocktResposeAction>("WebsocktResposeAction");
}

}  // namespace wordgame
