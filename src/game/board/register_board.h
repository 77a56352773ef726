#pragma once
namespace wordgame {
class ComponentRegistry;
// Registers the board's components (and the result panel's Result that the tutorial fills)
// under their scene names.
void registerBoardComponents(ComponentRegistry& registry);
}  // namespace wordgame
