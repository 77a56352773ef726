#include "game/startup/safe_area.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/fields.h"

namespace wordgame {

void SafeArea::fields(Fields& f) {
  f("RenderWidth", RenderWidth);
  f("RenderHeight", RenderHeight);
}

void SafeArea::start() {
  const ScreenInfo& screen = engine().screen();
  if (screen.width <= 0 || screen.height <= 0) return;
  const double aspect = static_cast<double>(screen.width) / screen.height;
  RenderHeight = static_cast<int>(std::floor(RenderWidth / aspect));
  // The window's logical size follows: every screen is laid out on a canvas RenderWidth wide
  // with the screen's own shape, and the front end fits that canvas to the window.
  if (RenderWidth > 0 && RenderHeight > 0) {
    engine().screen().canvas = Vec2{static_cast<float>(RenderWidth), static_cast<float>(RenderHeight)};
  }
  const Rect& safe = screen.safeArea;
  RectLayout& rect = object().rect();
  const float w = static_cast<float>(screen.width);
  const float h = static_cast<float>(screen.height);
  rect.anchorMin = Vec2{safe.x / w, safe.y / h};
  rect.anchorMax = Vec2{(safe.x + safe.w) / w, (safe.y + safe.h) / h};
}

}  // namespace wordgame
