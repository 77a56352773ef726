#pragma once

namespace wordgame {

class ComponentRegistry;

void registerMenuComponents(ComponentRegistry& registry);

}  // namespace wordgame
