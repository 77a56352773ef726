/*
 * Turns text into alpha textures and keeps them by key. A miss in get() shapes the text,
 * rasterises the layout and uploads the coverage; a hit only stamps the entry with the current
 * frame number. endFrame() advances that number and destroys entries whose stamp is too old.
 */
#include "frontend/sdl/render/text_cache.h"

#include <cmath>
#include <functional>

namespace wordgame::sdl {

size_t TextKeyHash::operator()(const TextKey& k) const {
  size_t h = std::hash<std::string>{}(k.text);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(static_cast<size_t>(k.pixelSize));
  mix(static_cast<size_t>(k.weight));
  mix(static_cast<size_t>(k.direction));
  mix(static_cast<size_t>(k.wrapWidth));
  mix(static_cast<size_t>(k.align));
  return h;
}

TextCache::TextCache(SDL_Renderer* renderer, FontSet& fonts) : renderer_(renderer), shaper_(fonts) {}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) {
    if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
  }
}

const TextTexture& TextCache::get(const TextKey& key) {
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  ++shapes_;
  TextStyle style;
  style.pixelSize = key.pixelSize;
  style.weight = key.weight;
  style.direction = key.direction;
  style.wrapWidth = static_cast<float>(key.wrapWidth);
  const TextLayout layout = shaper_.layout(key.text, style);
  CoverageBitmap bitmap = rasterize(shaper_.fonts(), layout, style, key.align);

  Entry entry;
  entry.lastUsed = frame_;
  entry.texture.lineHeight = layout.metrics.lineHeight;
  // Half of the bitmap's extra width over the layout: a 108-pixel bitmap for a layout 99.3 wide
  // gives (108 - 100) / 2 = 4.
  entry.texture.margin = bitmap.width > 0 ? (bitmap.width - static_cast<int>(std::ceil(layout.width))) / 2 : 0;
  if (bitmap.width > 0 && bitmap.height > 0) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bitmap.width, bitmap.height);
    if (texture) {
      std::vector<uint32_t> pixels(bitmap.pixels.size());
      // White with the coverage as alpha, so 0x80 becomes 0x80FFFFFF and the text can be tinted
      // when drawn.
      for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (uint32_t{bitmap.pixels[i]} << 24) | 0x00FFFFFF;
      SDL_UpdateTexture(texture, nullptr, pixels.data(), bitmap.width * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      entry.texture.texture = texture;
      entry.texture.width = bitmap.width;
      entry.texture.height = bitmap.height;
      entry.texture.coverage = std::move(bitmap.pixels);
    }
  }
  // Growing an unordered_map leaves references to its elements valid, so the result holds until
  // endFrame() erases the entry.
  return entries_.emplace(key, std::move(entry)).first->second.texture;
}

void TextCache::endFrame() {
  ++frame_;
  // The sweep runs every 120 frames only, so an entry goes after 601 to 720 idle frames, depending
  // on when it was last used.
  if (frame_ % 120 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kMaxIdleFrames) {
      if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace wordgame::sdl
