#pragma once
// Clocks: all engine time comes from an injected TimeSource (SteadyClock in play, ManualClock in
// tests and scripted runs, so tests move time themselves and never sleep), and "the phone's local
// time" from an injected WallClock.
#include <algorithm>
#include <chrono>
#include <cstdint>

namespace wordgame {

// Which time a delayed call or wait runs on: game time follows the time scale, real time does not.
enum class Clock { Game, Real };

// Clock readings are sums of frame steps: ten steps of 0.1 s add up to 0.9999999999 s, so waits
// and delayed calls count as due within this much of their time and never take an extra frame.
inline constexpr double kDueTolerance = 1e-9;

// Monotonic seconds.
class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual double now() = 0;
};

class SteadyClock final : public TimeSource {
 public:
  double now() override;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Time moves only when told to.
class ManualClock final : public TimeSource {
 public:
  double now() override { return now_; }
  // Negative steps are ignored: the clock is monotonic.
  void advance(double seconds) {
    if (seconds > 0) now_ += seconds;
  }
  // Earlier values than the current time are ignored.
  void set(double seconds) {
    if (seconds > now_) now_ = seconds;
  }

 private:
  double now_ = 0;
};

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual std::chrono::system_clock::time_point now() = 0;
};

class SystemWallClock final : public WallClock {
 public:
  std::chrono::system_clock::time_point now() override { return std::chrono::system_clock::now(); }
};

// A settable wall clock. When given a TimeSource it moves with it (start + source seconds), so a
// test's ManualClock drives both.
class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(std::chrono::system_clock::time_point start = {},
                           TimeSource* driver = nullptr);
  std::chrono::system_clock::time_point now() override;
  // The wall time now reads `when` (the driver keeps moving it from there).
  void set(std::chrono::system_clock::time_point when);
  void advance(std::chrono::system_clock::duration step) { offset_ += step; }

 private:
  std::chrono::system_clock::time_point start_;
  std::chrono::system_clock::duration offset_{};
  TimeSource* driver_;
};

// The frame's times, read through `engine.time()`. Updated once at the start of each frame.
class FrameTime {
 public:
  // Game seconds of this frame: the real step, capped at maxDeltaTime(), times timeScale().
  double deltaTime() const { return deltaTime_; }
  // Real seconds since the previous frame, uncapped and unscaled.
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Game seconds since the engine started (sum of deltaTime()).
  double time() const { return gameTime_; }
  // Real seconds since the engine started.
  double realtime() const { return realtime_; }
  // What realtime() reads for a clock reading taken now, between frames.
  double realtimeAt(double clockNow) const { return std::max(lastReal_, clockNow) - startReal_; }
  // Frames begun so far; 1 during the first frame.
  std::uint64_t frameCount() const { return frameCount_; }

  double timeScale() const { return timeScale_; }
  // Negative and non-finite values are ignored; 0 stops game time.
  void setTimeScale(double scale);

  // A long stall (a debugger, a slow disk) advances game time by at most this much per frame,
  // so timed game logic does not leap; 0.333 s by default.
  double maxDeltaTime() const { return maxDeltaTime_; }
  void setMaxDeltaTime(double seconds);
  // The next frame follows a sleep the front end chose (nothing was due): its step counts in
  // full up to `seconds`, so game time keeps pace with a loop that slept through a quiet spell.
  void allowLongStep(double seconds);

  // Called by the engine at the start of each frame with the clock's reading.
  void beginFrame(double clockNow);
  // Called by the engine at construction.
  void reset(double clockNow);

 private:
  double startReal_ = 0;
  double lastReal_ = 0;
  double deltaTime_ = 0;
  double unscaledDeltaTime_ = 0;
  double gameTime_ = 0;
  double realtime_ = 0;
  double timeScale_ = 1;
  double maxDeltaTime_ = 0.333;
  double longStepAllowed_ = 0;
  std::uint64_t frameCount_ = 0;
};

}  // namespace wordgame
