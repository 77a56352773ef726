/*
 * Turns a normalized position into an offset of the content object. The setters clamp their axis
 * and call applyPosition(), which measures viewport and content and shifts the content by a share
 * of what does not fit. start() does the same for the loaded position. Writing normalizedPosition
 * directly moves nothing until one of these runs.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/fields.h"
#include "engine/object.h"

namespace wordgame {

Vec2 ScrollView::contentSize() const {
  Object* c = content.get();
  if (c == nullptr) return {0, 0};
  const Rect box = worldRect(*c);
  float width = box.w;
  float height = box.h;
  for (const auto& child : c->children()) {
    if (!child->activeInHierarchy()) continue;
    const Rect r = worldRect(*child);
    // The child's far edge is measured from the content's own left edge: with content at x = 20
    // and 100 wide, a child at x = 90 and 60 wide gives 90 + 60 - 20 = 130.
    width = std::max(width, r.x + r.w - box.x);
    height = std::max(height, r.y + r.h - box.y);
  }
  return {width, height};
}

Vec2 ScrollView::viewportSize() const {
  const Rect r = worldRect(object());
  return {r.w, r.h};
}

void ScrollView::setVerticalNormalizedPosition(float y) {
  // Anything non-finite falls back to the top; the horizontal setter falls back to the left.
  normalizedPosition.y = std::isfinite(y) ? std::clamp(y, 0.0f, 1.0f) : 1.0f;
  applyPosition();
}

void ScrollView::setHorizontalNormalizedPosition(float x) {
  normalizedPosition.x = std::isfinite(x) ? std::clamp(x, 0.0f, 1.0f) : 0.0f;
  applyPosition();
}

// The content is laid out from the viewport's top-left: at y = 1 its offset is 0, at y = 0 it
// is moved up by everything that does not fit.
void ScrollView::applyPosition() {
  Object* c = content.get();
  if (c == nullptr) return;
  const Vec2 view = viewportSize();
  const Vec2 size = contentSize();
  if (vertical) {
    // Content smaller than the viewport gives a range of 0, so it stays at its start.
    const float range = std::max(0.0f, size.y - view.y);
    // With content 1000 high, a viewport of 400 and y = 0.25, the offset is -(0.75 * 600) = -450.
    c->rect().position.y = -(1.0f - normalizedPosition.y) * range;
  }
  if (horizontal) {
    const float range = std::max(0.0f, size.x - view.x);
    c->rect().position.x = -normalizedPosition.x * range;
  }
}

void ScrollView::start() { applyPosition(); }

void ScrollView::fields(Fields& f) {
  f("content", content)("horizontal", horizontal)("vertical", vertical)("normalizedPosition",
                                                                         normalizedPosition)("paged", paged);
}

void ScrollView::actions(Actions& a) {
  a("SetVerticalNormalizedPosition",
    [this](const ActionArg& x) { setVerticalNormalizedPosition(x.asFloat(1)); });
  a("SetHorizontalNormalizedPosition",
    [this](const ActionArg& x) { setHorizontalNormalizedPosition(x.asFloat(0)); });
}

}  // namespace wordgame
