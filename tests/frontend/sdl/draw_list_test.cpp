// Display lists drawn the fast way (occlusion.h: only what shows; pixel_blend.h: straight into
// the framebuffer) against the plain way (every operation, whole, through SDL's software
// renderer), on surfaces of the window's pixel format: the pictures must be equal to the bit.

#include <gtest/gtest.h>

#include <SDL.h>

#include <random>
#include <vector>

#include "frontend/sdl/render/draw_list.h"

namespace wordgame::sdl {
namespace {

using Kind = DrawOp::Kind;

DrawOp rect(PixelRect r, Rgba c) { return DrawOp{Kind::Rect, r, c}; }
DrawOp rounded(PixelRect r, Rgba c, int radius) { return DrawOp{Kind::RoundedRect, r, c, radius}; }
DrawOp push(PixelRect r) { return DrawOp{Kind::PushClip, r}; }
DrawOp pop() { return DrawOp{Kind::PopClip}; }

constexpr Rgba kOpaque{40, 60, 80, 255};
constexpr Rgba kShadow{0, 0, 0, 80};

int visibleArea(const VisibleParts& parts, const PixelRect& extent) {
  if (parts.whole) return extent.w * extent.h;
  int area = 0;
  for (int i = 0; i < parts.count; ++i) area += parts.pieces[static_cast<size_t>(i)].w * parts.pieces[static_cast<size_t>(i)].h;
  return area;
}

TEST(Occlusion, KeepsOnlyWhatALaterOpaqueFillDoesNotCover) {
  const PixelRect window{0, 0, 100, 100};
  struct Case {
    const char* what;
    std::vector<DrawOp> ops;
    size_t index;  // the operation looked at
    int visible;   // its pixels left to draw
  };
  const Case cases[] = {
      {"under a later opaque rectangle", {rect({10, 10, 20, 20}, kShadow), rect({0, 0, 50, 50}, kOpaque)}, 0, 0},
      {"over it", {rect({0, 0, 50, 50}, kOpaque), rect({10, 10, 20, 20}, kShadow)}, 1, 400},
      {"under a translucent one", {rect({10, 10, 20, 20}, kOpaque), rect({0, 0, 50, 50}, kShadow)}, 0, 400},
      {"half under", {rect({0, 0, 40, 20}, kShadow), rect({20, 0, 40, 20}, kOpaque)}, 0, 400},
      // A drop shadow 4 below a panel of radius 12 shows only outside the panel's cross of
      // opaque bands: in the corner squares (2 x 12 wide; 8 rows at the top, 12 at the bottom
      // within the panel) and in the 4 rows below the panel.
      {"a shadow under its panel", {rounded({10, 14, 60, 40}, kShadow, 12), rounded({10, 10, 60, 40}, kOpaque, 12)}, 0, 24 * 20 + 60 * 4},
      {"beside a rounded corner", {rect({10, 10, 4, 4}, kShadow), rounded({10, 10, 60, 40}, kOpaque, 12)}, 0, 16},
      {"clipped out of the cover", {rect({0, 0, 10, 10}, kShadow), push({0, 0, 5, 10}), rect({0, 0, 10, 10}, kOpaque), pop()}, 0, 50},
  };
  for (const Case& c : cases) {
    Occlusion seen;
    findVisibleParts(c.ops, window, seen);
    EXPECT_EQ(visibleArea(seen.ops[c.index], intersect(c.ops[c.index].rect, window)), c.visible) << c.what;
  }
  Occlusion seen;
  findVisibleParts({rect({0, 0, 100, 100}, kOpaque)}, window, seen);
  EXPECT_TRUE(seen.base.hidden()) << "no background under a full-window image";
}

// A software renderer over its own surface, in the window's pixel format.
struct Canvas {
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  Canvas(int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
        renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
  ~Canvas() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  PixelTarget target() const { return PixelTarget{static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h}; }
  void fill(uint32_t value) { std::fill_n(static_cast<uint32_t*>(surface->pixels), surface->pitch / 4 * surface->h, value); }
  std::vector<uint32_t> pixels() const {
    std::vector<uint32_t> out;
    for (int y = 0; y < surface->h; ++y) {
      const uint32_t* row = target().pixels + y * target().stride;
      for (int x = 0; x < surface->w; ++x) out.push_back(row[x] & 0x00FFFFFF);
    }
    return out;
  }
};

// White-ink coverage textures as the text cache makes them, one per renderer.
struct Ink {
  std::vector<uint8_t> coverage;
  int w = 0;
  int h = 0;
  SDL_Texture* make(SDL_Renderer* renderer) const {
    std::vector<uint32_t> argb(coverage.size());
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = (uint32_t{coverage[i]} << 24) | 0x00FFFFFF;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  }
};

// Random lists in the shapes scenes make: panels on shadows, translucent scrims, text drawn 1:1
// and scaled, radial fills, nested and empty clips. Textures are given as an index into `inks`.
std::vector<DrawOp> randomList(std::mt19937& rng, const std::vector<Ink>& inks, int w, int h) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto colour = [&] {
    const int a = pick(0, 3) == 0 ? pick(1, 254) : 255;
    return pick(0, 6) == 0 ? Rgba{255, 255, 255, static_cast<uint8_t>(a)}
                           : Rgba{static_cast<uint8_t>(pick(0, 255)), static_cast<uint8_t>(pick(0, 255)),
                                  static_cast<uint8_t>(pick(0, 255)), static_cast<uint8_t>(a)};
  };
  auto area = [&] { return PixelRect{pick(-20, w), pick(-20, h), pick(0, w), pick(0, h)}; };
  std::vector<DrawOp> ops;
  int depth = 0;
  const int count = pick(3, 40);
  for (int i = 0; i < count; ++i) {
    switch (pick(0, 8)) {
      case 0: ops.push_back(rect(area(), colour())); break;
      case 1: ops.push_back(rounded(area(), colour(), pick(0, 40))); break;
      case 2: {  // a raised panel: shadow, then the panel
        const PixelRect r = area();
        const int radius = pick(2, 30);
        const int drop = std::clamp(radius / 3, 2, 10);
        ops.push_back(rounded(PixelRect{r.x, r.y + drop, r.w, r.h}, Rgba{0, 0, 0, 80}, radius));
        ops.push_back(rounded(r, Rgba{38, 43, 61, 255}, radius));
        break;
      }
      case 3: ops.push_back(rect(PixelRect{0, 0, w, h}, Rgba{0, 0, 0, static_cast<uint8_t>(pick(1, 255))})); break;
      case 4:
      case 5: {
        const size_t which = static_cast<size_t>(pick(0, static_cast<int>(inks.size()) - 1));
        const Ink& ink = inks[which];
        const bool scaled = pick(0, 3) == 0;
        DrawOp op{Kind::Texture, PixelRect{pick(-10, w), pick(-10, h), scaled ? ink.w * 9 / 10 : ink.w, scaled ? ink.h * 9 / 10 : ink.h}, colour()};
        op.radius = static_cast<int>(which);  // the index, turned into the texture per canvas
        ops.push_back(op);
        break;
      }
      case 6: ops.push_back(DrawOp{Kind::Radial, area(), colour(), 0, static_cast<float>(pick(1, 100)) / 100.0f}); break;
      case 7:
        ops.push_back(push(pick(0, 5) == 0 ? PixelRect{} : area()));
        ++depth;
        break;
      default:
        if (depth > 0) {
          ops.push_back(pop());
          --depth;
        }
        break;
    }
  }
  for (; depth > 0; --depth) ops.push_back(pop());
  return ops;
}

std::vector<DrawOp> withTextures(std::vector<DrawOp> ops, const std::vector<Ink>& inks, const std::vector<SDL_Texture*>& textures,
                                 bool giveInk) {
  for (DrawOp& op : ops) {
    if (op.kind != Kind::Texture) continue;
    const Ink& ink = inks[static_cast<size_t>(op.radius)];
    op.texture = textures[static_cast<size_t>(op.radius)];
    if (giveInk) op.ink = CoverageView{ink.coverage.data(), ink.w, ink.w, ink.h};
    op.radius = 0;
  }
  return ops;
}

TEST(DrawList, MatchesDrawingEveryOperationThroughSdl) {
  constexpr int kW = 160;
  constexpr int kH = 120;
  std::mt19937 rng(20240611);
  std::vector<Ink> inks;
  for (int i = 0; i < 4; ++i) {
    Ink ink{{}, 12 + 9 * i, 8 + 5 * i};
    for (int p = 0; p < ink.w * ink.h; ++p) ink.coverage.push_back(static_cast<uint8_t>(p % 5 == 0 ? 0 : (p * 37 + i) % 256));
    inks.push_back(ink);
  }
  Canvas plain(kW, kH);
  Canvas fast(kW, kH);
  ASSERT_TRUE(plain.renderer && fast.renderer) << SDL_GetError();
  std::vector<SDL_Texture*> plainTextures;
  std::vector<SDL_Texture*> fastTextures;
  for (const Ink& ink : inks) {
    plainTextures.push_back(ink.make(plain.renderer));
    fastTextures.push_back(ink.make(fast.renderer));
  }
  const Rgba background{20, 22, 31, 255};
  Occlusion scratch;
  for (int round = 0; round < 300; ++round) {
    const std::vector<DrawOp> list = randomList(rng, inks, kW, kH);
    // A whole window, or a part of one over an older picture, as a changed frame draws it.
    const bool part = round % 3 == 2;
    const PixelRect area = part ? PixelRect{kW / 5, kH / 4, kW / 2, kH / 3} : PixelRect{0, 0, kW, kH};
    plain.fill(0x00ABCDEF);
    fast.fill(0x00ABCDEF);
    {
      Painter painter(plain.renderer);
      painter.pushClip(area);
      painter.fillRect(area, background);
      for (const DrawOp& op : withTextures(list, inks, plainTextures, false)) drawOp(painter, op);
      painter.popClip();
      SDL_RenderFlush(plain.renderer);
    }
    {
      Painter painter(fast.renderer);
      painter.setTarget(fast.target());
      drawList(painter, withTextures(list, inks, fastTextures, true), area, background, scratch);
      painter.setTarget(std::nullopt);
      SDL_RenderFlush(fast.renderer);
    }
    const std::vector<uint32_t> a = plain.pixels();
    const std::vector<uint32_t> b = fast.pixels();
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    ASSERT_EQ(differing, 0u) << "round " << round << ", " << list.size() << " operations" << (part ? ", part of the window" : "");
  }
  for (SDL_Texture* t : plainTextures) SDL_DestroyTexture(t);
  for (SDL_Texture* t : fastTextures) SDL_DestroyTexture(t);
}

}  // namespace
}  // namespace wordgame::sdl
