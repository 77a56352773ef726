#pragma once
// Reading a captured window picture in window tests: one pixel, colours compared with a
// tolerance per channel, and how many colours a picture holds.
#include <cstdint>
#include <cstdlib>
#include <set>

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

// Distinct colours among every 97th pixel: a blank or single-colour picture has very few.
inline std::size_t sampledColourCount(const RgbaImage& image) {
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4 * 97)
    colours.insert(uint32_t{image.pixels[i]} << 16 | uint32_t{image.pixels[i + 1]} << 8 | image.pixels[i + 2]);
  return colours.size();
}

}  // namespace wordgame::sdl::test
