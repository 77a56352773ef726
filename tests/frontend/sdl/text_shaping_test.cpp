// The shaper must give Persian letters their joined forms and lay mixed-direction lines out in
// visual order. Expected glyphs come from the font itself: the cmap entries of the Unicode
// presentation forms (initial, medial, final) are the glyphs a correct contextual shaping
// produces in Noto's Arabic faces; an isolated letter keeps its nominal glyph.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "common/utf8.h"
#include "frontend/sdl/text/font_set.h"
#include "frontend/sdl/text/text_raster.h"
#include "frontend/sdl/text/text_shaper.h"

namespace wordgame::sdl {
namespace {

constexpr int kSize = 40;

class TextShapingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto created = FontSet::create();
    ASSERT_TRUE(created.ok()) << created.error().message;
    fonts = std::move(created.value());
    shaper = std::make_unique<TextShaper>(*fonts);
  }
  uint32_t presentationGlyph(char32_t form) { return FT_Get_Char_Index(fonts->face(0, FontWeight::Regular, kSize).ft, form); }

  std::unique_ptr<FontSet> fonts;
  std::unique_ptr<TextShaper> shaper;
};

TEST_F(TextShapingTest, PersianSentenceUsesJoinedForms) {
  // "کتاب سبز نیست": each letter with the presentation form its position asks for.
  const std::u32string sentence = utf8::decodeLossy("کتاب سبز نیست");
  const std::vector<std::pair<size_t, char32_t>> expected = {
      {0, 0xFB90},   // keheh, initial
      {1, 0xFE98},   // teh, medial
      {2, 0xFE8E},   // alef, final
      {3, 0x0628},   // beh, isolated (alef does not join to the left): the nominal glyph
      {5, 0xFEB3},   // seen, initial
      {6, 0xFE92},   // beh, medial
      {7, 0xFEB0},   // zain, final
      {9, 0xFEE7},   // noon, initial
      {10, 0xFBFF},  // Farsi yeh, medial
      {11, 0xFEB4},  // seen, medial
      {12, 0xFE96},  // teh, final
  };
  const ShapedLine line = shaper->shapeLine(sentence, BaseDirection::RightToLeft, FontWeight::Regular, kSize);
  ASSERT_EQ(fonts->face(0, FontWeight::Regular, kSize).family.find("Arabic") != std::string::npos, true);
  for (const auto& [index, form] : expected) {
    const uint32_t want = presentationGlyph(form);
    ASSERT_NE(want, 0u) << "font lacks presentation form U+" << std::hex << static_cast<uint32_t>(form);
    auto glyph = std::find_if(line.glyphs.begin(), line.glyphs.end(), [&](const ShapedGlyph& g) { return g.cluster == index; });
    ASSERT_NE(glyph, line.glyphs.end()) << "no glyph for character " << index;
    EXPECT_EQ(glyph->glyph, want) << "character " << index << " is not in its joined form";
  }
  // The joined forms are not the isolated letters: shaping a letter alone gives another glyph.
  const ShapedLine isolatedTeh = shaper->shapeLine(U"\u062A", BaseDirection::RightToLeft, FontWeight::Regular, kSize);
  ASSERT_EQ(isolatedTeh.glyphs.size(), 1u);
  EXPECT_NE(isolatedTeh.glyphs[0].glyph, presentationGlyph(0xFE98));
}

TEST_F(TextShapingTest, RightToLeftLineReadsFromTheRight) {
  const ShapedLine line = shaper->shapeLine(utf8::decodeLossy("کتاب سبز"), BaseDirection::RightToLeft, FontWeight::Regular, kSize);
  ASSERT_FALSE(line.glyphs.empty());
  // Visual order is left to right on screen, so logical order runs backwards through the glyphs.
  EXPECT_GT(line.glyphs.front().cluster, line.glyphs.back().cluster);
  EXPECT_EQ(line.glyphs.back().cluster, 0u);
}

TEST_F(TextShapingTest, DigitsInsidePersianKeepTheirOrder) {
  struct Case {
    const char* text;
    size_t firstDigit;  // logical index of the first digit of the number
    size_t secondDigit;
  };
  // ASCII digits come from the Latin fall-back face, Persian digits from the Persian face.
  const Case cases[] = {{"برنده 42 امتیاز", 6, 7}, {"برنده ۴۲ امتیاز", 6, 7}};
  for (const Case& c : cases) {
    const std::u32string text = utf8::decodeLossy(c.text);
    const ShapedLine line = shaper->shapeLine(text, BaseDirection::RightToLeft, FontWeight::Regular, kSize);
    auto xOf = [&](size_t cluster) {
      auto g = std::find_if(line.glyphs.begin(), line.glyphs.end(), [&](const ShapedGlyph& s) { return s.cluster == cluster; });
      EXPECT_NE(g, line.glyphs.end()) << c.text << ": no glyph for " << cluster;
      return g == line.glyphs.end() ? 0.0f : g->x;
    };
    EXPECT_LT(xOf(c.firstDigit), xOf(c.secondDigit)) << c.text << ": the number reads left to right";
    EXPECT_GT(xOf(0), xOf(c.secondDigit)) << c.text << ": the first word stands at the right";
    EXPECT_LT(xOf(text.size() - 1), xOf(c.firstDigit)) << c.text << ": the last word stands at the left";
    for (const ShapedGlyph& g : line.glyphs) EXPECT_NE(g.glyph, 0u) << c.text << ": missing glyph at " << g.cluster;
  }
}

TEST_F(TextShapingTest, WrapsAtSpacesAndRasterisesInk) {
  TextStyle style;
  style.pixelSize = kSize;
  style.direction = BaseDirection::RightToLeft;
  const TextLayout single = shaper->layout("کلمه را حدس بزن و دکمه را بزن", style);
  ASSERT_EQ(single.lines.size(), 1u);
  style.wrapWidth = single.width / 2;
  const TextLayout wrapped = shaper->layout("کلمه را حدس بزن و دکمه را بزن", style);
  EXPECT_GE(wrapped.lines.size(), 2u);
  for (const ShapedLine& line : wrapped.lines) {
    EXPECT_LE(line.width, style.wrapWidth + 1) << utf8::encode(line.text);
    EXPECT_FALSE(line.text.empty());
    EXPECT_NE(line.text.front(), U' ');
    EXPECT_NE(line.text.back(), U' ');
  }
  const CoverageBitmap bitmap = rasterize(*fonts, wrapped, style, LineAlign::Right);
  ASSERT_GT(bitmap.width, 0);
  const auto inked = std::count_if(bitmap.pixels.begin(), bitmap.pixels.end(), [](uint8_t a) { return a > 128; });
  EXPECT_GT(inked, 200);
  EXPECT_LT(inked, static_cast<long>(bitmap.pixels.size()) / 2);
}

}  // namespace
}  // namespace wordgame::sdl
