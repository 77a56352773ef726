/*
 * Turns an object's anchors, pivot, size and scale into a rectangle on the canvas, and converts
 * colours to and from hex text. worldRect climbs to the root through place, then lays out each
 * level on the way back down, handing on a rectangle and an accumulated scale. Nothing is cached,
 * so a call reflects the current values of the whole ancestor chain.
 */
#include "engine/geometry.h"

#include <cstdio>

#include "engine/engine.h"
#include "engine/object.h"

namespace wordgame {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The canvas rectangle and accumulated scale of an object (its own scale included).
struct Placed {
  Rect rect;
  Vec2 scale;
};

Placed place(const Object& object) {
  const Vec2 canvas = object.engine().screen().canvas;
  Rect parentRect{0, 0, canvas.x, canvas.y};
  Vec2 parentScale{1, 1};
  if (const Object* parent = object.parent()) {
    Placed p = place(*parent);
    parentRect = p.rect;
    parentScale = p.scale;
  }
  // Children inherit the product of the scales: 0.5 under a parent at 2 hands on 1.
  return {placeInParent(object, parentRect, parentScale),
          {parentScale.x * object.scale.x, parentScale.y * object.scale.y}};
}

}  // namespace

Rect placeInParent(const Object& object, const Rect& parentRect, Vec2 parentScale) {
  Rect r = layoutRect(object.rect(), parentRect, parentScale);
  const RectLayout& layout = object.rect();
  // The object's own scale, around its pivot.
  const float pivotX = r.x + layout.pivot.x * r.w;
  const float pivotY = r.y + layout.pivot.y * r.h;
  // The pivot point comes from the unscaled rectangle and stays put: x 100, w 200, pivot 0.5 and
  // scale 0.5 give pivot 200, w 100, x 150.
  r.w *= object.scale.x;
  r.h *= object.scale.y;
  r.x = pivotX - layout.pivot.x * r.w;
  r.y = pivotY - layout.pivot.y * r.h;
  return r;
}

std::optional<Color> Color::parse(std::string_view text) {
  // Either length leaves an even number of digits after '#', so text[i + 1] below stays in range.
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    const int hi = hexDigit(text[i]);
    const int lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::toHex() const {
  auto byte = [](float v) {
    // The negated test also sends NaN to 0, since converting it to int is undefined.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<int>(v * 255.0f + 0.5f);
  };
  char out[10];
  std::snprintf(out, sizeof out, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
  return out;
}

Rect layoutRect(const RectLayout& layout, const Rect& parent, Vec2 parentScale) {
  // Work in the parent's unscaled units, then map to canvas units.
  const float pw = parentScale.x != 0 ? parent.w / parentScale.x : 0;
  // A zero scale gives a zero span instead of a division by zero.
  const float ph = parentScale.y != 0 ? parent.h / parentScale.y : 0;
  const float ax0 = layout.anchorMin.x * pw;
  const float ax1 = layout.anchorMax.x * pw;
  const float ay0 = layout.anchorMin.y * ph;
  const float ay1 = layout.anchorMax.y * ph;
  // Anchors 0 and 1 in a 720 wide unscaled parent with size -40 give w 680; pivot 0.5 and position
  // 0 then put x at 360 - 340 = 20.
  const float w = (ax1 - ax0) + layout.size.x;
  const float h = (ay1 - ay0) + layout.size.y;
  const float pivotX = ax0 + layout.pivot.x * (ax1 - ax0) + layout.position.x;
  const float pivotY = ay0 + layout.pivot.y * (ay1 - ay0) + layout.position.y;
  const float x = pivotX - layout.pivot.x * w;
  const float y = pivotY - layout.pivot.y * h;
  return Rect{parent.x + x * parentScale.x, parent.y + y * parentScale.y, w * parentScale.x,
              h * parentScale.y};
}

Rect worldRect(const Object& object) { return place(object).rect; }

}  // namespace wordgame
