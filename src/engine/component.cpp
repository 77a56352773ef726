/*
 * Connects a component to the engine that runs it: delayed calls, routines and enabling are
 * forwarded to the engine's queues with this component as owner. Before attachTo there is no
 * engine, so these calls do nothing or return 0, and the ones that change state are also refused
 * off the main thread.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/object.h"

namespace wordgame {

Component::Component() : life_(std::make_shared<Liveness>()) {}

// Handles share life_ and may outlive the component; clearing the flag is what makes them read as
// gone.
Component::~Component() { life_->alive = false; }

void Component::attachTo(Object& object, Engine& engine) {
  object_ = &object;
  engine_ = &engine;
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  if (engine_ != nullptr && engine_->offMainThread("Component::setEnabled")) return;
  enabled_ = enabled;
  // Before attachment the flag is simply stored; the engine applies it when the object becomes
  // live.
  if (engine_ != nullptr) engine_->syncComponent(*this);
}

bool Component::isLive() const {
  return enabled_ && !destroyed_ && object_ != nullptr && object_->activeInHierarchy();
}

namespace {
double clockNow(Engine& engine, Clock clock) {
  return clock == Clock::Game ? engine.time().time() : engine.time().realtime();
}
}  // namespace

// The due time is absolute on the chosen clock: at game time 10, a delay of 2 is due at 12. The
// destroyed_ check keeps onDestroy from scheduling a call on a dying component.
InvokeId Component::invoke(std::function<void()> fn, double seconds, Clock clock) {
  if (engine_ == nullptr || destroyed_ || !fn || engine_->offMainThread("invoke")) return 0;
  return engine_->invokes().add(*this, std::move(fn), clockNow(*engine_, clock) + seconds, 0,
                                clock);
}

InvokeId Component::invokeRepeating(std::function<void()> fn, double seconds, double interval,
                                    Clock clock) {
  if (engine_ == nullptr || destroyed_ || !fn || engine_->offMainThread("invokeRepeating")) return 0;
  return engine_->invokes().add(*this, std::move(fn), clockNow(*engine_, clock) + seconds,
                                interval, clock);
}

void Component::cancelInvoke(InvokeId id) {
  if (engine_ != nullptr && !engine_->offMainThread("cancelInvoke")) engine_->invokes().cancel(id);
}

void Component::cancelAllInvokes() {
  if (engine_ != nullptr && !engine_->offMainThread("cancelAllInvokes")) engine_->invokes().cancelAll(*this);
}

bool Component::isInvoking(InvokeId id) const {
  return engine_ != nullptr && engine_->invokes().pending(id);
}

RoutineId Component::startRoutineStored(std::unique_ptr<RoutineCallableBase> callable) {
  if (engine_ == nullptr || engine_->offMainThread("startRoutine")) return 0;
  // The engine stops routines when a component leaves the live state, so one started while hidden
  // would miss that stop. This also refuses starts from onDisable.
  if (!isLive()) {
    engine_->log().line("routine not started: " + typeName_ + " on \"" + object_->path() +
                        "\" is not live");
    return 0;
  }
  FrameTime& t = engine_->time();
  return engine_->routines().start(*this, std::move(callable), t.frameCount(), t.time(),
                                   t.realtime(), engine_->log());
}

void Component::stopRoutine(RoutineId id) {
  if (engine_ != nullptr && !engine_->offMainThread("stopRoutine")) engine_->routines().stop(id);
}

void Component::stopAllRoutines() {
  if (engine_ != nullptr && !engine_->offMainThread("stopAllRoutines")) engine_->routines().stopAll(*this);
}

bool Component::isRoutineRunning(RoutineId id) const {
  return engine_ != nullptr && engine_->routines().running(id);
}

}  // namespace wordgame
