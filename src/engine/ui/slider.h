#pragma once
// Slider: a value between minValue and maxValue (progress bars, the experience bar).
#include <functional>
#include <vector>

#include "engine/actions.h"
#include "engine/component.h"

namespace wordgame {

class Slider : public Component {
 public:
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  // Bindings get the value as their argument when they bind none.
  std::vector<ActionBinding> onValueChanged;

  // Clamped to [minValue, maxValue]; notifies when it changed.
  void setValue(float v);
  // (value - min) / (max - min), 0 when the range is empty.
  float normalizedValue() const;
  void addListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

  void fields(Fields& f) override;
  void actions(Actions& a) override;

 private:
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace wordgame
