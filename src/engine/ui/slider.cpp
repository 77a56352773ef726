/*
 * Keeps a value inside its range and reports changes, to bindings first and then to listeners.
 */
#include "engine/fields.h"
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace wordgame {

void Slider::setValue(float v) {
  // NaN would pass through the clamp and never equal the stored value.
  if (!std::isfinite(v)) return;
  // std::clamp needs lo <= hi, so ends given in reverse are put in order.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (v == value) return;
  value = v;
  const auto bindings = onValueChanged;
  const auto listeners = listeners_;
  for (ActionBinding binding : bindings) {
    if (binding.arg.isNone()) binding.arg = ActionArg(value);
    if (Result<void> r = invokeAction(binding); !r.ok()) {
      engine().log().line("slider \"" + object().path() + "\": " + r.error().message);
    }
  }
  for (const auto& listener : listeners) listener(value);
}

float Slider::normalizedValue() const {
  const float range = maxValue - minValue;
  if (range == 0) return 0;
  // Reversed ends work too: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25. The clamp covers a
  // public value assigned outside the range.
  return std::clamp((value - minValue) / range, 0.0f, 1.0f);
}

void Slider::fields(Fields& f) {
  f("value", value)("minValue", minValue)("maxValue", maxValue)("onValueChanged", onValueChanged);
}

void Slider::actions(Actions& a) {
  a("SetValue", [this](const ActionArg& x) { setValue(x.asFloat(value)); });
}

}  // namespace wordgame
