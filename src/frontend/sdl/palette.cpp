/*
 * Loads the colour table and answers which colour to draw. load reads the file and hands it to
 * fromJson, which fills three maps from each entry: by name, by exact RGBA, and by RGB alone for
 * opaque entries. map then searches the last two in that order. The luminance and contrast
 * functions stand apart and use none of the maps.
 */
#include "frontend/sdl/palette.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"

namespace wordgame::sdl {
namespace {

// Clamping first keeps the cast in range; 0.5 gives 127.5, which rounds to 128.
uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Alpha is the lowest byte of packed(), so setting it to 0xFF gives one key for an RGB at whatever
// alpha.
uint32_t rgbKey(Rgba c) { return c.packed() | 0xFF; }

}  // namespace

// Undoes the sRGB curve per channel, then weights the results. The weights add up to 1, so white
// gives 1 and black 0. Alpha is ignored.
float luminance(Rgba c) {
  auto linear = [](uint8_t v) {
    const float x = static_cast<float>(v) / 255.0f;
    return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float contrastRatio(Rgba a, Rgba b) {
  // The 0.05 keeps the divisor above zero and sets the top of the range: white on black is 1.05 /
  // 0.05 = 21.
  const float la = luminance(a) + 0.05f;
  const float lb = luminance(b) + 0.05f;
  return la > lb ? la / lb : lb / la;
}

Rgba toRgba(const Color& color) { return Rgba{channel(color.r), channel(color.g), channel(color.b), channel(color.a)}; }

Result<Palette> Palette::load(const std::string& path) {
  auto json = Assets::readJsonFile(path);
  if (!json.ok()) return fail("palette: " + json.error().message);
  return fromJson(json.value(), path);
}

// One bad entry fails the whole palette, so callers never get a partly filled one.
Result<Palette> Palette::fromJson(const Json& json, const std::string& source) {
  if (!json.is_object() || !json.contains("colors") || !json["colors"].is_object()) {
    return fail("palette " + source + ": no \"colors\" object");
  }
  Palette palette;
  for (const auto& [name, entry] : json["colors"].items()) {
    if (!entry.is_object() || !entry.contains("normal") || !entry.contains("highContrast") ||
        !entry["normal"].is_string() || !entry["highContrast"].is_string()) {
      return fail("palette " + source + ": colour \"" + name + "\" needs \"normal\" and \"highContrast\" texts");
    }
    const auto normal = Color::parse(entry["normal"].get<std::string>());
    const auto contrast = Color::parse(entry["highContrast"].get<std::string>());
    if (!normal || !contrast) return fail("palette " + source + ": colour \"" + name + "\" is not #RRGGBB[AA]");
    const Rgba n = toRgba(*normal);
    const Rgba h = toRgba(*contrast);
    palette.byName_[name] = n;
    // Names that share a normal colour share this slot, and the entry read last decides what map
    // returns for them.
    palette.exact_[n.packed()] = h;
    if (n.a == 255) palette.opaqueRgb_[rgbKey(n)] = h;
  }
  if (palette.byName_.empty()) return fail("palette " + source + ": no colours");
  return palette;
}

Rgba Palette::map(Rgba color, bool highContrast) const {
  if (!highContrast) return color;
  // Exact matches go first so that a translucent entry gets its own value before the RGB lookup
  // can answer for it.
  if (auto it = exact_.find(color.packed()); it != exact_.end()) return it->second;
  if (auto it = opaqueRgb_.find(rgbKey(color)); it != opaqueRgb_.end()) {
    Rgba mapped = it->second;
    // Multiplies the two alphas and rounds: an opaque value drawn at 128 gives (255 * 128 + 127) /
    // 255 = 128.
    mapped.a = static_cast<uint8_t>((unsigned{mapped.a} * color.a + 127) / 255);
    return mapped;
  }
  return color;
}

Rgba Palette::named(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? Rgba{} : it->second;
}

}  // namespace wordgame::sdl
