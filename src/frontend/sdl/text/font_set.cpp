/*
 * Builds one fall-back list of font faces per weight, by asking fontconfig for the families in
 * order and opening the files it names with FreeType. Callers get an index from faceFor, then pass
 * it to face(), which sets the pixel size and readies the HarfBuzz font for shaping or
 * rasterising. An index is a position in one weight's list, so it must be used with the weight it
 * was found for. The size is state inside the shared face: a later call with another size also
 * changes what an earlier reference draws.
 */
#include "frontend/sdl/text/font_set.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>

#include <algorithm>
#include <cctype>

namespace wordgame::sdl {
namespace {

// Fall-back order. The first two carry the Persian letters; Noto Sans covers Latin letters and
// ASCII digits; "sans-serif" is whatever the system has for anything else.
constexpr const char* kFamilies[] = {"Noto Sans Arabic", "Noto Naskh Arabic", "Noto Sans", "sans-serif"};
// Entries below this index must be matched by name; the generic alias after them accepts whatever
// font fontconfig returns.
constexpr int kNamedFamilies = 3;

bool sameName(std::string a, std::string b) {
  auto lower = [](std::string& s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  };
  lower(a), lower(b);
  return a == b;
}

struct Match {
  std::string family;
  std::string path;
  int index = 0;
};

// The file fontconfig picks for `family`; empty when it substitutes another named family.
Match matchFamily(const char* family, bool named, FontWeight weight) {
  Match result;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight == FontWeight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult status = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &status);
  if (found) {
    FcChar8* file = nullptr;
    FcChar8* foundFamily = nullptr;
    int index = 0;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(found, FC_FAMILY, 0, &foundFamily) == FcResultMatch) {
      FcPatternGetInteger(found, FC_INDEX, 0, &index);
      const std::string familyName = reinterpret_cast<const char*>(foundFamily);
      // When a family is not installed, fontconfig substitutes its nearest font instead of
      // failing. Comparing names turns that into an empty match, so a substitute cannot take the
      // place of the Persian face.
      if (!named || sameName(familyName, family)) {
        result = Match{familyName, reinterpret_cast<const char*>(file), index};
      }
    }
    // The file and family strings belong to this pattern, so they are copied into the result
    // before it is destroyed.
    FcPatternDestroy(found);
  }
  FcPatternDestroy(pattern);
  return result;
}

}  // namespace

Result<std::unique_ptr<FontSet>> FontSet::create() {
  if (!FcInit()) return fail("fontconfig could not be initialised");
  std::unique_ptr<FontSet> set(new FontSet());
  if (FT_Init_FreeType(&set->library_) != 0) return fail("FreeType could not be initialised");
  for (FontWeight weight : {FontWeight::Regular, FontWeight::Bold}) {
    // Returning early destroys the set, whose destructor closes the faces opened so far and the
    // library.
    if (auto opened = set->openFamilies(weight); !opened.ok()) return opened.error();
  }
  return set;
}

Result<void> FontSet::openFamilies(FontWeight weight) {
  auto& list = faces(weight);
  for (int i = 0; i < static_cast<int>(std::size(kFamilies)); ++i) {
    const Match match = matchFamily(kFamilies[i], i < kNamedFamilies, weight);
    if (match.path.empty()) continue;
    // The generic alias may resolve to a file already listed, for example Noto Sans; a second copy
    // would add no glyphs.
    const bool duplicate = std::any_of(list.begin(), list.end(), [&](const FontFace& f) { return f.path == match.path; });
    if (duplicate) continue;
    FontFace face;
    if (FT_New_Face(library_, match.path.c_str(), match.index, &face.ft) != 0) continue;
    face.family = match.family;
    face.path = match.path;
    // This copies raw handles. FontFace frees nothing itself; closing them is left to ~FontSet.
    list.push_back(face);
  }
  // The first face must hold the Persian letters (beh, Farsi yeh, gaf): every scene's text is Persian.
  if (list.empty() || FT_Get_Char_Index(list.front().ft, 0x0628) == 0 || FT_Get_Char_Index(list.front().ft, 0x06CC) == 0 ||
      FT_Get_Char_Index(list.front().ft, 0x06AF) == 0) {
    return fail("no font with Persian letters found through fontconfig (Noto Sans Arabic or Noto Naskh Arabic, "
                "Debian package fonts-noto-core)");
  }
  return {};
}

FontSet::~FontSet() {
  for (auto* list : {&regular_, &bold_}) {
    for (FontFace& face : *list) {
      // The HarfBuzz font holds a reference to the FreeType face, so it goes first; the library
      // outlives every face.
      if (face.hb) hb_font_destroy(face.hb);
      if (face.ft) FT_Done_Face(face.ft);
    }
  }
  if (library_) FT_Done_FreeType(library_);
}

std::vector<FontFace>& FontSet::faces(FontWeight weight) { return weight == FontWeight::Bold ? bold_ : regular_; }
const std::vector<FontFace>& FontSet::faces(FontWeight weight) const {
  return weight == FontWeight::Bold ? bold_ : regular_;
}

int FontSet::faceCount(FontWeight weight) const { return static_cast<int>(faces(weight).size()); }

bool FontSet::hasGlyph(int face, char32_t codepoint, FontWeight weight) const {
  const auto& list = faces(weight);
  return face >= 0 && face < static_cast<int>(list.size()) && FT_Get_Char_Index(list[face].ft, codepoint) != 0;
}

int FontSet::faceFor(char32_t codepoint, FontWeight weight) const {
  const auto& list = faces(weight);
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    if (FT_Get_Char_Index(list[i].ft, codepoint) != 0) return i;
  }
  return 0;
}

FontFace& FontSet::face(int index, FontWeight weight, int pixelSize) {
  auto& list = faces(weight);
  FontFace& face = list[std::clamp(index, 0, static_cast<int>(list.size()) - 1)];
  pixelSize = std::clamp(pixelSize, 1, 1024);
  // A new face has size 0 and the clamp gives at least 1, so the first call always enters here and
  // creates the HarfBuzz font. Later size changes only tell HarfBuzz to reread the scale.
  if (face.pixelSize != pixelSize) {
    FT_Set_Pixel_Sizes(face.ft, 0, static_cast<FT_UInt>(pixelSize));
    face.pixelSize = pixelSize;
    if (face.hb) {
      hb_ft_font_changed(face.hb);
    } else {
      face.hb = hb_ft_font_create_referenced(face.ft);
    }
  }
  return face;
}

LineMetrics FontSet::metrics(FontWeight weight, int pixelSize) {
  const FontFace& primary = face(0, weight, pixelSize);
  const auto& size = primary.ft->size->metrics;
  LineMetrics m;
  // FreeType gives 26.6 fixed point, 64 units to a pixel, with the descender negative below the
  // baseline: -320 becomes a descent of 5.
  m.ascent = static_cast<float>(size.ascender) / 64.0f;
  m.descent = static_cast<float>(-size.descender) / 64.0f;
  m.lineHeight = static_cast<float>(size.height) / 64.0f;
  return m;
}

const std::string& FontSet::primaryFamily() const { return regular_.front().family; }

}  // namespace wordgame::sdl
