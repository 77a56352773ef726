#pragma once
// Registers the start-up and connectivity component types with the engine.
namespace wordgame {

class ComponentRegistry;

void registerStartupComponents(ComponentRegistry& registry);

}  // namespace wordgame
