#pragma once
// Registers the engine's UI element types ("Text", "Image", "Button", "ScrollView",
// "InputField", "Slider", "Animator", "AudioSource"). The Engine does this itself.
namespace wordgame {

class ComponentRegistry;
void registerUiComponents(ComponentRegistry& registry);

}  // namespace wordgame
