#pragma once
// Drawing primitives over an SDL renderer, in window pixels: solid and rounded rectangles
// (rounded corners are quarter discs cut from an anti-aliased disc texture made once per
// radius, so the software renderer only blits), partial fills, a radial fill, textures, and a
// clip stack for scroll views.
//
// With SDL's software renderer the painter can be given the window's framebuffer: fills and
// 1:1 copies of coverage textures (text, corners) are then written there directly
// (pixel_blend.h, the same pixels SDL would make, several times faster), and only the rest
// (scaled copies, sprites, the radial fill) goes through SDL, whose queued commands are run
// first so the order of drawing is kept.

#include <SDL.h>

#include <optional>
#include <unordered_map>
#include <vector>

#include "frontend/sdl/palette.h"
#include "frontend/sdl/render/pixel_blend.h"
#include "frontend/sdl/render/pixel_rect.h"

namespace wordgame::sdl {

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  // The renderer's own framebuffer, to draw into directly; none: everything through SDL.
  void setTarget(std::optional<PixelTarget> target);
  void fillRect(const PixelRect& rect, Rgba color);
  // Corner radius in pixels, clamped to half the shorter side.
  void fillRoundedRect(const PixelRect& rect, int radius, Rgba color);
  // A pie from twelve o'clock, clockwise, covering `amount` (0..1) of the rectangle's ellipse.
  void fillRadial(const PixelRect& rect, float amount, Rgba color);
  // `ink`, when given, is the texture's coverage (white ink), drawn directly when it can be.
  void drawTexture(SDL_Texture* texture, const PixelRect& dst, Rgba tint, const CoverageView& ink = {});

  // Clipping: each push intersects with the current clip.
  void pushClip(const PixelRect& rect);
  void popClip();
  const PixelRect* currentClip() const { return clips_.empty() ? nullptr : &clips_.back(); }

 private:
  struct Disc {
    SDL_Texture* texture = nullptr;
    std::vector<uint8_t> coverage;  // the texture's alpha, radius * 2 square
  };
  const Disc* disc(int radius);
  void applyClip();
  // Where direct drawing may write: the current clip, or the whole framebuffer.
  PixelRect directClip() const;
  // Runs SDL's queued drawing before writing pixels directly.
  void beforeDirect();
  void queuedThroughSdl() { sdlQueued_ = true; }

  SDL_Renderer* renderer_;
  std::unordered_map<int, Disc> discs_;
  std::vector<PixelRect> clips_;
  std::optional<PixelTarget> target_;
  bool sdlQueued_ = false;
};

}  // namespace wordgame::sdl
