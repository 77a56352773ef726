#pragma once
namespace wordgame {
class ComponentRegistry;
// Registers the tutorial's controller under its scene name.
void registerTutorialComponents(ComponentRegistry& registry);
}  // namespace wordgame
