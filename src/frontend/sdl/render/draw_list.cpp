/*
 * Paints a list of operations while skipping what later ones cover. drawList has findVisibleParts
 * fill the scratch storage, paints the visible background, then sends each operation through
 * drawOp, whole or clipped to its visible pieces.
 */
#include "frontend/sdl/render/draw_list.h"

namespace wordgame::sdl {

void drawOp(Painter& painter, const DrawOp& op) {
  switch (op.kind) {
    case DrawOp::Kind::Rect:
      painter.fillRect(op.rect, op.color);
      break;
    case DrawOp::Kind::RoundedRect:
      painter.fillRoundedRect(op.rect, op.radius, op.color);
      break;
    case DrawOp::Kind::Radial:
      painter.fillRadial(op.rect, op.amount, op.color);
      break;
    case DrawOp::Kind::Texture:
      painter.drawTexture(op.texture, op.rect, op.color, op.ink);
      break;
    case DrawOp::Kind::PushClip:
      painter.pushClip(op.rect);
      break;
    case DrawOp::Kind::PopClip:
      painter.popClip();
      break;
  }
}

void drawList(Painter& painter, const std::vector<DrawOp>& ops, const PixelRect& area, Rgba background,
              Occlusion& scratch) {
  findVisibleParts(ops, area, scratch);
  // Forced opaque so that nothing drawn earlier shows through the background.
  background.a = 255;
  painter.pushClip(area);
  if (scratch.base.whole) {
    painter.fillRect(area, background);
  } else {
    for (int p = 0; p < scratch.base.count; ++p) painter.fillRect(scratch.base.pieces[static_cast<size_t>(p)], background);
  }
  for (size_t i = 0; i < ops.size(); ++i) {
    // Clip operations are always whole, which keeps the stack balanced.
    const VisibleParts& parts = scratch.ops[i];
    // parts belongs to the operation at the same index, so ops must stay unchanged after
    // findVisibleParts.
    if (parts.whole) {
      drawOp(painter, ops[i]);
      continue;
    }
    // Each piece redraws the full operation under a clip, so rounded corners and gradients keep
    // their shape. A count of 0 draws nothing.
    for (int p = 0; p < parts.count; ++p) {
      painter.pushClip(parts.pieces[static_cast<size_t>(p)]);
      drawOp(painter, ops[i]);
      painter.popClip();
    }
  }
  painter.popClip();
}

}  // namespace wordgame::sdl
