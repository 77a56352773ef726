#pragma once
// SharedValue<T>: a value written on one thread and read on another, always whole. A reader gets
// a copy of either the old or the new value, never a mix, and an update of a list never overlaps
// a read of it. The match state's texts and lists are these; its flags are std::atomic<bool>.
//
// The hand-over rule the link keeps: the receive thread stores an event's data before it raises
// the event's flag (a release store), and the main thread clears a flag (exchange) before it
// reads the data, so the data it reads is at least as new as the flag.
#include <mutex>
#include <utility>

namespace wordgame {

template <class T>
class SharedValue {
 public:
  SharedValue() = default;
  explicit SharedValue(T initial) : value_(std::move(initial)) {}
  SharedValue(const SharedValue&) = delete;
  SharedValue& operator=(const SharedValue&) = delete;

  T get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }
  // Runs `fn(T&)` with the value held, for a change that reads and writes (appending a row).
  template <class F>
  auto update(F&& fn) {
    std::lock_guard lock(mutex_);
    return fn(value_);
  }
  // Runs `fn(const T&)` with the value held, for a read that needs no copy.
  template <class F>
  auto read(F&& fn) const {
    std::lock_guard lock(mutex_);
    return fn(static_cast<const T&>(value_));
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

}  // namespace wordgame
