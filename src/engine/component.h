#pragma once
// Component: the base class of everything that runs in a scene. See engine.h for the order of
// the hooks and of the phases of a frame.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/time.h"

namespace wordgame {

class Actions;
class Engine;
class Fields;
class Object;

using InvokeId = std::uint64_t;  // 0 is never a delayed call

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Hooks, called by the engine on the main thread (order in engine.h).
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationQuit() {}

  // Scene-set fields: `f("Panel", panel_);` — filled by the scene loader, read by the inspector.
  virtual void fields(Fields& /*f*/) {}
  // Operations callable by name: `a("Open", [this] { Open(); });`.
  virtual void actions(Actions& /*a*/) {}

  // Valid once the component is added to an object (always, inside any hook).
  Object& object() const { return *object_; }
  Engine& engine() const { return *engine_; }

  bool enabled() const { return enabled_; }
  // Disabling a live component gives onDisable (and stops its routines); enabling gives onEnable.
  void setEnabled(bool enabled);
  // Enabled, its object live (active with all its ancestors, in the engine's tree) and not
  // destroyed.
  bool isLive() const;
  // The registered type name ("Text", "Button", a game component's name).
  const std::string& typeName() const { return typeName_; }
  Handle<Component> ref() const { return Handle<Component>(const_cast<Component*>(this), life_); }
  // A handle typed as the derived class: `auto me = handleTo(this);`.
  template <class T>
  Handle<T> handleTo(T* self) const {
    return Handle<T>(self, life_);
  }

  // Delayed calls: run `fn` after `seconds` of game (scaled) or real time, in the delayed-calls
  // phase. They keep running while the object is hidden and die when the component is destroyed.
  InvokeId invoke(std::function<void()> fn, double seconds, Clock clock = Clock::Game);
  // Repeats every `interval` seconds after the first `seconds`.
  InvokeId invokeRepeating(std::function<void()> fn, double seconds, double interval,
                           Clock clock = Clock::Game);
  void cancelInvoke(InvokeId id);
  void cancelAllInvokes();
  bool isInvoking(InvokeId id) const;

  // Routines: `startRoutine([this] { return Blink(); })`. The callable is kept as long as the
  // routine runs. Starting on a component that is not live does nothing and returns 0 (with a
  // log line).
  template <class F>
    requires std::invocable<F&> && std::same_as<std::invoke_result_t<F&>, Routine>
  RoutineId startRoutine(F&& fn) {
    auto callable = std::make_unique<RoutineCallable<std::decay_t<F>>>(std::forward<F>(fn));
    return startRoutineStored(std::move(callable));
  }
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  bool isRoutineRunning(RoutineId id) const;

  // --- Engine bookkeeping; game code does not call these. ---
  void attachTo(Object& object, Engine& engine);
  void setTypeName(std::string name) { typeName_ = std::move(name); }
  const std::shared_ptr<Liveness>& liveness() const { return life_; }

 private:
  friend class Engine;
  RoutineId startRoutineStored(std::unique_ptr<RoutineCallableBase> callable);

  Object* object_ = nullptr;
  Engine* engine_ = nullptr;
  std::shared_ptr<Liveness> life_;
  std::string typeName_;
  bool enabled_ = true;

  // Lifecycle state, kept by the engine.
  bool awoken_ = false;       // awake() ran
  bool notifiedLive_ = false; // onEnable() ran and onDisable() not yet
  bool started_ = false;      // start() ran
  bool startQueued_ = false;  // waiting for the start phase
  bool destroyed_ = false;
  std::size_t liveIndex_ = 0; // slot in the engine's live list while notifiedLive_
};

}  // namespace wordgame
