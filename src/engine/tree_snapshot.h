#pragma once
// Inspector: the live tree as JSON, for the control protocol's snapshots and for tests.
//   { "name": ..., "path": ..., "active": ..., "activeInHierarchy": ...,
//     "rect": { "x": ..., "y": ..., "w": ..., "h": ... } (canvas coordinates, top left origin),
//     "components": [ { "type": ..., "enabled": ..., "fields": { ... } } ],
//     "children": [ ... in sibling order ... ] }
// Fields come from each component's fields() in Inspect mode; object references are written as
// their path, or null.
#include "engine/json_fwd.h"

namespace wordgame {

class Engine;
class Object;
class Component;

enum class SnapshotScope { LiveOnly, All };

Json snapshot(const Object& root, SnapshotScope scope = SnapshotScope::LiveOnly);
// { "scene": NAME, "roots": [ scene roots..., persistent roots... ] }
Json snapshotAll(Engine& engine, SnapshotScope scope = SnapshotScope::LiveOnly);
// One component's fields in Inspect mode.
Json inspectFields(Component& component);

}  // namespace wordgame
