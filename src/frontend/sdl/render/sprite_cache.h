#pragma once
// Textures of sprites (assets/sprites/NAME.png), loaded on first use. A sprite that cannot be
// read is logged once and drawn as its Image colour instead.

#include <SDL.h>

#include <string>
#include <unordered_map>

#include "engine/assets.h"
#include "engine/log.h"

namespace wordgame::sdl {

class SpriteCache {
 public:
  SpriteCache(SDL_Renderer* renderer, const Assets& assets, Log& log);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // Null when the sprite is missing or unreadable.
  SDL_Texture* get(const std::string& name);

 private:
  SDL_Renderer* renderer_;
  const Assets& assets_;
  Log& log_;
  std::unordered_map<std::string, SDL_Texture*> textures_;
};

}  // namespace wordgame::sdl
