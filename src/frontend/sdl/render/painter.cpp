/*
 * Draws fills, rounded shapes, pies and textures by one of two routes: straight into the
 * framebuffer when a target is set, or through SDL's renderer. Both obey one clip stack, since a
 * push or pop also sets the clip on SDL and direct writes read the top entry. Pies, textures and
 * corners sent to SDL raise a flag, and the next direct write flushes SDL's queue before touching
 * pixels. Corner discs are cached per radius in two forms, coverage bytes for the direct route and
 * a texture for SDL's.
 */
#include "frontend/sdl/render/painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wordgame::sdl {
namespace {

// Bounds the cached discs: the largest is 512x512, which is 1 MiB as an ARGB texture.
constexpr int kMaxRadius = 256;

// An opaque colour skips blending and simply overwrites, the same split fillRect makes on the
// direct route.
void setColor(SDL_Renderer* renderer, Rgba c) {
  SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

SDL_Rect toSdl(const PixelRect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

// Coverage of each pixel by a disc of `radius`, estimated on a 4x4 sub-pixel grid for smooth
// edges; radius * 2 square.
std::vector<uint8_t> discCoverage(int radius) {
  const int size = radius * 2;
  std::vector<uint8_t> coverage(static_cast<size_t>(size) * static_cast<size_t>(size));
  const float r = static_cast<float>(radius);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int inside = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          // Samples sit at the centres of the sub-pixels, 1/8, 3/8, 5/8 and 7/8 into the pixel,
          // measured from the disc's centre. With radius 1, 13 of the 16 samples of pixel (0, 0)
          // are inside, giving 13 * 255 / 16 = 207.
          const float dx = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f - r;
          const float dy = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f - r;
          if (dx * dx + dy * dy <= r * r) ++inside;
        }
      }
      coverage[static_cast<size_t>(y * size + x)] = static_cast<uint8_t>(inside * 255 / 16);
    }
  }
  return coverage;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

// The textures belong to the renderer as well, so the painter has to be destroyed before the
// renderer is.
Painter::~Painter() {
  for (auto& [radius, disc] : discs_) {
    if (disc.texture) SDL_DestroyTexture(disc.texture);
  }
}

// Flushes first, so drawing flagged as queued lands before the target changes. The target is held
// as a plain pointer and sizes, so its pixels must stay valid while it is set.
void Painter::setTarget(std::optional<PixelTarget> target) {
  beforeDirect();
  target_ = target;
}

// Reads target_ without checking it, so call it only while a target is set.
PixelRect Painter::directClip() const {
  return clips_.empty() ? PixelRect{0, 0, target_->width, target_->height} : clips_.back();
}

// The flag spares a flush per primitive: a run of direct fills after one SDL copy flushes once.
void Painter::beforeDirect() {
  if (sdlQueued_) SDL_RenderFlush(renderer_);
  sdlQueued_ = false;
}

void Painter::fillRect(const PixelRect& rect, Rgba color) {
  if (rect.empty() || color.a == 0) return;
  if (target_) {
    beforeDirect();
    color.a == 255 ? fillOpaque(*target_, rect, directClip(), color) : fillBlended(*target_, rect, directClip(), color);
    return;
  }
  setColor(renderer_, color);
  const SDL_Rect r = toSdl(rect);
  SDL_RenderFillRect(renderer_, &r);
}

// Returns null when the texture could not be made. The empty entry stays in the map, so a failed
// radius is not tried again. Pointers handed out stay valid as more radii are added, because an
// unordered_map does not move its elements.
const Painter::Disc* Painter::disc(int radius) {
  if (auto it = discs_.find(radius); it != discs_.end()) return it->second.texture ? &it->second : nullptr;
  Disc& made = discs_[radius];
  made.coverage = discCoverage(radius);
  const int size = radius * 2;
  std::vector<uint32_t> argb(made.coverage.size());
  // White texels with the coverage as alpha let one texture serve every colour through SDL's
  // colour and alpha modulation.
  for (size_t i = 0; i < argb.size(); ++i) argb[i] = (uint32_t{made.coverage[i]} << 24) | 0x00FFFFFF;
  made.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
  if (!made.texture) return nullptr;
  SDL_UpdateTexture(made.texture, nullptr, argb.data(), size * 4);
  SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
  return &made;
}

