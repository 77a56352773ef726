#pragma once
namespace wordgame {
class ComponentRegistry;
// Registers the match link's components under their scene names ("SocketHandler",
// "WebsocktResposeAction").
void registerMatchLinkComponents(ComponentRegistry& registry);
}  // namespace wordgame
