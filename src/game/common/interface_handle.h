#pragma once
// Handles to the components of an object by the interface they implement. A component found
// through an interface (MatchLink, MatchScreen, ...) is held like any other: the handle reads
// null once the component is destroyed, so nobody keeps a raw pointer from a lookup.
#include "engine/component.h"
#include "engine/object.h"

namespace wordgame {

// The first component of `object` that implements I, or an empty handle.
template <class I>
Handle<I> interfaceHandle(const Object& object) {
  for (const auto& component : object.components()) {
    if (auto* found = dynamic_cast<I*>(component.get())) return Handle<I>(found, component->liveness());
  }
  return {};
}

template <class I>
Handle<I> interfaceHandle(const ObjectRef& object) {
  return object ? interfaceHandle<I>(*object) : Handle<I>{};
}

}  // namespace wordgame
