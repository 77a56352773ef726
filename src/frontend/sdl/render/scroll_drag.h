#pragma once
// Dragging scroll views with the pointer, and their inertia after release. Positions are in
// canvas units; the scroll view's normalized position moves so the content follows the pointer
// exactly, and a flick keeps gliding with the usual exponential slow-down. A press that moves
// less than the slop distance stays a tap and is handed to the engine as a pointer release.

#include "engine/geometry.h"
#include "engine/handle.h"
#include "engine/ui/scroll_view.h"

namespace wordgame::sdl {

class ScrollDrag {
 public:
  static constexpr float kSlop = 12.0f;             // canvas units before a press becomes a drag
  static constexpr float kDecelerationRate = 0.135f;  // velocity left after one second of gliding
  static constexpr float kStopSpeed = 0.01f;          // normalized units per second

  // A press over `view` (may be empty: a press outside any scroll view).
  void press(Handle<ScrollView> view, Vec2 position, double time);
  // Pointer moved while pressed; true while it is a drag (the content moved).
  bool move(Vec2 position, double time);
  // Pointer released; true when the press was a drag (not a tap).
  bool release(Vec2 position, double time);
  // The wheel: `notches` up (positive) or down over `view`.
  static void wheel(ScrollView& view, float notches);
  // Advances the glide after a release by `seconds` of real time.
  void step(double seconds);
  bool gliding() const { return gliding_; }
  bool pressed() const { return pressed_; }

 private:
  // Normalized units per canvas unit of pointer travel on each axis (0 when not scrollable).
  static Vec2 perUnit(const ScrollView& view);
  void apply(ScrollView& view, Vec2 normalized);

  Handle<ScrollView> view_;
  bool pressed_ = false;
  bool dragging_ = false;
  bool gliding_ = false;
  Vec2 start_;
  Vec2 startNormalized_;
  Vec2 last_;
  double lastTime_ = 0;
  Vec2 velocity_;  // normalized units per second
};

}  // namespace wordgame::sdl
