/*
 * A position and size whose right and bottom edges are exclusive, with the overlap test that
 * clipping relies on.
 */
#pragma once
// A rectangle in window pixels.

#include <algorithm>

namespace wordgame::sdl {

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool contains(const PixelRect& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// {0, 0, 10, 10} and {8, 4, 5, 5} give {8, 4, 2, 5}; rectangles that do not meet give a zero size,
// not a negative one.
inline PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::max(a.x, b.x);
  const int y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w);
  const int y1 = std::min(a.y + a.h, b.y + b.h);
  return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace wordgame::sdl
