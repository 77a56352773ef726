#include "frontend/sdl/render/pixel_blend.h"

#include <algorithm>
#include <cstring>

namespace wordgame::sdl {
namespace {

// Division by 255 rounding down, as SDL's software loops do it.
constexpr unsigned div255(unsigned v) { return v / 255; }

PixelRect visiblePart(const PixelTarget& target, const PixelRect& rect, const PixelRect& clip) {
  return intersect(intersect(rect, clip), PixelRect{0, 0, target.width, target.height});
}

uint32_t* row(const PixelTarget& target, int y) { return target.pixels + static_cast<long>(y) * target.stride; }

// Two pixels as bytes, and widened to 16-bit lanes (GCC vector extensions: SSE2 or NEON).
using Bytes = uint8_t __attribute__((vector_size(8)));
using Lanes = uint16_t __attribute__((vector_size(16)));

// v / 255 rounded down in every lane, exact for v up to 255 * 255.
Lanes divide255(Lanes v) { return (v + 1 + (v >> 8)) >> 8; }

}  // namespace

void fillOpaque(const PixelTarget& target, const PixelRect& rect, const PixelRect& clip, Rgba color) {
  const PixelRect area = visiblePart(target, rect, clip);
  if (area.empty()) return;
  const uint32_t value = (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
  // One row filled, then copied: the library copy stores in wider words than the fill loop.
  uint32_t* first = row(target, area.y) + area.x;
  std::fill_n(first, area.w, value);
  const size_t bytes = sizeof(uint32_t) * static_cast<size_t>(area.w);
  for (int y = area.y + 1; y < area.y + area.h; ++y) std::memcpy(row(target, y) + area.x, first, bytes);
}

void fillBlended(const PixelTarget& target, const PixelRect& rect, const PixelRect& clip, Rgba color) {
  const PixelRect area = visiblePart(target, rect, clip);
  if (area.empty() || color.a == 0) return;
  // new = old * (255 - a) / 255 + c * a / 255 per channel, on two pixels at a time in 16-bit
  // lanes (B, G, R, X in memory; X is written 0 as SDL does).
  const uint16_t keep = static_cast<uint16_t>(255u - color.a);
  const auto premultiplied = [&](uint8_t c) { return static_cast<uint16_t>(div255(unsigned{c} * color.a)); };
  const uint16_t b = premultiplied(color.b);
  const uint16_t g = premultiplied(color.g);
  const uint16_t r = premultiplied(color.r);
  const Lanes add{b, g, r, 0, b, g, r, 0};
  const Lanes factor{keep, keep, keep, 0, keep, keep, keep, 0};
  for (int y = area.y; y < area.y + area.h; ++y) {
    uint32_t* p = row(target, y) + area.x;
    int x = 0;
    for (; x + 2 <= area.w; x += 2) {
      Bytes old;
      std::memcpy(&old, p + x, sizeof old);
      const Lanes t = __builtin_convertvector(old, Lanes) * factor;
      const Bytes out = __builtin_convertvector(divide255(t) + add, Bytes);
      std::memcpy(p + x, &out, sizeof out);
    }
    for (; x < area.w; ++x) {
      const uint32_t old = p[x];
      p[x] = ((div255(keep * ((old >> 16) & 0xFF)) + r) << 16) | ((div255(keep * ((old >> 8) & 0xFF)) + g) << 8) |
             (div255(keep * (old & 0xFF)) + b);
    }
  }
}

void blendCoverage(const PixelTarget& target, const CoverageView& source, int sourceX, int sourceY, const PixelRect& dst,
                   const PixelRect& clip, Rgba tint) {
  // Only where the source has pixels: the part of `dst` that maps inside it.
  const PixelRect mapped{dst.x - sourceX, dst.y - sourceY, source.width, source.height};
  const PixelRect area = intersect(visiblePart(target, dst, clip), mapped);
  if (area.empty() || tint.a == 0) return;
  // White ink modulated by the tint: the tint's colour at the ink's alpha scaled by the tint's,
  // premultiplied, over what is there. Premultiplying by a full alpha changes nothing, so one
  // formula serves every pixel; empty ink leaves the pixel as it is.
  const Lanes colour{tint.b, tint.g, tint.r, 0, tint.b, tint.g, tint.r, 0};
  const uint32_t solid = (uint32_t{tint.r} << 16) | (uint32_t{tint.g} << 8) | tint.b;
  const auto alphaOf = [&](uint8_t ink) { return static_cast<uint16_t>(div255(unsigned{ink} * tint.a)); };
  for (int y = area.y; y < area.y + area.h; ++y) {
    const uint8_t* ink = source.pixels + static_cast<long>(y - mapped.y) * source.stride + (area.x - mapped.x);
    uint32_t* p = row(target, y) + area.x;
    int x = 0;
    for (; x + 2 <= area.w; x += 2) {
      if ((ink[x] | ink[x + 1]) == 0) continue;
      if ((ink[x] & ink[x + 1]) == 255 && tint.a == 255) {
        p[x] = p[x + 1] = solid;
        continue;
      }
      const uint16_t a0 = alphaOf(ink[x]);
      const uint16_t a1 = alphaOf(ink[x + 1]);
      const uint16_t k0 = static_cast<uint16_t>(255 - a0);
      const uint16_t k1 = static_cast<uint16_t>(255 - a1);
      Bytes old;
      std::memcpy(&old, p + x, sizeof old);
      const Lanes fresh = colour * Lanes{a0, a0, a0, 0, a1, a1, a1, 0};
      const Lanes kept = __builtin_convertvector(old, Lanes) * Lanes{k0, k0, k0, 0, k1, k1, k1, 0};
      const Bytes out = __builtin_convertvector(divide255(fresh) + divide255(kept), Bytes);
      std::memcpy(p + x, &out, sizeof out);
    }
    if (x < area.w && ink[x] != 0) {
      const unsigned alpha = alphaOf(ink[x]);
      const unsigned keep = 255 - alpha;
      const uint32_t old = p[x];
      p[x] = ((div255(tint.r * alpha) + div255(keep * ((old >> 16) & 0xFF))) << 16) |
             ((div255(tint.g * alpha) + div255(keep * ((old >> 8) & 0xFF))) << 8) |
             (div255(tint.b * alpha) + div255(keep * (old & 0xFF)));
    }
  }
}

}  // namespace wordgame::sdl
