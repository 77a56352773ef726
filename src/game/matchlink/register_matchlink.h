#pragma once
namespace wordgame {
class ComponentRegistry;
// Registers the match link's component under its scene name ("SocketHandler").
void registerMatchLinkComponents(ComponentRegistry& registry);
}  // namespace wordgame
