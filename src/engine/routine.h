#pragma once
// Routine: a C++20 coroutine run by the engine, one step per frame in the "routines" phase.
//
//   Routine Blink() {
//     for (int i = 0; i < 3; ++i) { co_await seconds(0.5); Toggle(); }
//     co_await nextFrame();
//     co_await until([this] { return ready_; });
//     co_await Fade();          // a nested Routine runs to its end, then this one continues
//   }
//   startRoutine([this] { return Blink(); });
//
// A routine starts at once and runs to its first wait. A wait never ends in the frame it began:
// it is checked from the next frame's routines phase on. Routines belong to a component and stop
// when it is disabled, its object hidden, or it is destroyed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace wordgame {

using RoutineId = std::uint64_t;  // 0 is never a routine

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until };

class Routine {
 public:
  struct promise_type;
  using CoHandle = std::coroutine_handle<promise_type>;

  struct promise_type {
    // What the innermost suspended routine waits for; read by the engine's routine runner.
    WaitKind wait = WaitKind::None;
    double seconds = 0;        // requested by seconds()/realSeconds()
    double deadline = 0;       // set by the runner when it first sees the wait
    bool deadlineSet = false;
    std::uint64_t suspendedFrame = 0;
    std::function<bool()> predicate;  // for until()
    CoHandle child;   // the nested routine being awaited, if any
    CoHandle parent;  // the routine awaiting this one, if nested
    std::exception_ptr exception;

    Routine get_return_object() { return Routine{CoHandle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }

    // A finished nested routine hands control straight back to the routine awaiting it.
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(CoHandle self) noexcept {
        CoHandle parent = self.promise().parent;
        if (parent) {
          parent.promise().child = {};
          return parent;
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(CoHandle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  CoHandle handle() const { return handle_; }

  // `co_await otherRoutine();` runs the nested routine (at once, up to its first wait) and
  // continues when it ends.
  struct NestedAwaiter {
    CoHandle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(CoHandle parent) noexcept {
      parent.promise().child = child;
      child.promise().parent = parent;
      return child;
    }
    void await_resume() {
      if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
    }
  };
  NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{handle_}; }

 private:
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  CoHandle handle_;
};

// The awaitable returned by seconds(), realSeconds(), nextFrame() and until().
struct RoutineWait {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0;
  std::function<bool()> predicate;

  bool await_ready() const {
    // until() whose condition already holds does not wait.
    return kind == WaitKind::Until && predicate && predicate();
  }
  void await_suspend(Routine::CoHandle h) {
    auto& p = h.promise();
    p.wait = kind;
    p.seconds = seconds;
    p.deadlineSet = false;
    p.predicate = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

// Waits `s` seconds of game time (scaled by the time scale).
inline RoutineWait seconds(double s) { return RoutineWait{WaitKind::GameSeconds, s, {}}; }
// Waits `s` seconds of real time.
inline RoutineWait realSeconds(double s) { return RoutineWait{WaitKind::RealSeconds, s, {}}; }
// Waits until the next frame's routines phase.
inline RoutineWait nextFrame() { return RoutineWait{WaitKind::NextFrame, 0, {}}; }
// Waits until `condition` returns true, checked once per frame in the routines phase.
inline RoutineWait until(std::function<bool()> condition) {
  return RoutineWait{WaitKind::Until, 0, std::move(condition)};
}

// Storage for the callable that made a routine: it lives as long as the routine, so a lambda's
// captures outlive the coroutine frame that refers to them.
struct RoutineCallableBase {
  virtual ~RoutineCallableBase() = default;
  virtual Routine call() = 0;
};

template <class F>
struct RoutineCallable final : RoutineCallableBase {
  explicit RoutineCallable(F f) : fn(std::move(f)) {}
  Routine call() override { return fn(); }
  F fn;
};

}  // namespace wordgame
