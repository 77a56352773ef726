#pragma once
namespace wordgame {
class ComponentRegistry;
// Registers the board's components under their scene names.
void registerBoardComponents(ComponentRegistry& registry);
}  // namespace wordgame
