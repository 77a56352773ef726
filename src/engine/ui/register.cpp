/*
 * Ties each UI component class to its type name. Scene files use these names in "type", so
 * changing one breaks the files that hold it.
 */
#include "engine/ui/register.h"

#include "engine/registry.h"
#include "engine/ui.h"

namespace wordgame {

void registerUiComponents(ComponentRegistry& registry) {
  registry.add<Text>("Text");
  registry.add<Image>("Image");
  registry.add<Button>("Button");
  registry.add<ScrollView>("ScrollView");
  registry.add<InputField>("InputField");
  registry.add<Slider>("Slider");
  registry.add<Animator>("Animator");
  registry.add<AudioSource>("AudioSource");
}

}  // namespace wordgame
