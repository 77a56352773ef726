#include "frontend/sdl/render/painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wordgame::sdl {
namespace {

constexpr int kMaxRadius = 256;

void setColor(SDL_Renderer* renderer, Rgba c) {
  SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

SDL_Rect toSdl(const PixelRect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

}  // namespace

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::max(a.x, b.x);
  const int y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w);
  const int y1 = std::min(a.y + a.h, b.y + b.h);
  return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

Painter::~Painter() {
  for (auto& [radius, texture] : discs_) SDL_DestroyTexture(texture);
}

void Painter::clear(Rgba color) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
  SDL_RenderClear(renderer_);
  applyClip();
}

void Painter::fillRect(const PixelRect& rect, Rgba color) {
  if (rect.empty() || color.a == 0) return;
  setColor(renderer_, color);
  const SDL_Rect r = toSdl(rect);
  SDL_RenderFillRect(renderer_, &r);
}

SDL_Texture* Painter::discTexture(int radius) {
  if (auto it = discs_.find(radius); it != discs_.end()) return it->second;
  const int size = radius * 2;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  // Coverage of each pixel by the disc, estimated on a 4x4 sub-pixel grid for smooth edges.
  auto* pixels = static_cast<uint32_t*>(surface->pixels);
  const float r = static_cast<float>(radius);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int inside = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const float dx = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f - r;
          const float dy = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f - r;
          if (dx * dx + dy * dy <= r * r) ++inside;
        }
      }
      const uint32_t alpha = static_cast<uint32_t>(inside * 255 / 16);
      pixels[y * (surface->pitch / 4) + x] = (alpha << 24) | 0x00FFFFFF;
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  discs_[radius] = texture;
  return texture;
}

void Painter::fillRoundedRect(const PixelRect& rect, int radius, Rgba color) {
  if (rect.empty() || color.a == 0) return;
  radius = std::clamp(radius, 0, std::min({rect.w / 2, rect.h / 2, kMaxRadius}));
  SDL_Texture* disc = radius > 0 ? discTexture(radius) : nullptr;
  if (!disc) {
    fillRect(rect, color);
    return;
  }
  // Three bands that do not overlap (so translucent colours blend once), then the four corners.
  fillRect(PixelRect{rect.x + radius, rect.y, rect.w - 2 * radius, radius}, color);
  fillRect(PixelRect{rect.x, rect.y + radius, rect.w, rect.h - 2 * radius}, color);
  fillRect(PixelRect{rect.x + radius, rect.y + rect.h - radius, rect.w - 2 * radius, radius}, color);
  SDL_SetTextureColorMod(disc, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(disc, color.a);
  const int right = rect.x + rect.w - radius;
  const int bottom = rect.y + rect.h - radius;
  const SDL_Rect sources[4] = {{0, 0, radius, radius}, {radius, 0, radius, radius}, {0, radius, radius, radius},
                               {radius, radius, radius, radius}};
  const SDL_Rect targets[4] = {{rect.x, rect.y, radius, radius}, {right, rect.y, radius, radius},
                               {rect.x, bottom, radius, radius}, {right, bottom, radius, radius}};
  for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer_, disc, &sources[i], &targets[i]);
}

void Painter::fillRadial(const PixelRect& rect, float amount, Rgba color) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (rect.empty() || color.a == 0 || amount <= 0) return;
  const float cx = static_cast<float>(rect.x) + static_cast<float>(rect.w) / 2;
  const float cy = static_cast<float>(rect.y) + static_cast<float>(rect.h) / 2;
  const float rx = static_cast<float>(rect.w) / 2;
  const float ry = static_cast<float>(rect.h) / 2;
  const int segments = std::max(3, static_cast<int>(std::ceil(64 * amount)));
  const SDL_Color c{color.r, color.g, color.b, color.a};
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(static_cast<size_t>(segments) * 3);
  auto point = [&](float t) {
    const float angle = t * 2.0f * std::numbers::pi_v<float>;
    return SDL_FPoint{cx + rx * std::sin(angle), cy - ry * std::cos(angle)};
  };
  for (int i = 0; i < segments; ++i) {
    const float t0 = amount * static_cast<float>(i) / static_cast<float>(segments);
    const float t1 = amount * static_cast<float>(i + 1) / static_cast<float>(segments);
    vertices.push_back(SDL_Vertex{SDL_FPoint{cx, cy}, c, SDL_FPoint{0, 0}});
    vertices.push_back(SDL_Vertex{point(t0), c, SDL_FPoint{0, 0}});
    vertices.push_back(SDL_Vertex{point(t1), c, SDL_FPoint{0, 0}});
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

void Painter::drawTexture(SDL_Texture* texture, const PixelRect& dst, Rgba tint) {
  if (!texture || dst.empty() || tint.a == 0) return;
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  const SDL_Rect r = toSdl(dst);
  SDL_RenderCopy(renderer_, texture, nullptr, &r);
}

void Painter::pushClip(const PixelRect& rect) {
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
  if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace wordgame::sdl
