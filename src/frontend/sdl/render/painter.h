#pragma once
// Drawing primitives over an SDL renderer, in window pixels: solid and rounded rectangles
// (rounded corners are quarter discs cut from an anti-aliased disc texture made once per
// radius, so the software renderer only blits), partial fills, a radial fill, textures, and a
// clip stack for scroll views.

#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "frontend/sdl/palette.h"

namespace wordgame::sdl {

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

PixelRect intersect(const PixelRect& a, const PixelRect& b);

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  void clear(Rgba color);
  void fillRect(const PixelRect& rect, Rgba color);
  // Corner radius in pixels, clamped to half the shorter side.
  void fillRoundedRect(const PixelRect& rect, int radius, Rgba color);
  // A pie from twelve o'clock, clockwise, covering `amount` (0..1) of the rectangle's ellipse.
  void fillRadial(const PixelRect& rect, float amount, Rgba color);
  void drawTexture(SDL_Texture* texture, const PixelRect& dst, Rgba tint);

  // Clipping: each push intersects with the current clip.
  void pushClip(const PixelRect& rect);
  void popClip();
  const PixelRect* currentClip() const { return clips_.empty() ? nullptr : &clips_.back(); }

 private:
  SDL_Texture* discTexture(int radius);
  void applyClip();

  SDL_Renderer* renderer_;
  std::unordered_map<int, SDL_Texture*> discs_;
  std::vector<PixelRect> clips_;
};

}  // namespace wordgame::sdl
