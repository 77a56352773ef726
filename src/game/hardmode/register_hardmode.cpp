/*
 * Adds the hard-mode setting and notice to the component registry.
 */
#include "game/hardmode/register_hardmode.h"

#include "engine/registry.h"
#include "game/hardmode/hard_mode_notice.h"
#include "game/hardmode/hard_mode_setting.h"

namespace wordgame {

void registerHardModeComponents(ComponentRegistry& registry) {
  registry.add<hardmode::HardModeSetting>("HardModeSetting");
  // The match dispatcher invokes Show through this exact string, so both must change together.
  registry.add<hardmode::HardModeNotice>("HardModeNotice");
}

}  // namespace wordgame
