#pragma once
// The fonts the window draws with, found through fontconfig: a Persian face first (Noto Sans
// Arabic, else Noto Naskh Arabic), then Latin and general fall-backs for digits and Latin words.
// Each face is one FreeType face with its HarfBuzz font; the pixel size is set per use, because
// the front end is single-threaded and a face per size would multiply memory for no gain.

#include <memory>
#include <string>
#include <vector>

#include "common/result.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;

namespace wordgame::sdl {

enum class FontWeight { Regular, Bold };

struct FontFace {
  std::string family;
  std::string path;
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  int pixelSize = 0;
};

struct LineMetrics {
  float ascent = 0;
  float descent = 0;  // positive, below the baseline
  float lineHeight = 0;
};

class FontSet {
 public:
  // Fails when fontconfig knows no face with Persian letters.
  static Result<std::unique_ptr<FontSet>> create();
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // Index of the first face, in fall-back order, that has a glyph for `codepoint`; 0 (the Persian
  // face, which then draws its missing-glyph box) when none has.
  int faceFor(char32_t codepoint, FontWeight weight) const;
  bool hasGlyph(int face, char32_t codepoint, FontWeight weight) const;
  // The face at `pixelSize`, ready for shaping and rasterising.
  FontFace& face(int index, FontWeight weight, int pixelSize);
  int faceCount(FontWeight weight) const;
  LineMetrics metrics(FontWeight weight, int pixelSize);
  const std::string& primaryFamily() const;

 private:
  FontSet() = default;
  Result<void> openFamilies(FontWeight weight);
  std::vector<FontFace>& faces(FontWeight weight);
  const std::vector<FontFace>& faces(FontWeight weight) const;

  FT_Library library_ = nullptr;
  std::vector<FontFace> regular_;
  std::vector<FontFace> bold_;
};

}  // namespace wordgame::sdl
