#pragma once
// Rasterises a laid-out text into an 8-bit coverage bitmap with FreeType. The bitmap is white
// ink only; colour is applied when the texture is drawn, so a colour change never re-renders.

#include <cstdint>
#include <vector>

#include "frontend/sdl/text/text_shaper.h"

namespace wordgame::sdl {

enum class LineAlign { Left, Center, Right };

struct CoverageBitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height, row-major
};

// Lines are aligned inside the bitmap, whose width is the widest line.
CoverageBitmap rasterize(FontSet& fonts, const TextLayout& layout, const TextStyle& style, LineAlign align);

}  // namespace wordgame::sdl
