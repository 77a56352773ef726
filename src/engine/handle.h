#pragma once
// Handle<T>: a safe, copyable reference to an Object or a Component. It reads null once its
// target is destroyed, so delayed callbacks and other components never touch a dead object.
#include <memory>
#include <type_traits>

namespace wordgame {

class Object;

// Shared by an Object or Component and every handle to it; `alive` goes false when the target
// is destroyed (before its memory is released).
struct Liveness {
  bool alive = true;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* ptr, std::shared_ptr<Liveness> life) : ptr_(ptr), life_(std::move(life)) {}

  // A handle to a derived type converts to a handle to its base (Handle<Button> → Handle<Component>).
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Handle(const Handle<U>& other) : ptr_(other.rawPointer()), life_(other.liveness()) {}

  // The target, or nullptr when empty or destroyed.
  T* get() const { return (ptr_ != nullptr && life_ && life_->alive) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  // Two handles are equal when they name the same live target, or are both null.
  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  // For conversions and the engine's bookkeeping; game code uses get().
  T* rawPointer() const { return ptr_; }
  const std::shared_ptr<Liveness>& liveness() const { return life_; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<Liveness> life_;
};

using ObjectRef = Handle<Object>;

}  // namespace wordgame
