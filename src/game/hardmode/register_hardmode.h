/*
 * Declares the hard-mode registration, with ComponentRegistry only forward declared.
 */
#pragma once

namespace wordgame {
class ComponentRegistry;
void registerHardModeComponents(ComponentRegistry& registry);
}  // namespace wordgame
