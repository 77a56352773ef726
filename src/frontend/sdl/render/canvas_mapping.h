/*
 * Fits the canvas into an output size and converts between the two. fit computes one scale and the
 * bar widths, toCanvas uses them to turn pixels into canvas points, and canvasPixels gives the
 * area the canvas covers.
 */
#pragma once
// The reference canvas (720 x 1280) scaled to fit the window's pixels and centred, with bars
// of background colour on the long sides ("letterboxing").

#include "engine/geometry.h"
#include "frontend/sdl/render/painter.h"

namespace wordgame::sdl {

struct CanvasMapping {
  float scale = 1;
  float offsetX = 0;
  float offsetY = 0;
  int outputWidth = 0;
  int outputHeight = 0;

  static CanvasMapping fit(int outputWidth, int outputHeight) {
    CanvasMapping m;
    m.outputWidth = outputWidth;
    m.outputHeight = outputHeight;
    const float sx = static_cast<float>(outputWidth) / kCanvasWidth;
    const float sy = static_cast<float>(outputHeight) / kCanvasHeight;
    // The smaller ratio keeps the whole canvas visible: at 1440 x 1280 the ratios are 2 and 1, so
    // the scale is 1 and offsetX is 360.
    m.scale = sx < sy ? sx : sy;
    m.offsetX = (static_cast<float>(outputWidth) - kCanvasWidth * m.scale) / 2;
    m.offsetY = (static_cast<float>(outputHeight) - kCanvasHeight * m.scale) / 2;
    return m;
  }
  // Points in the bars come out beyond the canvas: with offsetX 360 and scale 1, pixel 0 maps to
  // -360. The scale must not be zero.
  Vec2 toCanvas(float pixelX, float pixelY) const {
    return Vec2{(pixelX - offsetX) / scale, (pixelY - offsetY) / scale};
  }
  PixelRect canvasPixels() const;
  friend bool operator==(const CanvasMapping&, const CanvasMapping&) = default;
};

inline PixelRect CanvasMapping::canvasPixels() const {
  const int x0 = static_cast<int>(offsetX + 0.5f);
  const int y0 = static_cast<int>(offsetY + 0.5f);
  // Rounds the far edges themselves and takes the size from the difference, so rounding errors of
  // position and size do not add up.
  const int x1 = static_cast<int>(offsetX + kCanvasWidth * scale + 0.5f);
  const int y1 = static_cast<int>(offsetY + kCanvasHeight * scale + 0.5f);
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace wordgame::sdl
