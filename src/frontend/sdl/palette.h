#pragma once
// The game's palette (assets/theme/palette.json): every named colour with its normal and its
// high-contrast value. Scenes hold the normal values; with the high-contrast setting the window
// swaps each one for its high-contrast value as it draws, so scenes stay single-sourced.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "common/result.h"
#include "engine/geometry.h"
#include "engine/json.h"

namespace wordgame::sdl {

// A colour as 8-bit channels, the form the renderer draws with.
struct Rgba {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;
  uint32_t packed() const { return (uint32_t{r} << 24) | (uint32_t{g} << 16) | (uint32_t{b} << 8) | a; }
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

Rgba toRgba(const Color& color);

// Relative luminance (sRGB) and the contrast ratio of two opaque colours, 1 to 21, as the usual
// legibility rules measure them.
float luminance(Rgba c);
float contrastRatio(Rgba a, Rgba b);

class Palette {
 public:
  // Reads `path`; a missing or malformed file is an error naming the file and the entry.
  static Result<Palette> load(const std::string& path);
  static Result<Palette> fromJson(const Json& json, const std::string& source);

  // The colour to draw for a scene colour. Exact matches map to the entry's high-contrast value;
  // an opaque entry also matches the same RGB at another alpha (a fading panel), keeping that
  // alpha. Colours outside the palette are drawn as they are.
  Rgba map(Rgba color, bool highContrast) const;
  // The normal value of a named colour ("tile.correct"); white when the name is unknown.
  Rgba named(const std::string& name) const;
  size_t size() const { return byName_.size(); }

 private:
  std::unordered_map<std::string, Rgba> byName_;
  std::unordered_map<uint32_t, Rgba> exact_;     // normal RGBA → high contrast
  std::unordered_map<uint32_t, Rgba> opaqueRgb_;  // normal RGB of opaque entries → high contrast
};

}  // namespace wordgame::sdl
