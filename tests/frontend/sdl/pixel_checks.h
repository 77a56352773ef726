#pragma once
// Reading a captured window picture in window tests: one pixel, and colours compared with a
// tolerance per channel.
#include <cstdlib>

#include "frontend/sdl/render/pixel_blend.h"
#include "frontend/sdl/render/png_io.h"

namespace wordgame::sdl::test {

inline Rgba pixelAt(const RgbaImage& image, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
  return Rgba{image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], 255};
}

inline bool near(Rgba a, Rgba b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace wordgame::sdl::test
