#pragma once
namespace wordgame {
class ComponentRegistry;
// Registers the match-screen components under their scene names ("Result").
void registerMatchScreenComponents(ComponentRegistry& registry);
}  // namespace wordgame
