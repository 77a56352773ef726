#pragma once
// 2-D types of the UI: the reference canvas is 720 wide and 1280 high, y grows DOWN, and anchor
// (0,0) is the top-left corner of the parent's rectangle.
#include <optional>
#include <string>
#include <string_view>

namespace wordgame {

class Object;

inline constexpr float kCanvasWidth = 720.0f;
inline constexpr float kCanvasHeight = 1280.0f;

struct Vec2 {
  float x = 0;
  float y = 0;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

// RGBA, each channel 0..1.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  // "#RRGGBB" or "#RRGGBBAA" (case-insensitive); nullopt for anything else.
  static std::optional<Color> parse(std::string_view text);
  // "#RRGGBBAA".
  std::string toHex() const;
  friend bool operator==(const Color&, const Color&) = default;
};

struct Rect {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;

  // Half-open on the right and bottom edges, so two touching rectangles never both contain a point.
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// An object's rectangle relative to its parent. `position` places the pivot relative to the
// anchor reference point; `size` is added to the anchored span (so with anchorMin (0,0) and
// anchorMax (1,1), size (0,0) fills the parent).
struct RectLayout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
};

// The object's rectangle in canvas coordinates: each ancestor's layout and scale applied, its
// own scale applied around its pivot. A root's parent is the whole canvas.
Rect worldRect(const Object& object);

// The canvas rectangle of a layout placed in `parent` (already in canvas coordinates) whose
// accumulated scale is `parentScale`, without the object's own scale.
Rect layoutRect(const RectLayout& layout, const Rect& parent, Vec2 parentScale);
// The object's rectangle inside a parent rectangle: its layout there, then its own scale around
// its pivot. worldRect applies this from the canvas down; a drawer walking the tree uses it
// directly with the parent it has already placed.
Rect placeInParent(const Object& object, const Rect& parentRect, Vec2 parentScale);

}  // namespace wordgame
