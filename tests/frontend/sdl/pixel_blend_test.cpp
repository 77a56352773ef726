// The framebuffer routines of render/pixel_blend.h against SDL's software renderer drawing the
// same operation into a surface of the window's pixel format: every pixel must be equal, for
// every alpha, every old value and every coverage value. The front end draws some operations
// one way and some the other, so any difference would show as seams.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "frontend/sdl/render/pixel_blend.h"

namespace wordgame::sdl {
namespace {

constexpr int kSide = 256;

struct SoftwareCanvas {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  ~SoftwareCanvas() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  uint32_t* pixels() const { return static_cast<uint32_t*>(surface->pixels); }
  PixelTarget target() const { return PixelTarget{pixels(), surface->pitch / 4, kSide, kSide}; }
  // Each channel takes a different function of the position, so all 256 old values occur in
  // every channel and column.
  void fillGradient() {
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const auto v = static_cast<uint32_t>(x);
        pixels()[y * (surface->pitch / 4) + x] = (v << 16) | (((v + 85u) & 0xFF) << 8) | ((255u - v + static_cast<uint32_t>(y)) & 0xFF);
      }
    }
  }
  std::vector<uint32_t> copy() const {
    std::vector<uint32_t> out;
    for (int y = 0; y < kSide; ++y) {
      const uint32_t* row = pixels() + y * (surface->pitch / 4);
      for (int x = 0; x < kSide; ++x) out.push_back(row[x] & 0x00FFFFFF);
    }
    return out;
  }
};

size_t differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

const Rgba kColours[] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0x4C, 0xAF, 0x6A, 0}, {0xF2, 0xF4, 0xF8, 0}, {1, 128, 254, 0}};

TEST(PixelBlend, BlendedFillsMatchSdlForEveryAlphaAndOldValue) {
  SoftwareCanvas sdl;
  SoftwareCanvas own;
  ASSERT_TRUE(sdl.renderer && own.surface) << SDL_GetError();
  SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
  const PixelRect all{0, 0, kSide, kSide};
  for (Rgba colour : kColours) {
    sdl.fillGradient();
    own.fillGradient();
    for (int alpha = 0; alpha < 256; ++alpha) {  // one row per alpha
      colour.a = static_cast<uint8_t>(alpha);
      SDL_SetRenderDrawColor(sdl.renderer, colour.r, colour.g, colour.b, colour.a);
      const SDL_Rect line{0, alpha, kSide, 1};
      SDL_RenderFillRect(sdl.renderer, &line);
      fillBlended(own.target(), PixelRect{0, alpha, kSide, 1}, all, colour);
    }
    SDL_RenderFlush(sdl.renderer);
    EXPECT_EQ(differences(sdl.copy(), own.copy()), 0u) << "colour " << int(colour.r) << "," << int(colour.g) << "," << int(colour.b);
  }
}

TEST(PixelBlend, TintedCoverageMatchesSdlForEveryCoverageAlphaAndOldValue) {
  SoftwareCanvas sdl;
  SoftwareCanvas own;
  ASSERT_TRUE(sdl.renderer && own.surface) << SDL_GetError();
  // White ink whose coverage is the column, as the text and corner textures hold it.
  std::vector<uint8_t> coverage(kSide * kSide);
  std::vector<uint32_t> argb(kSide * kSide);
  for (int i = 0; i < kSide * kSide; ++i) {
    coverage[i] = static_cast<uint8_t>(i % kSide);
    argb[i] = (uint32_t{coverage[i]} << 24) | 0x00FFFFFF;
  }
  SDL_Texture* ink = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
  ASSERT_NE(ink, nullptr) << SDL_GetError();
  SDL_UpdateTexture(ink, nullptr, argb.data(), kSide * 4);
  SDL_SetTextureBlendMode(ink, SDL_BLENDMODE_BLEND);
  const CoverageView view{coverage.data(), kSide, kSide, kSide};
  const PixelRect all{0, 0, kSide, kSide};
  for (Rgba tint : kColours) {
    for (int alpha = 1; alpha < 256; alpha += 1) {
      tint.a = static_cast<uint8_t>(alpha);
      // Opaque white takes SDL's unmodulated blit, whose rounding differs; the painter leaves
      // that case to SDL.
      if (tint == Rgba{255, 255, 255, 255}) continue;
      sdl.fillGradient();
      own.fillGradient();
      SDL_SetTextureColorMod(ink, tint.r, tint.g, tint.b);
      SDL_SetTextureAlphaMod(ink, tint.a);
      SDL_RenderCopy(sdl.renderer, ink, nullptr, nullptr);
      SDL_RenderFlush(sdl.renderer);
      blendCoverage(own.target(), view, 0, 0, all, all, tint);
      ASSERT_EQ(differences(sdl.copy(), own.copy()), 0u)
          << "tint " << int(tint.r) << "," << int(tint.g) << "," << int(tint.b) << " alpha " << alpha;
    }
  }
  SDL_DestroyTexture(ink);
}

TEST(PixelBlend, ClipsPartsAndTheTargetsEdgesBoundEveryRoutine) {
  std::vector<uint32_t> pixels(8 * 6, 0x00102030);
  const PixelTarget target{pixels.data(), 8, 8, 6};
  const std::vector<uint8_t> full(4 * 4, 255);
  const CoverageView ink{full.data(), 4, 4, 4};
  fillOpaque(target, PixelRect{-3, -3, 20, 20}, PixelRect{1, 1, 2, 2}, Rgba{255, 0, 0, 255});
  fillBlended(target, PixelRect{6, 4, 10, 10}, PixelRect{0, 0, 100, 100}, Rgba{0, 0, 0, 255});
  // The lower-right 2 x 2 of the ink, placed at (3, 0) and clipped to column 3 only.
  blendCoverage(target, ink, 2, 2, PixelRect{3, 0, 2, 2}, PixelRect{3, 0, 1, 6}, Rgba{0, 0, 255, 255});
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * 8 + x)]; };
  EXPECT_EQ(at(1, 1), 0x00FF0000u);
  EXPECT_EQ(at(2, 2), 0x00FF0000u);
  EXPECT_EQ(at(3, 3), 0x00102030u) << "outside the clip";
  EXPECT_EQ(at(0, 0), 0x00102030u);
  EXPECT_EQ(at(7, 5), 0x00000000u) << "cut at the target's edge";
  EXPECT_EQ(at(5, 3), 0x00102030u);
  EXPECT_EQ(at(3, 0), 0x000000FFu);
  EXPECT_EQ(at(3, 1), 0x000000FFu);
  EXPECT_EQ(at(4, 0), 0x00102030u) << "outside the clip";
  EXPECT_EQ(at(3, 2), 0x00102030u) << "below the part";
}

}  // namespace
}  // namespace wordgame::sdl
