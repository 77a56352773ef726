#include "frontend/sdl/text/text_shaper.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

#include "common/utf8.h"

namespace wordgame::sdl {
namespace {

bool isMark(char32_t cp) {
  // Combining marks (Arabic harakat, ZWNJ/ZWJ) stay in the run of the letter they sit on.
  const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), cp);
  return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || cp == 0x200C || cp == 0x200D;
}

bool isSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x00A0; }

// Rule L2 of the bidirectional algorithm applied to runs: from the highest level down to the
// lowest odd level, reverse every maximal sequence of runs at that level or above.
template <class RunT>
void reorderVisually(std::vector<RunT>& runs) {
  if (runs.empty()) return;
  int highest = 0;
  int lowestOdd = 1000;
  for (const auto& r : runs) {
    highest = std::max(highest, r.level);
    if (r.level % 2 == 1) lowestOdd = std::min(lowestOdd, r.level);
  }
  for (int level = highest; level >= lowestOdd; --level) {
    size_t i = 0;
    while (i < runs.size()) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < runs.size() && runs[end].level >= level) ++end;
      std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(end));
      i = end;
    }
  }
}

// Auto takes the direction of the first strong character, left to right when there is none.
BaseDirection resolveDirection(std::u32string_view text, BaseDirection requested) {
  if (requested != BaseDirection::Auto) return requested;
  for (char32_t cp : text) {
    const FriBidiCharType type = fribidi_get_bidi_type(cp);
    if (type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL) return BaseDirection::RightToLeft;
    if (type == FRIBIDI_TYPE_LTR) return BaseDirection::LeftToRight;
  }
  return BaseDirection::LeftToRight;
}

}  // namespace

TextShaper::TextShaper(FontSet& fonts) : fonts_(fonts), buffer_(hb_buffer_create()) {}

TextShaper::~TextShaper() { hb_buffer_destroy(buffer_); }

std::vector<TextShaper::Run> TextShaper::itemize(std::u32string_view text, BaseDirection direction, FontWeight weight) {
  const auto n = static_cast<FriBidiStrIndex>(text.size());
  std::vector<FriBidiChar> chars(text.begin(), text.end());
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  std::vector<FriBidiLevel> levels(text.size());
  fribidi_get_bidi_types(chars.data(), n, types.data());
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  FriBidiParType base = direction == BaseDirection::RightToLeft   ? FRIBIDI_PAR_RTL
                        : direction == BaseDirection::LeftToRight ? FRIBIDI_PAR_LTR
                                                                  : FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0) {
    std::fill(levels.begin(), levels.end(), direction == BaseDirection::RightToLeft ? 1 : 0);
  }

  std::vector<Run> runs;
  for (size_t i = 0; i < text.size(); ++i) {
    const int level = levels[i];
    int face = fonts_.faceFor(text[i], weight);
    if (!runs.empty() && runs.back().level == level) {
      Run& current = runs.back();
      // Stay in the current face when it can draw this character, so spaces, punctuation and
      // marks do not split a run and break joining.
      if (face == current.face || isMark(text[i]) || fonts_.hasGlyph(current.face, text[i], weight)) {
        ++current.length;
        continue;
      }
    }
    runs.push_back(Run{i, 1, level, face});
  }
  return runs;
}

void TextShaper::shapeRun(std::u32string_view text, const Run& run, FontWeight weight, int pixelSize, float& pen,
                          std::vector<ShapedGlyph>& out) {
  FontFace& face = fonts_.face(run.face, weight, pixelSize);
  hb_buffer_clear_contents(buffer_);
  // The whole line goes in as context so letters at a run's edge still join across it.
  hb_buffer_add_utf32(buffer_, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                      static_cast<unsigned>(run.start), static_cast<int>(run.length));
  hb_buffer_set_direction(buffer_, run.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buffer_);
  if (hb_buffer_get_script(buffer_) == HB_SCRIPT_ARABIC) {
    hb_buffer_set_language(buffer_, hb_language_from_string("fa", -1));
  }
  hb_shape(face.hb, buffer_, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
  for (unsigned i = 0; i < count; ++i) {
    ShapedGlyph g;
    g.face = run.face;
    g.glyph = infos[i].codepoint;
    g.cluster = infos[i].cluster;
    g.x = pen + static_cast<float>(positions[i].x_offset) / 64.0f;
    g.y = -static_cast<float>(positions[i].y_offset) / 64.0f;
    g.advance = static_cast<float>(positions[i].x_advance) / 64.0f;
    pen += g.advance;
    out.push_back(g);
  }
}

ShapedLine TextShaper::shapeLine(std::u32string_view text, BaseDirection direction, FontWeight weight, int pixelSize) {
  ShapedLine line;
  line.text = std::u32string(text);
  if (text.empty()) return line;
  std::vector<Run> runs = itemize(text, direction, weight);
  reorderVisually(runs);
  float pen = 0;
  for (const Run& run : runs) shapeRun(text, run, weight, pixelSize, pen, line.glyphs);
  line.width = pen;
  return line;
}

std::vector<std::u32string> TextShaper::wrap(std::u32string_view paragraph, const TextStyle& style) {
  if (style.wrapWidth <= 0 || paragraph.empty()) return {std::u32string(paragraph)};
  // Width of each logical character, from one shaping of the whole paragraph.
  const ShapedLine whole = shapeLine(paragraph, style.direction, style.weight, style.pixelSize);
  if (whole.width <= style.wrapWidth) return {std::u32string(paragraph)};
  std::vector<float> advance(paragraph.size(), 0.0f);
  for (const ShapedGlyph& g : whole.glyphs) {
    if (g.cluster < advance.size()) advance[g.cluster] += g.advance;
  }

  std::vector<std::u32string> lines;
  size_t start = 0;
  while (start < paragraph.size()) {
    float width = 0;
    size_t lastBreak = std::u32string::npos;  // index of the space that ends the last word that fits
    size_t i = start;
    for (; i < paragraph.size(); ++i) {
      if (isSpace(paragraph[i])) lastBreak = i;
      width += advance[i];
      if (width > style.wrapWidth && !isSpace(paragraph[i]) && lastBreak != std::u32string::npos) break;
    }
    if (i >= paragraph.size()) {
      lines.emplace_back(paragraph.substr(start));
      break;
    }
    lines.emplace_back(paragraph.substr(start, lastBreak - start));
    start = lastBreak;
    while (start < paragraph.size() && isSpace(paragraph[start])) ++start;
  }
  return lines;
}

TextLayout TextShaper::layout(std::string_view utf8, const TextStyle& style) {
  TextLayout result;
  result.metrics = fonts_.metrics(style.weight, style.pixelSize);
  const std::u32string text = utf8::decodeLossy(utf8);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    std::u32string_view paragraph(text.data() + start, end - start);
    if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.remove_suffix(1);
    // The paragraph's direction is decided once, so a wrapped line that starts with a number keeps it.
    TextStyle paragraphStyle = style;
    paragraphStyle.direction = resolveDirection(paragraph, style.direction);
    for (const std::u32string& lineText : wrap(paragraph, paragraphStyle)) {
      ShapedLine line = shapeLine(lineText, paragraphStyle.direction, style.weight, style.pixelSize);
      result.width = std::max(result.width, line.width);
      result.lines.push_back(std::move(line));
    }
    start = end + 1;
  }
  return result;
}

}  // namespace wordgame::sdl
