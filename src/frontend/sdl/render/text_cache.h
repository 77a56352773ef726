#pragma once
// Textures of shaped text, keyed by everything that changes the pixels (text, pixel size,
// weight, direction, wrap width, alignment). Colour and alpha are not in the key: they are
// applied when the texture is drawn. An unchanged text is therefore shaped and rasterised once;
// entries unused for a while are dropped so changing texts (a clock) do not pile up.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "frontend/sdl/render/pixel_blend.h"
#include "frontend/sdl/text/text_raster.h"
#include "frontend/sdl/text/text_shaper.h"

namespace wordgame::sdl {

struct TextKey {
  std::string text;
  int pixelSize = 0;
  FontWeight weight = FontWeight::Regular;
  BaseDirection direction = BaseDirection::Auto;
  int wrapWidth = 0;  // pixels, 0 = no wrapping
  LineAlign align = LineAlign::Center;
  friend bool operator==(const TextKey&, const TextKey&) = default;
};

struct TextKeyHash {
  size_t operator()(const TextKey& k) const;
};

struct TextTexture {
  SDL_Texture* texture = nullptr;  // null for an empty text
  int width = 0;
  int height = 0;
  float lineHeight = 0;
  int margin = 0;  // transparent border the rasteriser adds around the ink box
  std::vector<uint8_t> coverage;  // the texture's alpha, for drawing into a framebuffer directly
  CoverageView ink() const { return CoverageView{coverage.data(), width, width, height}; }
};

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, FontSet& fonts);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The texture for `key`, made on first use.
  const TextTexture& get(const TextKey& key);
  // Call once per drawn frame: ages entries and drops those unused for `kMaxIdleFrames`.
  void endFrame();
  size_t size() const { return entries_.size(); }
  // Shapings done since start (a frame that only hits the cache adds none).
  uint64_t shapeCount() const { return shapes_; }

 private:
  struct Entry {
    TextTexture texture;
    uint64_t lastUsed = 0;
  };
  static constexpr uint64_t kMaxIdleFrames = 600;

  SDL_Renderer* renderer_;
  TextShaper shaper_;
  std::unordered_map<TextKey, Entry, TextKeyHash> entries_;
  uint64_t frame_ = 0;
  uint64_t shapes_ = 0;
};

}  // namespace wordgame::sdl
