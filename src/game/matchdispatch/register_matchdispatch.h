#pragma once
namespace wordgame {
class ComponentRegistry;
// Registers the dispatcher under its scene name ("WebsocktResposeAction").
void registerMatchDispatchComponents(ComponentRegistry& registry);
}  // namespace wordgame
