/*
 * Compares the engine's active scene name with a given one.
 */
#include "game/common/game_constants.h"

#include "engine/engine.h"

namespace wordgame {

bool inScene(const Engine& engine, std::string_view name) { return engine.activeSceneName() == name; }

}  // namespace wordgame
