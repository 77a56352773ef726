#pragma once
// Open and exit transitions of panels, driven by the Animator flags "Open" and "Exit". The
// engine's Animator only records flags; the window keeps, per Animator, how far its panel is
// open (0 = closed, 1 = open) and eases it in game time:
//   - a panel that appears (or restarts its state) with "Open" set grows from 0.88 to full size
//     with a slight overshoot while fading in (0.24 s);
//   - "Exit" shrinks it to 0.94 while it fades out (0.16 s); then it is not drawn until it
//     opens again;
//   - an Animator with neither flag set is drawn as it is.

#include <cstdint>
#include <unordered_map>

#include "engine/handle.h"
#include "engine/ui/animator.h"

namespace wordgame::sdl {

struct TweenLook {
  float alpha = 1;
  float scale = 1;
  bool moving = false;  // mid-transition: the next frame differs
};

class TweenTracker {
 public:
  static constexpr double kOpenSeconds = 0.24;
  static constexpr double kExitSeconds = 0.16;

  // Starts a drawn frame: `gameDelta` is this frame's game seconds. Forgets Animators that were
  // not drawn last frame (hidden or destroyed), so they open afresh when shown again.
  void beginFrame(double gameDelta);
  // The look of a live Animator's subtree in this frame (advanced once per frame). With
  // `waitToOpen` an opening panel does not move on this frame (it stays unseen while it has not
  // begun): a result panel waits for the board's last tile to turn.
  TweenLook look(const Animator& animator, bool waitToOpen = false);
  bool anyMoving() const { return moving_; }

 private:
  struct State {
    Handle<Component> animator;
    float progress = 1;
    bool closing = false;  // which easing applies
    int restarts = 0;
    uint64_t lastFrame = 0;
  };
  std::unordered_map<const Animator*, State> states_;
  uint64_t frame_ = 0;
  double delta_ = 0;
  bool moving_ = false;
};

}  // namespace wordgame::sdl
