#pragma once
// Which parts of a display list's operations can still be seen once the whole list is drawn.
// An opaque fill overwrites everything drawn before it, so an operation entirely under a later
// opaque one is not drawn, and a fill partly under one is drawn only in the pieces left over
// (a panel's drop shadow shows only along its edges; the scrim is not blended under the card;
// the background is not cleared under a full-screen image). Each pixel that is drawn is drawn
// exactly as before, so the picture is the same; what changes is how many pixels are touched.

#include <array>
#include <vector>

#include "frontend/sdl/render/draw_op.h"

namespace wordgame::sdl {

struct VisibleParts {
  bool whole = true;  // draw as it is; otherwise only in pieces[0 .. count), none: hidden
  int count = 0;
  std::array<PixelRect, 8> pieces{};
  bool hidden() const { return !whole && count == 0; }
};

struct Occlusion {
  VisibleParts base;              // of the background under everything (`area`)
  std::vector<VisibleParts> ops;  // one per operation; clip operations are always whole
};

// `area` is where the list is drawn (the window, or the changed part of it), which is also the
// clip the list starts in. Reuses `out`'s storage.
void findVisibleParts(const std::vector<DrawOp>& ops, const PixelRect& area, Occlusion& out);

}  // namespace wordgame::sdl
