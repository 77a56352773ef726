#pragma once
// Registration of every game component type with the engine's registry. The body is generated at
// configure time from the game folders (see src/app/CMakeLists.txt), so adding a folder never
// edits the app.
#include "engine/registry.h"

namespace wordgame::app {

void registerGameComponents(ComponentRegistry& registry);

}  // namespace wordgame::app
