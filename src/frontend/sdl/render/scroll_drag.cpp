#include "frontend/sdl/render/scroll_drag.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"

namespace wordgame::sdl {
namespace {

constexpr float kWheelStep = 80.0f;  // canvas units per wheel notch

}  // namespace

Vec2 ScrollDrag::perUnit(const ScrollView& view) {
  const Vec2 content = view.contentSize();
  const Vec2 viewport = view.viewportSize();
  const float rangeX = content.x - viewport.x;
  const float rangeY = content.y - viewport.y;
  return Vec2{view.horizontal && rangeX > 0 ? 1.0f / rangeX : 0.0f, view.vertical && rangeY > 0 ? 1.0f / rangeY : 0.0f};
}

void ScrollDrag::apply(ScrollView& view, Vec2 normalized) {
  if (view.horizontal) view.setHorizontalNormalizedPosition(normalized.x);
  if (view.vertical) view.setVerticalNormalizedPosition(normalized.y);
}

void ScrollDrag::press(Handle<ScrollView> view, Vec2 position, double time) {
  view_ = std::move(view);
  pressed_ = true;
  dragging_ = false;
  gliding_ = false;  // a press catches a gliding list
  start_ = last_ = position;
  lastTime_ = time;
  velocity_ = {};
  if (ScrollView* v = view_.get()) startNormalized_ = v->normalizedPosition;
}

bool ScrollDrag::move(Vec2 position, double time) {
  ScrollView* view = view_.get();
  if (!pressed_ || !view || !view->isLive()) return false;
  const Vec2 travel = position - start_;
  if (!dragging_ && std::hypot(travel.x, travel.y) < kSlop) return false;
  dragging_ = true;
  const Vec2 k = perUnit(*view);
  // Moving the pointer down shows earlier content: y (1 = top) grows; moving it left shows
  // later content on a horizontal list: x grows.
  apply(*view, Vec2{startNormalized_.x - travel.x * k.x, startNormalized_.y + travel.y * k.y});
  const double dt = time - lastTime_;
  if (dt > 1e-4) {
    const Vec2 step = position - last_;
    const Vec2 instant{static_cast<float>(-step.x * k.x / dt), static_cast<float>(step.y * k.y / dt)};
    // Smoothed so one jittery event does not decide the flick.
    velocity_ = velocity_ * 0.4f + instant * 0.6f;
  }
  last_ = position;
  lastTime_ = time;
  return true;
}

bool ScrollDrag::release(Vec2 position, double time) {
  const bool wasDrag = dragging_ || move(position, time);
  pressed_ = false;
  dragging_ = false;
  // A pointer that rested before release does not fling.
  const ScrollView* view = view_.get();
  if (wasDrag && view != nullptr && !view->paged && time - lastTime_ < 0.1) gliding_ = std::hypot(velocity_.x, velocity_.y) > kStopSpeed;
  return wasDrag;
}

void ScrollDrag::wheel(ScrollView& view, float notches) {
  const Vec2 k = perUnit(view);
  if (view.paged) {
    // One notch, one page (each shown child of the content is a page); the direction as for a
    // plain list.
    int pages = 0;
    if (const Object* content = view.content.get()) {
      for (const auto& child : content->children()) pages += child->activeSelf() ? 1 : 0;
    }
    if (pages < 2) return;
    const float sign = notches > 0 ? 1.0f : (notches < 0 ? -1.0f : 0.0f);
    const float step = sign / static_cast<float>(pages - 1);
    if (view.horizontal && k.x > 0) view.setHorizontalNormalizedPosition(view.normalizedPosition.x - step);
    else if (view.vertical && k.y > 0) view.setVerticalNormalizedPosition(view.normalizedPosition.y + step);
    return;
  }
  if (view.vertical && k.y > 0) {
    view.setVerticalNormalizedPosition(view.normalizedPosition.y + notches * kWheelStep * k.y);
  } else if (view.horizontal && k.x > 0) {
    view.setHorizontalNormalizedPosition(view.normalizedPosition.x - notches * kWheelStep * k.x);
  }
}

void ScrollDrag::step(double seconds) {
  ScrollView* view = view_.get();
  if (!gliding_ || !view || !view->isLive() || seconds <= 0) {
    gliding_ = gliding_ && view && view->isLive();
    return;
  }
  const Vec2 before = view->normalizedPosition;
  apply(*view, before + velocity_ * static_cast<float>(seconds));
  velocity_ = velocity_ * static_cast<float>(std::pow(kDecelerationRate, seconds));
  // Stop at an end or when slow.
  const Vec2 after = view->normalizedPosition;
  const bool stuck = after == before;
  if (stuck || std::hypot(velocity_.x, velocity_.y) < kStopSpeed) gliding_ = false;
}

}  // namespace wordgame::sdl