void Painter::fillRoundedRect(const PixelRect& rect, int radius, Rgba color) {
  if (rect.empty() || color.a == 0) return;
  // A side of 0 or 1 pixel gives radius 0, which, like a missing disc, falls back to a plain
  // rectangle.
  radius = std::clamp(radius, 0, std::min({rect.w / 2, rect.h / 2, kMaxRadius}));
  const Disc* corners = radius > 0 ? disc(radius) : nullptr;
  if (!corners) {
    fillRect(rect, color);
    return;
  }
  // Three bands that do not overlap (so translucent colours blend once), then the four corners.
  fillRect(PixelRect{rect.x + radius, rect.y, rect.w - 2 * radius, radius}, color);
  // For a 10x8 rectangle with radius 3, the bands are 4x3 at (3, 0), 10x2 at (0, 3) and 4x3 at (3,
  // 5), leaving four 3x3 corners. When twice the radius equals a side, the bands that come out
  // empty are dropped by fillRect.
  fillRect(PixelRect{rect.x, rect.y + radius, rect.w, rect.h - 2 * radius}, color);
  fillRect(PixelRect{rect.x + radius, rect.y + rect.h - radius, rect.w - 2 * radius, radius}, color);
  const int size = radius * 2;
  const CoverageView ink{corners->coverage.data(), size, size, size};
  const int right = rect.x + rect.w - radius;
  const int bottom = rect.y + rect.h - radius;
  // Quadrants of the disc, in the same order as the targets below: top left, top right, bottom
  // left, bottom right.
  const SDL_Rect sources[4] = {{0, 0, radius, radius}, {radius, 0, radius, radius}, {0, radius, radius, radius},
                               {radius, radius, radius, radius}};
  const SDL_Rect targets[4] = {{rect.x, rect.y, radius, radius}, {right, rect.y, radius, radius},
                               {rect.x, bottom, radius, radius}, {right, bottom, radius, radius}};
  // Opaque white corners take the SDL route for the rounding reason given in drawTexture.
  if (target_ && !(color == Rgba{255, 255, 255, 255})) {
    beforeDirect();
    for (int i = 0; i < 4; ++i) {
      const PixelRect dst{targets[i].x, targets[i].y, radius, radius};
      blendCoverage(*target_, ink, sources[i].x, sources[i].y, dst, directClip(), color);
    }
    return;
  }
  SDL_SetTextureColorMod(corners->texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(corners->texture, color.a);
  for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer_, corners->texture, &sources[i], &targets[i]);
  queuedThroughSdl();
}

void Painter::fillRadial(const PixelRect& rect, float amount, Rgba color) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (rect.empty() || color.a == 0 || amount <= 0) return;
  const float cx = static_cast<float>(rect.x) + static_cast<float>(rect.w) / 2;
  const float cy = static_cast<float>(rect.y) + static_cast<float>(rect.h) / 2;
  const float rx = static_cast<float>(rect.w) / 2;
  const float ry = static_cast<float>(rect.h) / 2;
  // Each triangle spans at most 1/64 of a turn: an amount of 0.25 gives 16 triangles and 48
  // vertices. The minimum of 3 applies to thin slices, such as 0.01, which alone would give 1.
  const int segments = std::max(3, static_cast<int>(std::ceil(64 * amount)));
  const SDL_Color c{color.r, color.g, color.b, color.a};
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(static_cast<size_t>(segments) * 3);
  // Here t is a fraction of a turn: 0 is the top and 0.25 the right edge, because y grows
  // downwards.
  auto point = [&](float t) {
    const float angle = t * 2.0f * std::numbers::pi_v<float>;
    return SDL_FPoint{cx + rx * std::sin(angle), cy - ry * std::cos(angle)};
  };
  for (int i = 0; i < segments; ++i) {
    const float t0 = amount * static_cast<float>(i) / static_cast<float>(segments);
    // Computed exactly as the next triangle's t0, so neighbours share an edge without a gap.
    const float t1 = amount * static_cast<float>(i + 1) / static_cast<float>(segments);
    vertices.push_back(SDL_Vertex{SDL_FPoint{cx, cy}, c, SDL_FPoint{0, 0}});
    vertices.push_back(SDL_Vertex{point(t0), c, SDL_FPoint{0, 0}});
    vertices.push_back(SDL_Vertex{point(t1), c, SDL_FPoint{0, 0}});
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
  queuedThroughSdl();
}

void Painter::drawTexture(SDL_Texture* texture, const PixelRect& dst, Rgba tint, const CoverageView& ink) {
  if (!texture || dst.empty() || tint.a == 0) return;
  // Opaque white takes SDL's unmodulated blit, whose rounding differs: left to SDL.
  const bool direct = target_ && !ink.empty() && dst.w == ink.width && dst.h == ink.height &&
                      !(tint == Rgba{255, 255, 255, 255});
  if (direct) {
    beforeDirect();
    blendCoverage(*target_, ink, 0, 0, dst, directClip(), tint);
    return;
  }
  // Modulation stays on the texture between draws, so both values are set each time, even for
  // plain white.
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  const SDL_Rect r = toSdl(dst);
  SDL_RenderCopy(renderer_, texture, nullptr, &r);
  queuedThroughSdl();
}

void Painter::pushClip(const PixelRect& rect) {
  // Storing the intersection rather than the raw rectangle means the top entry alone is the full
  // clip, and a pop restores the outer one.
  clips_.push_back(clips_.empty() ? rect : intersect(clips_.back(), rect));
  applyClip();
}

void Painter::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void Painter::applyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // SDL treats an empty clip rectangle as "no clipping"; a 0-size clip must hide everything.
  SDL_Rect r = toSdl(clips_.back());
  // A single pixel outside the window stands in for the empty clip. Direct writes need no such
  // substitute, as intersecting with an empty rectangle leaves nothing to draw.
  if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace wordgame::sdl
