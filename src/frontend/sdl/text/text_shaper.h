#pragma once
// Turns a string into positioned glyphs: FriBidi resolves the embedding levels of each line
// (Persian right to left, digits and Latin words left to right inside it), the line is cut into
// runs of one level and one font, HarfBuzz shapes each run with its direction and script (so
// Persian letters take their joined initial, medial and final forms), and the runs are laid out
// in visual order. Wrapping measures the paragraph once and breaks at spaces in logical order;
// each line is then resolved and shaped on its own.

#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/sdl/text/font_set.h"

typedef struct hb_buffer_t hb_buffer_t;

namespace wordgame::sdl {

enum class BaseDirection { Auto, RightToLeft, LeftToRight };

struct ShapedGlyph {
  int face = 0;
  uint32_t glyph = 0;    // glyph index in the face
  uint32_t cluster = 0;  // index of the first character of the glyph's cluster, in the line's logical text
  float x = 0;           // pen position from the line's left edge, pixels
  float y = 0;           // offset from the baseline, pixels, y grows down
  float advance = 0;
};

struct ShapedLine {
  std::u32string text;              // the line's characters in logical order
  std::vector<ShapedGlyph> glyphs;  // in visual order, left to right
  float width = 0;
};

struct TextStyle {
  int pixelSize = 32;
  FontWeight weight = FontWeight::Regular;
  BaseDirection direction = BaseDirection::Auto;
  float wrapWidth = 0;  // pixels; 0 or less: no wrapping
};

struct TextLayout {
  std::vector<ShapedLine> lines;
  LineMetrics metrics;
  float width = 0;  // widest line
  float height() const { return metrics.lineHeight * static_cast<float>(lines.size()); }
};

class TextShaper {
 public:
  explicit TextShaper(FontSet& fonts);
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  ShapedLine shapeLine(std::u32string_view text, BaseDirection direction, FontWeight weight, int pixelSize);
  TextLayout layout(std::string_view utf8, const TextStyle& style);
  FontSet& fonts() { return fonts_; }

 private:
  struct Run {
    size_t start = 0;
    size_t length = 0;
    int level = 0;
    int face = 0;
  };
  std::vector<Run> itemize(std::u32string_view text, BaseDirection direction, FontWeight weight);
  void shapeRun(std::u32string_view text, const Run& run, FontWeight weight, int pixelSize, float& pen,
                std::vector<ShapedGlyph>& out);
  std::vector<std::u32string> wrap(std::u32string_view paragraph, const TextStyle& style);

  FontSet& fonts_;
  hb_buffer_t* buffer_ = nullptr;
};

}  // namespace wordgame::sdl
