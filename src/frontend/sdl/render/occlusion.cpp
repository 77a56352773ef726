#include "frontend/sdl/render/occlusion.h"

#include <algorithm>

namespace wordgame::sdl {
namespace {

// An opaque region of an operation after its clip; a rounded rectangle is opaque in the cross
// of its two bands (the corners blend), so it gives two.
struct Cover {
  size_t op = 0;
  PixelRect rect;
};

constexpr int kMaxPieces = static_cast<int>(std::tuple_size_v<decltype(VisibleParts::pieces)>);

bool isClip(const DrawOp& op) { return op.kind == DrawOp::Kind::PushClip || op.kind == DrawOp::Kind::PopClip; }

void addCovers(const DrawOp& op, size_t index, const PixelRect& clip, std::vector<Cover>& covers) {
  if (op.color.a != 255) return;
  auto add = [&](const PixelRect& r) {
    const PixelRect c = intersect(r, clip);
    if (!c.empty()) covers.push_back(Cover{index, c});
  };
  const PixelRect& r = op.rect;
  if (op.kind == DrawOp::Kind::Rect) {
    add(r);
  } else if (op.kind == DrawOp::Kind::RoundedRect) {
    // The radius is at most what the painter draws with, so the bands are never too large.
    const int radius = std::clamp(op.radius, 0, std::min(r.w / 2, r.h / 2));
    add(PixelRect{r.x, r.y + radius, r.w, r.h - 2 * radius});
    if (radius > 0) add(PixelRect{r.x + radius, r.y, r.w - 2 * radius, r.h});
  }
}

// `parts` minus `cover`, if the rest still fits in kMaxPieces rectangles.
void subtract(VisibleParts& parts, const PixelRect& cover) {
  std::array<PixelRect, kMaxPieces> rest{};
  int count = 0;
  auto keep = [&](const PixelRect& r) {
    if (r.empty()) return true;
    if (count == kMaxPieces) return false;
    rest[static_cast<size_t>(count++)] = r;
    return true;
  };
  for (int i = 0; i < parts.count; ++i) {
    const PixelRect& p = parts.pieces[static_cast<size_t>(i)];
    const PixelRect overlap = intersect(p, cover);
    bool fits = true;
    if (overlap.empty()) {
      fits = keep(p);
    } else {
      fits = keep(PixelRect{p.x, p.y, p.w, overlap.y - p.y}) &&
             keep(PixelRect{p.x, overlap.y + overlap.h, p.w, p.y + p.h - overlap.y - overlap.h}) &&
             keep(PixelRect{p.x, overlap.y, overlap.x - p.x, overlap.h}) &&
             keep(PixelRect{overlap.x + overlap.w, overlap.y, p.x + p.w - overlap.x - overlap.w, overlap.h});
    }
    if (!fits) return;  // too fragmented to be worth it: this cover is left out
  }
  parts.pieces = rest;
  parts.count = count;
  parts.whole = false;
}

VisibleParts visibleOf(const PixelRect& extent, const std::vector<Cover>& covers, size_t firstCover) {
  VisibleParts parts;
  if (extent.empty()) {
    parts.whole = false;
    return parts;
  }
  parts.pieces[0] = extent;
  parts.count = 1;
  for (size_t c = firstCover; c < covers.size() && parts.count > 0; ++c) {
    if (!intersect(covers[c].rect, extent).empty()) subtract(parts, covers[c].rect);
  }
  return parts;
}

}  // namespace

void findVisibleParts(const std::vector<DrawOp>& ops, const PixelRect& area, Occlusion& out) {
  // What each operation can touch: its rectangle within the clips around it.
  std::vector<PixelRect> extents(ops.size());
  std::vector<Cover> covers;
  std::vector<PixelRect> clips{area};
  for (size_t i = 0; i < ops.size(); ++i) {
    const DrawOp& op = ops[i];
    if (op.kind == DrawOp::Kind::PushClip) {
      clips.push_back(intersect(clips.back(), op.rect));
    } else if (op.kind == DrawOp::Kind::PopClip) {
      if (clips.size() > 1) clips.pop_back();
    } else {
      extents[i] = intersect(op.rect, clips.back());
      addCovers(op, i, clips.back(), covers);
    }
  }
  out.base = visibleOf(area, covers, 0);
  out.ops.assign(ops.size(), VisibleParts{});
  size_t firstLater = 0;
  for (size_t i = 0; i < ops.size(); ++i) {
    if (isClip(ops[i])) continue;
    while (firstLater < covers.size() && covers[firstLater].op <= i) ++firstLater;
    VisibleParts parts = visibleOf(extents[i], covers, firstLater);
    // Only fills are drawn piece by piece; a texture is drawn whole unless nothing of it shows.
    const bool fill = ops[i].kind == DrawOp::Kind::Rect || ops[i].kind == DrawOp::Kind::RoundedRect;
    if (!fill && parts.count > 0) parts = VisibleParts{};
    out.ops[i] = parts;
  }
}

}  // namespace wordgame::sdl
