/*
 * Ties the daily component types to their names in the registry.
 */
#include "game/daily/register_daily.h"

#include "engine/registry.h"
#include "game/daily/daily_board_panel.h"
#include "game/daily/daily_panel.h"
#include "game/daily/match_marks.h"

namespace wordgame {

void registerDailyComponents(ComponentRegistry& registry) {
  registry.add<daily::DailyPanel>("DailyPanel");
  // DailyPanel::OpenBoard looks the component up by this name, so change both together.
  registry.add<daily::DailyBoardPanel>("DailyBoardPanel");
  registry.add<daily::MatchMarks>("MatchMarks");
}

}  // namespace wordgame
