/*
 * Declares the statistics registration; the forward declaration spares includers the registry
 * header.
 */
#pragma once

namespace wordgame {
class ComponentRegistry;
void registerStatsComponents(ComponentRegistry& registry);
}  // namespace wordgame
