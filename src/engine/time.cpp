/*
 * Turns raw clock readings into per-frame real and game time, and offers a wall clock that can
 * follow a time source. reset() sets the starting point that beginFrame() measures from, and the
 * setters drop unusable values, keeping the previous ones.
 */
#include "engine/time.h"

#include <algorithm>
#include <cmath>

namespace wordgame {

double SteadyClock::now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

ManualWallClock::ManualWallClock(std::chrono::system_clock::time_point start, TimeSource* driver)
    : start_(start), driver_(driver) {}

std::chrono::system_clock::time_point ManualWallClock::now() {
  auto t = start_ + offset_;
  if (driver_ != nullptr) {
    t += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(driver_->now()));
  }
  return t;
}

// now() already includes the old offset and the driver's reading, so only the remaining gap is
// added.
void ManualWallClock::set(std::chrono::system_clock::time_point when) { offset_ += when - now(); }

void FrameTime::setTimeScale(double scale) {
  if (std::isfinite(scale) && scale >= 0) timeScale_ = scale;
}

void FrameTime::setMaxDeltaTime(double seconds) {
  if (std::isfinite(seconds) && seconds > 0) maxDeltaTime_ = seconds;
}

void FrameTime::allowLongStep(double seconds) {
  if (std::isfinite(seconds) && seconds > longStepAllowed_) longStepAllowed_ = seconds;
}

void FrameTime::reset(double clockNow) {
  startReal_ = clockNow;
  lastReal_ = clockNow;
}

void FrameTime::beginFrame(double clockNow) {
  // A clock that steps back (it should not) counts as no time passing.
  unscaledDeltaTime_ = std::max(0.0, clockNow - lastReal_);
  // Never moves back: after readings 5, 4, 6 the steps are 0 and then 1, not 2.
  lastReal_ = std::max(lastReal_, clockNow);
  realtime_ = lastReal_ - startReal_;
  // With a 2 s step, cap 0.333 and scale 0.5 this gives 0.1665; an allowance of 1.5 raises it to
  // 0.75.
  deltaTime_ = std::min(unscaledDeltaTime_, std::max(maxDeltaTime_, longStepAllowed_)) * timeScale_;
  // The allowance covers one frame only.
  longStepAllowed_ = 0;
  gameTime_ += deltaTime_;
  ++frameCount_;
}

}  // namespace wordgame
