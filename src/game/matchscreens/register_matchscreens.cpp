#include "game/matchscreens/register_matchscreens.h"

#include "engine/registry.h"
#include "game/matchscreens/canvas_multiplayer.h"
#include "game/matchscreens/result.h"
#include "game/matchscreens/ui_header_multiplayer.h"
#include "game/matchscreens/ui_header_multiplayer_extended.h"
#include "game/common/avatar.h"

namespace wordgame {

void registerMatchScreenComponents(ComponentRegistry& registry) {
  registry.add<matchscreens::Result>("Result");
  registry.add<matchscreens::Canvas_MultiPlayer>("Canvas_MultiPlayer");
  registry.add<matchscreens::UI_Header_Multiplayer>("UI_Header_Multiplayer");
  registry.add<matchscreens::UI_Header_MultiplayerExtended>("UI_Header_MultiplayerExtended");
  // The players' pictures are the menu's avatar view; registering it here as well as with the
  // menu maps the name to the same type.
  registry.add<Avatar>("Avatar");
}

}  // namespace wordgame
