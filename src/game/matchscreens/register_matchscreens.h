#pragma once
namespace wordgame {
class ComponentRegistry;
// Registers the match-screen components under their scene names.
void registerMatchScreenComponents(ComponentRegistry& registry);
}  // namespace wordgame
