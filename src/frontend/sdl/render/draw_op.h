#pragma once
// One operation of the display list the scene drawer builds and the painter runs.

#include <SDL.h>

#include <cstdint>

#include "frontend/sdl/palette.h"
#include "frontend/sdl/render/pixel_blend.h"
#include "frontend/sdl/render/pixel_rect.h"

namespace wordgame::sdl {

struct DrawOp {
  enum class Kind : uint8_t { Rect, RoundedRect, Radial, Texture, PushClip, PopClip };
  Kind kind = Kind::Rect;
  PixelRect rect;
  Rgba color;
  int radius = 0;
  float amount = 0;
  SDL_Texture* texture = nullptr;
  CoverageView ink;  // a white-ink texture's coverage (text), to draw it directly
  friend bool operator==(const DrawOp&, const DrawOp&) = default;
};

}  // namespace wordgame::sdl
