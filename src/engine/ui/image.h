#pragma once
// Image: a coloured rectangle or a sprite, optionally filled in part (progress bars, timers).
// With raycastTarget it receives pointer releases and blocks what is drawn under it.
#include "engine/asset_refs.h"
#include "engine/component.h"
#include "engine/geometry.h"

namespace wordgame {

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };

class Image : public Component {
 public:
  Color color{1, 1, 1, 1};
  SpriteRef sprite;
  float fillAmount = 1;  // 0..1, used when fillMethod is not None
  FillMethod fillMethod = FillMethod::None;
  float cornerRadius = 0;
  bool raycastTarget = true;

  // Clamped to 0..1.
  void setFillAmount(float amount);
  void fields(Fields& f) override;
};

}  // namespace wordgame
