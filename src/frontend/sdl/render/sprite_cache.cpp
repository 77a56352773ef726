/*
 * Reads a sprite's PNG into a static SDL texture on the first request and answers later ones from
 * a map keyed by name. The cache owns these textures, so it must be destroyed while the renderer
 * that made them still exists.
 */
#include "frontend/sdl/render/sprite_cache.h"

#include "frontend/sdl/render/png_io.h"

namespace wordgame::sdl {

SpriteCache::SpriteCache(SDL_Renderer* renderer, const Assets& assets, Log& log)
    : renderer_(renderer), assets_(assets), log_(log) {}

SpriteCache::~SpriteCache() {
  for (auto& [name, texture] : textures_) {
    if (texture) SDL_DestroyTexture(texture);
  }
}

SDL_Texture* SpriteCache::get(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  auto path = assets_.spritePath(name);
  auto image = path.ok() ? readPng(path.value()) : Result<RgbaImage>(path.error());
  if (!image.ok()) {
    log_.line("sprite \"" + name + "\" not drawn: " + image.error().message);
  } else {
    RgbaImage& img = image.value();
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (texture) {
      // The pitch is width * 4 because each pixel is four bytes: a 64-pixel row takes 256.
      SDL_UpdateTexture(texture, nullptr, img.pixels.data(), img.width * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    } else {
      log_.line("sprite \"" + name + "\" not drawn: " + SDL_GetError());
    }
  }
  // Failures are stored as null too, so a bad sprite is neither read nor logged again.
  textures_[name] = texture;
  return texture;
}

}  // namespace wordgame::sdl
