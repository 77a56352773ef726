#pragma once
// Fills and alpha blends written straight into a 32-bit XRGB framebuffer (SDL's RGB888, the
// window surface of the software renderer). Each routine gives the same pixels as the loop SDL's
// software renderer runs for it (the blended fill and the colour- and alpha-modulated blend of
// a white coverage texture, both dividing by 255 and rounding down), so either path can draw
// any operation; tests/frontend/sdl/pixel_blend_test.cpp compares the two. What is faster here:
// two pixels at a time in 16-bit lanes, and a coverage blit that skips the empty pixels most of
// a text's box is made of and writes full ink without blending.

#include <cstdint>

#include "frontend/sdl/palette.h"
#include "frontend/sdl/render/pixel_rect.h"

namespace wordgame::sdl {

// A framebuffer of 0x00RRGGBB pixels; `stride` is in pixels.
struct PixelTarget {
  uint32_t* pixels = nullptr;
  int stride = 0;
  int width = 0;
  int height = 0;
};

// An 8-bit coverage bitmap (white ink of the given alpha); `stride` is in bytes.
struct CoverageView {
  const uint8_t* pixels = nullptr;
  int stride = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return !pixels || width <= 0 || height <= 0; }
  friend bool operator==(const CoverageView&, const CoverageView&) = default;
};

// `rect` filled with the opaque colour (alpha ignored), within `clip`.
void fillOpaque(const PixelTarget& target, const PixelRect& rect, const PixelRect& clip, Rgba color);
// `rect` blended with the colour at its alpha, within `clip`.
void fillBlended(const PixelTarget& target, const PixelRect& rect, const PixelRect& clip, Rgba color);
// The part of `source` starting at (sourceX, sourceY), tinted with `tint` (colour and alpha),
// blended 1:1 onto `dst` (its size is the part's size), within `clip`.
void blendCoverage(const PixelTarget& target, const CoverageView& source, int sourceX, int sourceY, const PixelRect& dst,
                   const PixelRect& clip, Rgba tint);

}  // namespace wordgame::sdl
