/*
 * Lists the image's fields and keeps its fill amount in range.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/fields.h"

namespace wordgame {

void Image::setFillAmount(float amount) {
  // std::clamp would let a NaN through, so non-finite amounts become 0.
  fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::fields(Fields& f) {
  f("color", color)("sprite", sprite)("fillAmount", fillAmount)("fillMethod", fillMethod)(
      "cornerRadius", cornerRadius)("raycastTarget", raycastTarget);
  // Loading writes the member directly, so a stored 1.5 is cut to 1 here.
  if (f.loading()) setFillAmount(fillAmount);
}

}  // namespace wordgame
