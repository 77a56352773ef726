/*
 * Declares the daily registration, needing only a forward declaration of the registry.
 */
#pragma once

namespace wordgame {
class ComponentRegistry;
void registerDailyComponents(ComponentRegistry& registry);
}  // namespace wordgame
