#pragma once
// UiParts: the UI elements an object carries (the first Image, Text, ... of its components), found
// through a table from each component's dynamic type to the elements it is. The drawer asks this
// of every live object every frame; a chain of dynamic_casts per component and element cost
// more than the rest of the walk. A type is classified once, by dynamic_cast, when first seen.
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/object.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace wordgame::sdl {

struct UiParts {
  const Image* image = nullptr;
  const Text* text = nullptr;
  const Animator* animator = nullptr;
  const ScrollView* scrollView = nullptr;
  const Slider* slider = nullptr;
  const InputField* inputField = nullptr;
  const Button* button = nullptr;
};

class UiPartsTable {
 public:
  enum Kind : uint8_t {
    kImage = 1,
    kText = 2,
    kAnimator = 4,
    kScrollView = 8,
    kSlider = 16,
    kInputField = 32,
    kButton = 64,
  };

  // Which elements `component` is (a bit set of Kind).
  uint8_t kindOf(const Component& component) {
    const std::type_info* type = &typeid(component);
    if (auto it = kinds_.find(type); it != kinds_.end()) return it->second;
    uint8_t kind = 0;
    if (dynamic_cast<const Image*>(&component)) kind |= kImage;
    if (dynamic_cast<const Text*>(&component)) kind |= kText;
    if (dynamic_cast<const Animator*>(&component)) kind |= kAnimator;
    if (dynamic_cast<const ScrollView*>(&component)) kind |= kScrollView;
    if (dynamic_cast<const Slider*>(&component)) kind |= kSlider;
    if (dynamic_cast<const InputField*>(&component)) kind |= kInputField;
    if (dynamic_cast<const Button*>(&component)) kind |= kButton;
    kinds_.emplace(type, kind);
    return kind;
  }

  UiParts of(const Object& object) {
    UiParts parts;
    for (const auto& c : object.components()) {
      const uint8_t kind = kindOf(*c);
      if (kind == 0) continue;
      // The table says the dynamic type derives from the element, so the downcast is sound.
      if ((kind & kImage) && !parts.image) parts.image = static_cast<const Image*>(c.get());
      if ((kind & kText) && !parts.text) parts.text = static_cast<const Text*>(c.get());
      if ((kind & kAnimator) && !parts.animator) parts.animator = static_cast<const Animator*>(c.get());
      if ((kind & kScrollView) && !parts.scrollView) parts.scrollView = static_cast<const ScrollView*>(c.get());
      if ((kind & kSlider) && !parts.slider) parts.slider = static_cast<const Slider*>(c.get());
      if ((kind & kInputField) && !parts.inputField) parts.inputField = static_cast<const InputField*>(c.get());
      if ((kind & kButton) && !parts.button) parts.button = static_cast<const Button*>(c.get());
    }
    return parts;
  }

 private:
  std::unordered_map<const std::type_info*, uint8_t> kinds_;
};

}  // namespace wordgame::sdl
