/*
 * Adds the statistics panel to the component registry under the name "StatsPanel".
 */
#include "game/stats/register_stats.h"

#include "engine/registry.h"
#include "game/stats/stats_panel.h"

namespace wordgame {

void registerStatsComponents(ComponentRegistry& registry) { registry.add<stats::StatsPanel>("StatsPanel"); }

}  // namespace wordgame
