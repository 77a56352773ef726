#pragma once
namespace wordgame {
class ComponentRegistry;
// Registers the main menu's components under their scene names ("MainMenuHandler").
void registerMenuComponents(ComponentRegistry& registry);
}  // namespace wordgame
