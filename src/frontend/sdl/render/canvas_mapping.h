#pragma once
// The logical canvas (720 wide; 1280 high until SafeArea sets the height from the window's
// aspect ratio) scaled to fit the window's pixels and centred, with bars of background colour on
// the long sides ("letterboxing") when the two shapes differ.

#include "engine/geometry.h"
#include "frontend/sdl/render/painter.h"

namespace wordgame::sdl {

struct CanvasMapping {
  float scale = 1;
  float offsetX = 0;
  float offsetY = 0;
  int outputWidth = 0;
  int outputHeight = 0;
  float canvasWidth = kCanvasWidth;
  float canvasHeight = kCanvasHeight;

  static CanvasMapping fit(int outputWidth, int outputHeight, Vec2 canvas = {kCanvasWidth, kCanvasHeight}) {
    CanvasMapping m;
    m.outputWidth = outputWidth;
    m.outputHeight = outputHeight;
    m.canvasWidth = canvas.x > 0 ? canvas.x : kCanvasWidth;
    m.canvasHeight = canvas.y > 0 ? canvas.y : kCanvasHeight;
    const float sx = static_cast<float>(outputWidth) / m.canvasWidth;
    const float sy = static_cast<float>(outputHeight) / m.canvasHeight;
    m.scale = sx < sy ? sx : sy;
    m.offsetX = (static_cast<float>(outputWidth) - m.canvasWidth * m.scale) / 2;
    m.offsetY = (static_cast<float>(outputHeight) - m.canvasHeight * m.scale) / 2;
    return m;
  }
  Vec2 toCanvas(float pixelX, float pixelY) const {
    return Vec2{(pixelX - offsetX) / scale, (pixelY - offsetY) / scale};
  }
  PixelRect canvasPixels() const;
  friend bool operator==(const CanvasMapping&, const CanvasMapping&) = default;
};

inline PixelRect CanvasMapping::canvasPixels() const {
  const int x0 = static_cast<int>(offsetX + 0.5f);
  const int y0 = static_cast<int>(offsetY + 0.5f);
  const int x1 = static_cast<int>(offsetX + canvasWidth * scale + 0.5f);
  const int y1 = static_cast<int>(offsetY + canvasHeight * scale + 0.5f);
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace wordgame::sdl
