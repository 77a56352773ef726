/*
 * Turns a scene name into the name of its canvas object, then into the MatchScreen on that object.
 */
#include "game/common/match_screen.h"

#include "engine/engine.h"
#include "game/common/interface_handle.h"
#include "game/common/game_constants.h"

namespace wordgame {

const char* matchScreenObjectName(std::string_view sceneName) {
  if (sceneName == scenes::kMultiplayer) return "Canvas_Multiplayer";
  if (sceneName == scenes::kSingleplayer) return "Canvas_Singleplayer";
  return nullptr;
}

Handle<MatchScreen> findMatchScreen(Engine& engine, std::string_view sceneName) {
  const char* name = matchScreenObjectName(sceneName);
  // A null name means the scene has no match screen, so the engine is not searched.
  return name ? interfaceHandle<MatchScreen>(engine.find(name)) : Handle<MatchScreen>{};
}

}  // namespace wordgame
