/*
 * Eases one progress value per Animator between closed and open and turns it into an alpha and a
 * scale. beginFrame() must run before the frame's look() calls, since it sets their time step and
 * drops stale states. look() then advances a state at most once per frame, however often it is
 * asked.
 */
#include "frontend/sdl/render/tweens.h"

#include <algorithm>
#include <cmath>

namespace wordgame::sdl {
namespace {

float easeOutCubic(float t) { return 1 - std::pow(1 - t, 3.0f); }

// Overshoots a little before settling: the "pop" of a dialog.
float easeOutBack(float t) {
  constexpr float c1 = 1.4f;
  constexpr float c3 = c1 + 1;
  // Runs from 0 at t = 0 to 1 at t = 1, peaking near 1.07 around t = 0.61, where look() gives a
  // scale of about 1.008.
  return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
}

}  // namespace

void TweenTracker::beginFrame(double gameDelta) {
  ++frame_;
  delta_ = std::max(0.0, gameDelta);
  moving_ = false;
  for (auto it = states_.begin(); it != states_.end();) {
    // The handle check keeps a new Animator at a reused address from inheriting old progress.
    const bool stale = it->second.lastFrame + 1 < frame_ || it->second.animator.get() != it->first;
    it = stale ? states_.erase(it) : std::next(it);
  }
}

TweenLook TweenTracker::look(const Animator& animator, bool waitToOpen) {
  const bool open = animator.get("Open");
  const bool exit = animator.get("Exit");
  auto [it, inserted] = states_.try_emplace(&animator);
  State& state = it->second;
  if (inserted) {
    state.animator = animator.ref();
    // A panel that appears opening starts closed; one that appears exiting is already gone.
    state.progress = (open && !exit) || exit ? 0.0f : 1.0f;
    state.restarts = animator.restartCount();
    // Counts as not yet advanced, so the first look already moves by this frame's step.
    state.lastFrame = frame_ - 1;
  }
  if (state.restarts != animator.restartCount()) {
    state.restarts = animator.restartCount();
    if (open && !exit) state.progress = 0;
  }
  const float target = exit ? 0.0f : 1.0f;
  if (state.lastFrame != frame_) {
    state.lastFrame = frame_;
    if (state.progress < target) {
      state.closing = false;
      if (!waitToOpen) state.progress = std::min(target, state.progress + static_cast<float>(delta_ / kOpenSeconds));
    } else if (state.progress > target) {
      state.closing = true;
      state.progress = std::max(target, state.progress - static_cast<float>(delta_ / kExitSeconds));
    }
  }

  TweenLook look;
  const float p = state.progress;
  // A panel held at 0 by waitToOpen still counts as moving.
  look.moving = p != target;
  if (state.closing) {
    look.alpha = p;
    look.scale = 0.94f + 0.06f * p;
  } else {
    look.alpha = easeOutCubic(p);
    look.scale = 0.88f + 0.12f * easeOutBack(p);
  }
  moving_ = moving_ || look.moving;
  return look;
}

}  // namespace wordgame::sdl
