#pragma once
// Registers the backend client's component types with the engine.
namespace wordgame {

class ComponentRegistry;

void registerBackendComponents(ComponentRegistry& registry);

}  // namespace wordgame
