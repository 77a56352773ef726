#pragma once
// Runs a display list on the painter within an area of the window: the background first, then
// each operation in order, both only where they can still be seen at the end (occlusion.h).

#include <vector>

#include "frontend/sdl/render/draw_op.h"
#include "frontend/sdl/render/occlusion.h"
#include "frontend/sdl/render/painter.h"

namespace wordgame::sdl {

// Nothing outside `area` is touched. `scratch` keeps its storage from run to run.
void drawList(Painter& painter, const std::vector<DrawOp>& ops, const PixelRect& area, Rgba background,
              Occlusion& scratch);

// One operation, whole, under the painter's current clip.
void drawOp(Painter& painter, const DrawOp& op);

}  // namespace wordgame::sdl
