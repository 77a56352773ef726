/*
 * Paints the glyphs placed by the shaper into one coverage bitmap, line by line. Each glyph is
 * rendered into its face's slot and merged at once, because the next load into that face
 * overwrites the slot.
 */
#include "frontend/sdl/text/text_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace wordgame::sdl {
namespace {

// Glyph edges may reach past the advance box (Persian descenders, swashes); a small margin
// keeps them inside the bitmap.
constexpr int kMargin = 2;

void blit(CoverageBitmap& target, const FT_Bitmap& bitmap, int left, int top) {
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const int y = top + static_cast<int>(row);
    if (y < 0 || y >= target.height) continue;
    // Rows are pitch bytes apart, which can be more than the width.
    const uint8_t* src = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
    uint8_t* dst = target.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(target.width);
    for (unsigned col = 0; col < bitmap.width; ++col) {
      const int x = left + static_cast<int>(col);
      if (x < 0 || x >= target.width) continue;
      const unsigned a = src[col];
      const unsigned b = dst[x];
      // Overlapping glyphs combine without passing 255: 128 over 128 gives 256 - 64 = 192, and 255
      // over anything stays 255.
      dst[x] = static_cast<uint8_t>(a + b - a * b / 255);
    }
  }
}

}  // namespace

CoverageBitmap rasterize(FontSet& fonts, const TextLayout& layout, const TextStyle& style, LineAlign align) {
  CoverageBitmap bitmap;
  bitmap.width = static_cast<int>(std::ceil(layout.width)) + 2 * kMargin;
  bitmap.height = static_cast<int>(std::ceil(layout.height())) + 2 * kMargin;
  if (layout.lines.empty() || layout.width <= 0) return CoverageBitmap{};
  bitmap.pixels.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0);

  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const ShapedLine& line = layout.lines[i];
    // With a layout 100 wide and a line of 60, the slack is 40: centred text starts at 20,
    // right-aligned at 40.
    const float slack = layout.width - line.width;
    const float offset = align == LineAlign::Left ? 0 : align == LineAlign::Center ? slack / 2 : slack;
    const float baseline = kMargin + layout.metrics.ascent + layout.metrics.lineHeight * static_cast<float>(i);
    for (const ShapedGlyph& g : line.glyphs) {
      FontFace& face = fonts.face(g.face, style.weight, style.pixelSize);
      // A glyph that fails is skipped; the others keep their places, since positions come from the
      // layout.
      if (FT_Load_Glyph(face.ft, g.glyph, FT_LOAD_TARGET_LIGHT) != 0) continue;
      if (FT_Render_Glyph(face.ft->glyph, FT_RENDER_MODE_LIGHT) != 0) continue;
      const FT_GlyphSlot slot = face.ft->glyph;
      const int x = static_cast<int>(std::lround(kMargin + offset + g.x)) + slot->bitmap_left;
      // bitmap_top counts upwards from the baseline while rows count downwards, hence the
      // subtraction.
      const int y = static_cast<int>(std::lround(baseline + g.y)) - slot->bitmap_top;
      blit(bitmap, slot->bitmap, x, y);
    }
  }
  return bitmap;
}

}  // namespace wordgame::sdl
