#pragma once
// PNG files through libpng's simplified API: sprites are read from assets/sprites, screenshots
// are written from the renderer's pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace wordgame::sdl {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // R, G, B, A per pixel, row-major, no padding
};

// Refuses images larger than 4096 pixels a side: sprites are small and a file is outside input.
Result<RgbaImage> readPng(const std::string& path);
Result<void> writePng(const std::string& path, const RgbaImage& image);

}  // namespace wordgame::sdl
