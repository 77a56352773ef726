/*
 * Adds the start-up component classes to the registry, each under a string equal to its class
 * name; a further class is not registered here until it has its own line.
 */
#include "game/startup/register_startup.h"

#include "engine/registry.h"
#include "game/startup/canvas_loading.h"
#include "game/startup/check_internet_connection.h"
#include "game/startup/connection_error.h"
#include "game/startup/loading_panel.h"
#include "game/startup/safe_area.h"

namespace wordgame {

void registerStartupComponents(ComponentRegistry& registry) {
  registry.add<Canvas_Loading>("Canvas_Loading");
  registry.add<CheckInternetConnection>("CheckInternetConnection");
  registry.add<LoadingPanel>("LoadingPanel");
  registry.add<ConnectionError>("ConnectionError");
  registry.add<SafeArea>("SafeArea");
}

}  // namespace wordgame
